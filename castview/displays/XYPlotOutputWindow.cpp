/*
 * Carries out one print, save or copy command on a snapshot of a plot, then closes its window.
 * CreateOutputWindow wraps the snapshot in a window, whose OnCreate posts the message that builds
 * the chart; a command posted to the window afterwards queues behind that message and so finds the
 * chart built. OnCommand turns the command id into a call that picks a size, hands chart and size
 * to the charting layer and ends in Finish, which destroys the chart and posts WM_CLOSE. Metafile
 * and print sizes are in HiMetric units, window sizes for other kinds in pixels.
 */
#include "castview/displays/XYPlotOutputWindow.h"

#include <cctype>
#include <cstring>
#include <string>

#include "castview/displays/DisplayHelpers.h"
#include "castview/hub/ClientManager.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

constexpr UINT WM_OUTPUT_BUILD_CHART = 1330;
constexpr DWORD kOutputWindowStyle = 0x10040000;

// A failed output is told to the user, not only to the debugger.
void TellFailure(CWnd* owner, const std::string& text) {
  // Logged before the message box, which holds up this call until the user answers it.
  CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
  CastviewMessageBox(owner, text.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}

// The casts cut off the fraction: 2539.9 becomes 2539.
SIZE ToSize(double cx, double cy) { return SIZE{static_cast<LONG>(cx), static_cast<LONG>(cy)}; }

// Asks for the clipboard format as 0 metafile, 1 JPEG or 2 bitmap. m_nFormat holds the preset on
// entry and the answer after DoModal.
class CXYPlotSelectClipboardOptionsDialog : public CDialog {
 public:
  explicit CXYPlotSelectClipboardOptionsDialog(int format) : CDialog(IDD_SELECT_CLIPBOARD_FORMAT), m_nFormat(format) {
    // The template has to be registered before DoModal looks it up by its id.
    RegisterTemplate();
  }
  int m_nFormat;

  static void RegisterTemplate() {
    // The template is registered under its id once; later dialogs find it and add nothing.
    if (tw::mfc::FindDialogResource(IDD_SELECT_CLIPBOARD_FORMAT)) return;
    DLGTEMPLATE t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = "Select Clipboard Format";
    t.cx = 140;
    t.cy = 70;
    // WS_GROUP here and again on OK makes the three radio buttons one group, so checking one
    // clears the other two.
    tw::mfc::AddDialogItem(t, "Button", IDC_CLIPBOARD_METAFILE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Metafile",
                           10, 8, 70, 10);
    tw::mfc::AddDialogItem(t, "Button", IDC_CLIPBOARD_JPEG, BS_AUTORADIOBUTTON, "JPG", 10, 22, 70, 10);
    tw::mfc::AddDialogItem(t, "Button", IDC_CLIPBOARD_BITMAP, BS_AUTORADIOBUTTON, "Bitmap", 10, 36, 70, 10);
    tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 90, 50, 40, 14);
    tw::mfc::AddDialogResource(IDD_SELECT_CLIPBOARD_FORMAT, t);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // A preset other than 1 or 2 shows Metafile as checked, but m_nFormat keeps the odd value
    // until OK stores the choice.
    const int checked = m_nFormat == 1 ? IDC_CLIPBOARD_JPEG : m_nFormat == 2 ? IDC_CLIPBOARD_BITMAP : IDC_CLIPBOARD_METAFILE;
    // The call takes a range of ids, so the three button ids must stay consecutive, with metafile
    // first and bitmap last.
    CheckRadioButton(IDC_CLIPBOARD_METAFILE, IDC_CLIPBOARD_BITMAP, checked);
    return TRUE;
  }
  void OnOK() override {
    switch (GetCheckedRadioButton(IDC_CLIPBOARD_METAFILE, IDC_CLIPBOARD_BITMAP)) {
      case IDC_CLIPBOARD_METAFILE: m_nFormat = 0; break;
      case IDC_CLIPBOARD_JPEG: m_nFormat = 1; break;
      case IDC_CLIPBOARD_BITMAP: m_nFormat = 2; break;
      default: break;
    }
    CDialog::OnOK();
  }
};

