#pragma once
// The writer's element. Every piece is streamed to the file at once, in the
// order of the calls. A record puts its attributes first, then its children,
// text elements and comments. OpenChild makes later calls address the child
// (and its open children) until CloseChild.
//
// A child made by PutChild or WriteChildObject stays unfinished (its start
// tag is in the file) until the parent's next child, text element or comment,
// CloseChild, or the parent's end; the pointer PutChild hands out is valid
// until then. An index below 0 means no index attribute.
//
// Results: 0, or XML_E_FAIL. The first error writes an error comment into
// the file and closes it; from then on every call of any element of the
// document gives XML_E_FAIL.
#include "libs/xml/DocObj.h"

namespace TWLXML {

class COutputNode {
 public:
  virtual bool IsChildOpen() = 0;

  COutputNode();
  COutputNode(const COutputNode& other);
  // Ends the element (its end tag, or "/>" when it has no content).
  virtual ~COutputNode();
  COutputNode& operator=(const COutputNode& other);

  // A child element into which `record` writes itself.
  virtual LONG WriteChildObject(const char* name, IDocObj* record, int index = -1,
                                const char* indexAttribute = "index") = 0;
  // Allowed while the start tag is open (before any content); the value has
  // at most 255 characters and is escaped.
  virtual LONG PutStringAttribute(const char* name, const char* value) = 0;
  // "%d".
  virtual LONG PutIntAttribute(const char* name, int value) = 0;
  // "%f".
  virtual LONG PutDoubleAttribute(const char* name, double value) = 0;
  // The element's own name.
  virtual const char* GetName() = 0;
  virtual LONG OpenChild(const char* name, int index = -1, const char* indexAttribute = "index") = 0;
  // Ends the innermost open child; with none open, ends the current child.
  virtual LONG CloseChild() = 0;
  // Makes a child of this element itself (never of an open child).
  virtual LONG PutChild(const char* name, COutputNode** child, int index = -1,
                        const char* indexAttribute = "index") = 0;
  // Non-zero once the element is in error.
  virtual int HasError() = 0;
  // An empty child element that carries the value in one attribute: the
  // child's name first, the value second, the attribute's name last.
  virtual LONG PutChildWithStringAttribute(const char* childName, const char* value,
                                           const char* attributeName) = 0;
  virtual LONG PutChildWithIntAttribute(const char* childName, int value, const char* attributeName) = 0;
  virtual LONG PutChildWithDoubleAttribute(const char* childName, double value,
                                           const char* attributeName) = 0;
  // A complete child element holding the escaped text (at most 1022
  // characters written).
  virtual LONG PutElementWithText(const char* name, const char* text, int index = -1,
                                  const char* indexAttribute = "index") = 0;
  // "%d".
  virtual LONG PutElementWithInt(const char* name, int value, int index = -1,
                                 const char* indexAttribute = "index") = 0;
  // The caller's printf format for one double, "%1.5e" when null; exponents
  // have at least three digits (1.25000e+001).
  virtual LONG PutElementWithDouble(const char* name, double value, const char* format = nullptr,
                                    int index = -1, const char* indexAttribute = "index") = 0;
  // A comment on a line of its own one level below the element.
  virtual LONG PutComment(const char* text) = 0;
};

}  // namespace TWLXML
