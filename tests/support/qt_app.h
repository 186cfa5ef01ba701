// The Qt application object that the serial layer and DelayWithEventProcessing need.
#pragma once

// Creates the process's QCoreApplication on first call (from the test's main thread); later
// calls do nothing. It lives until the process ends.
void EnsureCoreApplication();
