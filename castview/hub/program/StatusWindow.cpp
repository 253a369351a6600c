/*
 * Builds the status strip's dialog template in memory and keeps its lines of text current.
 * WindowProc turns three private messages into texts, and the setters store a text before they
 * show it, so a call made before Create still changes the stored state. The message line has two
 * writers: RebuildMessageLine composes it from the message text and the archiving flag, while a
 * playback state writes it directly from a string resource and the playback file name, until the
 * next rebuild. Labels and window alike pass the focus on to the hub.
 */
#include "castview/hub/program/StatusWindow.h"

#include <cstdio>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/utility/Paths.h"

namespace CV2004 {
namespace {

void GiveFocusToHub() {
  if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd()) hub->SetFocus();
}

// An id without a string gives an empty result, which WindowProc takes as "leave the message
// alone".
std::string StringResource(UINT id) {
  CString text;
  return text.LoadString(id) ? std::string(static_cast<const char*>(text)) : std::string();
}

}  // namespace

void RegisterStatusWindowTemplate() {
  // The constructor registers the template each time, so a second window must find the first
  // registration and stop here.
  if (tw::mfc::FindDialogResource(IDD_STATUS_WINDOW)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 590;
  t.cy = 14;
  tw::mfc::AddDialogItem(t, "Static", IDC_STATUS_SCAN_LENGTH_ERRORS, SS_LEFT, "scan length errors:", 2, 2, 96, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATUS_MESSAGE, SS_LEFT | SS_NOPREFIX, "", 100, 2, 370, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATUS_CONFIGURATION, SS_LEFT | SS_NOPREFIX, "", 474, 2, 114, 10);
  DLGITEMTEMPLATE& hidden = tw::mfc::AddDialogItem(t, "Static", IDC_STATUS_HIDDEN, SS_LEFT, "", 0, 0, 1, 1);
  // The item stays in the template because OnInitDialog subclasses its id, but without this style
  // it is not drawn.
  hidden.style &= ~WS_VISIBLE;
  tw::mfc::AddDialogResource(IDD_STATUS_WINDOW, t);
}

void CStatusWindowLabel::OnSetFocus(CWnd*) { GiveFocusToHub(); }

LRESULT CStatusWindowLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    GiveFocusToHub();
    return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

CStatusWindow::CStatusWindow(CWnd* parent) : m_pParent(parent) { RegisterStatusWindowTemplate(); }

BOOL CStatusWindow::Create() { return CDialog::Create(IDD_STATUS_WINDOW, m_pParent); }

BOOL CStatusWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  const UINT ids[] = {IDC_STATUS_SCAN_LENGTH_ERRORS, IDC_STATUS_MESSAGE, IDC_STATUS_CONFIGURATION, IDC_STATUS_HIDDEN};
  for (int i = 0; i < 4; ++i) m_labels[i].SubclassDlgItem(ids[i], this);
  // FALSE keeps the dialog manager from giving the focus to a control.
  return FALSE;
}

void CStatusWindow::OnSetFocus(CWnd*) { GiveFocusToHub(); }

void CStatusWindow::ShowText(UINT id, const std::string& text) {
  if (GetSafeHwnd()) SetDlgItemText(id, text.c_str());
}

void CStatusWindow::SetMessageText(const std::string& text) {
  m_strMessageText = text.substr(0, 259);
  RebuildMessageLine();
}

void CStatusWindow::SetPlaybackFileName(const std::string& name) { m_strPlaybackFileName = name.substr(0, 259); }

void CStatusWindow::SetNotArchiving(bool notArchiving) {
  m_bNotArchiving = notArchiving ? 1 : 0;
  RebuildMessageLine();
}

void CStatusWindow::RebuildMessageLine() {
  // With the flag set and the text "Ready" the line reads "NOT ARCHIVING! Ready".
  m_strMessageLine = (m_bNotArchiving ? "NOT ARCHIVING! " : "") + m_strMessageText;
  ShowText(IDC_STATUS_MESSAGE, m_strMessageLine);
}

void CStatusWindow::ToggleVisible() {
  m_bVisible = m_bVisible ? 0 : 1;
  if (GetSafeHwnd()) ShowWindow(m_bVisible ? SW_SHOW : SW_HIDE);
}

LRESULT CStatusWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PLAYBACK_OR_ACQ_STATE: {
      UINT id = static_cast<UINT>(lParam);
      if (wParam != 0) {
        // An exit that follows neither "stopped" nor "finished" is shown and remembered as a stop:
        // last state 0, then 61319, gives 61317.
        if (id == IDS_PLAYBACK_THREAD_EXITING && m_nLastPlaybackState != IDS_PLAYBACK_STOPPED &&
            m_nLastPlaybackState != IDS_PLAYBACK_FINISHED) {
          id = IDS_PLAYBACK_STOPPED;
        }
        m_strMessageLine = StringResource(id) + " " + m_strPlaybackFileName;
        m_nLastPlaybackState = id;
        ShowText(IDC_STATUS_MESSAGE, m_strMessageLine);
      } else {
        const std::string text = StringResource(id);
        if (!text.empty()) SetMessageText(text);
      }
      return 0;
    }
    case WM_SCAN_LENGTH_ERRORS: {
      const int count = static_cast<int>(wParam);
      char text[64] = {};
      if (count != 0) std::snprintf(text, sizeof text, "%d scan length errors", count);
      m_strScanLengthErrors = text;
      ShowText(IDC_STATUS_SCAN_LENGTH_ERRORS, m_strScanLengthErrors);
      // A report brings a hidden strip into view; the test is needed because ToggleVisible would
      // hide a visible one.
      if (!m_bVisible) ToggleVisible();
      return 0;
    }
    case WM_CONFIGURATION_CHANGED: {
      m_strConfiguration.clear();
      if (CProgramSetupManager* manager = GetProgramSetupManager()) {
        std::string name;
        if (ExtractFileName(manager->GetCurrentSetup().m_strConfigurationFilePath, name)) m_strConfiguration = name;
      }
      ShowText(IDC_STATUS_CONFIGURATION, m_strConfiguration);
      // Replaces a playback state's line with the stored message text.
      RebuildMessageLine();
      return 0;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace CV2004
