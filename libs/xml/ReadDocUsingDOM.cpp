#include "libs/xml/ReadDocUsingDOM.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "libs/xml/DocFactory.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWLXML {

using msxml::CComBSTR;
using msxml::CComPtr;
using msxml::IXMLDOMNamedNodeMap;
using msxml::IXMLDOMNode;

namespace {

// Wide to 8-bit as the suite's code page holds them: characters up to 255
// are the byte of that value, others become "?". At most `limit` characters.
std::string Narrow(const wchar_t* text, size_t limit = static_cast<size_t>(-1)) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; text[i] && i < limit; ++i)
    out.push_back(static_cast<unsigned>(text[i]) <= 0xFF ? static_cast<char>(text[i]) : '?');
  return out;
}

bool NodeName(IXMLDOMNode* node, std::string* name) {
  CComBSTR text;
  if (!node || node->get_nodeName(&text) != msxml::S_OK) return false;
  *name = Narrow(text.get());
  return true;
}

// The element, its attributes and its element children, whole.
bool CopyNode(IXMLDOMNode* node, TWLXML::CElementCopy::SElement* element) {
  if (!NodeName(node, &element->name)) return false;
  CComPtr<IXMLDOMNamedNodeMap> attributes;
  if (node->get_attributes(&attributes) == msxml::S_OK && attributes) {
    LONG count = 0;
    attributes->get_length(&count);
    for (LONG i = 0; i < count; ++i) {
      CComPtr<IXMLDOMNode> attribute;
      if (attributes->get_item(i, &attribute) != msxml::S_OK || !attribute) return false;
      std::string name;
      CComBSTR value;
      if (!NodeName(attribute.get(), &name)) return false;
      attribute->get_nodeValue(&value);
      element->attributes.emplace_back(name, Narrow(value.get()));
    }
  }
  CComPtr<IXMLDOMNode> child;
  node->get_firstChild(&child);
  while (child) {
    msxml::DOMNodeType type = msxml::NODE_INVALID;
    child->get_nodeType(&type);
    if (type == msxml::NODE_ELEMENT) {
      element->children.emplace_back();
      if (!CopyNode(child.get(), &element->children.back())) return false;
    } else if (type == msxml::NODE_TEXT || type == msxml::NODE_CDATA_SECTION) {
      CComBSTR text;
      child->get_nodeValue(&text);
      element->text += Narrow(text.get());
    }
    CComPtr<IXMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  if (!element->children.empty()) element->text.clear();
  return true;
}

}  // namespace

// ---- elements --------------------------------------------------------------

CInputNodeUsingDOM::CInputNodeUsingDOM(const CComPtr<msxml::IXMLDOMDocument>& document,
                                       const CComPtr<IXMLDOMNode>& node)
    : m_pDocument(document), m_pNode(node) {}

CInputNodeUsingDOM::~CInputNodeUsingDOM() { m_pChild.reset(); }

bool CInputNodeUsingDOM::IsChildOpen() { return m_bChildOpen; }

int CInputNodeUsingDOM::HasError() { return !m_pDocument || !m_pNode ? 1 : 0; }

