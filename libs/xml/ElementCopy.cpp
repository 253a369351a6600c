#include "libs/xml/ElementCopy.h"

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace TWLXML {

namespace {

LONG WriteContent(COutputNode* node, const CElementCopy::SElement& element) {
  for (const auto& [name, value] : element.attributes)
    if (LONG result = node->PutStringAttribute(name.c_str(), value.c_str()); result != 0) return result;
  for (const CElementCopy::SElement& child : element.children) {
    LONG result = 0;
    if (child.children.empty() && child.attributes.empty() && !child.text.empty()) {
      result = node->PutElementWithText(child.name.c_str(), child.text.c_str(), -1, "index");
    } else {
      result = node->OpenChild(child.name.c_str(), -1, "index");
      if (result == 0) result = WriteContent(node, child);
      if (LONG closed = node->CloseChild(); result == 0) result = closed;
    }
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace

LONG CElementCopy::Read(CInputNode* node) {
  Clear();
  if (!node) return XML_E_FAIL;
  const LONG result = node->CopyElement(&m_element);
  m_bRead = result == 0;
  if (!m_bRead) m_element = SElement{};
  return result;
}

LONG CElementCopy::Write(COutputNode* node) const {
  if (!node) return XML_E_FAIL;
  return WriteContent(node, m_element);
}

void CElementCopy::Clear() {
  m_element = SElement{};
  m_bRead = false;
}

}  // namespace TWLXML
