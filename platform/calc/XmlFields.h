#pragma once
// Settings read from and written to child elements that carry their value in
// the attribute "value". Reading leaves a field as it was when its element or
// attribute is missing; writing stops at the first error.
#include <string>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CalcCTD {

inline void ReadValue(TWLXML::CInputNode* node, const char* name, double* field) {
  double value;
  if (node->GetChildDoubleAttribute(name, &value, "value") == TWLXML::XML_OK) *field = value;
}

inline void ReadValue(TWLXML::CInputNode* node, const char* name, int* field) {
  int value;
  if (node->GetChildIntAttribute(name, &value, "value") == TWLXML::XML_OK) *field = value;
}

inline void ReadValue(TWLXML::CInputNode* node, const char* name, std::string* field) {
  char value[256];
  if (node->GetChildStringAttribute(name, value, sizeof(value), "value") == TWLXML::XML_OK) *field = value;
}

// Accumulates the first failing result of a row of writes.
class CValueWriter {
 public:
  explicit CValueWriter(TWLXML::COutputNode* node) : m_node(node) {}
  CValueWriter& Put(const char* name, double value) {
    if (m_result == TWLXML::XML_OK) m_result = m_node->PutChildWithDoubleAttribute(name, value, "value");
    return *this;
  }
  CValueWriter& Put(const char* name, int value) {
    if (m_result == TWLXML::XML_OK) m_result = m_node->PutChildWithIntAttribute(name, value, "value");
    return *this;
  }
  CValueWriter& Put(const char* name, const std::string& value) {
    if (m_result == TWLXML::XML_OK) m_result = m_node->PutChildWithStringAttribute(name, value.c_str(), "value");
    return *this;
  }
  // A group element around the writes of `body`.
  template <typename Body>
  CValueWriter& Group(const char* name, Body body) {
    if (m_result == TWLXML::XML_OK) m_result = m_node->OpenChild(name);
    if (m_result == TWLXML::XML_OK) {
      body(*this);
      const LONG closed = m_node->CloseChild();
      if (m_result == TWLXML::XML_OK) m_result = closed;
    }
    return *this;
  }
  LONG Result() const { return m_result; }

 private:
  TWLXML::COutputNode* m_node;
  LONG m_result = TWLXML::XML_OK;
};

// Opens a group element, lets `body` read it and closes it again.
template <typename Body>
void ReadGroup(TWLXML::CInputNode* node, const char* name, Body body) {
  if (node->OpenChild(name) != TWLXML::XML_OK) return;
  body();
  node->CloseChild();
}

}  // namespace CalcCTD
