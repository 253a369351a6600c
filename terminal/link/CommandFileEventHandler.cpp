#include "terminal/link/CommandFileEventHandler.h"

namespace TWTerminal {

namespace {

using H = CCommandFileEventHandler;
using Row = TWUtility::CXMLTagLookupMap<H>::STagEntry;

const Row kTagTable[] = {
    {"Alias", &H::start_Alias, &H::end_Alias},
    {"Argument1", &H::start_Argument1, &H::end_Argument1},
    {"Argument2", &H::start_Argument2, &H::end_Argument2},
    {"CommandDescription", &H::start_CommandDescription, &H::end_CommandDescription},
    {"CommandGroup", &H::start_CommandGroup, &H::end_CommandGroup},
    {"CommandString", &H::start_CommandString, &H::end_CommandString},
    {"FirmwareVersion", &H::start_FirmwareVersion, &H::end_FirmwareVersion},
    {"HelpText", &H::start_HelpText, &H::end_HelpText},
    {"InstrumentCommand", &H::start_InstrumentCommand, &H::end_InstrumentCommand},
    {"InstrumentIdentifier", &H::start_InstrumentIdentifier, &H::end_InstrumentIdentifier},
    {"Manufacturer", &H::start_Manufacturer, &H::end_Manufacturer},
    {"MaxLength", &H::start_MaxLength, &H::end_MaxLength},
    {"MinLength", &H::start_MinLength, &H::end_MinLength},
    {"Option", &H::start_Option, &H::end_Option},
    {"ReturnsText", &H::start_ReturnsText, &H::end_ReturnsText},
    {"TWLInstrumentCommandFile", &H::start_TWLInstrumentCommandFile, &H::end_TWLInstrumentCommandFile},
    {"TWLInstrumentCommandSet", &H::start_TWLInstrumentCommandSet, &H::end_TWLInstrumentCommandSet},
    {"Type", &H::start_Type, &H::end_Type},
    {"Value", &H::start_Value, &H::end_Value},
    {"Version", &H::start_Version, &H::end_Version},
    {"Error", &H::start_Error, &H::end_Error},
    {"Modifies", &H::start_Modifies, &H::end_Modifies},
    {"MinValue", &H::start_MinValue, &H::end_MinValue},
    {"MaxValue", &H::start_MaxValue, &H::end_MaxValue},
    {"SetUpCommand", &H::start_SetUpCommand, &H::end_SetUpCommand},
};

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string TrimWhiteSpace(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsWhiteSpace(text[first])) ++first;
  while (last > first && IsWhiteSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

CCommandFileEventHandler::CCommandFileEventHandler() { m_tagMap.Initialize(kTagTable); }

CCommandFileEventHandler::~CCommandFileEventHandler() = default;

void CCommandFileEventHandler::startElement(const std::string& name, CXMLAttributeList& attributes) {
  const std::string tag = TrimWhiteSpace(name);
  m_strText.clear();
  m_tagStack.push_back(tag);
  if (!m_tagMap.DispatchStart(tag, attributes, this)) OnStartTagNotSupported(attributes);
}

void CCommandFileEventHandler::text(const std::string& text) { m_strText = text; }

void CCommandFileEventHandler::endElement(const std::string& name) {
  const std::string tag = TrimWhiteSpace(name);
  if (m_tagStack.empty()) {
    OnStackEmptyError(tag);
  } else {
    if (m_tagStack.back() != tag) {
      const std::string expected = m_tagStack.back();
      OnTagMisMatch(tag, expected);
    } else if (!m_tagMap.DispatchEnd(tag, this)) {
      OnEndTagNotSupported();
    }
    m_tagStack.pop_back();
  }
  m_strText.clear();
}

int CCommandFileEventHandler::VerifyStackEntry(const std::string& name, int level) const {
  if (level <= 0 || static_cast<int>(m_tagStack.size()) < level) return 0;
  return m_tagStack[m_tagStack.size() - static_cast<std::size_t>(level)] == name ? 1 : 0;
}

}  // namespace TWTerminal