// The file's extension without its dot, lower-cased, at most three letters.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // A dot in front of the last slash belongs to a folder: "runs.v2/plot" has no extension, while
  // "runs.v2/plot.JPG" gives "jpg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot + 1, 3);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // letters outside ASCII can be in a signed char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

int SelectClipboardFormat(int preset) {
  CHubModalScope modal;
  CXYPlotSelectClipboardOptionsDialog dialog(preset);
  dialog.DoModal();
  // The dialog keeps the preset unless OK took another choice.
  return dialog.m_nFormat;
}

CXYPlotOutputWindow::CXYPlotOutputWindow(std::unique_ptr<CXYPlotGraphicsSnapshot> snapshot)
    : m_snapshot(std::move(snapshot)) {
  // The snapshot learns its window here, before any chart is built. A null snapshot is accepted at
  // this point and makes OnCreate refuse the window.
  if (m_snapshot) m_snapshot->SetOwner(this);
}

CXYPlotOutputWindow::~CXYPlotOutputWindow() {
  // Finish has normally destroyed the chart already, so DestroyChart must stand being called
  // twice. This call covers a window closed without running a command.
  if (m_snapshot) m_snapshot->DestroyChart();
}

BOOL CXYPlotOutputWindow::CreateOutputWindow(DWORD style, const RECT& rect, CWnd* parent) {
  return CreateEx(0, nullptr, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

int CXYPlotOutputWindow::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window creation fail, so CreateOutputWindow reports the missing
  // snapshot or charting library as a window that could not be made.
  if (!m_snapshot || !CXYPlotGraphics::IsLibraryLoaded() || CWnd::OnCreate(cs) == -1) return -1;
  // Posted rather than called, so that the chart is built after the creation of the window has
  // completed.
  PostMessage(WM_OUTPUT_BUILD_CHART, 0, 0);
  return 0;
}

LRESULT CXYPlotOutputWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_OUTPUT_BUILD_CHART) {
    if (m_snapshot) m_snapshot->InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CXYPlotOutputWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A nonzero lParam means that a control sent the message. The output commands must therefore be
  // posted with lParam 0, or they go to the base class and nothing is output.
  if (lParam != 0) return CWnd::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case ID_OUTPUT_PRINT: Print(); break;
    case ID_OUTPUT_FILE_JPEG: SaveWithDialog(EKind::Jpeg); break;
    case ID_OUTPUT_FILE_METAFILE: SaveWithDialog(EKind::Metafile); break;
    case ID_OUTPUT_FILE_BITMAP: SaveWithDialog(EKind::Bitmap); break;
    case ID_OUTPUT_CLIPBOARD_JPEG: CopyToClipboard(EKind::Jpeg); break;
    case ID_OUTPUT_CLIPBOARD_METAFILE: CopyToClipboard(EKind::Metafile); break;
    case ID_OUTPUT_CLIPBOARD_BITMAP: CopyToClipboard(EKind::Bitmap); break;
    case ID_OUTPUT_SAVE_TO_FILE: SaveToFile(); break;
    case ID_OUTPUT_COPY: CopyInConfiguredFormat(); return TRUE;  // the copy it chose finishes
    default: return CWnd::OnCommand(wParam, lParam);
  }
  return TRUE;
}

// Must be the last step of a command, since the chart is gone afterwards. WM_CLOSE is posted, not
// sent, because closing ends in PostNcDestroy deleting this object, and the command method is
// still running on it.
void CXYPlotOutputWindow::Finish() {
  if (m_snapshot) m_snapshot->DestroyChart();
  if (m_bCloseAfterCommand) PostMessage(WM_CLOSE, 0, 0);
}

// Gives the window's current size in the unit the kind needs: HiMetric for a metafile, client area
// pixels for JPEG and bitmap.
SIZE CXYPlotOutputWindow::WindowSize(EKind kind) const {
  if (kind == EKind::Metafile) {
    double cx = 0, cy = 0;
    GetWindowSizeHiMetric(GetSafeHwnd(), &cx, &cy);
    return ToSize(cx, cy);
  }
  CRect client;
  GetClientRect(&client);
  return SIZE{client.Width(), client.Height()};
}

