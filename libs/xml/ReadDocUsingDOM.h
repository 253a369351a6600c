#pragma once
// The reader behind CReadDoc and CInputNode, over the MSXML DOM.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "libs/xml/InputNode.h"
#include "libs/xml/ReadDoc.h"
#include "platform/msxml/MsXml.h"

namespace TWLXML {

// The whole path as a wide string for the DOM's load (free it with
// FreeBSTR): unlike AsciiToBSTR it is never cut, since a path cut short could
// name another file.
wchar_t* PathToBSTR(const char* path);

class CInputNodeUsingDOM final : public CInputNode {
 public:
  CInputNodeUsingDOM(const msxml::CComPtr<msxml::IXMLDOMDocument>& document,
                     const msxml::CComPtr<msxml::IXMLDOMNode>& node);
  // Destroys the current child first.
  ~CInputNodeUsingDOM() override;
  CInputNodeUsingDOM(const CInputNodeUsingDOM&) = delete;
  CInputNodeUsingDOM& operator=(const CInputNodeUsingDOM&) = delete;

  bool IsChildOpen() override;
  LONG ReadChildObject(const char* name, IDocObj* record, int index, const char* indexAttribute) override;
  LONG GetStringAttribute(const char* name, char* value, unsigned size) override;
  LONG GetIntAttribute(const char* name, int* value) override;
  LONG GetDoubleAttribute(const char* name, double* value) override;
  char* GetName(char* buffer, unsigned size) override;
  LONG OpenChild(const char* name, int index, const char* indexAttribute) override;
  LONG CloseChild() override;
  LONG GetChild(const char* name, CInputNode** child, int index, const char* indexAttribute) override;
  int HasError() override;
  LONG GetChildStringAttribute(const char* childName, char* value, unsigned size,
                               const char* attributeName) override;
  LONG GetChildIntAttribute(const char* childName, int* value, const char* attributeName) override;
  LONG GetChildDoubleAttribute(const char* childName, double* value, const char* attributeName) override;
  LONG GetElementText(const char* name, char* text, unsigned size, int index, const char* indexAttribute) override;
  LONG GetElementInt(const char* name, int* value, int index, const char* indexAttribute) override;
  LONG GetElementDouble(const char* name, double* value, int index, const char* indexAttribute) override;
  LONG CopyElement(CElementCopy::SElement* element) override;

 private:
  LONG FindChild(const char* name, int index, const char* indexAttribute);
  // One attribute of the first child of that name, read by `get`.
  template <class Value>
  LONG GetChildAttribute(const char* childName, Value value, const char* attributeName,
                         LONG (CInputNodeUsingDOM::*get)(const char*, Value));

  bool m_bChildOpen = false;
  msxml::CComPtr<msxml::IXMLDOMDocument> m_pDocument;
  msxml::CComPtr<msxml::IXMLDOMNode> m_pNode;
  std::unique_ptr<CInputNodeUsingDOM> m_pChild;
  // For each (child name, index attribute) looked up by index: the first
  // child of that name for each index value, in one pass over the children.
  // A list of n indexed children then reads in n steps, not n * n / 2; the
  // document never changes, so what is found once holds.
  std::map<std::pair<std::string, std::string>, std::unordered_map<int, msxml::CComPtr<msxml::IXMLDOMNode>>>
      m_indexed;
};

class CReadDocUsingDOM final : public CReadDoc {
 public:
  CReadDocUsingDOM();
  ~CReadDocUsingDOM() override;
  CReadDocUsingDOM(const CReadDocUsingDOM&) = delete;
  CReadDocUsingDOM& operator=(const CReadDocUsingDOM&) = delete;

  LONG Open(const char* path) override;
  LONG Close() override;
  LONG GetRootNode(const char* expectedRoot, IDocObj* record) override;
  char* GetRootName(char* buffer, unsigned size) override;
  CReadError* GetError() override;

 private:
  CReadError m_error;
  msxml::CComPtr<msxml::IXMLDOMDocument> m_pDocument;
  std::unique_ptr<CInputNodeUsingDOM> m_pRoot;
  char m_szRootName[260];
};

}  // namespace TWLXML
