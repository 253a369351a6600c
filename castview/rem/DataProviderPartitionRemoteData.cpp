/*
 * Makes one connection attempt on the partition's thread and keeps the connection only if its
 * settings arrive in time. Otherwise the receiver is cleaned up and the state goes back to 0.
 */
#include "castview/rem/DataProviderPartitionRemoteData.h"

#include "platform/os/Clock.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

CDataProviderPartitionRemoteData::CDataProviderPartitionRemoteData(CProcessedScanSink* sink)
    : CDataPartition(sink), m_receiver(this, &GetQueue()) {}

// The parser thread is stopped last, after the receiver that was given the queue and the
// connecting thread have ended.
CDataProviderPartitionRemoteData::~CDataProviderPartitionRemoteData() {
  RequestPartitionStop();
  m_receiver.Cleanup();
  WaitForThread();
  StopParserThread();
}

DWORD CDataProviderPartitionRemoteData::ThreadFunction() {
  if (m_pSink) m_pSink->OnPartitionStart();
  SetStateBits(kStateConnecting);
  m_receiver.SetCastviewAddress(m_nAddress);
  if (m_receiver.Connect(m_nPort)) {
    // Only this connection's settings count: the parser starts afresh on
    // each stream.
    const unsigned stream = m_receiver.GetStream();
    for (int poll = 0; poll < kSettingsPolls && !m_bStop; ++poll) {
      if (!WaitUnlessStopped(kSettingsPollMs)) break;
      // Returning here skips the Cleanup below, so the connection outlives this thread until
      // OnStop or the destructor ends it.
      if (GotSettings(stream)) return 0;
      // A connection that has ended already needs no more waiting.
      if (!m_receiver.IsThreadRunning()) break;
    }
    CDiagnostics::Log("Failed to receive remote data settings via TCP/IP. Disconnecting.", CDiagnostics::LOG_ERRORS);
  }
  m_receiver.Cleanup();
  SetState(0);
  return 0;
}

BOOL CDataProviderPartitionRemoteData::OnStart() {
  m_receiver.AllowConnect();
  return CDataPartition::OnStart();
}

void CDataProviderPartitionRemoteData::OnStop() {
  RequestPartitionStop();
  m_receiver.Cleanup();
  WaitForThread();
}

}  // namespace CVRem