// Picks the file or the clipboard options, then looks at the kind's own size flag. With
// m_JpegSizeFrom 1 and 800 by 600 entered, a JPEG gets {800, 600}; with 0 the case breaks out and
// the window's size is used.
SIZE CXYPlotOutputWindow::FileSize(EKind kind, bool clipboard) const {
  const CXYPlotOutputOptions& options = m_snapshot->Settings().m_OutputOptions;
  const COutputOptionsView& view = clipboard ? options.m_ClipOptionsView : options.m_FileOptionsView;
  switch (kind) {
    case EKind::Jpeg:
      if (view.m_JpegSizeFrom) return SIZE{view.m_JpegView.m_OutputWidth, view.m_JpegView.m_OutputHeight};
      break;
    case EKind::Bitmap:
      if (view.m_BitmapSizeFrom) return SIZE{view.m_BitmapView.m_OutputWidth, view.m_BitmapView.m_OutputHeight};
      break;
    case EKind::Metafile:
      if (view.m_MetafileSizeFrom) {
        double cx = 0, cy = 0;
        MetafileSizeToHiMetric(view.m_MetafileView, &cx, &cy);
        return ToSize(cx, cy);
      }
      break;
  }
  return WindowSize(kind);
}

void CXYPlotOutputWindow::Print() {
  const CXYPlotOutputOptions& options = m_snapshot->Settings().m_OutputOptions;
  const CPrintOptions& print = options.m_PrintOptionsView;
  BOOL printed = FALSE;
  {
    CHubModalScope modal;
    // The window takes no mouse or keyboard input while the print dialog is up, so the user cannot
    // close it, and with it the chart being printed.
    EnableWindow(FALSE);
    SIZE size{0, 0};
    // A full page print passes the size as 0 by 0 together with the full page flag. Otherwise the
    // size is the window's when m_PrintSizeFrom is 0, and the entered one for other values.
    if (!print.m_PrintFullPage) {
      if (options.m_PrintSizeFrom == 0) {
        size = WindowSize(EKind::Metafile);
      } else {
        double cx = 0, cy = 0;
        PrintSizeToHiMetric(print, &cx, &cy);
        size = ToSize(cx, cy);
      }
    }
    printed = m_snapshot->Graphics().PElaunchprintdialog(m_snapshot->GetChart(), print.m_PrintFullPage, &size);
    EnableWindow(TRUE);
  }
  // The print dialog's Cancel also ends here: the plot was not printed either way.
  if (!printed) CDiagnostics::Log("The plot was not printed.", CDiagnostics::LOG_INFORMATION);
  // Reached after a print, a failure and a cancel alike, so the window does not stay behind.
  Finish();
}

// Leaves Finish to its callers, because both save commands must also finish when their dialog is
// cancelled and this method is not reached.
void CXYPlotOutputWindow::Save(EKind kind, const char* path) {
  const SIZE size = FileSize(kind, false);
  CXYPlotGraphics& g = m_snapshot->Graphics();
  HWND chart = m_snapshot->GetChart();
  const char* what = nullptr;
  int done = 0;
  // Each kind sets `what`, which is passed on unchecked below; a new kind needs its own case here.
  switch (kind) {
    case EKind::Jpeg:
      done = g.PEcopyjpegtofile(chart, &size, path);
      what = done ? "PEcopyjpegtofile SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandFileJPG()"
                  : "PEcopyjpegtofile failed in CXYPlotOutputWindow::OnMenuCommandFileJPG()";
      break;
    case EKind::Metafile:
      done = g.PEcopymetatofile(chart, &size, path);
      what = done ? "PEcopymetatofile SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandFileMetafile()"
                  : "PEcopymetatofile failed in CXYPlotOutputWindow::OnMenuCommandFileMetafile()";
      break;
    case EKind::Bitmap:
      done = g.PEcopybitmaptofile(chart, &size, path);
      what = done ? "PEcopybitmaptofile SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandFileBitmap()"
                  : "PEcopybitmaptofile failed in CXYPlotOutputWindow::OnMenuCommandFileBitmap()";
      break;
  }
  OutputDebugString(what);
  if (!done) TellFailure(this, std::string("The picture could not be saved to ") + path + ".");
}

