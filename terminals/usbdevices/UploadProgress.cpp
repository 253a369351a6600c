/*
 * Turns a count of received characters into percentage messages for a window. Reset() works out
 * how many characters the whole upload should bring and starts the count again; OnProgress() then
 * runs once per character and divides only when the next whole percent has been reached.
 */
#include "terminals/usbdevices/UploadProgress.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

namespace {
constexpr int kBlockOverhead = 274;
}  // namespace

void CUploadProgress::Reset(int bytes, int blockSize, bool hex) {
  // Rounds up to whole blocks: 1000 bytes in blocks of 256 are 4 blocks, so 1000 + 4 x 274 = 2096
  // characters are expected, or 4192 in hexadecimal.
  const int blocks = blockSize > 0 ? bytes / blockSize + (bytes % blockSize ? 1 : 0) : 0;
  const long long expected = (static_cast<long long>(bytes) + static_cast<long long>(kBlockOverhead) * blocks) *
                             (hex ? 2 : 1);
  m_nExpected = expected > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(expected);
  m_nReceived = 0;
  m_nNextPercentAt = 0;
  m_nLastPercent = 0;
  OutputDebugString(tw::os::CrtFormat("CUploadProgress::Reset -- bytes of data = %d; blocks = %d; block_overhead = "
                                      "%d; total = %d\r\n",
                                      bytes, blocks, kBlockOverhead, m_nExpected)
                        .c_str());
}

void CUploadProgress::OnProgress() {
  ++m_nReceived;
  if (m_nExpected < 1 || m_nReceived < m_nNextPercentAt) return;
  // With 2096 expected, the first byte gives 0 percent and sets the next threshold to 21, where
  // 2100 / 2096 gives 1.
  const int percent = static_cast<int>(m_nReceived * 100 / m_nExpected);
  // The least count whose percentage is one more: (percent + 1) x expected / 100, rounded up.
  m_nNextPercentAt = ((static_cast<long long>(percent) + 1) * m_nExpected + 99) / 100;
  if (percent == m_nLastPercent) return;
  if (percent > 97)
    TWUtility::CDiagnostics::Log("CUploadProgress::OnProgress() is about to post a message to the GUI...",
                                 TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  PostMessage(m_hWndTarget, WM_USB_PROGRESS, static_cast<WPARAM>(m_nIndex), percent);
  m_nLastPercent = percent;
}

}  // namespace usbDevices
