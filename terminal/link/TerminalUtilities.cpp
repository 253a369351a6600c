/*
 * Free functions that share no state: one escapes text for XML, one judges firmware by device type
 * and version, one reads oxygen calibration values out of a parsed XML element, and two build the
 * wording of failures.
 */
#include "terminal/link/TerminalUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>

#include "platform/config/SensorKinds.h"
#include "terminal/link/CompareFirmwareVersion.h"
#include "terminal/link/XMLNode.h"

namespace TWTerminal {

CString String2XML(CString text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // The cast makes the result the same whether plain char is signed or not. Byte 0xE9
        // becomes -23, is below 32 and is written as "&#xE9;"; a tab becomes "&#x09;". Either
        // takes six characters and a closing zero, which fits the eight of the buffer.
        if (static_cast<signed char>(c) < 32) {
          char entity[8];
          std::snprintf(entity, sizeof entity, "&#x%02X;", static_cast<unsigned char>(c));
          out += entity;
        } else {
          out += c;
        }
    }
  }
  return out;
}

int FirmwareSupportsWrappedHeaders(const char* deviceType, const char* firmwareVersion) {
  if (deviceType == nullptr) return 0;
  // These two types are answered before the version is parsed, so their result does not depend on
  // it.
  if (std::strcmp(deviceType, "TWL66plus-RS485") == 0) return 1;
  if (std::strcmp(deviceType, "TWL Glider Payload CTD") == 0) return 0;
  const CCompareFirmwareVersion version(firmwareVersion);
  if (!version) return 0;
  struct Minimum {
    const char* deviceType;
    const char* version;
  };
  static const Minimum kMinimums[] = {{"TWL66plus", "2.1"}, {"TWL69plus", "2.2a"}, {"TWL66plus-IM", "2.2"}};
  // The whole type is compared, so "TWL66plus-IM" is not caught by the "TWL66plus" row and gets
  // its own minimum. A type without a row falls through to 0.
  for (const Minimum& m : kMinimums)
    if (std::strcmp(deviceType, m.deviceType) == 0) return version >= CCompareFirmwareVersion(m.version) ? 1 : 0;
  return 0;
}

int ParseOxygenCoefficients(COxTWL_F_Sensor* sensor, CXMLElement* element) {
  if (sensor == nullptr) return 0;
  // Set before the element is looked at, so the sensor is changed even when the function then
  // returns 0.
  sensor->m_bUse2007Equation = 1;
  if (element == nullptr) return 0;
  struct Coefficient {
    const char* name;
    // A pointer to member, so that one loop can store into whichever field the row names.
    double COxTWL_F_Sensor::*value;
    bool required;
  };
  static const Coefficient kCoefficients[] = {
      {"FOffset", &COxTWL_F_Sensor::FOffset, true}, {"SOC", &COxTWL_F_Sensor::Soc, true},
      {"Tau20", &COxTWL_F_Sensor::Tau20, false},    {"A", &COxTWL_F_Sensor::A, true},
      {"B", &COxTWL_F_Sensor::B, true},             {"C", &COxTWL_F_Sensor::C, true},
      {"E", &COxTWL_F_Sensor::E, true},             {"D1", &COxTWL_F_Sensor::D1, true},
      {"D2", &COxTWL_F_Sensor::D2, true},           {"H1", &COxTWL_F_Sensor::H1, true},
      {"H2", &COxTWL_F_Sensor::H2, true},           {"H3", &COxTWL_F_Sensor::H3, true},
  };
  constexpr std::size_t kCount = std::size(kCoefficients);
  bool found[kCount] = {};
  for (int i = 0; i < element->GetNumberOfChildren(); ++i) {
    CXMLNode* node = element->GetChild(i);
    if (node->GetType() != XML_NODE_ELEMENT) continue;
    auto* child = static_cast<CXMLElement*>(node);
    // Only a child holding exactly one text is read. An empty element is passed over and, if its
    // coefficient is required, counts as missing.
    if (child->GetNumberOfChildren() != 1 || child->GetChild(0)->GetType() != XML_NODE_TEXT) continue;
    const CString text = static_cast<CXMLTextNode*>(child->GetChild(0))->GetText();
    const CString name = child->GetName();
    if (name == "SerialNum") {
      sensor->SetSerialNum(text.GetString());
    } else if (name == "CalDate") {
      sensor->SetCalDate(text.GetString());
    } else {
      // Children may come in any order; when a name is repeated, the later value replaces the
      // earlier one.
      for (std::size_t k = 0; k < kCount; ++k)
        if (name == kCoefficients[k].name) {
          sensor->*kCoefficients[k].value = std::atof(text.GetString());
          found[k] = true;
        }
    }
  }
  for (std::size_t k = 0; k < kCount; ++k)
    if (kCoefficients[k].required && !found[k]) return 0;
  return 1;
}

std::string TextWithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + " " + reason;
}

std::string PortAndRatesText(int port, const std::vector<int>& rates) {
  std::string list;
  for (int rate : rates) list += (list.empty() ? "" : ", ") + std::to_string(rate);
  // The port is counted from 0 inside the program, so port 0 is shown as COM1.
  return "on COM" + std::to_string(port + 1) + " at " + list + " baud";
}

}  // namespace TWTerminal
