/*
 * Turns the instrument's reply to a file request into the list of file records that the rest of
 * the upload works on. ParseGetFilesReply empties the shared list, builds an SFileData for each
 * file node and keeps it only if IsValid accepts it. The constructor splits the name into date and
 * time, which later become folder names, so the checks on the name also guard the paths built from
 * it. The lists of files and folders are static objects reached through functions, with one
 * instance each for the whole program.
 */
#include "terminals/autofire/upload72plus/Upload72plusFiles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/os/DebugOutput.h"
#include "terminal/link/XMLNode.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

void Log(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }

bool EndsWithNoCase(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

// Running past the end of the text counts as a mismatch, so callers need not check the length
// first.
bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

SFileData::SFileData(std::string fileName, int fileSize, int fileIndex)
    : STreeItemData(std::move(fileName)), index(fileIndex), size(fileSize) {
  // Reads the member `name`, because the parameter has been moved from by now. The comparison
  // ignores case, so ".xml" and ".XML" are the same kind.
  kind = EndsWithNoCase(name, ".XML") ? kFileXml : EndsWithNoCase(name, ".txt") ? kFileText : kFileOther;
  // Ten characters of date, one between and six of time make 17. "2020-01-02T030405Z.XML" gives
  // "2020-01-02" and "030405"; for a shorter name both stay empty and IsValid refuses the record.
  if (name.size() >= 17) {
    date = name.substr(0, 10);
    time = name.substr(11, 6);
  }
}

bool IsPlainFileName(const std::string& name) {
  // The characters no file name may hold on the systems the files go to.
  if (name.empty() || name.find_first_of("/\\:<>\"|?*") != std::string::npos) return false;
  // As unsigned char, bytes from 0x80 up are large values and pass; as a signed char they would be
  // negative and be refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  // The name is later appended to the destination folder, where ".." could lead out of it.
  return name.find("..") == std::string::npos;
}

bool SFileData::IsValid() const {
  // The least length of 22 is the 17 characters of date and time, a four-character extension and
  // at least one character between them.
  if (kind == kFileOther || date.size() != 10 || time.size() != 6 || name.size() < 22 || name[10] != 'T') return false;
  if (date[4] != '-' || date[7] != '-' || !Digits(date, 0, 4) || !Digits(date, 5, 2) || !Digits(date, 8, 2)) return false;
  return Digits(time, 0, 6) && IsPlainFileName(name);
}

std::vector<std::unique_ptr<SFileData>>& FileList() {
  static std::vector<std::unique_ptr<SFileData>> list;
  return list;
}

void ClearFileList() {
  auto& list = FileList();
  while (!list.empty()) list.pop_back();
}

std::vector<std::unique_ptr<STreeItemData>>& FolderItems() {
  static std::vector<std::unique_ptr<STreeItemData>> items;
  return items;
}

void ClearFolderItems() {
  auto& items = FolderItems();
  while (!items.empty()) items.pop_back();
}

bool ParseGetFilesReply(TWTerminal::CXMLElement* fileData) {
  // Destroys the old records, so no tree may still hold pointers to them when a reply is parsed.
  ClearFileList();
  if (!fileData) return false;
  TWTerminal::CXMLElement* files = fileData->GetChildByName("files");
  if (!files) {
    Log("Encountered bad pointer while parsing out the GetFiles reply - 'files'.");
    return false;
  }
  for (int i = 0; i < files->GetNumberOfChildren(); ++i) {
    TWTerminal::CXMLNode* child = files->GetChild(i);
    if (!child) {
      Log("Encountered bad pointer while parsing out the GetFiles reply.");
      return false;
    }
    // Nodes that are not elements, such as text between the tags, are passed over without an
    // error.
    if (child->GetType() != TWTerminal::XML_NODE_ELEMENT) continue;
    auto* casts = dynamic_cast<TWTerminal::CXMLElement*>(child);
    if (!casts) {
      Log("Encountered bad pointer while parsing out the GetFiles reply - cast.");
      return false;
    }
    if (casts->GetName() != "casts") {
      char line[256];
      std::snprintf(line, sizeof line, "Parsing GetFiles reply: Expected '%s', found '%s'.", "casts",
                    casts->GetName().GetString());
      Log(line);
      return false;
    }
    for (int j = 0; j < casts->GetNumberOfChildren(); ++j) {
      TWTerminal::CXMLNode* node = casts->GetChild(j);
      if (!node) {
        Log("Encountered bad pointer while parsing out the GetFiles reply - date.");
        return false;
      }
      if (node->GetType() != TWTerminal::XML_NODE_ELEMENT) continue;
      auto* file = dynamic_cast<TWTerminal::CXMLElement*>(node);
      // The three attributes are read by position, as index, name and size, and their own names
      // are not looked at.
      if (!file || file->GetNumberOfAttributes() != 3) {
        Log("Encountered a bad file node - wrong number of attributes.");
        return false;
      }
      static const char* const kMissing[] = {"Failed to parse getFiles reply - index.",
                                             "Failed to parse getFiles reply - name.",
                                             "Failed to parse getFiles reply - size."};
      std::string values[3];
      for (int a = 0; a < 3; ++a) {
        const TWTerminal::CXMLAttribute* attribute = file->GetAttribute(a);
        if (!attribute) {
          Log(kMissing[a]);
          return false;
        }
        values[a] = attribute->GetValue().GetString();
      }
      auto record = std::make_unique<SFileData>(values[1], std::atoi(values[2].c_str()), std::atoi(values[0].c_str()));
      // One bad record ends the parse with false, while the records accepted before it stay in
      // FileList(); callers have to go by the return value.
      if (!record->IsValid()) {
        Log("Bad file node in GetFiles reply. '" + values[1] + "'");
        return false;
      }
      FileList().push_back(std::move(record));
    }
  }
  // A well-formed reply that lists no files also counts as a failure, though nothing is logged for
  // it.
  return !FileList().empty();
}

void TraceCastHeader(const SCastHeaderRecord& header) {
  char line[128];
  std::snprintf(line, sizeof line, "Cast Header found: # = %d, first = %d, last = %d", header.number, header.first,
                header.last);
  // The header's text is joined on outside the fixed buffer, so its length is not limited by the
  // 128 characters.
  OutputDebugString((std::string(line) + header.text).c_str());
}

}  // namespace PT95
