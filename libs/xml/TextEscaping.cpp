// Name and value rules, and the escaping of element text and attribute
// values. Everything the writer puts between tags goes through here, so the
// file stays well-formed whatever bytes a record hands over: the declaration
// promises UTF-8, so bytes above 127 (the 8-bit code page) are written as
// character references of the same value, and control bytes that XML 1.0
// cannot carry at all are left out.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "libs/xml/DocFactory.h"
#include "platform/msxml/MsXml.h"

namespace TWLXML {

namespace {

// Each 8-bit character becomes the wide character of the same value; at most
// `limit` characters.
wchar_t* Widen(const char* text, size_t limit) {
  size_t n = 0;
  while (text && text[n] && n < limit) ++n;
  wchar_t* wide = msxml::SysAllocStringLen(nullptr, static_cast<UINT>(n));
  for (size_t i = 0; wide && i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

}  // namespace

wchar_t* AsciiToBSTR(const char* text) { return Widen(text, 259); }

wchar_t* PathToBSTR(const char* path) { return Widen(path, static_cast<size_t>(-1)); }

void FreeBSTR(wchar_t* text) { msxml::SysFreeString(text); }

bool IsValidElementName(const char* text) {
  if (!text || !*text || !std::isalpha(static_cast<unsigned char>(*text))) return false;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalpha(c) && !std::isdigit(c) && c != '_') return false;
  }
  return true;
}

bool IsValidAttributeName(const char* text) { return IsValidElementName(text); }

bool IsValidAttributeValue(const char* text) { return text && std::strlen(text) <= 255; }

bool UseCharReference(unsigned char byte) { return byte < 16 || byte > 127; }

namespace {

// Control bytes XML 1.0 allows in text (as themselves or as references).
bool IsAllowedControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

// The replacement of one byte: a entity, a character reference, the byte
// itself or nothing. Returns its length.
unsigned Escape(unsigned char c, bool attribute, char* out) {
  const char* entity = nullptr;
  switch (c) {
    case '"': entity = "&quot;"; break;
    case '&': entity = "&amp;"; break;
    case '\'': entity = "&apos;"; break;
    case '<': entity = "&lt;"; break;
    case '>': entity = "&gt;"; break;
    default: break;
  }
  if (entity) {
    std::memcpy(out, entity, std::strlen(entity));
    return static_cast<unsigned>(std::strlen(entity));
  }
  if (c < 0x20 && !IsAllowedControl(c)) return 0;
  if (c > 127 || (attribute && UseCharReference(c))) {
    std::snprintf(out, 8, "&#x%02X;", c);
    return 6;
  }
  out[0] = static_cast<char>(c);
  return 1;
}

// Escapes until the result has reached size - margin characters; a
// replacement that has begun is written whole.
char* EscapeInto(const char* source, char* destination, unsigned size, unsigned margin, bool attribute) {
  if (!destination || size == 0) return destination;
  destination[0] = 0;
  if (!source || size <= margin) return destination;
  unsigned n = 0;
  const unsigned limit = size - margin;
  for (const char* p = source; *p && n < limit; ++p) n += Escape(static_cast<unsigned char>(*p), attribute, destination + n);
  destination[n] = 0;
  return destination;
}

}  // namespace

char* MakeTextString(const char* source, char* destination, unsigned size) {
  return EscapeInto(source, destination, size, 7, false);
}

char* MakeAttributeString(const char* source, char* destination, unsigned size) {
  return EscapeInto(source, destination, size, 6, true);
}

}  // namespace TWLXML
