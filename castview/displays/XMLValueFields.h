#pragma once
// The plot records' fields as child elements with their value in the
// attribute "value": read in place (a missing one leaves the field and is
// remembered), written in order (the first failure ends the writing).
#include <cstdint>

#include "libs/xml/DocObj.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

struct CValueReader {
  TWLXML::CInputNode* node;
  bool missed = false;

  bool Int(const char* name, int32_t& field) {
    int value = 0;
    if (node->GetChildIntAttribute(name, &value, "value") != 0) return !(missed = true);
    field = value;
    return true;
  }
  bool Double(const char* name, double& field) {
    double value = 0;
    if (node->GetChildDoubleAttribute(name, &value, "value") != 0) return !(missed = true);
    field = value;
    return true;
  }
  // At most size - 1 characters into `text`.
  bool Text(const char* name, char* text, unsigned size) {
    if (node->GetChildStringAttribute(name, text, size, "value") != 0) return !(missed = true);
    return true;
  }
  bool Object(const char* name, TWLXML::IDocObj& record) {
    if (node->ReadChildObject(name, &record) != 0) return !(missed = true);
    return true;
  }
  LONG Result() const { return missed ? 1 : 0; }
};

struct CValueWriter {
  TWLXML::COutputNode* node;
  LONG result = 0;

  CValueWriter& Int(const char* name, int32_t value) {
    if (result == 0) result = node->PutChildWithIntAttribute(name, value, "value");
    return *this;
  }
  CValueWriter& Double(const char* name, double value) {
    if (result == 0) result = node->PutChildWithDoubleAttribute(name, value, "value");
    return *this;
  }
  CValueWriter& Text(const char* name, const char* value) {
    if (result == 0) result = node->PutChildWithStringAttribute(name, value, "value");
    return *this;
  }
  CValueWriter& Object(const char* name, TWLXML::IDocObj& record) {
    if (result == 0) result = node->WriteChildObject(name, &record);
    return *this;
  }
};

}  // namespace CV2004
