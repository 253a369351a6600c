/*
 * Turns the parser's start, text and end events into calls of per-tag operations, found by name in
 * a map that the constructor fills. A start event clears the held text and pushes the trimmed
 * name, a text event replaces the held text, and an end event compares its name with the innermost
 * open one, dispatches, pops and clears the text again.
 */
#include "tools/endurance/testqle/ScriptEventHandlerBase.h"

namespace testqle {

namespace {

using Map = TWUtility::CXMLTagLookupMap<CScriptEventHandlerBase>;

// The rows point to virtual functions, so a call through them reaches the override of a derived
// class.
const Map::STagEntry kTags[] = {
#define TESTQLE_ROW(tag) {#tag, &CScriptEventHandlerBase::OnStart##tag, &CScriptEventHandlerBase::OnEnd##tag},
    TESTQLE_TAGS(TESTQLE_ROW)
#undef TESTQLE_ROW
};

std::string Trim(const std::string& name) {
  const char* blanks = " \t\r\n";
  std::size_t first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CScriptEventHandlerBase::CScriptEventHandlerBase() { m_tagMap.Initialize(kTags); }

CScriptEventHandlerBase::~CScriptEventHandlerBase() = default;

void CScriptEventHandlerBase::startElement(const std::string& name,
                                           TWUtility::CXMLAttributeList& attributes) {
  std::string tag = Trim(name);
  m_strText.clear();
  m_tagStack.push_back(tag);
  if (!m_tagMap.DispatchStart(tag, attributes, this)) OnUnknownStart(attributes);
}

// The end operations read the text that stood before the end tag.
void CScriptEventHandlerBase::endElement(const std::string& name) {
  std::string tag = Trim(name);
  if (m_tagStack.empty()) {
    OnUnmatchedEnd(tag);
  } else {
    // An end tag for Type while Sensor is the innermost open element runs no end operation, yet it
    // still closes Sensor: each end tag takes one name off a stack that is not empty.
    if (m_tagStack.back() != tag)
      OnMismatchedEnd(m_tagStack.back(), tag);
    else if (!m_tagMap.DispatchEnd(tag, this))
      OnUnknownEnd();
    m_tagStack.pop_back();
  }
  m_strText.clear();
}

void CScriptEventHandlerBase::startDocument() {}
void CScriptEventHandlerBase::endDocument() {}
void CScriptEventHandlerBase::text(const std::string& text) { m_strText = text; }

#define TESTQLE_DEFINE(tag)                                                        \
  void CScriptEventHandlerBase::OnStart##tag(TWUtility::CXMLAttributeList&) {} \
  void CScriptEventHandlerBase::OnEnd##tag() {}
TESTQLE_TAGS(TESTQLE_DEFINE)
#undef TESTQLE_DEFINE

void CScriptEventHandlerBase::OnUnknownStart(TWUtility::CXMLAttributeList&) {}
void CScriptEventHandlerBase::OnUnknownEnd() {}
void CScriptEventHandlerBase::OnMismatchedEnd(const std::string&, const std::string&) {}
void CScriptEventHandlerBase::OnUnmatchedEnd(const std::string&) {}

}  // namespace testqle
