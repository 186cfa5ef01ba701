// Watching for serial devices that come and go: a USB adapter plugged in, unplugged, or back as
// another device. The watch looks at the device folders (a change there is seen at once) and,
// as a fallback, re-reads the machine's port list every few seconds.
#pragma once

#include <functional>
#include <string>
#include <vector>

using PortWatchCallback = std::function<void()>;

// The folders watched by default.
std::vector<std::string> DefaultPortWatchFolders();

// Starts a watch that calls onChange (on the user-interface thread, from the event loop) once
// after each burst of changes: entries added to or removed from one of the folders (folders
// that appear later are watched from then on), or a change of the machine's serial ports.
// Returns a watch id > 0, or 0 without an application object.
int StartPortWatch(PortWatchCallback onChange,
                   const std::vector<std::string>& folders = DefaultPortWatchFolders(),
                   int fallbackIntervalMs = 3000);
// Ends a watch; unknown ids are ignored.
void StopPortWatch(int watch);
