/*
 * Prints text lines on a device context page by page. PrintReport turns the device's size into
 * character columns and rows, LayoutPage takes off the margins, and Paginate cuts the lines to fit
 * before the document is started, so the page count is known for every header.
 */
#include "tools/utilities/tempfileviewer/ReportPrinter.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/DC.h"

namespace TempFileViewer {

// Margins and a header are used only when both sizes exceed 32: 80 by 66 leaves 64 columns and 58
// rows, with 8 columns free on each side and 4 lines above and below. Smaller pages are used in
// full, with at least one column and row, since Paginate's loops advance by these values.
PageLayout LayoutPage(int pageColumns, int pageRows) {
  PageLayout layout;
  layout.columns = std::max(pageColumns, 1);
  layout.rows = std::max(pageRows, 1);
  if (pageColumns > 32 && pageRows > 32) {
    layout.header = true;
    layout.leftChars = 8;
    layout.topLines = 4;
    layout.rows = pageRows - 8;
    layout.columns = pageColumns - 16;
  }
  return layout;
}

std::vector<std::vector<std::string>> Paginate(const std::vector<std::string>& lines, const PageLayout& layout) {
  std::vector<std::string> pieces;
  const std::size_t width = static_cast<std::size_t>(layout.columns);
  for (const std::string& line : lines) {
    if (line.empty()) {
      // An empty line still takes up a row.
      pieces.emplace_back();
      continue;
    }
    // With 64 columns, a line of 150 characters becomes pieces of 64, 64 and 22.
    for (std::size_t at = 0; at < line.size(); at += width) pieces.push_back(line.substr(at, width));
  }
  std::vector<std::vector<std::string>> pages;
  const std::size_t rows = static_cast<std::size_t>(layout.rows);
  for (std::size_t at = 0; at < pieces.size(); at += rows)
    pages.emplace_back(pieces.begin() + static_cast<std::ptrdiff_t>(at),
                       pieces.begin() + static_cast<std::ptrdiff_t>(std::min(at + rows, pieces.size())));
  return pages;
}

std::string PageHeader(const std::string& document, int page, int pageCount) {
  char text[512];
  std::snprintf(text, sizeof text, "%s - Page %d of %d", document.c_str(), page, pageCount);
  return text;
}

int PrintReport(CDC& dc, const std::vector<std::string>& lines, const PrintJob& job) {
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  // At least 1, because the page size is divided by these values.
  const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  const int charWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
  const PageLayout layout =
      LayoutPage(dc.GetDeviceCaps(HORZRES) / charWidth, dc.GetDeviceCaps(VERTRES) / lineHeight);
  const auto pages = Paginate(lines, layout);
  const int pageCount = static_cast<int>(pages.size());

  auto printPage = [&](int index) {
    if (dc.StartPage() <= 0) return false;
    const int left = layout.leftChars * charWidth;
    if (layout.header) {
      const std::string header = PageHeader(job.document, index + 1, pageCount);
      dc.TextOut(left, lineHeight, header.c_str(), static_cast<int>(header.size()));
    }
    int y = layout.topLines * lineHeight;
    for (const std::string& line : pages[static_cast<std::size_t>(index)]) {
      dc.TextOut(left, y, line.c_str(), static_cast<int>(line.size()));
      y += lineHeight;
    }
    return dc.EndPage() > 0;
  };

  if (dc.StartDoc(job.document.c_str()) <= 0) return -1;
  int printed = 0;
  bool failed = false;
  const int copies = std::max(job.copies, 1);
  // With collation each copy is the whole document; without, each page is
  // printed as often as there are copies.
  const int outer = job.collate ? copies : 1;
  // Two copies of three pages come out as 1 2 3 1 2 3 with collation and as 1 1 2 2 3 3 without.
  const int inner = job.collate ? 1 : copies;
  for (int copy = 0; copy < outer && !failed; ++copy)
    for (int page = 0; page < pageCount && !failed; ++page)
      for (int repeat = 0; repeat < inner && !failed; ++repeat) {
        // Asked before each page, so a page already begun is finished. The count returned is 0 or
        // more, which keeps a cancelled job apart from the -1 of a failed one.
        if (job.cancelled && job.cancelled()) {
          dc.AbortDoc();
          return printed;
        }
        if (!printPage(page)) failed = true;
        else ++printed;
      }
  if (failed) {
    dc.AbortDoc();
    return -1;
  }
  dc.EndDoc();
  return printed;
}

}  // namespace TempFileViewer
