#pragma once
// The base of the settings records whose content the outputs own: the
// element read from a program setup is kept whole and written back as it
// was, so a setup made by a program that edits these settings loses nothing
// here. Without an element read, a record writes its defaults.
#include <cstdio>

#include "libs/xml/DocObj.h"
#include "libs/xml/ElementCopy.h"

namespace CV2004 {

class CKeptSettings : public TWLXML::IDocObj {
 public:
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // Equal when both write the same content: an element read empty equals
  // one never read.
  bool operator==(const CKeptSettings& other) const {
    return m_kept.Element().attributes == other.m_kept.Element().attributes &&
           m_kept.Element().children == other.m_kept.Element().children;
  }
  // For a record that holds fields of its own: the elements kept count only
  // when both records have read one, so a record read from a file equals
  // the defaults it holds.
  bool KeptElementsAgree(const CKeptSettings& other) const {
    return m_kept.IsEmpty() || other.m_kept.IsEmpty() || m_kept == other.m_kept;
  }
  const TWLXML::CElementCopy& Kept() const { return m_kept; }

 protected:
  // The fields the hub reads, taken from the element; nothing by default.
  virtual LONG ReadFields(TWLXML::CInputNode*) { return 0; }
  // The content of a record that has read nothing.
  virtual LONG WriteDefaults(TWLXML::COutputNode*) { return 0; }
  // Puts the fields the record holds into the element kept, so that a field
  // changed since the reading is written with its new value.
  virtual void UpdateKept(TWLXML::CElementCopy::SElement&) const {}
  // The attribute of that name set to the value, added when missing.
  static void SetAttribute(TWLXML::CElementCopy::SElement& element, const char* name, int value);
  // The "value" attribute of the first child of that name, the child added when missing.
  static void SetChildValue(TWLXML::CElementCopy::SElement& element, const char* name, int value);

 private:
  TWLXML::CElementCopy m_kept;
};

// Serial port settings: the port (0 for COM1), baud rate, data bits, stop
// bits and parity (the character's code).
class SSerialPortConfig : public CKeptSettings {
 public:
  int m_nPort = 0;
  int m_nBaudRate = 9600;
  int m_nDataBits = 8;
  int m_nStopBits = 1;
  int m_nParity = 'N';
  bool operator==(const SSerialPortConfig& other) const {
    return m_nPort == other.m_nPort && m_nBaudRate == other.m_nBaudRate && m_nDataBits == other.m_nDataBits &&
           m_nStopBits == other.m_nStopBits && m_nParity == other.m_nParity && KeptElementsAgree(other);
  }
  // "   Port      = COM1" and the other settings, a line each.
  void WriteReport(FILE* stream) const;

 protected:
  LONG ReadFields(TWLXML::CInputNode* node) override;
  LONG WriteDefaults(TWLXML::COutputNode* node) override;
  void UpdateKept(TWLXML::CElementCopy::SElement& element) const override;
};

}  // namespace CV2004
