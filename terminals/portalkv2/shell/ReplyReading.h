#pragma once
// Reading the reply tree the way the upload reads it: an attribute's value,
// an element's first text, its number, and a line written to a file.
#include <string>

namespace TWTerminal {
class CXMLElement;
class CPortalkArchive;
}  // namespace TWTerminal

namespace PT95 {

// The value of the attribute named `name`; empty when there is none.
std::string AttributeValue(const TWTerminal::CXMLElement* element, const char* name);
// The text of the element's first child when that is a text node; else empty.
std::string FirstText(const TWTerminal::CXMLElement* element);
// The first text (at most `maxChars` characters, upper-cased) read as a number
// in `base`; -1 when there is none or it is no number.
long long ReadNodeNumber(const TWTerminal::CXMLElement* element, int base, std::size_t maxChars = 32);
// The first text of 1 to 50 characters as a decimal number; 0 for anything else.
long long ReadNodeInt(const TWTerminal::CXMLElement* element);
// `text` and CR LF; non-zero when both reached the file.
int WriteLine(TWTerminal::CPortalkArchive& archive, const std::string& text);

}  // namespace PT95
