/*
 * Turns one command set of an XML file into tree items and the node objects behind them.
 * ParseCommandFile loads the document, inserts the target's item and picks a set; MakeCommandSet,
 * MakeGroup and MakeCommandNode then descend one level each, and the argument builders fill in the
 * commands. Each level finds its parent node through the item data of the parent item, so an item
 * must carry its node before its children are built. Nodes are recorded in a process-wide list,
 * which owns them apart from the tree's items.
 */
#include "terminal/link/BuildTreeCtrlXML.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/DebugOutput.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using msxml::CComBSTR;
using msxml::CComPtr;
using msxml::IXMLDOMNode;
using TWUtility::CDiagnostics;

// The list lives in a function-local static, so it exists from its first use. No lock guards it:
// building and cleaning up belong on one thread.
std::vector<CCommandTreeNode*>& NodeList() {
  static std::vector<CCommandTreeNode*> nodes;
  return nodes;
}

void Record(CCommandTreeNode* node) { NodeList().push_back(node); }

// Takes the node out of the list without deleting it.
void Forget(CCommandTreeNode* node) {
  // Searches from the back, where a node just recorded is found at once. A reverse iterator's
  // base() points one element further on, so std::next is needed to erase the match: in A, B, C
  // with B found, it.base() is C and std::next(it).base() is B.
  auto& nodes = NodeList();
  auto it = std::find(nodes.rbegin(), nodes.rend(), node);
  if (it != nodes.rend()) nodes.erase(std::next(it).base());
}

void Log(const CString& text, int level) { CDiagnostics::Log(text, level); }

// The single-byte form of a DOM string: code points up to 255 as that byte
// (the code page of the files), others as '?'. At most `limit` characters.
CString Narrow(const wchar_t* text, std::size_t limit = static_cast<std::size_t>(-1)) {
  std::string out;
  // A null text gives an empty string. The code point 0xE9 stays the byte 0xE9, while 0x20AC
  // becomes '?', so each wide character yields exactly one byte and the limit counts both alike.
  for (std::size_t i = 0; text != nullptr && text[i] != 0 && out.size() < limit; ++i)
    out.push_back(static_cast<unsigned>(text[i]) <= 0xFF ? static_cast<char>(text[i]) : '?');
  return CString(out);
}

// A null node or a failed call gives an empty name, which matches none of the tags looked for, so
// callers need no error path of their own.
CString NameOf(IXMLDOMNode* node) {
  CComBSTR name;
  if (node == nullptr || node->get_nodeName(&name) != msxml::S_OK) return CString();
  return Narrow(name.get());
}

msxml::DOMNodeType TypeOf(IXMLDOMNode* node) {
  msxml::DOMNodeType type = msxml::NODE_INVALID;
  // The type is set back in case a failed call has written to it.
  if (node != nullptr && node->get_nodeType(&type) != msxml::S_OK) type = msxml::NODE_INVALID;
  return type;
}

bool IsElement(IXMLDOMNode* node) { return TypeOf(node) == msxml::NODE_ELEMENT; }

CComPtr<IXMLDOMNode> FirstChild(IXMLDOMNode* node) {
  CComPtr<IXMLDOMNode> child;
  if (node != nullptr) node->get_firstChild(&child);
  return child;
}

CComPtr<IXMLDOMNode> NextSibling(IXMLDOMNode* node) {
  CComPtr<IXMLDOMNode> next;
  if (node != nullptr) node->get_nextSibling(&next);
  return next;
}

bool HasChildren(IXMLDOMNode* node) { return static_cast<bool>(FirstChild(node)); }

// The children of `node` in order; stops when `visit` returns false.
template <class Visit>
void ForEachChild(IXMLDOMNode* node, Visit visit) {
  // The next sibling is asked of the current child after the visit, so a visitor must not take
  // that child out of the document.
  for (CComPtr<IXMLDOMNode> child = FirstChild(node); child; child = NextSibling(child.get()))
    if (!visit(child.get())) return;
}

