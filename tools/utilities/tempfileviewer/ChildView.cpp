/*
 * Shows a report file in a read-only edit control that fills the view. The control is made on
 * WM_FINAL_CONSTRUCT, which the frame posts after creating the view, and the file is loaded right
 * after. Until then m_bCreated is false, and sizing and reading lines leave the control alone.
 */
#include "tools/utilities/tempfileviewer/ChildView.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/tempfileviewer/TempFileViewerResource.h"

using namespace TempFileViewer;

BEGIN_MESSAGE_MAP(CChildView, CWnd)
  ON_MESSAGE(WM_FINAL_CONSTRUCT, &CChildView::OnFinalConstruct)
END_MESSAGE_MAP()

CChildView::CChildView(std::string path) : m_strPath(std::move(path)) {}

LRESULT CChildView::OnFinalConstruct(WPARAM, LPARAM) {
  CRect client;
  GetClientRect(&client);
  // If this fails, m_bCreated stays false: nothing is loaded, Lines() is empty, and the frame does
  // not delete the report on closing.
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                         ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                     client, this, IDC_REPORT_TEXT))
    return 0;
  m_bCreated = true;
  LoadFile();
  return 0;
}

void CChildView::LoadFile() {
  struct stat info {};
  if (::stat(m_strPath.c_str(), &info) != 0) return;  // a missing file shows nothing
  char line[4096];
  std::snprintf(line, sizeof line, "Path = %s. Size = %d.\n", m_strPath.c_str(), static_cast<int>(info.st_size));
  ::OutputDebugString(line);
  const std::optional<std::string> bytes = tw::os::ReadWholeFile(m_strPath);
  if (!bytes) {
    std::snprintf(line, sizeof line, "Failed to open file '%s' - error #%d.", m_strPath.c_str(),
                  static_cast<int>(GetLastError()));
    ::OutputDebugString(line);
    return;
  }
  // The text ends at its first NUL, as the control shows it.
  m_edit.SetWindowText(bytes->c_str());
}

std::vector<std::string> CChildView::Lines() const {
  std::vector<std::string> lines;
  if (!m_bCreated) return lines;
  const int count = m_edit.GetLineCount();
  for (int i = 0; i < count; ++i) {
    char buffer[2048] = {};
    const int length = m_edit.GetLine(i, buffer, 2047);
    // The length is passed explicitly because GetLine does not promise a closing NUL; a negative
    // one would turn into a huge size.
    lines.emplace_back(buffer, static_cast<std::size_t>(std::max(length, 0)));
  }
  return lines;
}

void CChildView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_bCreated) m_edit.MoveWindow(0, 0, cx, cy);
}

// The view frees itself with its window, so it must be made with new and not deleted by its owner.
void CChildView::PostNcDestroy() { delete this; }
