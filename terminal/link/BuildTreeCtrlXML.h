#pragma once
// Builds the command tree of one command set of a command-set file, read
// through the XML document object model: an item for the command target,
// one per named group and one per complete command, each carrying its node
// object as item data. The nodes belong to one process-wide list that
// CleanupNodes empties when the tree control goes.
//
// How the file's text is seen: texts are the value of an element's first
// child when that is a text node. A text that is only white space is no node
// at all, so it reads as empty; for a command's HelpText that means its
// first child may then be a CDATA section, whose text is taken instead (an
// indented CDATA help thus works, and a help of blanks only drops the
// command). A HelpText with words before its CDATA section gives the words.
// Nothing outside the file is read: a document type declaration is passed
// over and an entity reference it declares stays as the text "&name;".
#include <unordered_set>

#include "platform/mfc/Afx.h"
#include "platform/msxml/MsXml.h"
#include "terminal/link/CommandTreeNodes.h"

namespace TWTerminal {

class CBuildTreeCtrlXML {
 public:
  // Builds the tree of the first set of `version` (a firmware version when
  // byCommandSetVersion is 0, a command-set version otherwise) below
  // `parent`; the top item, or null. On success the target belongs to the
  // node list; on null the caller still owns it.
  static HTREEITEM ParseCommandFile(CCTN_CommandTarget* target, HTREEITEM parent, CTreeCtrl* tree, const char* path,
                                    const char* version, int byCommandSetVersion);
  // Records the node and inserts an item with its name (no item data).
  static HTREEITEM AddNode(CCommandTreeNode* node, HTREEITEM parent, CTreeCtrl* tree);
  // Deletes every node of the list.
  static void CleanupNodes();
  // Deletes the nodes of the list that `inUse` does not hold.
  static void CleanupNodesExcept(const std::unordered_set<const CCommandTreeNode*>& inUse);
  // The number of nodes in the list.
  static int GetNodeCount();

  virtual ~CBuildTreeCtrlXML() = default;

 private:
  CBuildTreeCtrlXML() = default;
};

// 1 when `element` was an InstrumentCommand that became an item below parent.
int MakeCommandNode(CTreeCtrl* tree, msxml::IXMLDOMNode* element, HTREEITEM parent);

// Holds one element of the document, with a reference of its own.
class CXMLTreeNode {
 public:
  explicit CXMLTreeNode(msxml::IXMLDOMNode* node = nullptr) { SetNode(node); }
  CXMLTreeNode(const CXMLTreeNode&) {}
  CXMLTreeNode& operator=(const CXMLTreeNode&) { return *this; }
  virtual ~CXMLTreeNode() { SetNode(nullptr); }
  void SetNode(msxml::IXMLDOMNode* node);
  msxml::IXMLDOMNode* GetCOMInterfacePointer() const { return m_pNode; }

 private:
  msxml::IXMLDOMNode* m_pNode = nullptr;
};

// An element holder that also holds its document.
class CXMLTreeRoot : public CXMLTreeNode {
 public:
  explicit CXMLTreeRoot(msxml::IXMLDOMDocument* doc = nullptr, msxml::IXMLDOMNode* node = nullptr);
  CXMLTreeRoot(const CXMLTreeRoot& other) : CXMLTreeNode(other) {}
  CXMLTreeRoot& operator=(const CXMLTreeRoot&) { return *this; }
  ~CXMLTreeRoot() override;
  // Stored without a reference of its own.
  void SetDoc(msxml::IXMLDOMDocument* doc) { m_pDoc = doc; }
  msxml::IXMLDOMDocument* GetDoc() const { return m_pDoc; }

 private:
  msxml::IXMLDOMDocument* m_pDoc = nullptr;
};

}  // namespace TWTerminal
