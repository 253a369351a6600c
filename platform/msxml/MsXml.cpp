/*
 * Puts a COM-style, reference-counted DOM in front of a pugixml tree. CoCreateInstance makes an
 * empty Document; load reads a file, parses it and either keeps the tree or records an error that
 * get_parseError copies out. Nodes are thin wrappers made anew at each navigation call, so asking
 * twice for the same child gives two objects. Each wrapper shares ownership of the DocumentData it
 * points into, so a node stays usable after its Document is released or loads another file.
 */
#include "platform/msxml/MsXml.h"

#include <pugixml.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace msxml {

// A BSTR is preceded by its length in characters.
namespace {
struct BstrHeader {
  UINT length;
};
}  // namespace

// The block holds the header, the characters and a closing zero that the stored length leaves out;
// the caller gets the address just past the header. Length 3 takes room for 4 characters. Even
// length 0 allocates, so null means only that memory ran out.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  void* block = ::operator new(sizeof(BstrHeader) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR),
                               std::nothrow);
  if (!block) return nullptr;
  static_cast<BstrHeader*>(block)->length = length;
  auto* chars = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + sizeof(BstrHeader));
  if (text) std::wmemcpy(chars, text, length);
  else std::wmemset(chars, 0, length);
  chars[length] = 0;
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
  if (text) ::operator delete(reinterpret_cast<char*>(text) - sizeof(BstrHeader));
}

// Reads the stored length instead of searching for a zero, so zeros inside the string count too.
UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(text) - sizeof(BstrHeader))->length;
}

namespace {

// UTF-8 to code points. A byte that does not begin a valid sequence stands
// for itself, so files written in an 8-bit code page still read.
std::wstring Widen(const char* text) {
  std::wstring out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned c = *p;
    // The lead byte fixes how many bytes follow: 0xC2 to 0xDF one, 0xE0 to 0xEF two, 0xF0 to 0xF4
    // three. 0xC0 and 0xC1 could only start an overlong form. Bytes from 0xF5 up fall into the
    // 0xE0 case here, so the next line sets them to none.
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (c >= 0xF5) extra = 0;
    unsigned cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    bool ok = extra > 0;
    // Each continuation byte adds six bits: 0xC2 0xB0 starts as 2 and becomes 2 * 64 + 0x30 =
    // 0xB0. The terminating zero fails the test, so a sequence cut off at the end isn't read past
    // it.
    for (int i = 1; ok && i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above 0x10FFFF: 0xE0 0x80 0x80 decodes to 0,
    // below 0x800. Two-byte forms need no such check, as 0xC2 already gives at least 0x80.
    if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (ok) {
      out.push_back(static_cast<wchar_t>(cp));
      p += extra + 1;
    } else {
      // Uses up this byte alone; those after it are decoded afresh. ASCII comes this way too.
      out.push_back(static_cast<wchar_t>(c));
      ++p;
    }
  }
  return out;
}

BSTR AllocWide(const std::wstring& s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }

// A null text becomes an empty but allocated string, so a null result means that memory ran out.
HRESULT PutString(BSTR* out, const char* text) {
  if (!out) return E_POINTER;
  *out = AllocWide(Widen(text));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// An object starts with one reference, owned by whoever created it, so methods that hand out a new
// object don't call AddRef.
template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> refs_{1};
};

// What the nodes of one loaded document share; they keep it alive.
struct DocumentData {
  pugi::xml_document dom;
  std::vector<char> buffer;
};
using DocumentRef = std::shared_ptr<DocumentData>;

// Wraps a pugixml handle in a new object whose one reference goes to the caller. An empty handle,
// such as the next sibling of a last node, gives null and S_FALSE, which is how a walk ends.
template <class Wrapper, class Handle>
HRESULT Hand(IXMLDOMNode** out, const DocumentRef& data, Handle handle) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!handle) return S_FALSE;
  *out = new (std::nothrow) Wrapper(data, handle);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class ElementNode;

class NodeMap final : public RefCounted<IXMLDOMNamedNodeMap> {
 public:
  NodeMap(DocumentRef data, pugi::xml_node element) : data_(std::move(data)), element_(element) {}
  HRESULT get_length(LONG* length) override;
  HRESULT get_item(LONG index, IXMLDOMNode** item) override;

