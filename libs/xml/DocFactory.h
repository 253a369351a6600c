#pragma once
// Makes the library's documents, and the name, value and escaping helpers
// the reader and writer use.
#include <cwchar>

#include "libs/xml/ReadDoc.h"
#include "libs/xml/WriteDoc.h"

namespace TWLXML {

class CDocFactory {
 public:
  virtual ~CDocFactory();
  // Kind 1: a new reader document; any other kind: null.
  static CReadDoc* CreateReadDoc(int kind);
  // Kind 0: a new writer document; any other kind: null.
  static CWriteDoc* CreateWriteDoc(int kind);
};

// A newly allocated wide string of at most 259 characters (longer text is
// cut); free it with FreeBSTR. Each 8-bit character becomes the wide
// character of the same value.
wchar_t* AsciiToBSTR(const char* text);
void FreeBSTR(wchar_t* text);

// Not null, not empty, a letter first, then letters, digits and "_".
bool IsValidElementName(const char* text);
bool IsValidAttributeName(const char* text);
// At most 255 characters.
bool IsValidAttributeValue(const char* text);
// True for bytes below 16 and above 127.
bool UseCharReference(unsigned char byte);

// Element text: the five XML special characters as entity references, bytes
// above 127 as character references, control bytes other than tab, line
// feed and carriage return left out. Stops once the result has reached
// size - 7 characters (so with 1024 at most 1022 are written); always ends
// with NUL. Returns `destination`.
char* MakeTextString(const char* source, char* destination, unsigned size);
// Attribute values: as element text, and tab, line feed and carriage return
// as character references too. Stops once the result has reached size - 6
// characters (with 256 at most 255 are written).
char* MakeAttributeString(const char* source, char* destination, unsigned size);

}  // namespace TWLXML
