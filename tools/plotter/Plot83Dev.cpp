/*
 * Starts the plotter program and answers its application-level commands: help, about, exit and the
 * recent files. InitInstance registers the resources, makes the document, optionally loads a saved
 * plot into it, then builds the frame around that document and reads the settings. The document
 * reports opened files through a callback into AddToRecentFileList, which updates the list and
 * rebuilds its part of the File menu. Menu entries and list entries are tied together by
 * consecutive command ids, so the message map, the menu builder and UpdateRecentFileMenu have to
 * agree on that range.
 */
#include "tools/plotter/Plot83Dev.h"

#include <cstdio>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/Help.h"
#include "tools/plotter/ConfigurePlotSheet.h"
#include "tools/plotter/MainFrm.h"
#include "tools/plotter/Resource.h"

// Both range macros include their last id, hence the - 1: with kRecentFiles at 4 they cover the
// first id to the first id + 3.
BEGIN_MESSAGE_MAP(CPlot83DevApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &CPlot83DevApp::OnAppAbout)
  ON_COMMAND(ID_APP_EXIT, &CPlot83DevApp::OnAppExit)
  ON_COMMAND(ID_HELP_FINDER, &CPlot83DevApp::OnHelpFinder)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CPlot83DevApp::kRecentFiles - 1,
                   &CPlot83DevApp::OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CPlot83DevApp::kRecentFiles - 1,
                             &CPlot83DevApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CPlot83DevApp::CPlot83DevApp()
    : CWinApp("Plot83"), recentFiles_(ID_FILE_MRU_FILE1, m_pszProfileName, "Recent File List", kRecentFiles) {
  // Nothing is drawn as a first drawing until start-up has read the settings.
  FirstDraw = 0;
}

CPlot83DevApp::~CPlot83DevApp() = default;

// Null until InitInstance has set m_pMainWnd, so callers have to check the result.
CMainFrame* CPlot83DevApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

void RegisterPlot83Resources() {
  // In a command's string the part before the newline is the status bar prompt and the part after
  // it the tool tip. The IDR_MAINFRAME string follows MFC's seven-field document layout, where the
  // empty fields still hold their places.
  tw::mfc::AddStringResources({
      {IDR_MAINFRAME, "Plot83\n\nPlot83\n\n\nPlot83.Document\nPlot83 Document"},
      {AFX_IDS_IDLEMESSAGE, "Ready"},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
      {ID_FILE_OPEN, "Open a TWL 83 data file\nOpen"},
      {ID_SETUP_CONFIGUREPLOT, "Set up the axes, ranges, colours and grids of the plot\nConfigure Plot"},
      {ID_ZOOM_OUT, "Undo the last zoom\nZoom Out"},
      {ID_EDIT_COPY, "Copy the plot to the clipboard\nCopy"},
      {ID_FILE_PRINT, "Print the plot\nPrint"},
      {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
  });
  // File has to remain the first popup on the bar, because UpdateRecentFileMenu finds it with
  // GetSubMenu(0).
  tw::mfc::AddMenuResource(IDR_MAINFRAME, [] {
    CMenu bar, file, edit, setup, view, help;
    bar.CreateMenu();
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_FILE_OPEN, "&Open...\tCtrl+O");
    file.AppendMenu(MF_STRING, ID_FILE_SAVEPLOTASBITMAP, "Save Plot as &Bitmap");
    file.AppendMenu(MF_STRING, ID_FILE_SAVEPLOTASJPEG, "Save Plot as &JPEG");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_PRINT, "&Print...\tCtrl+P");
    file.AppendMenu(MF_STRING, ID_FILE_PRINT_PREVIEW, "Print Pre&view");
    file.AppendMenu(MF_STRING, ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file.AppendMenu(MF_SEPARATOR);
    // Marks where the recent files go: UpdateRecentFileMenu looks for this id, not for the text,
    // and does nothing if no item has it.
    file.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C");
    setup.CreatePopupMenu();
    setup.AppendMenu(MF_STRING, ID_SETUP_CONFIGUREPLOT, "&Configure Plot");
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar");
    help.CreatePopupMenu();
    help.AppendMenu(MF_STRING, ID_HELP_FINDER, "&Help Topics");
    help.AppendMenu(MF_SEPARATOR);
    help.AppendMenu(MF_STRING, ID_APP_ABOUT, "&About Plot83...");
    // Detach hands each popup's handle to the bar; otherwise the local CMenu destructors would
    // destroy the menus on return.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Edit");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(setup.Detach()), "&Setup");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
    return bar.Detach();
  });
  // These make the shortcuts work; the key names after the tabs in the menu labels are only text,
  // so a change to one needs the same change in the other.
  tw::mfc::AddAcceleratorResource(IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_FILE_OPEN)},
                                                  {FVIRTKEY | FCONTROL, 'P', static_cast<WORD>(ID_FILE_PRINT)},
                                                  {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(ID_EDIT_COPY)}});
  tw::mfc::AddToolBarResource(IDR_MAINFRAME, {ID_FILE_OPEN, ID_SEPARATOR, ID_SETUP_CONFIGUREPLOT, ID_ZOOM_OUT,
                                              ID_SEPARATOR, ID_EDIT_COPY, ID_FILE_PRINT, ID_SEPARATOR, ID_HELP_FINDER});
  tw::mfc::AddIconResource(IDR_MAINFRAME, "Plot83");
  RegisterConfigurePlotTemplates();
}

