/*
 * Reads reply values in two steps: optional text first, so that a missing element differs from an
 * empty text, then a number.
 */
#include "terminals/autofire/ReplyValues.h"

#include <cstdlib>

namespace ptaf {

std::optional<std::string> ElementText(const TWTerminal::CXMLElement* element, int maxChars) {
  if (!element || element->GetNumberOfChildren() == 0) return std::nullopt;
  TWTerminal::CXMLNode* first = element->GetChild(0);
  // The type must be checked before the static_cast below, which does not check it.
  if (!first || first->GetType() != TWTerminal::XML_NODE_TEXT) return std::nullopt;
  return std::string(static_cast<TWTerminal::CXMLTextNode*>(first)->ToCString(maxChars).GetString());
}

std::optional<std::string> ChildText(const TWTerminal::CXMLElement* parent, const char* name, int maxChars) {
  return parent ? ElementText(parent->GetChildByName(name), maxChars) : std::nullopt;
}

// Reading stops at the first character outside the base: "12ab" gives 12 in base 10 and 4779 in
// base 16.
unsigned long long NumberOf(const std::string& text, int base) { return std::strtoull(text.c_str(), nullptr, base); }

}  // namespace ptaf