// The first attribute of that name exactly, as text of at most 259 characters.
CString Attribute(IXMLDOMNode* element, const char* name) {
  CComPtr<msxml::IXMLDOMNamedNodeMap> attributes;
  if (element == nullptr || element->get_attributes(&attributes) != msxml::S_OK || !attributes) return CString();
  LONG count = 0;
  attributes->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IXMLDOMNode> attribute;
    if (attributes->get_item(i, &attribute) != msxml::S_OK || !attribute) continue;
    // The comparison respects case: "Version" does not find an attribute called "version".
    if (NameOf(attribute.get()) != name) continue;
    CComBSTR value;
    if (attribute->get_nodeValue(&value) != msxml::S_OK) return CString();
    return Narrow(value.get(), 259);
  }
  return CString();
}

// The first child element of that name exactly.
CComPtr<IXMLDOMNode> Child(IXMLDOMNode* element, const char* name) {
  CComPtr<IXMLDOMNode> found;
  ForEachChild(element, [&](IXMLDOMNode* child) {
    if (IsElement(child) && NameOf(child) == name) {
      // The holder keeps the element alive after the loop has let go of its own pointer.
      found = CComPtr<IXMLDOMNode>(child);
      return false;
    }
    return true;
  });
  return found;
}

// The value of the element's first child when that is a node of `type`.
CString FirstChildValue(IXMLDOMNode* element, msxml::DOMNodeType type) {
  // Only the first child counts. In an element that begins with an XML comment followed by 5, the
  // first child is the comment, so the result is empty.
  CComPtr<IXMLDOMNode> first = FirstChild(element);
  if (!first || TypeOf(first.get()) != type) return CString();
  CComBSTR value;
  if (first->get_nodeValue(&value) != msxml::S_OK) return CString();
  return Narrow(value.get());
}

// An empty result can mean no child, a first child of another type or a failed read; callers treat
// these alike, as no text.
CString Text(IXMLDOMNode* element) { return FirstChildValue(element, msxml::NODE_TEXT); }
CString CDataText(IXMLDOMNode* element) { return FirstChildValue(element, msxml::NODE_CDATA_SECTION); }

CString ChildText(IXMLDOMNode* element, const char* name) {
  CComPtr<IXMLDOMNode> child = Child(element, name);
  return child ? Text(child.get()) : CString();
}

// The line feed is left out because NormaliseHelp has to see it as a line end.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Each line without its leading white space, line ends as CR LF.
CString NormaliseHelp(const CString& help) {
  CString out;
  bool lineStart = true;
  for (int i = 0; i < help.GetLength(); ++i) {
    const char c = help[i];
    if (c == '\n') {
      out += "\r\n";
      lineStart = true;
    } else if (lineStart && IsBlank(c)) {
      continue;
    } else {
      out += c;
      lineStart = false;
    }
  }
  return out;
}

HTREEITEM InsertItem(CTreeCtrl* tree, const CString& text, CCommandTreeNode* data, HTREEITEM parent) {
  UINT mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  // Without a node the parameter is left out of the mask, so the item has no data until
  // SetItemData supplies it.
  if (data != nullptr) mask |= TVIF_PARAM;
  return tree->InsertItem(mask, text, 1, 1, 0, 0, reinterpret_cast<LPARAM>(data), parent ? parent : TVI_ROOT,
                          TVI_LAST);
}

CCommandTreeNode* ItemNode(CTreeCtrl* tree, HTREEITEM item) {
  return reinterpret_cast<CCommandTreeNode*>(tree->GetItemData(item));
}

