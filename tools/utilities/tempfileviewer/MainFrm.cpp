/*
 * Runs the viewer's window around one report file: it creates the view, saves a copy, prints, and
 * may delete the report on closing. Both exit commands clear m_bAskBeforeClosing and post
 * WM_CLOSE, so every way out they offer ends in OnClose, where the question and the deletion are.
 * Printing takes its lines from the view's control, whereas saving copies the file's bytes from
 * disk.
 */
#include "tools/utilities/tempfileviewer/MainFrm.h"

#include <cstdio>

#include "platform/gdi/DC.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Profile.h"
#include "tools/utilities/tempfileviewer/ReportPrinter.h"
#include "tools/utilities/tempfileviewer/TempFileViewerResource.h"

using namespace TempFileViewer;

namespace {

// Serves as the default for the settings lookup, so a missing key can be told from an empty value.
// A missing key returns this text, and the chosen folder is then stored; an empty value has length
// 0, and nothing is stored.
constexpr const char* kNoSuchFolder = "<<no_such_folder>>";

// The format must hold %s, %d and %s in this order, for the path, the error code and the system's
// text for it.
CString ErrorMessage(const char* format, const std::string& path, DWORD code) {
  CString text;
  text.Format(format, path.c_str(), static_cast<int>(code), tw::os::SystemErrorText(code).c_str());
  return text;
}

// The folder a settings value names, for the dialog to start in: a trailing
// separator does not count when the value is longer than 3 characters.
bool NamesExistingFolder(std::string value) {
  // "C:\" has three characters and keeps its separator, without which it would no longer mean the
  // root; "C:\tmp\" becomes "C:\tmp". The value is a copy, so the caller's string is unchanged.
  if (value.size() > 3 && tw::os::IsPathSeparator(value.back())) value.pop_back();
  return tw::os::FolderExists(value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_COMMAND(ID_SAVE_AND_EXIT, &CMainFrame::OnSaveAndExit)
  ON_COMMAND(ID_EXIT_WITHOUT_SAVING, &CMainFrame::OnExitWithoutSaving)
  ON_COMMAND(ID_PRINT_REPORT, &CMainFrame::OnPrint)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(const CTempFileViewerCommandLineInfo& commandLine) : m_cmdInfo(commandLine) {}

CString CMainFrame::Caption() const {
  return CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strWindowTitle) ? m_cmdInfo.m_strWindowTitle
                                                                              : CString(kDefaultTitle);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  m_pView = new CChildView(CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strPath) ? m_cmdInfo.m_strPath.str()
                                                                                        : std::string());
  CRect client;
  GetClientRect(&client);
  if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST)) {
    m_pView = nullptr;
    return -1;
  }
  // Posted rather than sent, so the report is loaded from the message loop and not inside this
  // handler.
  m_pView->PostMessage(WM_FINAL_CONSTRUCT, 0, 0);
  SetWindowText(Caption());
  return 0;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // A size message can come before the view or its window exists.
  if (m_pView && m_pView->m_hWnd) m_pView->MoveWindow(0, 0, cx, cy);
}

void CMainFrame::OnSaveAndExit() {
  if (!DisplaySaveAsDialog()) return;
  // Cleared only after a successful save; a cancelled or failed one leaves the window open and the
  // question in force.
  m_bAskBeforeClosing = false;
  PostMessage(WM_CLOSE);
}

void CMainFrame::OnExitWithoutSaving() {
  m_bAskBeforeClosing = false;
  PostMessage(WM_CLOSE);
}

