#pragma once
// The list of the most recent TWL 97 uploads, which the TWL 97 logger
// software is given for plotting and export: at most 20 paths, oldest first,
// kept in "TWL97_MostRecentUploads.xml" of the settings folder (root
// "MostRecentUploads", one "File" element a path with its "index" 0, 1, 2 ...).
// Every change and the reading and saving take the list's lock: the upload
// manager adds to it while the panels read it.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "libs/xml/DocObj.h"

namespace usbDevices {

inline constexpr std::size_t kMostRecentUploads = 20;

class CMostRecentUploads : public TWLXML::IDocObj {
 public:
  // The program's one list.
  static CMostRecentUploads& Instance();

  // The path becomes the newest; a listed path of another letter case goes,
  // and so does the oldest beyond 20.
  void Add(const std::string& path);
  // E_FAIL (logged) for a missing or unreadable file; E_OUTOFMEMORY without a
  // reader; else the reader's result.
  LONG Load(const std::string& file);
  LONG Save(const std::string& file);
  std::vector<std::string> Paths();
  void Clear();

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

 private:
  std::recursive_mutex m_lock;
  std::deque<std::string> m_paths;
};

}  // namespace usbDevices
