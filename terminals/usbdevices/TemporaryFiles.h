#pragma once
// The program's temporary files (the instrument-state files), deleted when
// the program ends. The list has a lock of its own: workers add to it.
#include <string>

namespace usbDevices {

void AddTemporaryFile(const std::string& path);
// Deletes every file of the list (a failure logged with the error) and empties it.
void DeleteTemporaryFiles();

}  // namespace usbDevices
