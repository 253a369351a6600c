/*
 * Drives one serial port through the SuperCom library. OpenPort configures the port, clears the
 * abort flag and reads back the send queue's size; Send and TrySend then compare each message with
 * that size before writing it byte by byte. The abort flag is atomic so that another thread can
 * end a waiting send.
 */
#include "castview/outputs/SerialWriter.h"

#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/serial/SuperCom.h"

namespace CV2004 {

namespace {
constexpr DWORD kRoomWaitMs = 50;
}  // namespace

int32_t CSuperComOut::OpenPort() {
  if (m_bOpen) ClosePort();
  if (!ComInit(m_nPort) || ComResult(m_nPort) != 0) return kFailed;
  // Once ComInit has succeeded, each later failure must release the port again through this
  // helper.
  const auto fail = [this] {
    ComReset(m_nPort);
    return kFailed;
  };
  if (!ComSetState(m_nPort, m_nBaudRate, m_nDataBits, m_nStopBits, m_cParity, COM_FLOW_DEFAULT) ||
      ComResult(m_nPort) != 0)
    return fail();
  // The receive buffer and the send queue this output wants, then the FIFO
  // depth (which selects nothing here but is the library's usual set-up).
  if (!ComSetBufSize(m_nPort, m_nReceiveBufferSetting, m_nSendBufferSetting) || ComResult(m_nPort) != 0) return fail();
  if (!ComEnableFIFO(m_nPort, 128) || ComResult(m_nPort) != 0) return fail();
  m_bOpen = 1;
  // The flag starts at 1, so nothing is written before an open has cleared it.
  m_bAbort = 0;
  m_nOutputBufferSize = ComBufSize(m_nPort, DIR_OUT);
  char text[80];
  std::snprintf(text, sizeof text, "ComBufSize(%d, DIR_OUT) returned %d\n", m_nPort, m_nOutputBufferSize);
  OutputDebugString(text);
  return 0;
}

int32_t CSuperComOut::ClosePort() {
  if (m_bOpen) {
    ComReset(m_nPort);
    m_bOpen = 0;
  }
  return 0;
}

int32_t CSuperComOut::IsOutputBufferNearlyFull(int length) {
  const LONG waiting = ComBufCount(m_nPort, DIR_OUT);
  if (!m_bOpen || ComResult(m_nPort) != 0) {
    OutputDebugString("ComBufCount apparently failed!\n");
    return kFailed;
  }
  // With a queue of 8192 the limit is 7372.8: 7000 bytes waiting plus 372 still fit, plus 373 do
  // not.
  if (static_cast<double>(waiting) + length > 0.9 * m_nOutputBufferSize) {
    OutputDebugString("Buffer is just about full!!\n");
    return 1;
  }
  return 0;
}

int32_t CSuperComOut::ClearOutputBuffer() {
  if (!m_bOpen || !ComBufClear(m_nPort, DIR_OUT)) return kFailed;
  return 0;
}

int32_t CSuperComOut::WriteAll(const char* bytes, int length) {
  for (int i = 0; i < length && !m_bAbort; ++i)
    if (!ComWrite(m_nPort, static_cast<unsigned char>(bytes[i]))) return kFailed;
  return 0;
}

int32_t CSuperComOut::Send(const char* bytes, int length) {
  int32_t room;
  // One message must stay within 90 % of the queue size, since a longer one would wait here until
  // aborted.
  for (;;) {
    room = IsOutputBufferNearlyFull(length);
    if (room == 0 || room == kFailed || m_bAbort) break;
    Sleep(kRoomWaitMs);
    if (m_bAbort) break;
  }
  if (room == 0 && !m_bAbort) return WriteAll(bytes, length);
  // Reached after an abort or a failed count; only the latter reports kFailed.
  return room == kFailed ? kFailed : kNoRoom;
}

int32_t CSuperComOut::TrySend(const char* bytes, int length) {
  const int32_t room = IsOutputBufferNearlyFull(length);
  if (room != 0) return room == kFailed ? kFailed : kNoRoom;
  return m_bAbort ? kNoRoom : WriteAll(bytes, length);
}

}  // namespace CV2004
