// The table that binds the callback names of the window definition file to the functions.
#pragma once

#include "platform/ui/ui_runtime.h"

// Lookups over the program's callbacks, for SetCallbackLookup.
CallbackLookup ProgramCallbacks();