bool CMainFrame::DisplaySaveAsDialog() {
  ::OutputDebugString("CMainFrame::DisplaySaveAsDialog()\n");
  // The last folder is remembered only when settings file, section and key were all given.
  const bool remembers = CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strIniFile) &&
                         CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strKey) &&
                         CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strSection);
  bool keyRead = false;
  std::string folder = kNoSuchFolder;
  if (remembers) {
    char value[MAX_PATH + 1] = {};
    const DWORD length = GetPrivateProfileString(m_cmdInfo.m_strSection, m_cmdInfo.m_strKey, kNoSuchFolder, value,
                                                 sizeof value, m_cmdInfo.m_strIniFile);
    if (length == 0) {
      char line[128];
      std::snprintf(line, sizeof line, "GetPrivateProfileString failed. error %d.\r\n",
                    static_cast<int>(GetLastError()));
      ::OutputDebugString(line);
    } else {
      keyRead = true;
      folder = value;
    }
  }

  const bool proposesName = CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strSaveFileName);
  CFileDialog dialog(FALSE, ".txt", proposesName ? m_cmdInfo.m_strSaveFileName.GetString() : nullptr,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Text files (*.txt)|*.txt||", this);
  // lpstrInitialDir points into `folder`, which therefore must stay alive and unchanged until
  // DoModal returns.
  if (folder != kNoSuchFolder && NamesExistingFolder(folder)) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return false;

  const std::string chosen = dialog.GetPathName().str();
  // Stored before the copy is made, so the folder is remembered even when the save then fails.
  if (keyRead)
    WritePrivateProfileString(m_cmdInfo.m_strSection, m_cmdInfo.m_strKey, tw::os::FolderOfPath(chosen).c_str(),
                              m_cmdInfo.m_strIniFile);
  // The copy replaces the chosen file in one step, so a failed save leaves
  // what stood there.
  const std::optional<std::string> bytes = tw::os::ReadWholeFile(m_cmdInfo.m_strPath.str());
  if (!bytes || !tw::os::ReplaceFileContents(chosen, *bytes)) {
    MessageBox(ErrorMessage("Failed to save to file '%s'. Error #%d - %s", chosen, GetLastError()), Caption(),
               MB_OK | MB_ICONSTOP);
    return false;
  }
  ::Sleep(200);
  return true;
}

void CMainFrame::OnClose() {
  ::OutputDebugString("void CMainFrame::OnClose() - Override this function!!!\n");
  if (m_bAskBeforeClosing) {
    const int answer = MessageBox("Save to file?", Caption(), MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    // Yes followed by a cancelled or failed save keeps the window open, so the report is not
    // deleted without the copy the user asked for.
    if (answer == IDYES && !DisplaySaveAsDialog()) return;
  }
  // Reached after No as well. The report goes only if deletion was requested and the edit control
  // was made; a failed deletion is reported but does not stop the closing.
  if (m_cmdInfo.m_nDelete != 0 && m_pView && m_pView->IsCreated()) {
    const std::string path = m_cmdInfo.m_strPath.str();
    if (!DeleteFile(path.c_str()))
      MessageBox(ErrorMessage("Failed to delete to file '%s'. Error #%d - %s", path, GetLastError()), Caption(),
                 MB_OK | MB_ICONSTOP);
  }
  CFrameWnd::OnClose();
}

CPrintingDlg::CPrintingDlg() : CDialog(IDD_PRINTING) {}

void CMainFrame::OnPrint() {
  const std::vector<std::string> lines = m_pView ? m_pView->Lines() : std::vector<std::string>();
  if (lines.empty()) return;
  CPrintDialog dialog(FALSE,
                      PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION |
                          PD_RETURNDC | PD_COLLATE,
                      this);
  dialog.m_pd.nCopies = 1;
  if (dialog.DoModal() != IDOK) return;
  // The dialog's choice of printer goes into a copy, so m_printSetup is the same for the next
  // print.
  tw::gdi::PrintSetup setup = m_printSetup;
  if (!dialog.GetDeviceName().IsEmpty()) setup.printerName = dialog.GetDeviceName().str();
  CDC dc;
  if (!dc.CreatePrinterDC(setup)) {
    MessageBox("Print failed.", Caption(), MB_OK | MB_ICONSTOP);
    return;
  }

  // The cancel check below handles messages while pages are printed. Disabling the frame keeps the
  // user from starting another print or closing the window meanwhile.
  EnableWindow(FALSE);
  CPrintingDlg printing;
  printing.Create(IDD_PRINTING, this);
  printing.SetDlgItemText(IDC_PRINT_DOCUMENT, "Report");
  printing.ShowWindow(SW_SHOW);
  TempFileViewer::PrintJob job;
  job.copies = dialog.GetCopies();
  job.collate = dialog.PrintCollate() != FALSE;
  // PrintReport calls this before each page. Handling the waiting messages lets a click on Cancel
  // reach OnCancel, which only sets the flag; the dialog is destroyed below.
  job.cancelled = [&printing] {
    MSG msg;  // a Cancel pressed meanwhile
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    return printing.m_bCancelled;
  };
  const int printed = TempFileViewer::PrintReport(dc, lines, job);
  // Enabled before the dialog goes, since Windows would otherwise activate some other window in
  // its place.
  EnableWindow(TRUE);
  printing.DestroyWindow();
  dc.DeleteDC();
  // A cancelled job returns the pages already printed, never a negative number, so it shows no
  // message.
  if (printed < 0) MessageBox("Print failed.", Caption(), MB_OK | MB_ICONSTOP);
}
