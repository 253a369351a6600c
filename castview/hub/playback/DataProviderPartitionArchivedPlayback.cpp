#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"

#include "castview/hub/ClientManager.h"
#include "castview/hub/DisplayWindow.h"
#include "castview/hub/playback/DataReaderThread.h"
#include "castview/hub/playback/PlaybackHost.h"
#include "castview/outputs/FiringSequence.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

// A display built anew as the reader prepared (its variables initialised
// for the file) says it is ready by a message posted to itself; the
// reader's scans, sent, would be handled before it as long as they come,
// and the display would miss the cast. Each such display takes its own
// messages before the reader starts.
void LetRebuiltDisplaysBecomeReady() {
  CClientManager* hub = GetClientManager();
  if (!hub) return;
  for (int i = 0; i < hub->GetWindowCount(); ++i) {
    CDisplayWindow* window = hub->GetDisplayWindow(i);
    const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    if (!hwnd || window->m_bReady.load()) continue;
    MSG msg;
    while (::PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

}  // namespace

CDataProviderPartitionArchivedPlayback::CDataProviderPartitionArchivedPlayback(CPlaybackHost* host) : m_pHost(host) {}

CDataProviderPartitionArchivedPlayback::~CDataProviderPartitionArchivedPlayback() {
  // The reader first: a stop thread waits for it, and it may wait for this
  // thread to answer its scan.
  if (m_pReader) m_pReader->Abandon();
  JoinStopThread();
  m_pReader.reset();
}

void CDataProviderPartitionArchivedPlayback::JoinStopThread() {
  if (m_stopThread.joinable()) m_stopThread.join();
}

int CDataProviderPartitionArchivedPlayback::OnStart() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnStart()\n");
  if (!m_pHost) return 0;
  JoinStopThread();
  if (!m_pReader) m_pReader = std::make_unique<CDataReaderThread>(this, m_pHost);
  // The previous run has ended (its state went to 0 first): its thread is
  // joined before the next one starts.
  m_pReader->WaitForThread();
  bool started = false;
  CClientManager* hub = GetClientManager();
  m_hHubWindow = hub ? hub->GetSafeHwnd() : nullptr;
  m_hDataProviderWindow = m_pHost->GetDataProviderWindow();
  if (m_pReader->StartReading()) {
    m_nBottlesHandled = 0;
    LetRebuiltDisplaysBecomeReady();
    SetStateBits(kStateStarting);
    started = m_pReader->StartThread() != 0;
    if (!started) {
      SetState(0);
      OutputDebugString("CDataProviderPartitionArchivedPlayback::OnStart() - the reader thread did not start\n");
    }
  } else {
    SetState(0);
  }
  // With nobody to read why, a playback that cannot start ends the run.
  if (!started && m_pHost->IsAutomaticPlayback()) m_pHost->EndAutomaticPlayback(true);
  return 0;
}

int CDataProviderPartitionArchivedPlayback::OnStop() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnStop()\n");
  if (!HasState(kStateAcquiring)) return static_cast<int>(GetState());
  JoinStopThread();
  // The stop waits for the reader, which needs the user-interface thread
  // to answer its last scan: it runs beside it.
  CDataReaderThread* reader = m_pReader.get();
  m_stopThread = std::thread([this, reader] {
    if (reader) reader->OnStop();
    else SetState(0);
  });
  return 0;
}

void CDataProviderPartitionArchivedPlayback::OnPause() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnPause()\n");
  if (m_pReader) m_pReader->OnPause();
}

void CDataProviderPartitionArchivedPlayback::OnFaster() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnFaster()\n");
  if (m_pReader) m_pReader->OnFaster();
}

void CDataProviderPartitionArchivedPlayback::OnSlower() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnSlower()\n");
  if (m_pReader) m_pReader->OnSlower();
}

void CDataProviderPartitionArchivedPlayback::OnNoWait() {
  OutputDebugString("CDataProviderPartitionArchivedPlayback::OnNoWait()\n");
  if (m_pReader) m_pReader->OnNoWait();
}

int CDataProviderPartitionArchivedPlayback::OnBottleFireData(const double* values, int count) {
  if (values && count > 2) OnBottleFired(static_cast<int>(values[1]), static_cast<int>(values[2]));
  return 1;
}

void CDataProviderPartitionArchivedPlayback::OnBottleFired(int firedCount, int bottle) {
  int handled = m_nBottlesHandled.load();
  // The reader and the bottle-fire client may both report a bottle: the
  // first report fires it.
  while (firedCount > handled) {
    if (!m_nBottlesHandled.compare_exchange_weak(handled, firedCount)) continue;
    AddToBottleFiringSequence(bottle);
    FormatBottleFiringSequenceText();
    if (m_hHubWindow) ::PostMessage(m_hHubWindow, WM_BOTTLE_FIRED, 0, static_cast<LPARAM>(bottle));
    if (m_hDataProviderWindow) ::PostMessage(m_hDataProviderWindow, 1363, 0, 0);
    return;
  }
}

}  // namespace CV2004
