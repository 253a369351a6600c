#pragma once
// The reader of uploaded data files: the quick XML parser's events become one
// virtual handler pair per known element name, start_<Tag> and end_<Tag>, for
// the names of DataFileTags.inc. The reader keeps the stack of open elements
// and the element's most recent text, and reports unknown names and closing
// tags that do not fit; every handler of the base does nothing, so a derived
// reader overrides only the elements it cares about.
#include <string>
#include <vector>

#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLTagLookupMap.h"

namespace TWTerminal {

class CDataFileEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  CDataFileEventHandler();
  CDataFileEventHandler(const CDataFileEventHandler& other);
  CDataFileEventHandler& operator=(const CDataFileEventHandler& other);
  ~CDataFileEventHandler() override;

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override {}
  void endDocument() override {}
  void text(const std::string& text) override { m_strLastText = text; }

#define DATA_FILE_TAG(tag) \
  virtual void start_##tag(TWUtility::CXMLAttributeList& /*attributes*/) {}
#include "terminal/conversion/DataFileTags.inc"
#undef DATA_FILE_TAG
  virtual void OnStartTagNotSupported(TWUtility::CXMLAttributeList& /*attributes*/) {}
#define DATA_FILE_TAG(tag) \
  virtual void end_##tag() {}
#include "terminal/conversion/DataFileTags.inc"
#undef DATA_FILE_TAG
  virtual void OnEndTagNotSupported() {}
  virtual void OnTagMisMatch(const std::string& /*closingTag*/, const std::string& /*openTag*/) {}
  virtual void OnStackEmptyError(const std::string& /*closingTag*/) {}

  // Number of names the reader knows.
  static int GetNumberOfKnownTags();

 protected:
  // 1 when the entry `depth` places from the top of the stack (1: the
  // element being read) is `name`.
  int VerifyStackEntry(const std::string& name, int depth) const;
  int GetStackDepth() const { return static_cast<int>(m_tagStack.size()); }
  // The element being read (empty outside any).
  std::string GetCurrentTag() const { return m_tagStack.empty() ? std::string() : m_tagStack.back(); }
  const std::string& GetLastText() const { return m_strLastText; }

 private:
  int BuildLookupMap();

  TWUtility::CXMLTagLookupMap<CDataFileEventHandler> m_tagLookupMap;
  std::vector<std::string> m_tagStack;
  std::string m_strLastText;
};

}  // namespace TWTerminal
