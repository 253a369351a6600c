#pragma once
// The TWL 72plus's files as the upload knows them: one record a file of the
// instrument's GetFiles reply (index, name, size, kind, the cast start date
// and time its name begins with), the program-wide list of them, the data of
// the tree's folder items, and the reply's parse.
#include <memory>
#include <string>
#include <vector>

namespace TWTerminal {
class CXMLElement;
}

namespace PT95 {

// A tree item: its name and whether it is checked (for a file: selected for upload).
struct STreeItemData {
  explicit STreeItemData(std::string itemName = {}) : name(std::move(itemName)) {}
  virtual ~STreeItemData() = default;
  std::string name;
  int checked = 0;
};

// Kinds of files.
inline constexpr int kFileOther = 0;
inline constexpr int kFileXml = 1;
inline constexpr int kFileText = 2;

struct SFileData : STreeItemData {
  SFileData(std::string fileName, int fileSize, int fileIndex);
  // A kind (".XML" or ".txt", without regard to case), "yyyy-mm-ddThhmmss"
  // at the start, at least 22 characters, and a plain file name (below), so
  // that it can name nothing but a file in the folder it is written to.
  bool IsValid() const;

  int index = 0;
  int size = 0;
  int kind = kFileOther;
  std::string date;  // the name's first 10 characters
  std::string time;  // its 12th to 17th
  std::string destinationPath;
  int fileExists = 0;
  int folderExists = 0;
};

// Whether `name` is a plain file name: no separator, no "..", no drive, no
// control character and none of the characters a file name may not hold
// (< > : " | ? *).
bool IsPlainFileName(const std::string& name);

// The instrument's files, in the order of its reply (owned by the list).
std::vector<std::unique_ptr<SFileData>>& FileList();
void ClearFileList();
// The data of the tree's folder items ("Files", the dates, the times).
std::vector<std::unique_ptr<STreeItemData>>& FolderItems();
void ClearFolderItems();

// The list made anew from the FileData element of a GetFiles reply: true
// when it holds a file afterwards. A bad reply is logged and gives false
// (the records before it stay).
bool ParseGetFilesReply(TWTerminal::CXMLElement* fileData);

// A CTD upload's cast header, to the debugger output.
struct SCastHeaderRecord {
  std::string text;
  int number = 0;
  int first = 0;
  int last = 0;
};
void TraceCastHeader(const SCastHeaderRecord& header);

}  // namespace PT95
