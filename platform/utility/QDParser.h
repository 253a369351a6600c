#pragma once
// The quick XML parser: event-driven, reading one character at a time from
// its source and never past the end of the construct it is parsing, so a
// handler may read the characters that follow a start tag's ">" from the
// same source itself (the parser then goes on after them).
//
// It reads streams as well as documents: no declaration and no single root
// are needed, several elements may follow one another, text may stand
// between them, and the parse ends where the source ends (-1). A NUL
// character is ignored wherever it stands. Comments, processing
// instructions and document type declarations are skipped (nothing is ever
// loaded from outside); the references &lt; &gt; &amp; &quot; &apos; and
// numeric ones are replaced, anything else beginning with "&" is kept as it
// stands. Whether end tags match their start tags is the handler's to judge.
//
// What it keeps in memory is bounded (CQDParserLimits): past a bound it
// raises a parse error, so an endless stream cannot make it grow without
// limit.
#include <cstddef>

#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/QDParserException.h"

namespace TWUtility {

struct CQDParserLimits {
  // An element or attribute name.
  std::size_t m_nMaxNameLength = 1024;
  // A start tag with all its attributes.
  std::size_t m_nMaxTagLength = 1 << 20;
  // The character data between two tags.
  std::size_t m_nMaxTextLength = std::size_t{64} << 20;
  // Elements open at once.
  int m_nMaxDepth = 1024;
};

class CQDParser {
 public:
  // Reads until the source gives -1: startDocument, then the elements' and
  // texts' events, then endDocument. Malformed input raises a
  // CQDParserException* (line and column in its message); an exception of
  // the handler or the source leaves Parse unchanged.
  static void Parse(CQDParserEventHandler* handler, CQDParserDataSource* source);
  static void Parse(CQDParserEventHandler* handler, CQDParserDataSource* source, const CQDParserLimits& limits);
};

}  // namespace TWUtility
