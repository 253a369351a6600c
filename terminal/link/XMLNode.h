#pragma once
// The reply tree: an instrument's XML reply held as elements with their
// attributes, text nodes and CDATA nodes, exactly as received (nothing is
// trimmed, decoded or escaped in either direction). Readers find replies by
// name and by path; the upload code writes elements back through the
// buffered archive.
#include <vector>

#include "platform/mfc/String.h"

namespace TWTerminal {

class CPortalkArchive;
class CXMLElement;

// Node types as GetType gives them; smart nodes of the upload capture are negative.
inline constexpr int XML_NODE_ELEMENT = 1;
inline constexpr int XML_NODE_TEXT = 2;
inline constexpr int XML_NODE_CDATA = 4;

class CXMLNode {
 public:
  explicit CXMLNode(int type = -1) : m_nType(type) {}
  virtual ~CXMLNode() = default;
  CXMLNode(const CXMLNode&) = default;
  CXMLNode& operator=(const CXMLNode&) = default;
  // The node as XML text; non-zero on success.
  virtual int WriteXML(CPortalkArchive& archive) = 0;
  int GetType() const { return m_nType; }

 protected:
  int m_nType;
};

// What a holder of child nodes answers (an element, and the reply parser for
// the nodes at the top of a reply).
class CXMLElementInterface {
 public:
  virtual ~CXMLElementInterface() = default;
  virtual CString GetName() const = 0;
  virtual CXMLNode* GetChild(int index) const = 0;
  virtual int GetNumberOfChildren() const = 0;
  virtual CXMLElement* GetChildByXmlPath(CString path) const = 0;
  virtual CXMLElement* GetChildByName(CString name) const = 0;
};

class CXMLAttribute {
 public:
  CXMLAttribute(CString name, CString value, char quote) : m_strName(name), m_strValue(value), m_cQuote(quote) {}
  CXMLAttribute(const CXMLAttribute&) = default;
  CXMLAttribute& operator=(const CXMLAttribute&) = default;
  virtual ~CXMLAttribute() = default;
  // A blank, the name, "=", and the value between the quotes it came with.
  virtual int WriteXML(CPortalkArchive& archive);
  const CString& GetName() const { return m_strName; }
  const CString& GetValue() const { return m_strValue; }
  char GetQuoteType() const { return m_cQuote; }

 private:
  CString m_strName;
  CString m_strValue;
  char m_cQuote;
};

class CXMLElement : public CXMLNode, public CXMLElementInterface {
 public:
  CXMLElement(CXMLElement* parent, CString name);
  // Deletes the children, then the attributes, each from the last to the first.
  ~CXMLElement() override;
  CXMLElement(const CXMLElement&) = delete;
  CXMLElement& operator=(const CXMLElement&) = delete;

  int WriteXML(CPortalkArchive& archive) override;
  virtual int GetNumberOfAttributes() const { return static_cast<int>(m_attributes.size()); }

  CString GetName() const override { return m_strName; }
  CXMLNode* GetChild(int index) const override { return m_children[static_cast<std::size_t>(index)]; }
  int GetNumberOfChildren() const override { return static_cast<int>(m_children.size()); }
  // A descendant by a path of names separated by "/": "a/b" two generations
  // down, "a/" as "a", "" or "/" this element; a path that begins with "/"
  // otherwise finds nothing.
  CXMLElement* GetChildByXmlPath(CString path) const override;
  // The first child element of exactly that name.
  CXMLElement* GetChildByName(CString name) const override;

  CXMLAttribute* GetAttribute(int index) const { return m_attributes[static_cast<std::size_t>(index)]; }
  // The element takes ownership.
  void AddChild(CXMLNode* child) { m_children.push_back(child); }
  // Lets go of a child without deleting it (or looking at it); false when it
  // is no child of this element.
  bool ReleaseChild(const CXMLNode* child);
  void AddAttribute(CXMLAttribute* attribute) { m_attributes.push_back(attribute); }
  CXMLElement* GetParentElement() const { return m_pParent; }
  const CString& GetChildTextNode() const { return m_strChildText; }
  void SetChildTextNode(CString text) { m_strChildText = text; }
  bool operator==(const CXMLElement& other) const { return m_strName == other.m_strName; }

 private:
  std::vector<CXMLNode*> m_children;
  std::vector<CXMLAttribute*> m_attributes;
  CString m_strName;
  CString m_strChildText;
  CXMLElement* m_pParent;
};

class CXMLTextNode : public CXMLNode {
 public:
  CXMLTextNode() : CXMLNode(XML_NODE_TEXT) {}
  CXMLTextNode(const CXMLTextNode&) = default;
  CXMLTextNode& operator=(const CXMLTextNode&) = default;
  int WriteXML(CPortalkArchive& archive) override;
  void Append(char c) { m_characters.push_back(c); }
  char GetAt(int index) const { return m_characters[static_cast<std::size_t>(index)]; }
  int GetLength() const { return static_cast<int>(m_characters.size()); }
  CString GetText() const { return ToCString(GetLength()); }
  // The first `count` characters, or all when there are fewer.
  CString ToCString(int count) const;

 private:
  std::vector<char> m_characters;
};

class CXMLCDataNode : public CXMLNode {
 public:
  CXMLCDataNode() : CXMLNode(XML_NODE_CDATA) {}
  int WriteXML(CPortalkArchive& archive) override;
  void Append(char c) { m_characters.push_back(c); }
  char GetAt(int index) const { return m_characters[static_cast<std::size_t>(index)]; }
  int GetLength() const { return static_cast<int>(m_characters.size()); }

 private:
  friend class CReplyParserMachine;
  // The section's closing "]]>" arrives character by character: the parser
  // takes back the (at most two) "]" it had already appended.
  void RemoveClosingBrackets() {
    for (int i = 0; i < 2 && !m_characters.empty() && m_characters.back() == ']'; ++i) m_characters.pop_back();
  }

  std::vector<char> m_characters;
};

}  // namespace TWTerminal
