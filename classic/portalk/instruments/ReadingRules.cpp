/*
 * Cuts values out of instrument replies by position and converts them to numbers. A parser finds a
 * start with After or VersionStart, may move it with SkipSpaces, and has UpTo take the text to the
 * delimiter. Failures travel as CRuntimeError, so parsers must catch it.
 */
#include "classic/portalk/instruments/ReadingRules.h"

#include <cctype>

#include "classic/portalk/common/Conversions.h"

namespace portalk::reading {

using classic::CRuntimeError;

std::size_t Find(const std::string& text, const std::string& what, std::size_t start) {
  return classic::InStr(start, text, what);
}

std::size_t Position16(std::size_t position) {
  if (position > 32767) classic::RaiseRuntimeError(CRuntimeError::kOverflow);
  return position;
}

std::string UpTo(const std::string& text, std::size_t start, const std::string& delimiter) {
  // Find's 0 for a missing delimiter falls below any start from 1; a delimiter at start itself
  // gives an empty text.
  const std::size_t end = Position16(Find(text, delimiter, start));
  // No delimiter: a negative length.
  if (end < start) classic::RaiseRuntimeError(CRuntimeError::kInvalidCall);
  return classic::Mid(text, static_cast<long long>(start), static_cast<long long>(end - start));
}

std::size_t After(const std::string& text, const std::string& key) { return Find(text, key) + key.size(); }

std::size_t SkipSpaces(const std::string& text, std::size_t start) {
  while (start >= 1 && start <= text.size() && text[start - 1] == ' ') ++start;
  return start;
}

std::size_t VersionStart(const std::string& text) {
  std::size_t start = Find(text, "V ") + 2;
  // A sum of 2 means that "V " was not found, as a real match gives at least 3. Without any V this
  // search yields 0 + 1, the first character.
  if (start == 2) start = Find(text, "V") + 1;
  return start;
}

double LeadingNumber(const std::string& text) {
  std::string kept;
  // Blanks inside the number vanish too: "1 2.5" reads as 12.5.
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  std::size_t i = 0;
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) ++i;
  bool point = false, digit = false;
  std::size_t end = i;
  for (; end < kept.size(); ++end) {
    const char c = kept[end];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // std::stod throws on a lone sign or point, hence the digit test.
  return digit ? std::stod(kept.substr(0, end)) : 0.0;
}

int16_t Whole16(const std::string& text) { return classic::CInt(text); }
int32_t Whole32(const std::string& text) { return classic::CLng(text); }

double VersionNumber(const std::string& version) { return classic::Val(version); }

std::vector<std::string> Fields(const std::string& reply) {
  std::vector<std::string> fields;
  // Without this, an empty reply would give one empty field; "1,,2" gives three.
  if (reply.empty()) return fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = reply.find(',', start);
    fields.push_back(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // Resuming behind the inserted text keeps a replacement that contains `what` from being replaced
  // again; `what` must not be empty.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string Id(int16_t id, int digits) { return classic::FormatDigits(id, digits); }

}  // namespace portalk::reading
