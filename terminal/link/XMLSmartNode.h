#pragma once
// The node of the reply tree that takes the raw characters of one element
// itself (upload data): the reply parser offers it the element when the
// element opens and then hands it every character until it is done. The
// kinds of upload data derive from it.
#include "terminal/link/XMLNode.h"

namespace TWTerminal {

class CReplyParserMachine;
class CCommandProcessorParams;

class CXMLSmartNode : public CXMLNode {
 public:
  explicit CXMLSmartNode(int type = -1) : CXMLNode(type) {}
  // The element that just opened (or holds the CDATA section) is offered;
  // non-zero when the node takes it (and makes itself its child).
  virtual int OnTargetFound(CReplyParserMachine* parser, CXMLElement* element, CCommandProcessorParams* params) = 0;
  // One raw character: 0 or 3 go on, 1 done (the closing tag follows), 2
  // done with the element's closing tag consumed, 4 failure.
  virtual int OnChar(char c) = 0;
};

}  // namespace TWTerminal
