#pragma once
// The base of every record that lives in one of the suite's XML settings
// files, and the status codes the library's operations return.
#include "platform/os/Win.h"

namespace TWLXML {

class CInputNode;
class COutputNode;

// Status codes in the style of COM results.
inline constexpr LONG XML_OK = 0;
inline constexpr LONG XML_E_FAIL = static_cast<LONG>(0x80004005u);
// The root element has another name than the one expected.
inline constexpr LONG XML_E_WRONG_ROOT = static_cast<LONG>(0xA0000001u);
// No child element of that name (and index), or the name is not valid.
inline constexpr LONG XML_E_NO_ELEMENT = static_cast<LONG>(0xA0000002u);
// No attribute of that name.
inline constexpr LONG XML_E_NO_ATTRIBUTE = static_cast<LONG>(0xA0000003u);
// The XML parser's class is not registered (a read error's code).
inline constexpr LONG XML_E_CLASS_NOT_REGISTERED = static_cast<LONG>(0x80040154u);

// A record reads itself from a reader element and writes itself into a
// writer element; it chooses its own element and attribute names.
class IDocObj {
 public:
  IDocObj();
  IDocObj(const IDocObj& other);
  virtual ~IDocObj();
  // Copies nothing: the base holds no data.
  IDocObj& operator=(const IDocObj& other);

  virtual LONG ReadXML(CInputNode* node) = 0;
  virtual LONG WriteXML(COutputNode* node) = 0;
};

}  // namespace TWLXML
