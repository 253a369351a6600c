#pragma once
// Printing a text report: the page layout from the printer's text metrics,
// the lines cut to the page's width and shared out over pages, each page
// headed "<document> - Page n of m" when the page is large enough.
#include <functional>
#include <string>
#include <vector>

class CDC;

namespace TempFileViewer {

struct PageLayout {
  int columns = 0;  // characters of a printed line
  int rows = 0;     // printed lines of a page
  bool header = false;
  int leftChars = 0;  // where the text starts, in characters from the left
  int topLines = 0;   // and in lines from the top
};

// A page of `pageColumns` characters by `pageRows` lines: with more than 32
// of each it gets margins (8 characters left, 4 lines on top, 8 rows and 16
// columns fewer) and a header; otherwise the text fills it.
PageLayout LayoutPage(int pageColumns, int pageRows);

// The lines printed on each page: every line longer than the columns is cut
// into pieces of that many characters, each a line of its own.
std::vector<std::vector<std::string>> Paginate(const std::vector<std::string>& lines, const PageLayout& layout);

std::string PageHeader(const std::string& document, int page, int pageCount);

struct PrintJob {
  std::string document = "Report";
  int copies = 1;
  bool collate = false;
  // Asked between pages: true stops the job at once.
  std::function<bool()> cancelled;
};

// Prints the lines on a printer context as one document. Returns the number
// of pages printed, or -1 when the job could not be started or a page failed.
int PrintReport(CDC& dc, const std::vector<std::string>& lines, const PrintJob& job);

}  // namespace TempFileViewer
