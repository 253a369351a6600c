/*
 * Small helpers that take values out of the parsed reply, write text lines and word the upload's
 * progress. The readers accept a null element and report a missing value by an empty text, -1 or 0
 * instead of failing. The number readers build on FirstText(), and ReadNodeInt() on
 * ReadNodeNumber().
 */
#include "terminals/portalkv2/shell/ReplyReading.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "terminal/link/PortalkArchive.h"
#include "terminal/link/XMLNode.h"

namespace PT95 {

std::string AttributeValue(const TWTerminal::CXMLElement* element, const char* name) {
  if (!element) return {};
  // When a name occurs twice, the first attribute wins.
  for (int i = 0; i < element->GetNumberOfAttributes(); ++i)
    if (element->GetAttribute(i)->GetName() == name) return element->GetAttribute(i)->GetValue().str();
  return {};
}

std::string FirstText(const TWTerminal::CXMLElement* element) {
  if (!element || element->GetNumberOfChildren() == 0) return {};
  // The cast gives null when the first child is another element; later children are not searched.
  const auto* text = dynamic_cast<const TWTerminal::CXMLTextNode*>(element->GetChild(0));
  return text ? text->GetText().str() : std::string();
}

long long ReadNodeNumber(const TWTerminal::CXMLElement* element, int base, std::size_t maxChars) {
  // A longer text is cut, not refused, so its first maxChars characters are what gets read.
  std::string text = FirstText(element).substr(0, maxChars);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const char* begin = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  if (*begin == '\0') return -1;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, base);
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  // The whole text must be a number that fits, with blanks allowed around it. In base 16 "1f"
  // gives 31; "1G", "-5" and an overflowing value give -1, which is free as the error mark because
  // negative numbers are refused.
  return errno == 0 && *end == '\0' && value >= 0 ? value : -1;
}

long long ReadNodeInt(const TWTerminal::CXMLElement* element) {
  const std::string text = FirstText(element);
  // The length is tested on the full text, so a text of 51 characters gives 0 and is not cut to
  // 50.
  if (text.empty() || text.size() > 50) return 0;
  const long long value = ReadNodeNumber(element, 10, 50);
  return value < 0 ? 0 : value;
}

int WriteLine(TWTerminal::CPortalkArchive& archive, const std::string& text) {
  const std::string line = text + "\r\n";
  DWORD written = 0;
  return archive.Write(line.data(), static_cast<DWORD>(line.size()), &written) && written == line.size();
}

std::string BlockProgressText(long long address, int count, long long received, bool binary, long long start,
                              long long total) {
  // Two characters make a byte unless the reply is binary, and the count caps the result so that
  // extra characters do not push it past the block. With address 512, count 256, 128 hexadecimal
  // characters, start 0 and total 1152, 64 bytes have come: 576 of 1152, or 50.00%. The total is a
  // divisor and has to be above zero.
  const long long captured = std::min<long long>(count, binary ? received : received / 2);
  const double percent = static_cast<double>(address + captured - start) * 100.0 / static_cast<double>(total);
  char text[64];
  std::snprintf(text, sizeof text, "Upload - %6.2lf%% completed", percent);
  return text;
}

}  // namespace PT95
