#pragma once
// What a playback needs of the program around it: the windows it sends to
// (the data provider takes every scan as message 1232, the status window the
// playback's state as 1358, the main window WM_CLOSE after an automatic
// playback), the command line's switches and the data provider's length
// check. The hub, the program setup and the instrument configuration are
// reached through their own accessors.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

class CPlaybackHost {
 public:
  virtual ~CPlaybackHost() = default;
  virtual HWND GetDataProviderWindow() = 0;
  virtual HWND GetStatusWindow() = 0;
  virtual HWND GetMainFrameWindow() = 0;
  // "aa=": the playback started by itself and Castview closes at its end.
  virtual bool IsAutomaticPlayback() = 0;
  // "QueueTest": no wait for the displays, and always some delay.
  virtual bool IsQueueTest() = 0;
  // The status window's name of the file being played.
  virtual void SetPlaybackFileTitle(const std::string& title) = 0;
  // The data provider's length check: its warning shown again at the next
  // wrong scan, and the length a played scan must have (0: any).
  virtual void ResetScanLengthCheck(int expectedLength) = 0;
  virtual void ApplyRawOutputSettings() = 0;
  // An automatic playback has ended (failed: it could not start or could
  // not read its file): Castview closes, its exit status saying which.
  virtual void EndAutomaticPlayback(bool failed) = 0;
};

}  // namespace CV2004
