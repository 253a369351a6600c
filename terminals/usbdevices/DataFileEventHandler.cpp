/*
 * Turns parser events into handler calls through a table of member pointers. An element's text is
 * complete only in its end handler, and text before a child element is lost, since each start and
 * end clears it.
 */
#include "terminals/usbdevices/DataFileEventHandler.h"

#include <iterator>

namespace usbDevices {

namespace {

using TagEntry = TWUtility::CXMLTagLookupMap<CDataFileEventHandler>::STagEntry;

// StateTags.inc is expanded here as in the class declaration, so a name added there gets its
// handlers and table row together.
const TagEntry kTagTable[] = {
#define STATE_TAG(tag) {#tag, &CDataFileEventHandler::start_##tag, &CDataFileEventHandler::end_##tag},
#include "terminals/usbdevices/StateTags.inc"
#undef STATE_TAG
};

std::string Trimmed(const std::string& name) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = name.find_first_not_of(blanks);
  return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CDataFileEventHandler::CDataFileEventHandler() { m_tagLookupMap.Initialize(kTagTable); }

CDataFileEventHandler::~CDataFileEventHandler() = default;

int CDataFileEventHandler::GetNumberOfKnownTags() { return static_cast<int>(std::size(kTagTable)); }

void CDataFileEventHandler::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  const std::string tag = Trimmed(name);
  m_strText.clear();
  m_tagStack.push_back(tag);
  if (!m_tagLookupMap.DispatchStart(tag, attributes, this)) OnStartTagNotSupported(attributes);
}

// The handler runs before the text is cleared. A mismatch still pops one element: closing A while
// B is open reports it, drops B and leaves A open.
void CDataFileEventHandler::endElement(const std::string& name) {
  const std::string tag = Trimmed(name);
  if (m_tagStack.empty()) {
    OnStackEmptyError(tag);
  } else {
    if (tag != m_tagStack.back())
      OnTagMisMatch(tag, m_tagStack.back());
    else if (!m_tagLookupMap.DispatchEnd(tag, this))
      OnEndTagNotSupported();
    m_tagStack.pop_back();
  }
  m_strText.clear();
}

}  // namespace usbDevices
