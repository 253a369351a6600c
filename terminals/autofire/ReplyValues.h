#pragma once
// Values read out of a parsed reply: the text an element holds (its first
// child, when that is text), and that text as a number.
#include <optional>
#include <string>

#include "terminal/link/XMLNode.h"

namespace ptaf {

// The first `maxChars` characters of the element's text; nothing when the
// element is missing, has no children or its first child is not text.
std::optional<std::string> ElementText(const TWTerminal::CXMLElement* element, int maxChars);
// The text of `parent`'s child element `name`.
std::optional<std::string> ChildText(const TWTerminal::CXMLElement* parent, const char* name, int maxChars);
// The text read as an unsigned number in `base` (0 when it holds none).
unsigned long long NumberOf(const std::string& text, int base);

}  // namespace ptaf