 private:
  DocumentRef data_;
  pugi::xml_node element_;
};

class AttributeNode final : public RefCounted<IXMLDOMNode> {
 public:
  AttributeNode(DocumentRef data, pugi::xml_attribute attribute) : data_(std::move(data)), attribute_(attribute) {}
  HRESULT get_nodeName(BSTR* name) override { return PutString(name, attribute_.name()); }
  HRESULT get_nodeType(DOMNodeType* type) override {
    if (!type) return E_POINTER;
    *type = NODE_ATTRIBUTE;
    return S_OK;
  }
  HRESULT get_nodeValue(BSTR* value) override { return PutString(value, attribute_.value()); }
  HRESULT get_firstChild(IXMLDOMNode** child) override { return None(child); }
  HRESULT get_lastChild(IXMLDOMNode** child) override { return None(child); }
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override { return None(sibling); }
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override {
    if (!attributes) return E_POINTER;
    *attributes = nullptr;
    return S_FALSE;
  }

 private:
  static HRESULT None(IXMLDOMNode** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
  }
  DocumentRef data_;
  pugi::xml_attribute attribute_;
};

// Any node of the tree, the document's own node included.
template <class Interface>
class TreeNode : public RefCounted<Interface> {
 public:
  TreeNode(DocumentRef data, pugi::xml_node node) : data_(std::move(data)), node_(node) {}

  HRESULT get_nodeName(BSTR* name) override {
    switch (node_.type()) {
      case pugi::node_element:
      case pugi::node_pi: return PutString(name, node_.name());
      case pugi::node_declaration: return PutString(name, "xml");
      case pugi::node_pcdata: return PutString(name, "#text");
      case pugi::node_cdata: return PutString(name, "#cdata-section");
      case pugi::node_comment: return PutString(name, "#comment");
      case pugi::node_document: return PutString(name, "#document");
      // pugixml keeps the text after the DOCTYPE keyword as the value, so the name is what
      // precedes the first space or bracket: note SYSTEM "n.dtd" gives note. Without such a
      // character the whole value is the name.
      case pugi::node_doctype: {
        std::string value = node_.value();
        return PutString(name, value.substr(0, value.find_first_of(" \t\r\n[")).c_str());
      }
      default: return PutString(name, "");
    }
  }
  HRESULT get_nodeType(DOMNodeType* type) override {
    if (!type) return E_POINTER;
    switch (node_.type()) {
      case pugi::node_element: *type = NODE_ELEMENT; break;
      case pugi::node_pcdata: *type = NODE_TEXT; break;
      case pugi::node_cdata: *type = NODE_CDATA_SECTION; break;
      case pugi::node_comment: *type = NODE_COMMENT; break;
      case pugi::node_pi:
      case pugi::node_declaration: *type = NODE_PROCESSING_INSTRUCTION; break;
      case pugi::node_document: *type = NODE_DOCUMENT; break;
      case pugi::node_doctype: *type = NODE_DOCUMENT_TYPE; break;
      default: *type = NODE_INVALID; break;
    }
    return S_OK;
  }
  HRESULT get_nodeValue(BSTR* value) override {
    if (!value) return E_POINTER;
    switch (node_.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
      case pugi::node_comment:
      case pugi::node_pi: return PutString(value, node_.value());
      case pugi::node_declaration: {
        std::string text;
        for (pugi::xml_attribute a : node_.attributes()) {
          if (!text.empty()) text += ' ';
          text += a.name();
          text += "=\"";
          text += a.value();
          text += '"';
        }
        return PutString(value, text.c_str());
      }
      // Null here differs from an empty text or comment, which gives an allocated empty string and
      // S_OK.
      default: *value = nullptr; return S_FALSE;
    }
  }
  HRESULT get_firstChild(IXMLDOMNode** child) override;
  HRESULT get_lastChild(IXMLDOMNode** child) override;
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override;
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override {
    if (!attributes) return E_POINTER;
    *attributes = nullptr;
    if (node_.type() != pugi::node_element) return S_FALSE;
    *attributes = new (std::nothrow) NodeMap(data_, node_);
    return *attributes ? S_OK : E_OUTOFMEMORY;
  }