// Makes the matching child the current child; never passed on. The child
// taken is the first in document order whose name matches and, with an index
// of 0 or more, whose index attribute (missing: -1) holds the index.
LONG CInputNodeUsingDOM::FindChild(const char* name, int index, const char* indexAttribute) {
  if (HasError() || !IsValidElementName(name)) return XML_E_NO_ELEMENT;
  CComPtr<IXMLDOMNode> found;
  auto matches = [&](IXMLDOMNode* node) {
    msxml::DOMNodeType type = msxml::NODE_INVALID;
    std::string nodeName;
    node->get_nodeType(&type);
    return type == msxml::NODE_ELEMENT && NodeName(node, &nodeName) && nodeName == name;
  };
  auto eachChild = [&](auto&& visit) {
    CComPtr<IXMLDOMNode> node;
    m_pNode->get_firstChild(&node);
    while (node) {
      if (matches(node.get()) && !visit(node)) return;
      CComPtr<IXMLDOMNode> next;
      node->get_nextSibling(&next);
      node = next;
    }
  };
  if (index < 0) {
    eachChild([&](const CComPtr<IXMLDOMNode>& node) {
      found = node;
      return false;
    });
  } else {
    auto key = std::make_pair(std::string(name), std::string(indexAttribute ? indexAttribute : ""));
    auto cached = m_indexed.find(key);
    if (cached == m_indexed.end()) {
      try {
        auto& firsts = m_indexed[key];
        eachChild([&](const CComPtr<IXMLDOMNode>& node) {
          int value = -1;
          CInputNodeUsingDOM probe(m_pDocument, node);
          probe.GetIntAttribute(indexAttribute, &value);
          firsts.emplace(value, node);
          return true;
        });
        cached = m_indexed.find(key);
      } catch (const std::bad_alloc&) {
        m_indexed.erase(key);
        return XML_E_FAIL;
      }
    }
    auto it = cached->second.find(index);
    if (it != cached->second.end()) found = it->second;
  }
  if (!found) return XML_E_NO_ELEMENT;
  m_pChild.reset();
  m_pChild.reset(new (std::nothrow) CInputNodeUsingDOM(m_pDocument, found));
  return m_pChild ? 0 : XML_E_FAIL;
}

LONG CInputNodeUsingDOM::GetChild(const char* name, CInputNode** child, int index, const char* indexAttribute) {
  if (!child) return XML_E_NO_ELEMENT;
  LONG result = FindChild(name, index, indexAttribute);
  if (result == 0) *child = m_pChild.get();
  return result;
}

LONG CInputNodeUsingDOM::OpenChild(const char* name, int index, const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->OpenChild(name, index, indexAttribute) : XML_E_FAIL;
  LONG result = FindChild(name, index, indexAttribute);
  if (result != 0) return result;
  m_bChildOpen = true;
  return 0;
}

LONG CInputNodeUsingDOM::CloseChild() {
  if (!m_bChildOpen || !m_pChild) return XML_E_FAIL;
  if (m_pChild->m_bChildOpen) return m_pChild->CloseChild();
  m_pChild.reset();
  m_bChildOpen = false;
  return 0;
}

LONG CInputNodeUsingDOM::ReadChildObject(const char* name, IDocObj* record, int index, const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->ReadChildObject(name, record, index, indexAttribute) : XML_E_FAIL;
  LONG result = FindChild(name, index, indexAttribute);
  if (result != 0) return result == XML_E_NO_ELEMENT ? XML_E_NO_ELEMENT : XML_E_FAIL;
  if (!record) return XML_E_FAIL;
  return record->ReadXML(m_pChild.get());
}

LONG CInputNodeUsingDOM::CopyElement(CElementCopy::SElement* element) {
  if (m_bChildOpen) return m_pChild ? m_pChild->CopyElement(element) : XML_E_FAIL;
  if (HasError() || !element) return XML_E_FAIL;
  *element = CElementCopy::SElement{};
  return CopyNode(m_pNode.get(), element) ? 0 : XML_E_FAIL;
}

LONG CInputNodeUsingDOM::GetStringAttribute(const char* name, char* value, unsigned size) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetStringAttribute(name, value, size) : XML_E_FAIL;
  if (HasError() || !IsValidAttributeName(name) || !value || size == 0) return XML_E_FAIL;
  CComPtr<IXMLDOMNamedNodeMap> attributes;
  if (m_pNode->get_attributes(&attributes) != msxml::S_OK || !attributes) return XML_E_NO_ATTRIBUTE;
  LONG count = 0;
  attributes->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IXMLDOMNode> attribute;
    std::string attributeName;
    if (attributes->get_item(i, &attribute) != msxml::S_OK || !NodeName(attribute.get(), &attributeName) ||
        attributeName != name)
      continue;
    CComBSTR text;
    if (attribute->get_nodeValue(&text) < 0) return XML_E_FAIL;
    std::string narrow = Narrow(text.get(), size - 1);
    std::memcpy(value, narrow.c_str(), narrow.size() + 1);
    return 0;
  }
  return XML_E_NO_ATTRIBUTE;
}

