#pragma once
// A pass over an uploaded data file as a stream of tags and text, in blocks
// of the file, so a tag or a Data text is never cut where a read ends. It
// knows no more XML than the file's frame needs: start and end tags, CDATA
// sections, comments and the declaration (skipped whole), and text, which it
// hands on in pieces as it stands in the file. Memory stays bounded whatever
// the size of the file.
#include <cstddef>
#include <string>

namespace TWTerminal {

class CUploadFileScanner {
 public:
  virtual ~CUploadFileScanner() = default;

  // 1 when the whole file was read, 0 when a handler stopped the pass, -1
  // when the file cannot be opened or read (errno tells).
  int Scan(const std::string& path);

 protected:
  // Each returns 0 to stop the pass. `attributes` is the tag's text after
  // its name.
  virtual int OnStartTag(const std::string& name, const std::string& attributes) = 0;
  virtual int OnEndTag(const std::string& name) = 0;
  virtual int OnText(const char* text, std::size_t size) = 0;
  // The file ended; `inTag` when it ended inside a tag or a section.
  virtual int OnEndOfFile(bool inTag) = 0;

 private:
  int HandleTag();

  std::string m_tag;
};

// The value of attribute `name` in a start tag's attribute text, or nothing.
bool FindAttribute(const std::string& attributes, const char* name, std::string& value);

}  // namespace TWTerminal
