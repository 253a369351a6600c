/*
 * Takes the scan size from the configuration file and words the memory request.
 */
#include "terminals/autofire/UploadHoldfast.h"

#include "platform/os/NumberFormat.h"

namespace ptaf {

int CUploadHoldfast::InitializeUpload() {
  int scanBytes = 0;
  if (!TakeConfigurationFile(&scanBytes)) return 0;
  // 12 bytes a scan give 26 characters.
  charsPerScan = 2 * scanBytes + 2;
  return 1;
}

std::string CUploadHoldfast::BuildUploadCommand(int first, int last) {
  return tw::os::CrtFormat("DD:%d,%d\r\n", first, last);
}

}  // namespace ptaf
