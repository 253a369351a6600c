/*
 * Answers a playback's questions by passing them to the data provider it was built with or to the
 * program's global objects, looked up anew at each call, so that a missing status window, frame or
 * application gives null, false or no action.
 */
#include "castview/hub/program/PlaybackHostImp.h"

#include "castview/hub/ShellControls.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/StatusWindow.h"

namespace CV2004 {

HWND CProgramPlaybackHost::GetDataProviderWindow() { return m_provider.GetSafeHwnd(); }

HWND CProgramPlaybackHost::GetStatusWindow() {
  // The namespace prefix matters: unqualified, the name would find this member itself.
  CStatusWindow* status = CV2004::GetStatusWindow();
  return status ? status->GetSafeHwnd() : nullptr;
}

HWND CProgramPlaybackHost::GetMainFrameWindow() {
  CWnd* frame = CV2004::GetMainFrameWindow();
  return frame ? frame->GetSafeHwnd() : nullptr;
}

bool CProgramPlaybackHost::IsAutomaticPlayback() {
  CCastviewApp* app = GetCastviewApp();
  return app && app->GetCommandLine().m_bAutomaticPlayback;
}

bool CProgramPlaybackHost::IsQueueTest() {
  CCastviewApp* app = GetCastviewApp();
  return app && app->GetCommandLine().m_bQueueTest;
}

void CProgramPlaybackHost::SetPlaybackFileTitle(const std::string& title) {
  if (CStatusWindow* status = CV2004::GetStatusWindow()) status->SetPlaybackFileName(title);
}

void CProgramPlaybackHost::ResetScanLengthCheck(int expectedLength) { m_provider.ResetScanLengthCheck(expectedLength); }

void CProgramPlaybackHost::ApplyRawOutputSettings() { m_provider.ApplyRawOutputSettings(); }

void CProgramPlaybackHost::EndAutomaticPlayback(bool failed) {
  // The failure is marked before the close is posted, so it is set when the frame handles
  // WM_CLOSE. Posting returns without waiting for the frame.
  if (failed)
    if (CCastviewApp* app = GetCastviewApp()) app->SetStartupFailed();
  if (HWND frame = GetMainFrameWindow()) ::PostMessage(frame, WM_CLOSE, 0, 0);
}

}  // namespace CV2004
