// Printing a text display's lines on the printer the user chooses.
#include <algorithm>
#include <string>
#include <vector>

#include "castview/displays/TextView.h"
#include "castview/hub/ClientManager.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Print.h"
#include "platform/mfc/CommonDialogs.h"

namespace CV2004 {

std::vector<std::string> SplitPrintLines(const std::vector<std::string>& lines, int charactersPerLine) {
  std::vector<std::string> printed;
  const std::size_t width = static_cast<std::size_t>(std::max(charactersPerLine, 1));
  for (const std::string& line : lines) {
    if (line.size() <= width) {
      printed.push_back(line);
      continue;
    }
    for (std::size_t at = 0; at < line.size(); at += width) printed.push_back(line.substr(at, width));
  }
  return printed;
}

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
      const int perLine = std::max(dc->GetDeviceCaps(HORZRES) / metrics.tmAveCharWidth, 1);
      const int perPage = std::max(dc->GetDeviceCaps(VERTRES) / lineHeight, 1);
      const std::vector<std::string> printed = SplitPrintLines(lines, perLine);
      const int pages = static_cast<int>((printed.size() + perPage - 1) / perPage);
      const int copies = std::max(dialog.GetCopies(), 1);
      const bool collate = dialog.PrintCollate() != 0;
      if (mainWindow) mainWindow->EnableWindow(FALSE);
      ok = dc->StartDoc(std::string(documentName ? documentName : "").substr(0, 259).c_str()) > 0;
      auto printPage = [&](int page) {
        if (dc->StartPage() <= 0) return false;
        for (int i = 0; i < perPage; ++i) {
          const std::size_t line = static_cast<std::size_t>(page) * perPage + i;
          if (line >= printed.size()) break;
          dc->TextOut(0, i * lineHeight, printed[line].c_str(), static_cast<int>(printed[line].size()));
        }
        return dc->EndPage() > 0;
      };
      for (int pass = 0; ok && pass < (collate ? copies : 1); ++pass)
        for (int page = 0; ok && page < pages; ++page)
          for (int copy = 0; ok && copy < (collate ? 1 : copies); ++copy) ok = printPage(page);
      dc->EndDoc();
      if (mainWindow) mainWindow->EnableWindow(TRUE);
    }
  }
  return ok;
}

}  // namespace CV2004
