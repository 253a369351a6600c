/*
 * Keeps a partition's state word, status text and stop signal, which its threads and the
 * user-interface thread share. OnStart clears the stop, marks the partition as connecting and
 * starts the thread; RequestPartitionStop sets the flag and wakes a thread that sits in
 * WaitUnlessStopped. State changes are atomic and each is traced to the debugger output.
 */
#include "castview/rem/DataProviderPartition.h"

#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Sync.h"

namespace CVRem {

namespace {

// 32 binary digits in groups of four, as the debugger output shows a state.
std::string Bits(int value) {
  std::string text;
  for (int bit = 31; bit >= 0; --bit) {
    // The state 6 ends in "0000 0110"; the space follows bits 28, 24 and so on down to 4, but not
    // bit 0.
    text += (static_cast<unsigned>(value) >> bit) & 1u ? '1' : '0';
    if (bit % 4 == 0 && bit) text += ' ';
  }
  return text;
}

}  // namespace

CDataProviderPartition::CDataProviderPartition() { m_hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr); }

CDataProviderPartition::~CDataProviderPartition() {
  if (m_hWake) CloseHandle(m_hWake);
}

void CDataProviderPartition::RequestPartitionStop() {
  // The flag is set before the event, so a thread woken by the event finds the stop when it tests
  // the flag.
  m_bStop = 1;
  if (m_hWake) SetEvent(m_hWake);
}

// The answer comes from the flag and not from how the wait ended. Without an event the whole time
// is slept before a stop is noticed.
bool CDataProviderPartition::WaitUnlessStopped(DWORD milliseconds) {
  if (m_hWake) WaitForSingleObject(m_hWake, milliseconds);
  else Sleep(milliseconds);
  return !m_bStop;
}

BOOL CDataProviderPartition::OnStart() {
  m_bStop = 0;
  // Drops a wake left over from the previous stop, which would cut short the first wait of the new
  // run.
  if (m_hWake) ResetEvent(m_hWake);
  // Connecting from the command on: the commands' states must not see the
  // partition idle before its thread has begun.
  SetState(kStateConnecting);
  if (StartThread()) return TRUE;
  // Undoes the steps above, so a failed start leaves the partition stopped and idle.
  m_bStop = 1;
  SetState(0);
  return FALSE;
}

void CDataProviderPartition::Change(int oldState, int argument, int newState, const char* what) {
  OutputDebugString((std::string(what) + " " + Bits(oldState) + " " + Bits(argument) + " " + Bits(newState) + "\n").c_str());
}

void CDataProviderPartition::SetStateBits(int bits) {
  // fetch_or returns the word as it was, so the trace is right even when another thread changes
  // bits at the same time. From state 2, setting 4 gives 6.
  const int old = m_nState.fetch_or(bits);
  Change(old, bits, old | bits, "SetStateBits");
}

void CDataProviderPartition::ClearStateBits(int bits) {
  const int old = m_nState.fetch_and(~bits);
  Change(old, bits, old & ~bits, "ClearStateBits");
}

void CDataProviderPartition::SetState(int state) {
  const int old = m_nState.exchange(state);
  Change(old, state, state, "SetState");
}

void CDataProviderPartition::ReportConnectFailure(const std::string& text) {
  if (CStatusTextSink* sink = m_pStatusSink.load()) sink->OnConnectFailed(text);
}

void CDataProviderPartition::SetStatusText(const std::string& text) {
  {
    // The lock ends before the sink is called, so a sink that calls GetStatusText does not block
    // on it.
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_strStatus = text;
  }
  if (CStatusTextSink* sink = m_pStatusSink.load()) sink->SetStatusText(text);
}

std::string CDataProviderPartition::GetStatusText() {
  std::lock_guard<std::mutex> lock(m_statusLock);
  return m_strStatus;
}

}  // namespace CVRem
