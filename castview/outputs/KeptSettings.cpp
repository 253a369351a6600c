/*
 * Reading fills the typed fields first and then copies the whole element; writing lays the current
 * fields over a copy of that element, or writes the defaults when none was kept. ReadFields,
 * UpdateKept and WriteDefaults are the hooks through which a record such as the serial port takes
 * part, so content its fields do not name passes through a read and a write.
 */
#include "castview/outputs/KeptSettings.h"

#include <string>
#include <utility>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

// A child's "value" attribute into the field; a missing one leaves it.
void ReadValue(TWLXML::CInputNode* node, const char* name, int* field) {
  int value = 0;
  if (node->GetChildIntAttribute(name, &value, "value") == 0) *field = value;
}

}  // namespace

LONG CKeptSettings::ReadXML(TWLXML::CInputNode* node) {
  // A failure here returns before m_kept is touched, so the element kept earlier stays.
  if (const LONG result = ReadFields(node); result != 0) return result;
  return m_kept.Read(node);
}

LONG CKeptSettings::WriteXML(TWLXML::COutputNode* node) {
  if (m_kept.IsEmpty()) return WriteDefaults(node);
  // The fields go into a copy, so writing leaves m_kept as it was read and comparisons of kept
  // elements do not depend on whether a record was written.
  TWLXML::CElementCopy current = m_kept;
  UpdateKept(current.Element());
  return current.Write(node);
}

void CKeptSettings::SetAttribute(TWLXML::CElementCopy::SElement& element, const char* name, int value) {
  const std::string text = std::to_string(value);
  // An attribute already there is overwritten in place, which keeps the order of the attributes; a
  // new one goes to the end.
  for (auto& attribute : element.attributes)
    if (attribute.first == name) {
      attribute.second = text;
      return;
    }
  element.attributes.emplace_back(name, text);
}

void CKeptSettings::SetChildValue(TWLXML::CElementCopy::SElement& element, const char* name, int value) {
  for (auto& child : element.children)
    if (child.name == name) {
      SetAttribute(child, "value", value);
      return;
    }
  TWLXML::CElementCopy::SElement child;
  child.name = name;
  SetAttribute(child, "value", value);
  element.children.push_back(std::move(child));
}

void SSerialPortConfig::UpdateKept(TWLXML::CElementCopy::SElement& element) const {
  SetChildValue(element, "BaudRate", m_nBaudRate);
  SetChildValue(element, "Port", m_nPort);
  SetChildValue(element, "DataBits", m_nDataBits);
  SetChildValue(element, "StopBits", m_nStopBits);
  SetChildValue(element, "Parity", m_nParity);
}

LONG SSerialPortConfig::ReadFields(TWLXML::CInputNode* node) {
  ReadValue(node, "BaudRate", &m_nBaudRate);
  ReadValue(node, "Port", &m_nPort);
  ReadValue(node, "DataBits", &m_nDataBits);
  ReadValue(node, "StopBits", &m_nStopBits);
  ReadValue(node, "Parity", &m_nParity);
  return 0;
}

LONG SSerialPortConfig::WriteDefaults(TWLXML::COutputNode* node) {
  // These are the fields' current values, so a port changed without any element read is still
  // written. The first child that fails ends the loop and its code is returned.
  const std::pair<const char*, int> values[] = {{"BaudRate", m_nBaudRate}, {"Port", m_nPort},
                                                {"DataBits", m_nDataBits}, {"StopBits", m_nStopBits},
                                                {"Parity", m_nParity}};
  for (const auto& [name, value] : values)
    if (const LONG result = node->PutChildWithIntAttribute(name, value, "value"); result != 0) return result;
  return 0;
}

void SSerialPortConfig::WriteReport(FILE* stream) const {
  std::fprintf(stream, "   Port      = COM%d\n", m_nPort + 1);
  std::fprintf(stream, "   Baud rate = %d\n", m_nBaudRate);
  std::fprintf(stream, "   Parity    = %c\n", static_cast<char>(m_nParity));
  std::fprintf(stream, "   Data bits = %d\n", m_nDataBits);
  std::fprintf(stream, "   Stop bits = %d\n", m_nStopBits);
}

}  // namespace CV2004