// Builds the choices of a DROPDOWN argument, all or nothing: one option with an empty Value, one
// option too many or no option at all gives null, and MakeCommandNode then reads no further
// arguments.
CCA_List* MakeList(IXMLDOMNode* element) {
  if (!HasChildren(element)) return nullptr;
  auto* list = new CCA_List();
  bool valid = true;
  ForEachChild(element, [&](IXMLDOMNode* child) {
    if (!IsElement(child) || NameOf(child) != "Option") return true;
    // The assignment is also the return value: it marks the list as invalid and stops the loop in
    // one step.
    if (list->GetOptionCount() >= CCA_List::kMaxOptions) return valid = false;
    auto* option = new CListOption();
    list->AddOption(option);
    // An option with no Value element is accepted without a value; only a Value that is present
    // but reads as empty spoils the list.
    if (CComPtr<IXMLDOMNode> value = Child(child, "Value")) {
      const CString text = Text(value.get());
      if (text.IsEmpty()) return valid = false;
      option->SetValue(text);
    }
    const CString help = ChildText(child, "HelpText");
    if (!help.IsEmpty()) option->SetHelpText(help);
    const CString alias = ChildText(child, "Alias");
    if (!alias.IsEmpty()) option->SetAlias(alias);
    return true;
  });
  if (!valid || list->GetOptionCount() == 0) {
    delete list;
    return nullptr;
  }
  return list;
}

void ReadInt(IXMLDOMNode* element, const char* name, int32_t& field) {
  const CString text = ChildText(element, name);
  // An absent or empty element leaves the field at the value its constructor gave it. Text that is
  // no number is not told apart from zero: "abc" stores 0.
  if (!text.IsEmpty()) field = static_cast<int32_t>(std::atoi(text));
}

void ReadDouble(IXMLDOMNode* element, const char* name, double& field) {
  const CString text = ChildText(element, name);
  if (!text.IsEmpty()) field = std::atof(text);
}

// Type names must match exactly, capitals included; an unknown or missing type gives null. The
// caller owns the result until it passes it to a command.
CCommandArgument* MakeArgument(IXMLDOMNode* element) {
  const CString type = Attribute(element, "type");
  CCommandArgument* argument = nullptr;
  if (type == "STRING") {
    auto* s = new CCA_String();
    ReadInt(element, "MinLength", s->m_nMinLength);
    ReadInt(element, "MaxLength", s->m_nMaxLength);
    argument = s;
  } else if (type == "INT") {
    auto* n = new CCA_Int();
    // Required unless the attribute says "no" in any case, so a missing attribute also means
    // required.
    n->m_bRequired = Attribute(element, "required").CompareNoCase("NO") == 0 ? 0 : 1;
    ReadInt(element, "MinValue", n->m_nMinimum);
    ReadInt(element, "MaxValue", n->m_nMaximum);
    argument = n;
  } else if (type == "DOUBLE") {
    auto* d = new CCA_Double();
    ReadDouble(element, "MinValue", d->m_dMinimum);
    ReadDouble(element, "MaxValue", d->m_dMaximum);
    argument = d;
  } else if (type == "DROPDOWN") {
    argument = MakeList(element);
  }
  if (argument != nullptr && Child(element, "HelpText")) argument->m_strHelpText = ChildText(element, "HelpText");
  return argument;
}

// Makes the group's node and item, then its commands. The count includes the group itself: a group
// with three complete commands gives 4.
int MakeGroup(CTreeCtrl* tree, IXMLDOMNode* element, HTREEITEM parentItem) {
  auto* group = new CCTN_Group();
  group->SetParent(ItemNode(tree, parentItem));
  // Recorded before the name is checked, so a nameless group, which gets no item and whose
  // commands are passed over, is still freed by the clean-up.
  Record(group);
  const CString name = Attribute(element, "name");
  const CString prefix = Attribute(element, "overridePrefix");
  // Only the first character of the attribute is used.
  if (!prefix.IsEmpty()) group->SetPrefixOverride(prefix[0]);
  if (name.IsEmpty()) return 1;
  group->SetNodeName(name);
  const HTREEITEM item = InsertItem(tree, name, group, parentItem);
  int made = 0;
  // Children other than InstrumentCommand, such as a group within a group, are turned away by
  // MakeCommandNode and add nothing.
  ForEachChild(element, [&](IXMLDOMNode* child) {
    made += MakeCommandNode(tree, child, item);
    return true;
  });
  return 1 + made;
}

