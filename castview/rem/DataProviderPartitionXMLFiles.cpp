/*
 * Opens the shared file through a follower and keeps following it only if the settings arrive in
 * time. The follower's two callbacks are passed to the host as the display mode.
 */
#include "castview/rem/DataProviderPartitionXMLFiles.h"

#include "castview/rem/DataProviderPartitionRemoteData.h"
#include "platform/os/Clock.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

CDataProviderPartitionXMLFiles::CDataProviderPartitionXMLFiles(CProcessedScanSink* sink, CDisplayModeHost* host)
    : CDataPartition(sink), m_pHost(host), m_follower(this, &GetQueue(), this) {}

CDataProviderPartitionXMLFiles::~CDataProviderPartitionXMLFiles() {
  RequestPartitionStop();
  m_follower.Close();
  WaitForThread();
  // The partition thread may have opened the file after the first Close, so it is closed again
  // once that thread has ended.
  m_follower.Close();
  StopParserThread();
}

DWORD CDataProviderPartitionXMLFiles::ThreadFunction() {
  if (m_pSink) m_pSink->OnPartitionStart();
  SetState(kStateConnecting);
  // Taken before Open, since the follower's thread may put bytes as soon as it runs, and the
  // settings must be matched to this stream.
  const unsigned stream = GetQueue().StreamBeingPut();
  if (m_follower.Open(m_strPath)) {
    for (int poll = 0; poll < kSettingsPolls && !m_bStop; ++poll) {
      if (!WaitUnlessStopped(kSettingsPollMs)) break;
      if (GotSettings(stream)) return 0;
    }
    const std::string line = "Failed to read settings in " + m_strPath + " - disconnecting.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    m_follower.Close();
  }
  SetState(0);
  return 0;
}

void CDataProviderPartitionXMLFiles::OnStop() {
  SetStateBits(kStateStopping);
  RequestPartitionStop();
  m_follower.RequestStop();
  WaitForThread();
  m_follower.Close();
  SetState(0);
}

void CDataProviderPartitionXMLFiles::OnFollowerRealTime() {
  if (m_pHost) m_pHost->SetDisplayUpdateMode(TRUE);
}

void CDataProviderPartitionXMLFiles::OnFollowerRestart() {
  if (m_pHost) m_pHost->SetDisplayUpdateMode(FALSE);
}

}  // namespace CVRem
