#pragma once
// The list of the files a program opened last, kept in a section of its
// .ini file ("ITEM_1" the newest, up to "ITEM_<count>") and shown as a popup
// menu whose items have the command ids first, first + 1, ...
#include <string>
#include <vector>

class CMenu;

namespace TWUtility {

class CMostRecentlyUsedMenu {
 public:
  CMostRecentlyUsedMenu(unsigned firstCommandId, const char* iniFile, const char* section, int count);
  virtual ~CMostRecentlyUsedMenu();

  // Reads the list from the .ini file; empty keys and repeats are left out.
  // The number of entries read.
  int InitFromIniFile();
  // Empties the popup and adds one item per entry, "&1 path" with the id
  // first, then "&2 path" ... ("1&0" for the tenth). The number of items.
  int BuildPopupMenu(CMenu& popup) const;
  // Puts the path at the top (moving it up when listed, compared without
  // regard to case), drops what falls beyond the count, and writes the list
  // back to the .ini file; false when the path is empty or the write fails.
  bool Update(const char* path);
  // Takes entry i out of the list (a file that is gone) and writes the list
  // back; false when there is no such entry or the write fails.
  bool Remove(int index);
  // Entry i (0 the newest); empty when there is none.
  std::string GetAt(int index) const;
  // Entry i as its menu item shows it: "&1 path" ... "1&0 path".
  std::string ItemText(int index) const;
  int GetSize() const { return static_cast<int>(m_files.size()); }
  unsigned GetFirstCommandId() const { return m_nFirstId; }
  // The entry a menu command of this list names, or -1.
  int IndexOfCommand(unsigned commandId) const;

 private:
  bool WriteToIniFile() const;

  unsigned m_nFirstId;
  std::string m_iniFile;
  std::string m_section;
  int m_nCount;
  std::vector<std::string> m_files;
};

}  // namespace TWUtility