// Builds the groups of one set below `top`. With `matched` 0 the set must first list the firmware
// version; any other value means that the caller has already chosen the set. A chosen set without
// groups still counts as built.
int MakeCommandSet(IXMLDOMNode* set, HTREEITEM top, CTreeCtrl* tree, const char* version, int matched) {
  if (!HasChildren(set)) return 0;
  if (matched == 0) {
    ForEachChild(set, [&](IXMLDOMNode* identifier) {
      if (!IsElement(identifier) || NameOf(identifier) != "InstrumentIdentifier") return true;
      ForEachChild(identifier, [&](IXMLDOMNode* firmware) {
        if (IsElement(firmware) && NameOf(firmware) == "FirmwareVersion") {
          const CString text = Text(firmware);
          // The whole text must be equal, so "1.2" does not match "1.20". Once matched is 1, both
          // loops stop at their next return.
          if (!text.IsEmpty() && text == version) matched = 1;
        }
        return matched == 0;
      });
      return matched == 0;
    });
    if (matched == 0) return 0;
  }
  ForEachChild(set, [&](IXMLDOMNode* group) {
    if (IsElement(group) && NameOf(group) == "CommandGroup") MakeGroup(tree, group, top);
    return true;
  });
  return matched;
}

// The document's root element, or null.
CComPtr<IXMLDOMNode> DocumentElement(msxml::IXMLDOMDocument* doc) {
  CComPtr<IXMLDOMNode> root;
  ForEachChild(doc, [&](IXMLDOMNode* child) {
    if (TypeOf(child) == msxml::NODE_ELEMENT) {
      root = CComPtr<IXMLDOMNode>(child);
      return false;
    }
    return true;
  });
  return root;
}

CString ParseErrorText(msxml::IXMLDOMDocument* doc, const char* path) {
  CComPtr<msxml::IXMLDOMParseError> error;
  LONG code = 0, line = 0, position = 0;
  CComBSTR reason;
  // When no error object can be had, the numbers stay 0 and the reason stays empty, and the
  // message still names the file.
  if (doc->get_parseError(&error) == msxml::S_OK && error) {
    error->get_errorCode(&code);
    error->get_line(&line);
    error->get_linepos(&position);
    error->get_reason(&reason);
  }
  CString why = Narrow(reason.get());
  // Cuts the line end off the reason, so that the code and position follow on the same line.
  why.TrimRight();
  CString text = CString("Parse error in file: ") + path + " " + why;
  text.AppendFormat(" Error code 0x%08X, line %d, position %d.", static_cast<unsigned>(code), static_cast<int>(line),
                    static_cast<int>(position));
  return text;
}

std::wstring Wide(const char* text) {
  std::wstring out;
  // The step through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 must
  // become U+00E9, the reverse of what Narrow does.
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  return out;
}

}  // namespace

int MakeCommandNode(CTreeCtrl* tree, IXMLDOMNode* element, HTREEITEM parent) {
  const CString name = NameOf(element);
  if (name != "InstrumentCommand") {
    CString trace;
    trace.Format("TWTerminal::MakeCommandNode: Expected %s, got %s.\n", "InstrumentCommand", name.GetString());
    OutputDebugString(trace);
    return 0;
  }
  auto* command = new CCTN_Command();
  command->SetParent(ItemNode(tree, parent));
  // Recorded before any text is read, so each early return below leaves an incomplete command to
  // the list, without an item in the tree.
  Record(command);
  const CString text = ChildText(element, "CommandString");
  if (text.IsEmpty()) return 0;
  command->SetCommandString(text);
  const CString description = ChildText(element, "CommandDescription");
  if (description.IsEmpty()) return 0;
  command->SetCommandDescription(description);
  CComPtr<IXMLDOMNode> helpElement = Child(element, "HelpText");
  if (!helpElement) return 0;
  CString help = Text(helpElement.get());
  if (help.IsEmpty() && HasChildren(helpElement.get())) help = CDataText(helpElement.get());
  if (help.IsEmpty()) return 0;
  command->SetHelpText(NormaliseHelp(help));
  int arguments = 0;
  // Stops at the first argument that is absent or cannot be built, so the filled places have no
  // gap: with no usable Argument1, Argument2 is not read and the command is inserted with no
  // arguments.
  for (const char* tag : {"Argument1", "Argument2"}) {
    CComPtr<IXMLDOMNode> argumentElement = Child(element, tag);
    CCommandArgument* argument = argumentElement ? MakeArgument(argumentElement.get()) : nullptr;
    if (argument == nullptr) break;
    command->SetArgument(arguments++, argument);
  }
  command->SetNumberOfArguments(arguments);
  // The tree shows the description; the command string is reached only through the item's node.
  InsertItem(tree, description, command, parent);
  return 1;
}

