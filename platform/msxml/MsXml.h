#pragma once
// The MSXML DOM as the suite's XML reader uses it: a document created by its
// class identifier, loaded synchronously from a file, its parse error (code,
// line from 1, position in the line, reason), and reference-counted nodes
// with name, type, value, children and siblings in document order and
// attributes in order.
//
// Loading never fetches anything: external entities, DTDs and network
// locations are not read; a document type declaration is kept as a node and
// otherwise ignored. Whitespace-only text is not kept as a node.
//
// Strings are BSTRs: wide strings whose characters are Unicode code points.
// A path handed to load is a wide string whose characters are the bytes of
// the file name.
#include <cstdint>

#include "platform/os/Win.h"

namespace msxml {

using HRESULT = int32_t;
using OLECHAR = wchar_t;
using BSTR = OLECHAR*;
using VARIANT_BOOL = int16_t;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

// Load errors that are not parse errors.
inline constexpr HRESULT XML_E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT XML_E_ACCESS_DENIED = static_cast<HRESULT>(0x80070005u);
// Parse errors are XML_E_PARSE_BASE plus the kind of error (non-zero).
inline constexpr HRESULT XML_E_PARSE_BASE = static_cast<HRESULT>(0xC00CE500u);
inline constexpr HRESULT XML_E_MULTIPLE_ROOTS = static_cast<HRESULT>(0xC00CE556u);

inline constexpr const char* CLSID_DOMDocument = "{2933BF90-7B36-11D2-B20E-00C04F983E60}";
inline constexpr const char* IID_IXMLDOMDocument = "{2933BF81-7B36-11D2-B20E-00C04F983E60}";
inline constexpr const char* IID_IXMLDOMNode = "{2933BF80-7B36-11D2-B20E-00C04F983E60}";

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

class IUnknown {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class IXMLDOMNamedNodeMap;

// Out parameters that find nothing are set to null and give S_FALSE.
class IXMLDOMNode : public IUnknown {
 public:
  // "#text", "#comment", "#cdata-section" and "#document" for those nodes.
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  // The text of a text, CDATA, comment or processing-instruction node or of
  // an attribute; null for elements and documents.
  virtual HRESULT get_nodeValue(BSTR* value) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_lastChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  // The attributes of an element; null for other nodes.
  virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
};

class IXMLDOMNamedNodeMap : public IUnknown {
 public:
  virtual HRESULT get_length(LONG* length) = 0;
  // The attribute at an index in document order.
  virtual HRESULT get_item(LONG index, IXMLDOMNode** item) = 0;
};

class IXMLDOMParseError : public IUnknown {
 public:
  // 0 when the last load succeeded.
  virtual HRESULT get_errorCode(LONG* code) = 0;
  virtual HRESULT get_line(LONG* line) = 0;
  virtual HRESULT get_linepos(LONG* position) = 0;
  virtual HRESULT get_reason(BSTR* reason) = 0;
};

class IXMLDOMDocument : public IXMLDOMNode {
 public:
  // Loading is always synchronous; the setting is kept for callers that set it.
  virtual HRESULT put_async(VARIANT_BOOL async) = 0;
  virtual HRESULT load(BSTR path, VARIANT_BOOL* isSuccessful) = 0;
  virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
};

// Creates an object in process by its class identifier; the one class here
// is CLSID_DOMDocument, asked for as IID_IXMLDOMDocument or IID_IXMLDOMNode.
HRESULT CoCreateInstance(const char* clsid, const char* iid, void** object);

// A counted reference: releases what it holds.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  // Takes a reference of its own to `p`.
  explicit CComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  CComPtr(const CComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  CComPtr& operator=(const CComPtr& other) {
    if (other.p_) other.p_->AddRef();
    Release();
    p_ = other.p_;
    return *this;
  }
  ~CComPtr() { Release(); }

  void Release() {
    if (p_) {
      T* p = p_;
      p_ = nullptr;
      p->Release();
    }
  }
  // For out parameters: drops what is held first.
  T** operator&() {
    Release();
    return &p_;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A BSTR that frees itself.
class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(const CComBSTR&) = delete;
  CComBSTR& operator=(const CComBSTR&) = delete;
  ~CComBSTR() { SysFreeString(s_); }
  BSTR* operator&() {
    SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  BSTR get() const { return s_; }
  UINT Length() const { return SysStringLen(s_); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace msxml
