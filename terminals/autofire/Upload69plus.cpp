/*
 * Puts the CTD into output format 0 before a scan-block upload and back into format 4 after it;
 * statusLines must already be filled when BeforeDataUpload runs.
 */
#include "terminals/autofire/Upload69plus.h"

#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"

namespace ptaf {

namespace {

constexpr DWORD kFormatIdleMs = 3000;
constexpr int kFormatSeconds = 3;

}  // namespace

std::string CUpload69plus::BuildUploadCommand(int first, int last) {
  return tw::os::CrtFormat("DD%d,%d\r\n", first, last);
}

int CUpload69plus::BeforeDataUpload() {
  const int result = SendCommandAndSaveReply("outputformat=0\r\n", kFormatIdleMs);
  m_ReplyQueue.Cleanup();
  const std::size_t p = statusLines.find("SERIAL NO.");
  // The label is 10 characters long, so p + 11 skips it and one separator to reach the four
  // characters taken.
  if (p != std::string::npos && p > 0 && statusLines.size() > p + 15) {
    const std::string number = statusLines.substr(p + 11, 4);
    serialNumberLines = "* Temperature SN = " + number + "\r\n* Conductivity SN = " + number + "\r\n";
  }
  return result;
}

int CUpload69plus::AfterDataUpload() {
  return m_pController->SendCommandAndWaitForPrompt("outputformat=4\r\n", kFormatSeconds);
}

}  // namespace ptaf