HTREEITEM CBuildTreeCtrlXML::AddNode(CCommandTreeNode* node, HTREEITEM parent, CTreeCtrl* tree) {
  if (node == nullptr || tree == nullptr) return nullptr;
  // Recorded before the insertion, so the list owns the node even when null comes back.
  Record(node);
  return InsertItem(tree, node->GetNodeName(), nullptr, parent);
}

void CBuildTreeCtrlXML::CleanupNodes() {
  std::vector<CCommandTreeNode*> nodes;
  // The list is emptied before the first delete, so it never holds a freed pointer. Items still in
  // a tree keep theirs, however, so their data must not be used after this call.
  nodes.swap(NodeList());
  for (CCommandTreeNode* node : nodes) delete node;
}

void CBuildTreeCtrlXML::CleanupNodesExcept(const std::unordered_set<const CCommandTreeNode*>& inUse) {
  std::vector<CCommandTreeNode*> kept;
  std::vector<CCommandTreeNode*> nodes;
  nodes.swap(NodeList());
  for (CCommandTreeNode* node : nodes) {
    // The nodes kept stay in the order in which they were recorded.
    if (inUse.count(node) != 0) kept.push_back(node);
    else delete node;
  }
  NodeList().swap(kept);
}

// Counts nodes, not items: commands and groups that were dropped as incomplete are included.
int CBuildTreeCtrlXML::GetNodeCount() { return static_cast<int>(NodeList().size()); }

