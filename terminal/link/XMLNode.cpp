/*
 * Writes a reply tree back out as XML text and searches it by name or path. Writing recurses: an
 * element writes its opening tag and attributes, lets each child write itself and then closes the
 * tag, and the first write that fails ends the run with 0. Text nodes go through the archive's
 * buffer and flush it before they return; the other nodes and the attributes write straight to the
 * archive.
 */
#include "terminal/link/XMLNode.h"

#include <algorithm>
#include <string>

#include "terminal/link/PortalkArchive.h"

namespace TWTerminal {

namespace {

int WriteText(CPortalkArchive& archive, const std::string& text) {
  DWORD written = 0;
  return archive.Write(text.data(), static_cast<DWORD>(text.size()), &written) ? 1 : 0;
}

}  // namespace

int CXMLAttribute::WriteXML(CPortalkArchive& archive) {
  return WriteText(archive, std::string(" ") + m_strName.GetString() + "=" + m_cQuote + m_strValue.GetString() + m_cQuote);
}

CXMLElement::CXMLElement(CXMLElement* parent, CString name)
    : CXMLNode(XML_NODE_ELEMENT), m_strName(name), m_pParent(parent) {}

CXMLElement::~CXMLElement() {
  for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) delete *child;
  for (auto attribute = m_attributes.rbegin(); attribute != m_attributes.rend(); ++attribute) delete *attribute;
}

// Only pointers are compared. After true the destructor no longer reaches the child, so whoever
// released it has to delete it.
bool CXMLElement::ReleaseChild(const CXMLNode* child) {
  const auto found = std::find(m_children.begin(), m_children.end(), child);
  if (found == m_children.end()) return false;
  m_children.erase(found);
  return true;
}

int CXMLElement::WriteXML(CPortalkArchive& archive) {
  int result = WriteText(archive, std::string("<") + m_strName.GetString());
  if (!result) return 0;
  for (CXMLAttribute* attribute : m_attributes)
    if (!(result = attribute->WriteXML(archive))) return 0;
  // An element received as <a></a> has no children and so goes back out as <a/>.
  if (m_children.empty()) return WriteText(archive, "/>");
  if (!WriteText(archive, ">")) return 0;
  for (CXMLNode* child : m_children)
    if (!child->WriteXML(archive)) return 0;
  return WriteText(archive, std::string("</") + m_strName.GetString() + ">");
}

CXMLElement* CXMLElement::GetChildByXmlPath(CString path) const {
  const std::string text = path.GetString();
  // The empty path ends the recursion: "a/b" looks up "a" with "b" left over, then "b" with ""
  // left over, and that last element returns itself.
  if (text.empty() || text == "/") return const_cast<CXMLElement*>(this);
  if (m_children.empty()) return nullptr;
  const std::size_t slash = text.find('/');
  std::string head = text, tail;
  // With the slash in first place the head stays the whole text, so "/a" is looked up as a name.
  if (slash != std::string::npos && slash > 0) {
    head = text.substr(0, slash);
    tail = text.substr(slash + 1);
  }
  CXMLElement* child = GetChildByName(head.c_str());
  return child ? child->GetChildByXmlPath(tail.c_str()) : nullptr;
}

CXMLElement* CXMLElement::GetChildByName(CString name) const {
  for (CXMLNode* child : m_children)
    if (child->GetType() == XML_NODE_ELEMENT) {
      auto* element = static_cast<CXMLElement*>(child);
      if (element->m_strName == name) return element;
    }
  return nullptr;
}

CString CXMLTextNode::ToCString(int count) const {
  // A negative count gives an empty text. The length is passed on because the characters carry no
  // terminating zero.
  const int n = std::clamp(count, 0, GetLength());
  return CString(m_characters.data(), n);
}

int CXMLTextNode::WriteXML(CPortalkArchive& archive) {
  if (!archive.AllocateBuffer()) return 0;
  for (char c : m_characters)
    if (!archive.PutChar(c)) return 0;
  return static_cast<int>(archive.FlushBuffer());
}

int CXMLCDataNode::WriteXML(CPortalkArchive& archive) {
  if (!WriteText(archive, "<![CDATA[")) return 0;
  for (char c : m_characters)
    if (!WriteText(archive, std::string(1, c))) return 0;
  return WriteText(archive, "]]>");
}

}  // namespace TWTerminal