 protected:
  DocumentRef data_;
  pugi::xml_node node_;
};

// Wraps every node reached by child or sibling navigation, text and comments included, not just
// elements; get_nodeType tells them apart.
class ElementNode final : public TreeNode<IXMLDOMNode> {
 public:
  using TreeNode::TreeNode;
};

template <class Interface>
HRESULT TreeNode<Interface>::get_firstChild(IXMLDOMNode** child) {
  return Hand<ElementNode>(child, data_, node_.first_child());
}
template <class Interface>
HRESULT TreeNode<Interface>::get_lastChild(IXMLDOMNode** child) {
  return Hand<ElementNode>(child, data_, node_.last_child());
}
template <class Interface>
HRESULT TreeNode<Interface>::get_nextSibling(IXMLDOMNode** sibling) {
  return Hand<ElementNode>(sibling, data_, node_.next_sibling());
}

HRESULT NodeMap::get_length(LONG* length) {
  if (!length) return E_POINTER;
  LONG n = 0;
  for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) ++n;
  *length = n;
  return S_OK;
}

HRESULT NodeMap::get_item(LONG index, IXMLDOMNode** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  // Without this test a negative index would skip the loop below and return the first attribute.
  if (index < 0) return S_FALSE;
  pugi::xml_attribute a = element_.first_attribute();
  // An index past the end leaves an empty handle, which Hand turns into null and S_FALSE.
  for (LONG i = 0; a && i < index; ++i) a = a.next_attribute();
  return Hand<AttributeNode>(item, data_, a);
}

// Holds a copy of the error state, so a later load doesn't alter an error object already handed
// out.
class ParseError final : public RefCounted<IXMLDOMParseError> {
 public:
  ParseError(LONG code, LONG line, LONG position, std::wstring reason)
      : code_(code), line_(line), position_(position), reason_(std::move(reason)) {}
  HRESULT get_errorCode(LONG* code) override { return Put(code, code_); }
  HRESULT get_line(LONG* line) override { return Put(line, line_); }
  HRESULT get_linepos(LONG* position) override { return Put(position, position_); }
  HRESULT get_reason(BSTR* reason) override {
    if (!reason) return E_POINTER;
    *reason = AllocWide(reason_);
    return *reason ? S_OK : E_OUTOFMEMORY;
  }

 private:
  static HRESULT Put(LONG* out, LONG value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  LONG code_, line_, position_;
  std::wstring reason_;
};

class Document final : public TreeNode<IXMLDOMDocument> {
 public:
  // node_ can only be set in the body, once the base holds the data it points into.
  Document() : TreeNode(std::make_shared<DocumentData>(), pugi::xml_node()) { node_ = data_->dom; }

  HRESULT put_async(VARIANT_BOOL async) override {
    async_ = async;
    return S_OK;
  }
  HRESULT load(BSTR path, VARIANT_BOOL* isSuccessful) override;
  HRESULT get_parseError(IXMLDOMParseError** error) override {
    if (!error) return E_POINTER;
    *error = new (std::nothrow) ParseError(code_, line_, position_, reason_);
    return *error ? S_OK : E_OUTOFMEMORY;
  }

 private:
  void Fail(LONG code, const char* reason, size_t offset);

  VARIANT_BOOL async_ = VARIANT_TRUE;
  LONG code_ = 0, line_ = 0, position_ = 0;
  std::wstring reason_;
};

// Records a failed load; an offset of SIZE_MAX means the file was never read.
void Document::Fail(LONG code, const char* reason, size_t offset) {
  code_ = code;
  reason_ = Widen(reason);
  line_ = position_ = 0;
  if (offset == SIZE_MAX) return;
  const std::vector<char>& bytes = data_->buffer;
  if (offset > bytes.size()) offset = bytes.size();
  line_ = 1;
  position_ = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') {
      ++line_;
      position_ = 1;
    } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
      ++position_;  // counts characters, not the continuation bytes of one
    }
  }
}

