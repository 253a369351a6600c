#pragma once
// The reader's element. A record reads its attributes and children through
// it; OpenChild makes later calls address the child (and its open children)
// until CloseChild. Elements are owned by their parent (the root by the
// document): never destroy one, and do not keep one past the parent's next
// GetChild, OpenChild or CloseChild.
//
// Names are NUL-terminated 8-bit strings. An index below 0 means "no index":
// the first child of that name is taken; otherwise the child whose integer
// attribute named by `indexAttribute` holds the index.
#include "libs/xml/DocObj.h"
#include "libs/xml/ElementCopy.h"

namespace TWLXML {

class CInputNode {
 public:
  virtual bool IsChildOpen() = 0;

  CInputNode();
  CInputNode(const CInputNode& other);
  virtual ~CInputNode();
  CInputNode& operator=(const CInputNode& other);

  // Lets `record` read itself from the child; XML_E_NO_ELEMENT when there
  // is no such child, else the record's result.
  virtual LONG ReadChildObject(const char* name, IDocObj* record, int index = -1,
                               const char* indexAttribute = "index") = 0;
  // The attribute's text cut to size - 1 characters; XML_E_NO_ATTRIBUTE
  // when the element has no attribute of that name.
  virtual LONG GetStringAttribute(const char* name, char* value, unsigned size) = 0;
  // As the C library's atoi and atof read the attribute's text (at most 255
  // characters count); a text without a number gives 0.
  virtual LONG GetIntAttribute(const char* name, int* value) = 0;
  virtual LONG GetDoubleAttribute(const char* name, double* value) = 0;
  // The element's name, or null when it does not fit in `size`.
  virtual char* GetName(char* buffer, unsigned size) = 0;
  virtual LONG OpenChild(const char* name, int index = -1, const char* indexAttribute = "index") = 0;
  // Closes the innermost open child.
  virtual LONG CloseChild() = 0;
  // Looks the child up on this element itself; the child handed out stays
  // owned by this element.
  virtual LONG GetChild(const char* name, CInputNode** child, int index = -1,
                        const char* indexAttribute = "index") = 0;
  // Non-zero when the element is unusable.
  virtual int HasError() = 0;
  // One attribute of the first child of that name: note the order, the
  // child's name first, the value second, the attribute's name last.
  virtual LONG GetChildStringAttribute(const char* childName, char* value, unsigned size,
                                       const char* attributeName) = 0;
  virtual LONG GetChildIntAttribute(const char* childName, int* value, const char* attributeName) = 0;
  virtual LONG GetChildDoubleAttribute(const char* childName, double* value,
                                       const char* attributeName) = 0;
  // The leading text of the child (up to its first non-text node), cut to
  // size - 1 characters; the buffer is cleared first.
  virtual LONG GetElementText(const char* name, char* text, unsigned size, int index = -1,
                              const char* indexAttribute = "index") = 0;
  // The child's text (at most 127 characters) read as atoi and atof do.
  virtual LONG GetElementInt(const char* name, int* value, int index = -1,
                             const char* indexAttribute = "index") = 0;
  virtual LONG GetElementDouble(const char* name, double* value, int index = -1,
                                const char* indexAttribute = "index") = 0;
  // The element itself, whole (CElementCopy); XML_E_FAIL where the reader
  // cannot give it.
  virtual LONG CopyElement(CElementCopy::SElement* element);
};

}  // namespace TWLXML
