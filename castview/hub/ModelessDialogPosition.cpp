/*
 * Keeps a dialog's rectangle and visible flag as XML, and supplies the rectangle reader and writer
 * that handle the nested element. The empty flag is compared and copied with the other fields but
 * not written; reading derives it again from the rectangle. A read starts by resetting the object,
 * so nothing of the earlier position survives a failure.
 */
#include "castview/hub/ModelessDialogPosition.h"

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CModelessDialogPosition& CModelessDialogPosition::operator=(const CModelessDialogPosition& other) {
  if (*this != other) {
    m_bVisible = other.m_bVisible;
    m_rect = other.m_rect;
    m_bEmpty = other.m_bEmpty;
  }
  return *this;
}

bool CModelessDialogPosition::operator==(const CModelessDialogPosition& other) const {
  return m_bVisible == other.m_bVisible && m_bEmpty == other.m_bEmpty && SameRect(m_rect, other.m_rect);
}

LONG CModelessDialogPosition::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  if (WriteRectXML(node, "Rectangle", m_rect) != 0) return TWLXML::XML_E_FAIL;
  return node->PutChildWithIntAttribute("Visible", m_bVisible, "value");
}

LONG CModelessDialogPosition::ReadXML(TWLXML::CInputNode* node) {
  *this = CModelessDialogPosition();
  if (!node) return TWLXML::XML_E_FAIL;
  RECT rect{0, 0, 0, 0};
  // The status is not looked at: without a readable rectangle `rect` keeps its zeros, which makes
  // m_bEmpty 1 below.
  ReadRectXML(node, "Rectangle", rect);
  int visible = 0;
  if (node->GetChildIntAttribute("Visible", &visible, "value") != 0) return TWLXML::XML_E_FAIL;
  m_rect = rect;
  m_bVisible = visible;
  // {0, 0, 640, 480} gives 0, because one nonzero edge is enough to count as a known place.
  m_bEmpty = rect.left == 0 && rect.right == 0 && rect.top == 0 && rect.bottom == 0;
  return 0;
}

LONG WriteRectXML(TWLXML::COutputNode* node, const char* name, const RECT& rect) {
  if (const LONG result = node->OpenChild(name, -1, "index"); result != 0) return result;
  LONG result = 0;
  const std::pair<const char*, LONG> values[] = {
      {"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}};
  for (const auto& [attribute, value] : values)
    if ((result = node->PutIntAttribute(attribute, value)) != 0) break;
  // The child is closed even when an attribute failed, so that the node does not stay inside it;
  // the attribute's error outranks the status of the close.
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

LONG ReadRectXML(TWLXML::CInputNode* node, const char* name, RECT& rect) {
  if (const LONG result = node->OpenChild(name, -1, "index"); result != 0) return result;
  RECT read{0, 0, 0, 0};
  LONG result = 0;
  LONG* fields[] = {&read.left, &read.top, &read.right, &read.bottom};
  const char* names[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4 && result == 0; ++i) result = node->GetIntAttribute(names[i], fields[i]);
  if (result == 0) rect = read;
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

}  // namespace CV2004
