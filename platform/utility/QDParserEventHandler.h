#pragma once
// What the quick XML parser tells about a document, in document order. Every
// operation does nothing unless a handler overrides it.
#include <string>

#include "platform/utility/XMLAttributeList.h"

namespace TWUtility {

class CQDParserEventHandler {
 public:
  virtual ~CQDParserEventHandler();
  // A start tag, also of an empty-element tag (whose endElement follows at
  // once). The name as written; the attributes in the tag's order.
  virtual void startElement(const std::string& name, CXMLAttributeList& attributes);
  virtual void endElement(const std::string& name);
  virtual void startDocument();
  virtual void endDocument();
  // The character data before the next tag (references replaced, CDATA
  // sections included, comments left out). Data that is only white space is
  // not reported.
  virtual void text(const std::string& text);
  // The parser thread dropped a document that broke off (a parse error or
  // an exception of the handler or source): what was told of it is void.
  // The next document begins with startDocument.
  virtual void resetDocument();
};

}  // namespace TWUtility
