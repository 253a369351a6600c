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
// The upload's progress while the block of `count` bytes at `address`
// comes, `received` characters of its reply so far (two hexadecimal digits
// a byte, one character a byte in binary), in a transfer of `total` bytes
// from `start`.
std::string BlockProgressText(long long address, int count, long long received, bool binary, long long start,
                              long long total);

}  // namespace PT95
