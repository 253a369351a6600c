#pragma once
// The status window: a borderless strip of text lines at the top of the
// hub's pane (dialog 141) with the scan-length error count, the message
// line and the configuration file's name. It never keeps the focus: the
// hub takes it.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT IDD_STATUS_WINDOW = 141;
inline constexpr UINT IDC_STATUS_MESSAGE = 1057;
inline constexpr UINT IDC_STATUS_CONFIGURATION = 1058;
inline constexpr UINT IDC_STATUS_SCAN_LENGTH_ERRORS = 1059;
inline constexpr UINT IDC_STATUS_HIDDEN = 1134;
inline constexpr UINT WM_PLAYBACK_OR_ACQ_STATE = 1358;
inline constexpr UINT WM_SCAN_LENGTH_ERRORS = 1366;
inline constexpr UINT WM_CONFIGURATION_CHANGED = 1367;
// Playback states of message 1358.
inline constexpr UINT IDS_PLAYBACK_STOPPED = 61317;
inline constexpr UINT IDS_PLAYBACK_FINISHED = 61318;
inline constexpr UINT IDS_PLAYBACK_THREAD_EXITING = 61319;

// A static text that hands the focus to the hub.
class CStatusWindowLabel : public CStatic {
 protected:
  void OnSetFocus(CWnd* oldWnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CStatusWindow : public CDialog {
 public:
  explicit CStatusWindow(CWnd* parent);
  BOOL Create();

  void SetMessageText(const std::string& text);
  void SetPlaybackFileName(const std::string& name);
  void SetNotArchiving(bool notArchiving);
  void ToggleVisible();
  bool IsShown() const { return m_bVisible != 0; }
  const std::string& GetMessageLine() const { return m_strMessageLine; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override {}
  void OnOK() override {}
  void OnSetFocus(CWnd* oldWnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RebuildMessageLine();
  void ShowText(UINT id, const std::string& text);

  CStatusWindowLabel m_labels[4];
  CWnd* m_pParent;
  std::string m_strConfiguration;
  std::string m_strMessageLine;
  std::string m_strScanLengthErrors;
  std::string m_strMessageText;
  std::string m_strPlaybackFileName;
  int m_bNotArchiving = 0;
  UINT m_nLastPlaybackState = 0;
  int m_bVisible = 0;
};

// The template of dialog 141, for the resource table.
void RegisterStatusWindowTemplate();

}  // namespace CV2004
