#pragma once
// PortalkAF2's names for the nodes that hold upload data in a reply tree.
// The nodes are the terminal library's (one implementation for every
// terminal): the CDATA node of ordinary replies, the capture nodes of an XML
// block upload's Data element (hexadecimal text or binary bytes, counted and
// CRC-checked as they arrive) and the CDATA receiver of a TWL 72plus file
// block, which answers 1 at the ">" of "]]>" once exactly its count has
// arrived and 4 when the block is short or runs past its count.
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"

namespace ptaf {

using CXMLCDataNode = TWTerminal::CXMLCDataNode;
using CXMLSmartNodeForUpload = TWTerminal::CXMLSmartNodeForUpload;
using CXMLSmartNodeForUploadHex = TWTerminal::CXMLSmartNodeForUploadHex;
using CXMLSmartNodeForUploadBinary = TWTerminal::CXMLSmartNodeForUploadBinary;

// The TWL 72plus block receiver. The upload makes one per block and hands it
// to the parser, which attaches it to the reply's envelope element when the
// block's CDATA section begins; from then on the reply tree owns it. The
// receiver remembers whether that happened, so that a block whose reply
// never got that far is freed by the upload and by nobody else.
class CXMLCDataUpload72plus : public TWTerminal::CXMLCDataUpload72 {
 public:
  int OnTargetFound(TWTerminal::CReplyParserMachine* parser, TWTerminal::CXMLElement* element,
                    TWTerminal::CCommandProcessorParams* params) override {
    const int taken = CXMLCDataUpload72::OnTargetFound(parser, element, params);
    if (taken) m_bAttached = true;
    return taken;
  }
  bool IsAttached() const { return m_bAttached; }

 private:
  bool m_bAttached = false;
};

}  // namespace ptaf
