// Printing a text display's lines on the printer the user chooses.
#include <algorithm>
#include <string>
#include <vector>

#include "castview/displays/TextView.h"
#include "castview/hub/ClientManager.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Print.h"
#include "platform/builddlg/BuildDlg.h"
#include "platform/mfc/CommonDialogs.h"

namespace CV2004 {

namespace {

constexpr UINT IDC_PRINTING_TEXT = 1060;
constexpr UINT IDC_PRINTING_DOCUMENT = 1061;

// The job being printed: Cancel in its dialog stops it after the current page.
CPrintAbortDialog* g_printing = nullptr;

// Asked by the printer at every page end: the thread's messages are handled
// meanwhile (the abort dialog's first), and FALSE once the user cancelled.
BOOL PumpWhilePrinting(HDC, int) {
  MSG msg;
  // The cancel flag is tested before each message, because dispatching the previous one may have
  // run OnCancel.
  while (g_printing && !g_printing->IsCancelled() && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessage gives the dialog its keyboard handling, such as Esc for Cancel. Without a
    // dialog window the messages are dispatched in the ordinary way.
    if (!g_printing->GetSafeHwnd() || !::IsDialogMessage(g_printing->m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // FALSE makes GDI abort the job. It is also the answer while no job is set, so g_printing must
  // be set before the first page ends.
  return g_printing && !g_printing->IsCancelled();
}

}  // namespace

BOOL CPrintAbortDialog::Open(const char* documentName, CWnd* mainWindow) {
  m_pMainWindow = mainWindow;
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "Castview");
  b.SetMargins(8, 6);
  const std::string name = documentName ? documentName : "";
  // Both texts share one width, so they are centred over each other: the name's extent plus 8, but
  // at least 120.
  const int width = std::max(120, b.FindExtent(name.c_str()) + 8);
  b.SetControl(IDC_PRINTING_TEXT, WC_STATIC, WS_VISIBLE | SS_CENTER, "Printing", width, 10);
  b.SetX(8, IDC_PRINTING_TEXT);
  b.SetY(8, IDC_PRINTING_TEXT);
  b.SetControl(IDC_PRINTING_DOCUMENT, WC_STATIC, WS_VISIBLE | SS_CENTER, name.c_str(), width, 10);
  b.PosBelow(IDC_PRINTING_DOCUMENT, IDC_PRINTING_TEXT, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Cancel", 40, 14);
  b.PosBelow(IDCANCEL, IDC_PRINTING_DOCUMENT, 8, CBuildDlg::kAlignCenter);
  if (!CreateModelessDynDlg(b, mainWindow)) return FALSE;
  // Greys out the close command of the title bar and system menu, which leaves Cancel as the way
  // to end the job.
  if (CMenu* menu = GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}

// The main window is enabled before this one is destroyed; with its owner still disabled, Windows
// would activate some other window. The flag outlasts the window and is what the printing loop
// reads.
void CPrintAbortDialog::OnCancel() {
  m_bCancelled = true;
  if (m_pMainWindow) m_pMainWindow->EnableWindow(TRUE);
  DestroyWindow();
}

std::vector<std::string> SplitPrintLines(const std::vector<std::string>& lines, int charactersPerLine) {
  std::vector<std::string> printed;
  // At least 1, since a width of 0 would never advance the cutting loop below.
  const std::size_t width = static_cast<std::size_t>(std::max(charactersPerLine, 1));
  for (const std::string& line : lines) {
    if (line.size() <= width) {
      printed.push_back(line);
      continue;
    }
    // A line of 25 characters at a width of 10 becomes pieces of 10, 10 and 5. An empty line never
    // gets here: it was kept above as a blank line.
    for (std::size_t at = 0; at < line.size(); at += width) printed.push_back(line.substr(at, width));
  }
  return printed;
}

// Returns FALSE for no lines, a dismissed printer dialog, a printer that cannot be opened, a page
// that fails and a cancelled job.
BOOL PrintTextLines(const std::vector<std::string>& lines, const char* documentName) {
  if (lines.empty()) return FALSE;
  CClientManager* hub = GetClientManager();
  CWnd* mainWindow = hub && hub->GetHost() ? hub->GetHost()->GetMainWindow() : nullptr;
  CPrintDialog dialog(FALSE, PD_RETURNDC | PD_COLLATE | PD_NOSELECTION, mainWindow);
  dialog.m_pd.nCopies = 1;
  if (dialog.DoModal() != IDOK) return FALSE;
  // The chosen printer's device context.
  if (dialog.GetPrinterDC()) ::DeleteDC(dialog.GetPrinterDC());
  tw::gdi::PrintSetup setup;
  if (!dialog.GetDeviceName().IsEmpty()) setup.printerName = dialog.GetDeviceName().GetString();
  CDC printerDC;
  if (!printerDC.CreatePrinterDC(setup)) return FALSE;
  CDC* dc = &printerDC;
  BOOL ok = FALSE;
  TEXTMETRIC metrics{};
  if (dc && dc->GetTextMetrics(&metrics)) {
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    if (lineHeight > 0 && metrics.tmAveCharWidth > 0) {
      // The average character width decides how many characters fit: 4800 pixels at 50 each give
      // 96. Both counts are at least 1, so the divisions and loops that use them are valid.
      const int perLine = std::max(dc->GetDeviceCaps(HORZRES) / metrics.tmAveCharWidth, 1);
      const int perPage = std::max(dc->GetDeviceCaps(VERTRES) / lineHeight, 1);
      const std::vector<std::string> printed = SplitPrintLines(lines, perLine);
      // Rounds up so that a partly filled last page counts: 130 lines at 60 a page give 189 / 60 =
      // 3 pages.
      const int pages = static_cast<int>((printed.size() + perPage - 1) / perPage);
      const int copies = std::max(dialog.GetCopies(), 1);
      const bool collate = dialog.PrintCollate() != 0;
      if (mainWindow) mainWindow->EnableWindow(FALSE);
      CPrintAbortDialog abort;
      abort.Open(documentName, mainWindow);
      // Set before the abort procedure is installed, which reads it and would stop the job if it
      // were null.
      g_printing = &abort;
      dc->SetAbortProc(PumpWhilePrinting);
      ok = dc->StartDoc(std::string(documentName ? documentName : "").substr(0, 259).c_str()) > 0;
      auto printPage = [&](int page) {
        if (dc->StartPage() <= 0) return false;
        for (int i = 0; i < perPage; ++i) {
          const std::size_t line = static_cast<std::size_t>(page) * perPage + i;
          if (line >= printed.size()) break;
          dc->TextOut(0, i * lineHeight, printed[line].c_str(), static_cast<int>(printed[line].size()));
        }
        // Cancel is usually noticed here, as the messages are pumped during EndPage.
        return dc->EndPage() > 0 && !abort.IsCancelled();
      };
      // Two copies of three pages come out as 1 2 3 1 2 3 when collated, by repeating the
      // document, and otherwise as 1 1 2 2 3 3, by repeating each page. The first failed page ends
      // all three loops.
      for (int pass = 0; ok && pass < (collate ? copies : 1); ++pass)
        for (int page = 0; ok && page < pages; ++page)
          for (int copy = 0; ok && copy < (collate ? 1 : copies); ++copy) ok = printPage(page);
      dc->EndDoc();
      // The dialog is a local of this block, so the global pointer must not outlive it.
      g_printing = nullptr;
      // A cancel has re-enabled the main window and closed the dialog already.
      if (!abort.IsCancelled()) {
        if (mainWindow) mainWindow->EnableWindow(TRUE);
        abort.DestroyWindow();
      }
      ok = ok && !abort.IsCancelled();
    }
  }
  return ok;
}

}  // namespace CV2004
