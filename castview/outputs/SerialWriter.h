#pragma once
// A small writer over the serial-port library: opens a port with its line
// settings, throttles itself while the port's send queue is nearly full and
// can be told to abandon a send that waits for room.
#include <atomic>
#include <cstdint>

namespace CV2004 {

class CSuperComOut {
 public:
  // What the operations report when the library refused or failed.
  static constexpr int32_t kFailed = static_cast<int32_t>(0x80004005u);
  // Send: aborted while waiting for room; TrySend: no room now.
  static constexpr int32_t kNoRoom = 1;

  // 0 when the port is open with the line settings, else kFailed (the port
  // is then closed).
  int32_t OpenPort();
  // 0: the port closed when it was open.
  int32_t ClosePort();
  void SetAbort(int flag) { m_bAbort.store(flag); }
  int GetAbort() const { return m_bAbort.load(); }
  // 1 when what waits in the send queue plus `length` passes 90 % of its
  // size, 0 when not, kFailed when the count fails.
  int32_t IsOutputBufferNearlyFull(int length);
  // 0 when the port is open and its send queue was emptied, else kFailed.
  int32_t ClearOutputBuffer();
  // Waits in steps of 50 ms while there is no room, then writes the bytes:
  // 0 when all were written, kNoRoom when aborted while waiting, kFailed
  // when counting or writing failed.
  int32_t Send(const char* bytes, int length);
  // The same without waiting, for a caller that must never stall: kNoRoom
  // at once when the bytes do not fit.
  int32_t TrySend(const char* bytes, int length);
  int IsOpen() const { return m_bOpen.load(); }

  int m_nPort = 0;
  int m_nBaudRate = 19200;
  int m_nDataBits = 8;
  int m_nStopBits = 1;
  char m_cParity = 'N';

 private:
  int32_t WriteAll(const char* bytes, int length);

  std::atomic<int> m_bAbort{1};
  int m_nOutputBufferSize = 0;
  uint16_t m_nReceiveBufferSetting = 1024;
  uint16_t m_nSendBufferSetting = 8192;
  std::atomic<int> m_bOpen{0};
};

}  // namespace CV2004