// Returning FALSE ends the program before its message loop runs. The missing screen and the
// unreadable plot also set exit code 1.
BOOL CPlot83DevApp::InitInstance() {
  BuildSettingsPath(*this);
  TWUtility::CHelp::InitializeHtmlHelpPath("Plot83.chm");
  SetRegistryKey("Local AppWizard-Generated Applications");
  recentFiles_.InitFromIniFile();
  RegisterPlot83Resources();

  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  // The plotter is a window and nothing else: without a screen (or a test)
  // it would wait for nobody, so it says so and ends.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "%s: there is no screen to show the plot on.\n", m_pszAppName);
    m_nExitCode = 1;
    return FALSE;
  }
  document_ = std::make_unique<CPlot83DevDoc>(*this, *this);
  // Set before anything is loaded. Capturing this is sound because the application owns the
  // document.
  document_->opened = [this](const char* path) { AddToRecentFileList(path); };
  document_->OnNewDocument();
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen) {
    // A plot saved in the chart kit's own format.
    bool opened = false;
    // Declared outside the try block so that it outlives the archive, which still refers to it
    // while being destroyed.
    CFile file;
    if (file.Open(commandLine.m_strFileName, CFile::modeRead)) {
      try {
        CArchive archive(&file, CArchive::load);
        document_->Serialize(archive);
        // Reached only when Serialize has returned without throwing, so a file that won't open and
        // one that fails halfway both end in the message below.
        opened = true;
      } catch (CException* e) {
        // MFC exceptions are caught by pointer and have to be released by whoever handles them.
        e->Delete();
      }
    }
    if (!opened) {
      AfxMessageBox(("Could not open the plot " + commandLine.m_strFileName.str()).c_str(), MB_OK | MB_ICONERROR);
      m_nExitCode = 1;
      return FALSE;
    }
  }
  auto* frame = new CMainFrame(document_.get());
  if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
  // UpdateRecentFileMenu reaches the menu through m_pMainWnd, so this comes first.
  m_pMainWnd = frame;
  UpdateRecentFileMenu();
  frame->SetWindowText("Plot83  Tarnwell Electronics, Inc.");
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();

  Printing = 0;
  FirstDraw = 1;
  ExitRequested = 0;
  ReadSettings(SettingsPath, *this);
  return TRUE;
}

// Nonzero data opens that help context and zero opens the contents, as OnHelpFinder does. The
// command is only logged, and the cast to int shortens only the logged value.
void CPlot83DevApp::WinHelp(DWORD_PTR data, UINT command) {
  char line[128];
  std::snprintf(line, sizeof line, "CPlot83DevApp::WinHelp - dwData = %d, UINT nCmd = %d\n", static_cast<int>(data),
                static_cast<int>(command));
  OutputDebugString(line);
  TWUtility::CHelp::LaunchHtmlHelp(data, data != 0 ? TWUtility::CHelp::kContext : TWUtility::CHelp::kContents);
}

void CPlot83DevApp::OnAppAbout() { TWBuildDlg::CAboutDlg::DisplayAboutDialog(IDR_MAINFRAME, "Plot83", "1.0c", 2011); }

void CPlot83DevApp::OnAppExit() {
  // Set before the close message, since SendMessage runs the window's handler before it returns.
  ExitRequested = 1;
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

// A failed write is only reported; the menu is rebuilt either way.
void CPlot83DevApp::AddToRecentFileList(const char* path) {
  if (!recentFiles_.Update(path))
    std::fprintf(stderr, "%s: the recent-file list could not be written to %s\n", m_pszAppName, m_pszProfileName);
  UpdateRecentFileMenu();
}

void CPlot83DevApp::OnOpenRecentFile(UINT id) {
  const int index = recentFiles_.IndexOfCommand(id);
  if (index < 0 || !document_) return;
  // A string of its own, so the path stays valid while the list is changed during the removal or
  // the opening.
  const std::string path = recentFiles_.GetAt(index);
  // A file that has gone is told as the loader tells it, and leaves the list;
  // the plot on the screen stays.
  if (!CPlot83DevDoc::Readable(path.c_str())) {
    AfxMessageBox(("Could not Open " + path).c_str(), MB_OK);
    recentFiles_.Remove(index);
    UpdateRecentFileMenu();
    return;
  }
  document_->OpenRecentDataFile(path.c_str());
}

void CPlot83DevApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  ui->Enable(recentFiles_.IndexOfCommand(ui->m_nID) >= 0);
}

// Deletes the current entries, remembers where the first stood, and inserts the list there. In the
// menu as registered the placeholder is at position 8, so three files take 8 to 10 and the
// separator and Exit move down to 11 and 12. The next call finds 8 again.
void CPlot83DevApp::UpdateRecentFileMenu() {
  CMenu* bar = m_pMainWnd ? m_pMainWnd->GetMenu() : nullptr;
  CMenu* file = bar ? bar->GetSubMenu(0) : nullptr;
  if (!file) return;
  const auto isEntry = [](UINT id) { return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFiles; };
  int at = -1;
  // The index advances only past items that are kept, because a deletion moves the following item
  // into the same position.
  for (int i = 0; i < static_cast<int>(file->GetMenuItemCount());) {
    if (isEntry(file->GetMenuItemID(i))) {
      if (at < 0) at = i;
      file->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    } else {
      ++i;
    }
  }
  if (at < 0) return;
  // An empty list gets the greyed placeholder back, so the next call can still find the place.
  if (recentFiles_.GetSize() == 0) {
    file->InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    return;
  }
  for (int i = 0; i < recentFiles_.GetSize(); ++i)
    file->InsertMenu(static_cast<UINT>(at + i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                     recentFiles_.ItemText(i).c_str());
}
