#include "platform/utility/MostRecentlyUsedMenu.h"

#include <strings.h>

#include <algorithm>

#include "platform/mfc/Menu.h"
#include "platform/os/Profile.h"

namespace TWUtility {

namespace {

std::string KeyOf(int i) { return "ITEM_" + std::to_string(i + 1); }

bool SameFile(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

CMostRecentlyUsedMenu::CMostRecentlyUsedMenu(unsigned firstCommandId, const char* iniFile, const char* section,
                                             int count)
    : m_nFirstId(firstCommandId),
      m_iniFile(iniFile ? iniFile : ""),
      m_section(section ? section : ""),
      m_nCount(std::max(count, 0)) {}

CMostRecentlyUsedMenu::~CMostRecentlyUsedMenu() = default;

int CMostRecentlyUsedMenu::InitFromIniFile() {
  m_files.clear();
  for (int i = 0; i < m_nCount; ++i) {
    char path[MAX_PATH] = {};
    GetPrivateProfileString(m_section.c_str(), KeyOf(i).c_str(), "", path, sizeof path, m_iniFile.c_str());
    const std::string file = path;
    if (file.empty()) continue;
    if (std::none_of(m_files.begin(), m_files.end(), [&](const std::string& f) { return SameFile(f, file); }))
      m_files.push_back(file);
  }
  return GetSize();
}

int CMostRecentlyUsedMenu::BuildPopupMenu(CMenu& popup) const {
  while (popup.GetMenuItemCount() > 0) popup.DeleteMenu(0, MF_BYPOSITION);
  for (int i = 0; i < GetSize(); ++i)
    popup.AppendMenu(MF_STRING, m_nFirstId + static_cast<unsigned>(i), ItemText(i).c_str());
  return static_cast<int>(popup.GetMenuItemCount());
}

bool CMostRecentlyUsedMenu::Update(const char* path) {
  if (path == nullptr || *path == '\0' || m_nCount == 0) return false;
  const std::string file = path;
  m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const std::string& f) { return SameFile(f, file); }),
                m_files.end());
  m_files.insert(m_files.begin(), file);
  if (GetSize() > m_nCount) m_files.resize(static_cast<std::size_t>(m_nCount));
  return WriteToIniFile();
}

bool CMostRecentlyUsedMenu::WriteToIniFile() const {
  bool ok = true;
  for (int i = 0; i < m_nCount; ++i) {
    const std::string value = i < GetSize() ? m_files[static_cast<std::size_t>(i)] : "";
    ok = WritePrivateProfileString(m_section.c_str(), KeyOf(i).c_str(), value.c_str(), m_iniFile.c_str()) && ok;
  }
  return ok;
}

bool CMostRecentlyUsedMenu::Remove(int index) {
  if (index < 0 || index >= GetSize()) return false;
  m_files.erase(m_files.begin() + index);
  return WriteToIniFile();
}

std::string CMostRecentlyUsedMenu::ItemText(int index) const {
  if (index < 0 || index >= GetSize()) return std::string();
  const int n = index + 1;
  const std::string number = n < 10 ? "&" + std::to_string(n) : std::to_string(n / 10) + "&" + std::to_string(n % 10);
  return number + " " + m_files[static_cast<std::size_t>(index)];
}

std::string CMostRecentlyUsedMenu::GetAt(int index) const {
  return index >= 0 && index < GetSize() ? m_files[static_cast<std::size_t>(index)] : std::string();
}

int CMostRecentlyUsedMenu::IndexOfCommand(unsigned commandId) const {
  const long long i = static_cast<long long>(commandId) - m_nFirstId;
  return i >= 0 && i < GetSize() ? static_cast<int>(i) : -1;
}

}  // namespace TWUtility