// Each failure returns S_FALSE and leaves its details for get_parseError. The success flag is
// false until the very end, so the early returns needn't touch it.
HRESULT Document::load(BSTR path, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  // A new load replaces the document that nodes handed out earlier still hold.
  data_ = std::make_shared<DocumentData>();
  // node_ still points into the old tree, so it has to move together with data_.
  node_ = data_->dom;
  code_ = line_ = position_ = 0;
  reason_.clear();

  std::string file;
  for (UINT i = 0, n = SysStringLen(path); i < n; ++i) {
    // Each character stands for one byte of the file name, so a larger value can't be one, and a
    // zero would cut the name short at fopen. A null path has length 0 and fails at fopen.
    if (path[i] == 0 || path[i] > 0xFF) {
      Fail(XML_E_FILE_NOT_FOUND, "The system cannot find the file specified.", SIZE_MAX);
      return S_FALSE;
    }
    file.push_back(static_cast<char>(path[i]));
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    if (errno == EACCES) Fail(XML_E_ACCESS_DENIED, "Access is denied.", SIZE_MAX);
    else Fail(XML_E_FILE_NOT_FOUND, "The system cannot find the file specified.", SIZE_MAX);
    return S_FALSE;
  }
  std::vector<char>& bytes = data_->buffer;
  char chunk[65536];
  size_t got;
  bool readError = false;
  // Growing the buffer can throw; the catch closes the file and records the error, so the
  // exception doesn't leave load.
  try {
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    readError = std::ferror(f) != 0;
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    Fail(E_OUTOFMEMORY, "Not enough memory to load the file.", SIZE_MAX);
    return S_FALSE;
  }
  std::fclose(f);
  if (readError) {  // a folder, or a read that failed
    Fail(XML_E_ACCESS_DENIED, "The file could not be read.", SIZE_MAX);
    return S_FALSE;
  }

  // The text is parsed from a copy: the buffer stays as read, for the line
  // and position of an error.
  unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                     pugi::parse_declaration | pugi::parse_doctype;
  // parse_default alone drops comments, processing instructions, the declaration and the doctype,
  // hence the added flags.
  pugi::xml_parse_result result = data_->dom.load_buffer(bytes.data(), bytes.size(), options);
  if (!result) {
    // The status is non-zero on failure, so the code never equals XML_E_PARSE_BASE itself.
    Fail(XML_E_PARSE_BASE + static_cast<HRESULT>(result.status), result.description(),
         static_cast<size_t>(result.offset));
    data_->dom.reset();
    return S_FALSE;
  }
  // One root element, as a DOM document has.
  int elements = 0;
  for (pugi::xml_node n = data_->dom.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element && ++elements == 2) {
      // offset_debug gives the place of the element's name, so one less is its opening bracket: a
      // name at offset 6 reports 5. It must be read before reset destroys the node.
      ptrdiff_t at = n.offset_debug();
      Fail(XML_E_MULTIPLE_ROOTS, "Only one top level element is allowed.", at > 0 ? at - 1 : 0);
      data_->dom.reset();
      return S_FALSE;
    }
  }
  // The bytes served only to place errors, and nodes may keep this DocumentData alive for long.
  bytes.clear();
  bytes.shrink_to_fit();
  if (isSuccessful) *isSuccessful = VARIANT_TRUE;
  return S_OK;
}

}  // namespace

HRESULT CoCreateInstance(const char* clsid, const char* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!clsid || std::strcmp(clsid, CLSID_DOMDocument) != 0) return REGDB_E_CLASSNOTREG;
  if (!iid || (std::strcmp(iid, IID_IXMLDOMDocument) != 0 && std::strcmp(iid, IID_IXMLDOMNode) != 0))
    return E_NOINTERFACE;
  Document* doc = nullptr;
  // The constructor also allocates the shared data, so a nothrow new would not be enough.
  try {
    doc = new Document();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The pointer is converted to the requested interface before it becomes void, because the caller
  // casts it straight back to that type. The caller owns the object's first reference.
  if (std::strcmp(iid, IID_IXMLDOMNode) == 0) *object = static_cast<IXMLDOMNode*>(doc);
  else *object = static_cast<IXMLDOMDocument*>(doc);
  return S_OK;
}

}  // namespace msxml