LONG CInputNodeUsingDOM::GetIntAttribute(const char* name, int* value) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetIntAttribute(name, value) : XML_E_FAIL;
  if (!value) return XML_E_FAIL;
  char text[256];
  LONG result = GetStringAttribute(name, text, sizeof text);
  if (result == 0) *value = std::atoi(text);
  return result;
}

LONG CInputNodeUsingDOM::GetDoubleAttribute(const char* name, double* value) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetDoubleAttribute(name, value) : XML_E_FAIL;
  if (!value) return XML_E_FAIL;
  char text[256];
  LONG result = GetStringAttribute(name, text, sizeof text);
  if (result == 0) *value = std::atof(text);
  return result;
}

char* CInputNodeUsingDOM::GetName(char* buffer, unsigned size) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetName(buffer, size) : nullptr;
  std::string name;
  if (!buffer || HasError() || !NodeName(m_pNode.get(), &name) || name.size() >= size) return nullptr;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return buffer;
}

template <class Value>
LONG CInputNodeUsingDOM::GetChildAttribute(const char* childName, Value value, const char* attributeName,
                                           LONG (CInputNodeUsingDOM::*get)(const char*, Value)) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetChildAttribute(childName, value, attributeName, get) : XML_E_FAIL;
  LONG result = FindChild(childName, -1, "index");
  return result != 0 ? result : (m_pChild.get()->*get)(attributeName, value);
}

LONG CInputNodeUsingDOM::GetChildStringAttribute(const char* childName, char* value, unsigned size,
                                                 const char* attributeName) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->GetChildStringAttribute(childName, value, size, attributeName) : XML_E_FAIL;
  LONG result = FindChild(childName, -1, "index");
  return result != 0 ? result : m_pChild->GetStringAttribute(attributeName, value, size);
}

LONG CInputNodeUsingDOM::GetChildIntAttribute(const char* childName, int* value, const char* attributeName) {
  return GetChildAttribute(childName, value, attributeName, &CInputNodeUsingDOM::GetIntAttribute);
}

LONG CInputNodeUsingDOM::GetChildDoubleAttribute(const char* childName, double* value,
                                                 const char* attributeName) {
  return GetChildAttribute(childName, value, attributeName, &CInputNodeUsingDOM::GetDoubleAttribute);
}

LONG CInputNodeUsingDOM::GetElementText(const char* name, char* text, unsigned size, int index,
                                        const char* indexAttribute) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->GetElementText(name, text, size, index, indexAttribute) : XML_E_FAIL;
  if (HasError() || !name || !text || size == 0) return XML_E_FAIL;
  if (OpenChild(name, index, indexAttribute) != 0) return XML_E_FAIL;
  std::memset(text, 0, size);
  LONG result = 0;
  // Only the text nodes before the first other node count: a child
  // element, comment or CDATA section ends the text.
  size_t gathered = 0;
  CComPtr<IXMLDOMNode> node;
  m_pChild->m_pNode->get_firstChild(&node);
  while (node && gathered < size - 1) {
    msxml::DOMNodeType type = msxml::NODE_INVALID;
    node->get_nodeType(&type);
    if (type != msxml::NODE_TEXT) break;
    CComBSTR value;
    if (msxml::HRESULT hr = node->get_nodeValue(&value); hr < 0) {
      result = hr;
      break;
    }
    std::string narrow = Narrow(value.get(), size - 1 - gathered);
    std::memcpy(text + gathered, narrow.data(), narrow.size());
    gathered += narrow.size();
    CComPtr<IXMLDOMNode> next;
    node->get_nextSibling(&next);
    node = next;
  }
  if (CloseChild() != 0) return XML_E_FAIL;
  return result;
}

LONG CInputNodeUsingDOM::GetElementInt(const char* name, int* value, int index, const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetElementInt(name, value, index, indexAttribute) : XML_E_FAIL;
  if (!value) return XML_E_FAIL;
  char text[128];
  LONG result = GetElementText(name, text, sizeof text, index, indexAttribute);
  if (result == 0) *value = std::atoi(text);
  return result;
}

