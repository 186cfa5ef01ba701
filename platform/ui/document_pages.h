// Page breaks of a document laid out on pages: the printing layer's, which the window's
// documents share with the command-line tool's.
#pragma once

#include "platform/print/page_breaks.h"
