#include "libs/xml/DocFactory.h"

#include <cstring>
#include <new>

#include "libs/xml/RawOutput.h"
#include "libs/xml/ReadDocUsingDOM.h"

namespace TWLXML {

// The interfaces hold no data: their special members do nothing.
IDocObj::IDocObj() = default;
IDocObj::IDocObj(const IDocObj&) = default;
IDocObj::~IDocObj() = default;
IDocObj& IDocObj::operator=(const IDocObj&) { return *this; }

CInputNode::CInputNode() = default;
CInputNode::CInputNode(const CInputNode&) = default;
CInputNode::~CInputNode() = default;
LONG CInputNode::CopyElement(CElementCopy::SElement*) { return XML_E_FAIL; }
CInputNode& CInputNode::operator=(const CInputNode&) { return *this; }

COutputNode::COutputNode() = default;
COutputNode::COutputNode(const COutputNode&) = default;
COutputNode::~COutputNode() = default;
COutputNode& COutputNode::operator=(const COutputNode&) { return *this; }

CReadDoc::CReadDoc() = default;
CReadDoc::CReadDoc(const CReadDoc&) = default;
CReadDoc::~CReadDoc() = default;
CReadDoc& CReadDoc::operator=(const CReadDoc&) { return *this; }

CWriteDoc::CWriteDoc() = default;
CWriteDoc::CWriteDoc(const CWriteDoc&) = default;
CWriteDoc::~CWriteDoc() = default;
CWriteDoc& CWriteDoc::operator=(const CWriteDoc&) { return *this; }

CReadError::CReadError() : m_nErrorCode(0), m_nLine(0), m_nLinePosition(0) {
  std::memset(m_szReason, 0, sizeof m_szReason);
}
CReadError::~CReadError() = default;
CReadError::CReadError(const CReadError&) = default;
CReadError& CReadError::operator=(const CReadError&) = default;

CDocFactory::~CDocFactory() = default;

CReadDoc* CDocFactory::CreateReadDoc(int kind) {
  if (kind != 1) return nullptr;
  return new (std::nothrow) CReadDocUsingDOM();
}

CWriteDoc* CDocFactory::CreateWriteDoc(int kind) {
  if (kind != 0) return nullptr;
  return new (std::nothrow) CRawOutputDoc();
}

}  // namespace TWLXML