LONG CInputNodeUsingDOM::GetElementDouble(const char* name, double* value, int index,
                                          const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->GetElementDouble(name, value, index, indexAttribute) : XML_E_FAIL;
  if (!value) return XML_E_FAIL;
  char text[128];
  LONG result = GetElementText(name, text, sizeof text, index, indexAttribute);
  if (result == 0) *value = std::atof(text);
  return result;
}

// ---- the document ----------------------------------------------------------

CReadDocUsingDOM::CReadDocUsingDOM() { std::memset(m_szRootName, 0, sizeof m_szRootName); }

CReadDocUsingDOM::~CReadDocUsingDOM() { Close(); }

CReadError* CReadDocUsingDOM::GetError() { return &m_error; }

LONG CReadDocUsingDOM::Open(const char* path) {
  Close();
  // The DOM needs no per-thread set-up here; it is created in process.
  msxml::IXMLDOMDocument* created = nullptr;
  msxml::HRESULT hr = msxml::CoCreateInstance(msxml::CLSID_DOMDocument, msxml::IID_IXMLDOMDocument,
                                              reinterpret_cast<void**>(&created));
  if (hr < 0 || !created) {
    m_error.m_nErrorCode = created ? hr : (hr < 0 ? hr : 0);
    return XML_E_FAIL;
  }
  CComPtr<msxml::IXMLDOMDocument> document(created);
  created->Release();
  hr = document->put_async(msxml::VARIANT_FALSE);
  if (hr < 0) {
    m_error.m_nErrorCode = hr;
    return XML_E_FAIL;
  }
  wchar_t* widePath = PathToBSTR(path);
  msxml::VARIANT_BOOL loaded = msxml::VARIANT_FALSE;
  document->load(widePath, &loaded);
  FreeBSTR(widePath);
  // The parse error alone decides, not the load's own result.
  CComPtr<msxml::IXMLDOMParseError> error;
  LONG code = 0;
  hr = document->get_parseError(&error);
  if (hr < 0 || !error) {
    m_error.m_nErrorCode = hr < 0 ? hr : XML_E_FAIL;
    return XML_E_FAIL;
  }
  error->get_errorCode(&code);
  if (code != 0) {
    LONG line = 0, position = 0;
    CComBSTR reason;
    error->get_line(&line);
    error->get_linepos(&position);
    error->get_reason(&reason);
    m_error.m_nLine = line;
    m_error.m_nLinePosition = position;
    m_error.m_nErrorCode = code;
    std::string text = Narrow(reason.get(), sizeof m_error.m_szReason - 1);
    std::memcpy(m_error.m_szReason, text.c_str(), text.size() + 1);
    return XML_E_FAIL;
  }
  // A developer's trace: the diagnostics log at its most detailed level, not
  // standard error, where a run without a screen tells its real problems.
  TWUtility::CDiagnostics::Log("XML document loaded successfully",
                               TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  m_pDocument = document;
  return 0;
}

LONG CReadDocUsingDOM::Close() {
  m_pRoot.reset();
  m_pDocument.Release();
  return 0;
}

LONG CReadDocUsingDOM::GetRootNode(const char* expectedRoot, IDocObj* record) {
  if (!m_pDocument) return XML_E_FAIL;
  // The last top-level node, not the first: what follows the root element
  // (a comment, say) makes the check fail.
  CComPtr<IXMLDOMNode> last;
  m_pDocument->get_lastChild(&last);
  std::string name;
  if (!last || !NodeName(last.get(), &name)) return XML_E_FAIL;
  if (name.size() < sizeof m_szRootName) std::memcpy(m_szRootName, name.c_str(), name.size() + 1);
  if (!expectedRoot || name != expectedRoot) return XML_E_WRONG_ROOT;
  m_pRoot.reset();
  m_pRoot.reset(new (std::nothrow) CInputNodeUsingDOM(m_pDocument, last));
  if (!m_pRoot) return XML_E_FAIL;
  return record ? record->ReadXML(m_pRoot.get()) : 0;
}

char* CReadDocUsingDOM::GetRootName(char* buffer, unsigned size) {
  size_t length = std::strlen(m_szRootName);
  if (!buffer || length == 0 || length >= size) return nullptr;
  std::memcpy(buffer, m_szRootName, length + 1);
  return buffer;
}

}  // namespace TWLXML
