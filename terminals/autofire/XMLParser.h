#pragma once
// PortalkAF2's reply parser: the suite's one character machine of the
// instruments' XML reply dialect (terminal/link/ReplyParserMachine.h),
// without a window or a timer of its own: the command processor feeds it
// the reply and ends a reply that stops coming by its own wait. An element
// named in the end tags completes the reply (17); the first character the
// dialect does not allow stops it (15, the message in the request's error
// text); a reply past the machine's bound of 16 MiB ends as out of memory
// (16, the request's result code 2), and so does a failed allocation.
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/ReplyParserMachine.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNode.h"

namespace ptaf {

using TWTerminal::PARSER_GO_ON;
using TWTerminal::PARSER_OUT_OF_MEMORY;
using TWTerminal::PARSER_PARSE_ERROR;
using TWTerminal::PARSER_REPLY_COMPLETE;

// The base of the content handlers that take over the raw characters of one
// element or CDATA section.
using CXMLSmartNode = TWTerminal::CXMLSmartNode;

// One entry of a look-for list: the element's name (at most 259
// characters), the result code it gives, the element found and the content
// handler it owns (deleted with the entry unless an element took it).
class CXMLTag : public TWTerminal::CCommandProcessorLookForTags {
 public:
  explicit CXMLTag(const char* name = "", int resultCode = 0, CXMLSmartNode* handler = nullptr);
};

// The per-command parameter record: the end tags whose element's end
// completes the reply, the start tags whose element goes to its handler, the
// TWL 72plus upload flag and node, the error text and the result code.
class CCommandProcessorParams : public TWTerminal::CCommandProcessorParams {
 public:
  // Deletes both tag lists and clears the per-command fields; the upload
  // flag and node stay as they are.
  void Cleanup();
  // The record owns the tag from now on.
  void AddEndTag(CXMLTag* tag) { AddTagToLookForOnPop(tag); }
  void AddStartTag(CXMLTag* tag) { AddTagToLookForOnPush(tag); }
};

class CXMLParser : public TWTerminal::CReplyParserMachine {
 public:
  CXMLParser();
  ~CXMLParser() override;

  // Resets the parser onto a new reply for `params`; 1.
  int BeginParsing(CCommandProcessorParams& params);
  // 0 while the reply is incomplete, else 15, 16 or 17 (above).
  int OnRxChar(char c) { return ParseChar(c); }

 protected:
  void OnParseError(const std::string& message, bool withCharacter) override;
  void OnOutOfMemory() override;
};

}  // namespace ptaf
