#pragma once
// An XML file written by the library's own streaming writer. Calling order:
// CDocFactory::CreateWriteDoc(0), Open(path), AppendRootNode(root name,
// record), then delete the document (or Close and delete): that writes every
// end tag still due and closes the file.
#include "libs/xml/DocObj.h"
#include "libs/xml/OutputNode.h"

namespace TWLXML {

class CWriteDoc {
 public:
  CWriteDoc();
  CWriteDoc(const CWriteDoc& other);
  // Ends the document as Close does.
  virtual ~CWriteDoc();
  CWriteDoc& operator=(const CWriteDoc& other);

  // Creates or empties the file and writes the XML declaration line.
  virtual LONG Open(const char* path) = 0;
  // 0 when the file was open and everything reached it; XML_E_FAIL when it
  // was never opened, was closed by an error, or could not be written.
  virtual LONG Close() = 0;
  // Makes the root element and returns the record's WriteXML on it;
  // XML_E_FAIL when a root exists already or no file is open.
  virtual LONG AppendRootNode(const char* rootName, IDocObj* record) = 0;
};

}  // namespace TWLXML
