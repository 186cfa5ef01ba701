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
// Starts a lookout for a device that comes back: onLook is called every lookIntervalMs, and
// after each burst of changes in the folders, whether or not anything changed, so that a
// listener can try again a device that is there. Returns a watch id > 0 (ended by
// StopPortWatch), or 0 without an application object.
int StartPortLookout(PortWatchCallback onLook, int lookIntervalMs,
                     const std::vector<std::string>& folders = DefaultPortWatchFolders());
// Ends a watch; unknown ids are ignored.
void StopPortWatch(int watch);

// What a listed device is now: its path, the device it leads to and when that was made, so that
// a device that went and came back (even under the same names) is another. Empty when it is not
// there. On Windows a port is its name, there while the serial layer lists it.
std::string PortDeviceIdentity(const std::string& device);
