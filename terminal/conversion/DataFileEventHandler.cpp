/*
 * Turns the parser's element events into calls of one start and one end method per tag name. A
 * lookup map built from the tag table finds the member pointer, and a stack of open tags checks
 * nesting and lets a handler ask where it is. Text gathered for an element is valid only until the
 * next start or end event clears it.
 */
#include "terminal/conversion/DataFileEventHandler.h"

#include <iterator>

namespace TWTerminal {

namespace {

using TagEntry = TWUtility::CXMLTagLookupMap<CDataFileEventHandler>::STagEntry;

// One row per known name; the member pointers dispatch to the overrides of
// the object they are called on.
const TagEntry kTagTable[] = {
#define DATA_FILE_TAG(tag) {#tag, &CDataFileEventHandler::start_##tag, &CDataFileEventHandler::end_##tag},
#include "terminal/conversion/DataFileTags.inc"
#undef DATA_FILE_TAG
};

std::string Trimmed(const std::string& name) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CDataFileEventHandler::CDataFileEventHandler() { BuildLookupMap(); }

// The map can be copied as it is, because its entries are member pointers and the object to call
// is passed at each dispatch.
CDataFileEventHandler::CDataFileEventHandler(const CDataFileEventHandler& other)
    : TWUtility::CQDParserEventHandler(other),
      m_tagLookupMap(other.m_tagLookupMap),
      m_tagStack(other.m_tagStack),
      m_strLastText(other.m_strLastText) {}

CDataFileEventHandler& CDataFileEventHandler::operator=(const CDataFileEventHandler& other) {
  if (this != &other) {
    m_tagLookupMap = other.m_tagLookupMap;
    m_tagStack = other.m_tagStack;
    m_strLastText = other.m_strLastText;
  }
  return *this;
}

CDataFileEventHandler::~CDataFileEventHandler() { m_tagLookupMap.RemoveAll(); }

int CDataFileEventHandler::GetNumberOfKnownTags() { return static_cast<int>(std::size(kTagTable)); }

int CDataFileEventHandler::BuildLookupMap() { return m_tagLookupMap.Initialize(kTagTable); }

void CDataFileEventHandler::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  const std::string tag = Trimmed(name);
  m_strLastText.clear();
  // Pushed before the dispatch, so a start handler already finds its own tag at depth 1.
  m_tagStack.push_back(tag);
  if (!m_tagLookupMap.DispatchStart(tag, attributes, this)) OnStartTagNotSupported(attributes);
}

void CDataFileEventHandler::endElement(const std::string& name) {
  const std::string tag = Trimmed(name);
  if (m_tagStack.empty()) {
    OnStackEmptyError(tag);
  } else {
    // A mismatched closing tag runs no end handler, but one entry is still popped below.
    if (tag != m_tagStack.back()) {
      OnTagMisMatch(tag, m_tagStack.back());
    } else if (!m_tagLookupMap.DispatchEnd(tag, this)) {
      OnEndTagNotSupported();
    }
    // Popped only after the dispatch, so an end handler still sees its own tag on the stack, and
    // its text too.
    m_tagStack.pop_back();
  }
  m_strLastText.clear();
}

// Depth counts from the innermost tag: with A, B, C open, 1 is C and 3 is A, while 0 or 4 gives 0.
int CDataFileEventHandler::VerifyStackEntry(const std::string& name, int depth) const {
  if (depth < 1 || static_cast<int>(m_tagStack.size()) < depth) return 0;
  return m_tagStack[m_tagStack.size() - static_cast<std::size_t>(depth)] == name ? 1 : 0;
}

}  // namespace TWTerminal
