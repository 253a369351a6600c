#pragma once
// The program's side of a playback: the data provider's, status window's
// and main frame's windows, the command line's "aa=" and "QueueTest", and
// the data provider's length check.
#include "castview/hub/playback/PlaybackHost.h"

namespace CV2004 {

class CDataProvider;

class CProgramPlaybackHost : public CPlaybackHost {
 public:
  explicit CProgramPlaybackHost(CDataProvider& provider) : m_provider(provider) {}
  HWND GetDataProviderWindow() override;
  HWND GetStatusWindow() override;
  HWND GetMainFrameWindow() override;
  bool IsAutomaticPlayback() override;
  bool IsQueueTest() override;
  void SetPlaybackFileTitle(const std::string& title) override;
  void ResetScanLengthCheck(int expectedLength) override;
  void ApplyRawOutputSettings() override;
  void EndAutomaticPlayback(bool failed) override;

 private:
  CDataProvider& m_provider;
};

}  // namespace CV2004
