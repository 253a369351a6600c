#include "processing/chartix/SelOrderFileDlg.h"

#include <filesystem>

#include "platform/mfc/Exception.h"

namespace {

std::string NameOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// The quoted names of a multiple selection, in the text's order.
std::vector<std::string> QuotedNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

}  // namespace

CSelOrderFileDlg::CSelOrderFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                                   LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent) {
  m_Buffer.reserve(8192);
}

std::string CSelOrderFileDlg::GetName(int i) const {
  if (i < 0 || i >= GetCount()) AfxThrowInvalidArgException();
  return m_Names[static_cast<std::size_t>(i)];
}

std::vector<std::string> CSelOrderFileDlg::ResultNames(std::string* folder) const {
  std::vector<std::string> names;
  void* position = GetStartPosition();
  bool first = true;
  while (position != nullptr) {
    const std::string path = std::string(GetNextPathName(position));
    if (first && folder != nullptr) *folder = FolderOf(path);
    first = false;
    names.push_back(NameOf(path));
  }
  return names;
}

int CSelOrderFileDlg::CollectSelection() {
  m_Names = ResultNames(&m_strFolder);
  m_bCompleted = 1;
  return GetCount();
}

void CSelOrderFileDlg::OnSelectionChange(const std::string& text) {
  m_Buffer = text;
  if (text.empty() || text[0] != '"') {
    m_Names = {text};
    m_bTracking = 1;
    return;
  }
  if (!m_bTracking) return;
  const std::vector<std::string> quoted = QuotedNames(text);
  const std::size_t held = m_Names.size();
  if (quoted.size() == held + 1) {
    // The newest selection comes first.
    m_Names.push_back(quoted.front());
  } else if (quoted.size() + 1 == held) {
    auto gone = std::find_if(m_Names.begin(), m_Names.end(), [&](const std::string& name) {
      return std::find(quoted.begin(), quoted.end(), name) == quoted.end();
    });
    if (gone != m_Names.end()) m_Names.erase(gone);
  } else {
    // A range or everything at once: the order is the dialog's.
    m_bTracking = 0;
  }
}

void CSelOrderFileDlg::OnFolderChange(const std::string& path, const std::string& fileText) {
  m_bTracking = 0;
  m_Names.clear();
  if (path.empty()) {
    m_strFolder.clear();
    return;
  }
  if (IsFolder(FolderOf(path)) && !IsFolder(path)) m_strFolder = FolderOf(path);
  else if (IsFolder(path)) m_strFolder = path;
  else if (!fileText.empty() && path.size() >= fileText.size() &&
           path.compare(path.size() - fileText.size(), fileText.size(), fileText) == 0)
    m_strFolder = path.substr(0, path.size() - fileText.size());
}

void CSelOrderFileDlg::OnFileOk() {
  if (!m_bTracking) m_Names = ResultNames(nullptr);
  m_bCompleted = 1;
}