HTREEITEM CBuildTreeCtrlXML::ParseCommandFile(CCTN_CommandTarget* target, HTREEITEM parent, CTreeCtrl* tree,
                                              const char* path, const char* version, int byCommandSetVersion) {
  if (target == nullptr || tree == nullptr || path == nullptr || version == nullptr) return nullptr;
  if (!IsFile(path)) {
    CString text;
    text.Format("Failed to find command file:\n\n%s.", path);
    PortalkMessageBox(text, MB_OK);
    CDiagnostics::LogShown(text, CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  tree->Invalidate();
  CComPtr<msxml::IXMLDOMDocument> doc;
  if (msxml::CoCreateInstance(msxml::CLSID_DOMDocument, msxml::IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc)) !=
          msxml::S_OK ||
      !doc) {
    Log("CoCreateInstance failed in CBuildTreeCtrlXML::ParseCommandFile", CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  // With asynchronous loading off, load() returns only when the document is parsed, so its result
  // and the root can be used right away.
  doc->put_async(msxml::VARIANT_FALSE);
  const std::wstring widePath = Wide(path);
  const msxml::BSTR pathText = msxml::SysAllocString(widePath.c_str());
  msxml::VARIANT_BOOL loaded = msxml::VARIANT_FALSE;
  const msxml::HRESULT result = doc->load(pathText, &loaded);
  msxml::SysFreeString(pathText);
  // For a file that does not parse, load() returns S_FALSE, which is a success code; hence the
  // comparison with S_OK.
  if (result != msxml::S_OK) {
    const CString text = ParseErrorText(doc.get(), path);
    CDiagnostics::LogShown(text, CDiagnostics::LOG_ERRORS);
    PortalkMessageBox(text, MB_OK | MB_ICONERROR);
    return nullptr;
  }
  CComPtr<IXMLDOMNode> root = DocumentElement(doc.get());
  if (!root) {
    CString text;
    text.Format("GetDocumentElement failed when parsing %s.", path);
    Log(text, CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  const HTREEITEM top = InsertItem(tree, target->GetNodeName(), nullptr, parent);
  // From here the list owns the target, so each failure below must call Forget before null hands
  // it back to the caller.
  Record(target);
  if (top == nullptr) {
    Log("CBuildTreeCtrlXML failed to insert the top level node in the tree.", CDiagnostics::LOG_ERRORS);
    Forget(target);
    return nullptr;
  }
  // Must come before the sets are read: each group takes its parent node from this item's data.
  tree->SetItemData(top, reinterpret_cast<DWORD_PTR>(target));

  bool built = false;
  bool failed = false;
  if (!HasChildren(root.get())) {
    Log("CBuildTreeCtrlXML - nothing in the tree!!!.", CDiagnostics::LOG_INFORMATION);
    // An empty root counts as success and leaves just the target's item.
    built = true;
  } else {
    ForEachChild(root.get(), [&](IXMLDOMNode* child) {
      if (!IsElement(child)) return true;
      const CString name = NameOf(child);
      if (name == "InstrumentIdentifier") {
        Log("CBuildTreeCtrlXML::ParseCommandFile got <InstrumentIdentifier> at wrong level.", CDiagnostics::LOG_ERRORS);
        failed = true;
        return false;
      }
      if (name == "CommandGroup") {
        Log("CBuildTreeCtrlXML::ParseCommandFile got <CommandGroup> at wrong level.", CDiagnostics::LOG_ERRORS);
        return true;
      }
      if (name != "TWLInstrumentCommandSet") return true;
      if (byCommandSetVersion == 0) {
        built = MakeCommandSet(child, top, tree, version, 0) != 0;
        // By firmware version, a set that does not match lets the search go on to the next; the
        // first match ends it.
        return !built;
      }
      if (Attribute(child, "Version") != version) return true;
      built = MakeCommandSet(child, top, tree, version, byCommandSetVersion) != 0;
      // By command-set version, the first set with that version decides: if it has no children the
      // whole build fails, and later sets are not tried.
      failed = !built;
      return false;
    });
  }
  if (failed || !built) {
    CString text;
    text.Format("Failed to find or parse a command set that matches the %s version.",
                byCommandSetVersion ? "command set" : "firmware");
    Log(text, CDiagnostics::LOG_INFORMATION);
    // A failure is settled before any group has been made, so only the top item and the target
    // have to be undone. The item goes first, so that the tree holds no pointer to a target that
    // the caller may delete.
    tree->DeleteItem(top);
    Forget(target);
    tree->Invalidate();
    return nullptr;
  }
  tree->Expand(top, TVE_EXPAND);
  tree->Invalidate();
  return top;
}

void CXMLTreeNode::SetNode(msxml::IXMLDOMNode* node) {
  // The new reference is taken before the old one is released; otherwise, setting the node already
  // held could free it in between.
  if (node != nullptr) node->AddRef();
  if (m_pNode != nullptr) m_pNode->Release();
  m_pNode = node;
}

// The base takes the reference to the element and the body takes the one to the document; either
// may be null.
CXMLTreeRoot::CXMLTreeRoot(msxml::IXMLDOMDocument* doc, msxml::IXMLDOMNode* node) : CXMLTreeNode(node), m_pDoc(doc) {
  if (m_pDoc != nullptr) m_pDoc->AddRef();
}

CXMLTreeRoot::~CXMLTreeRoot() {
  if (m_pDoc != nullptr) m_pDoc->Release();
}

}  // namespace TWTerminal