void CXYPlotOutputWindow::SaveWithDialog(EKind kind) {
  // These three tables are indexed by the numeric value of EKind (Jpeg 0, Metafile 1, Bitmap 2),
  // so their order must follow the enum.
  static const char* const kExtensions[] = {".jpg", ".wmf", ".bmp"};
  static const char* const kFilters[] = {"Jpeg file (*.jpg)|*.jpg||", "Metafile (*.wmf)|*.wmf||",
                                         "Bitmap file (*.bmp)|*.bmp||"};
  static const char* const kTitles[] = {"Save a Jpeg File", "Save a Metafile", "Save a Bitmap File"};
  const int k = static_cast<int>(kind);
  TWUtility::CFileDialogVistaOptional dialog(FALSE, kExtensions[k], nullptr,
                                             OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kFilters[k], this);
  dialog.m_ofn.lpstrTitle = kTitles[k];
  // The command has fixed the picture format here; the extension of the chosen name does not
  // change it, unlike in SaveToFile.
  if (dialog.DoModal() == IDOK) Save(kind, dialog.GetPathName().GetString());
  Finish();
}

void CXYPlotOutputWindow::SaveToFile() {
  // The default format is 0 for metafile and 2 for bitmap; other values mean JPEG. It decides the
  // default extension and which filter comes first, not what is finally written.
  const int format = m_snapshot->Settings().m_OutputOptions.m_SaveToFileDefault;
  const char* extension = "jpg";
  const char* filter = "Jpeg file (*.jpg)|*.jpg|Metafile (*.wmf)|*.wmf|Bitmap file (*.bmp)|*.bmp||";
  if (format == 0) {
    extension = ".wmf";
    filter = "Metafile (*.wmf)|*.wmf|Jpeg file (*.jpg)|*.jpg|Bitmap file (*.bmp)|*.bmp||";
  } else if (format == 2) {
    extension = "bmp";
    filter = "Bitmap file (*.bmp)|*.bmp|Jpeg file (*.jpg)|*.jpg|Metafile (*.wmf)|*.wmf||";
  }
  {
    // This scope spans the dialog, the writing and any failure message, and ends before Finish.
    CHubModalScope modal;
    TWUtility::CFileDialogVistaOptional dialog(FALSE, extension, nullptr,
                                               OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.m_ofn.lpstrTitle = "Save to File";
    if (dialog.DoModal() == IDOK) {
      const std::string path = dialog.GetPathName().GetString();
      // The extension of the returned path selects the format, whatever the default or the chosen
      // filter was: with default 0, a file named "a.bmp" is saved as a bitmap.
      const std::string ext = ExtensionOf(path);
      if (ext == "wmf") {
        OutputDebugString("CXYPlotOutputWindow::OnMenuCommandSaveToFile() - extension is WMF");
        Save(EKind::Metafile, path.c_str());
      } else if (ext == "bmp") {
        OutputDebugString("CXYPlotOutputWindow::OnMenuCommandSaveToFile() - extension is BMP");
        Save(EKind::Bitmap, path.c_str());
      } else if (ext == "jpg") {
        OutputDebugString("CXYPlotOutputWindow::OnMenuCommandSaveToFile() - extension is JPG");
        Save(EKind::Jpeg, path.c_str());
      } else {
        // Nothing is written for another extension, and the user is told why.
        TellFailure(this, "The picture was not saved to " + path +
                              ": the file name must end in .wmf, .bmp or .jpg.");
      }
    }
  }
  Finish();
}

// Works like Save but takes its size from the clipboard options and calls Finish itself, so a
// caller must not touch the chart afterwards.
void CXYPlotOutputWindow::CopyToClipboard(EKind kind) {
  const SIZE size = FileSize(kind, true);
  CXYPlotGraphics& g = m_snapshot->Graphics();
  HWND chart = m_snapshot->GetChart();
  int done = 0;
  const char* what = nullptr;
  switch (kind) {
    case EKind::Jpeg:
      done = g.PEcopyjpegtoclipboard(chart, &size);
      what = done ? "PEcopyjpegtoclipboard SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandClipboardJPG()"
                  : "PEcopyjpegtoclipboard failed in CXYPlotOutputWindow::OnMenuCommandClipboardJPG()";
      break;
    case EKind::Metafile:
      done = g.PEcopymetatoclipboard(chart, &size);
      what = done ? "PEcopymetatoclipboard SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandClipboardMetafile()"
                  : "PEcopymetatoclipboard failed in CXYPlotOutputWindow::OnMenuCommandClipboardMetafile()";
      break;
    case EKind::Bitmap:
      done = g.PEcopybitmaptoclipboard(chart, &size);
      what = done ? "PEcopybitmaptoclipboard SUCCEEDED in CXYPlotOutputWindow::OnMenuCommandClipboardBitmap()"
                  : "PEcopybitmaptoclipboard failed in CXYPlotOutputWindow::OnMenuCommandClipboardBitmap()";
      break;
  }
  OutputDebugString(what);
  if (!done) TellFailure(this, "The picture could not be copied to the clipboard.");
  Finish();
}

void CXYPlotOutputWindow::CopyInConfiguredFormat() {
  const CXYPlotOutputOptions& options = m_snapshot->Settings().m_OutputOptions;
  int format = options.m_CopyToClipboardDefault;
  if (options.m_DisplaySelectClipboardFormatDialog) format = SelectClipboardFormat(format);
  // The configured numbers do not match EKind: 0 is a metafile here but Jpeg in the enum. They
  // have to be mapped case by case and cannot be cast.
  switch (format) {
    case 0: CopyToClipboard(EKind::Metafile); break;
    case 1: CopyToClipboard(EKind::Jpeg); break;
    case 2: CopyToClipboard(EKind::Bitmap); break;
    // An unknown format copies nothing, but the window must still be closed.
    default: Finish(); break;
  }
}

// The plot window is the request's origin; the output window stands under the main window.
CXYPlotOutputWindow* CreateOutputWindow(CXYPlotGraphicsBase* live, CWnd* /*plot*/, const SRedrawFiles& files,
                                        UINT pendingCommand) {
  if (!live) return nullptr;
  auto snapshot = std::make_unique<CXYPlotGraphicsSnapshot>(*live, files);
  CXYPlotSetupData& settings = snapshot->Settings();
  // The white backgrounds are set before the window exists, so the chart, built later, starts with
  // them. Saving and copying keep the plot's colours.
  if (pendingCommand == ID_OUTPUT_PRINT && settings.m_OutputOptions.m_PrintOptionsView.m_PrintBlackAndWhite) {
    settings.m_InsideBackgroundColor = 0xFFFFFF;
    settings.m_OutsideBackgroundColor = 0xFFFFFF;
  }
  // Read before the snapshot is moved into the window, after which the local pointer is null.
  const RECT rect = settings.m_WindowRectangle;
  auto* window = new CXYPlotOutputWindow(std::move(snapshot));
  CWnd* parent = nullptr;
  if (CClientManager* hub = GetClientManager())
    if (hub->GetHost()) parent = hub->GetHost()->GetMainWindow();
  // While a window is being created PostNcDestroy skips its delete, so the delete below is the
  // single one on failure. After success the window deletes itself, and the returned pointer is
  // good only until it closes.
  if (!window->CreateOutputWindow(kOutputWindowStyle, rect, parent)) {
    delete window;
    return nullptr;
  }
  window->ShowWindow(SW_SHOW);
  // Paints at once, ahead of the posted build message, so this first paint happens before the
  // chart has been built.
  window->UpdateWindow();
  return window;
}

}  // namespace CV2004
