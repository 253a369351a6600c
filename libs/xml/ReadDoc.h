#pragma once
// An XML file opened for reading. Calling order: CDocFactory::CreateReadDoc(1),
// Open(path) (on failure GetError tells why), GetRootNode(expected name,
// record), then delete the document.
#include "libs/xml/DocObj.h"
#include "libs/xml/InputNode.h"

namespace TWLXML {

// Why a load failed. The document keeps one; it is written only when a load
// fails and is never cleared.
class CReadError {
 public:
  CReadError();
  ~CReadError();
  CReadError(const CReadError& other);
  CReadError& operator=(const CReadError& other);

  // The parser's error code, or the failing result when the parser could not
  // be created or set up (XML_E_CLASS_NOT_REGISTERED when it is not there).
  int32_t m_nErrorCode;
  // Line of the error, from 1; 0 when the file could not be opened at all.
  int32_t m_nLine;
  // Character position of the error within that line.
  int32_t m_nLinePosition;
  // The parser's text of the error, at most 259 characters.
  char m_szReason[260];
};

class CReadDoc {
 public:
  CReadDoc();
  CReadDoc(const CReadDoc& other);
  // Closes the document first.
  virtual ~CReadDoc();
  CReadDoc& operator=(const CReadDoc& other);

  virtual LONG Open(const char* path) = 0;
  virtual LONG Close() = 0;
  // Checks the name of the document's last top-level node and lets the record
  // read itself from that element: the record's result, XML_E_WRONG_ROOT for
  // another name, XML_E_FAIL without a document or root.
  virtual LONG GetRootNode(const char* expectedRoot, IDocObj* record) = 0;
  // The name the root really has (kept by GetRootNode), or null when there is
  // none or it does not fit in `size`.
  virtual char* GetRootName(char* buffer, unsigned size) = 0;
  virtual CReadError* GetError() = 0;

  // The name some callers use for GetRootName.
  char* GetPath(char* buffer, unsigned size) { return GetRootName(buffer, size); }
};

}  // namespace TWLXML
