/*
 * Compares, loads, stores and reports the remote display's settings. ReadXML and WriteXML share
 * their element names, with each plain field in a "value" attribute: a name changed in only one of
 * them would leave that field unread, and ReadXML would still return 0.
 */
#include "castview/outputs/RemoteDisplaySettings.h"

#include "castview/hub/ShellHelpers.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

const char* RemoteDisplayDataTypeName(int type) {
  switch (type) {
    case kDisplayAltimeter: return "altimeter height";
    case kDisplayPressure: return "pressure";
    case kDisplayPressureAndAltimeter: return "altimeter height, pressure";
    case kDisplayDepth: return "depth";
    case kDisplayDepthAndAltimeter: return "altimeter height, depth";
    // WriteReport tests for this null and prints an empty name instead.
    default: return nullptr;
  }
}

// The seconds are compared exactly, without a tolerance. A new setting must be added here as well,
// or two records that differ only in it count as equal.
bool CTWL65RemoteDisplaySettings::operator==(const CTWL65RemoteDisplaySettings& other) const {
  return m_bEnableRemoteDisplay == other.m_bEnableRemoteDisplay && m_nComPort == other.m_nComPort &&
         m_dSecondsBetweenUpdates == other.m_dSecondsBetweenUpdates &&
         m_nRemoteDisplayDataType == other.m_nRemoteDisplayDataType && m_nDepthType == other.m_nDepthType &&
         m_AlarmSettings == other.m_AlarmSettings;
}

LONG CTWL65RemoteDisplaySettings::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  int value = 0;
  // The variable is shared by all the integer reads, so it is copied only after a read that
  // returned 0; otherwise a field could take its neighbour's number.
  if (node->GetChildIntAttribute("EnableRemoteDisplay", &value, "value") == 0) m_bEnableRemoteDisplay = value;
  if (node->GetChildIntAttribute("ComPort", &value, "value") == 0) m_nComPort = value;
  double seconds = 0.0;
  if (node->GetChildDoubleAttribute("SecondsBetweenUpdates", &seconds, "value") == 0) m_dSecondsBetweenUpdates = seconds;
  if (node->GetChildIntAttribute("RemoteDisplayDataType", &value, "value") == 0) m_nRemoteDisplayDataType = value;
  if (node->GetChildIntAttribute("DepthType", &value, "value") == 0) m_nDepthType = value;
  // The result is not looked at: failing to read the alarm settings does not fail the whole read.
  node->ReadChildObject("AlarmSettings", &m_AlarmSettings);
  return 0;
}

LONG CTWL65RemoteDisplaySettings::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->PutChildWithIntAttribute("EnableRemoteDisplay", m_bEnableRemoteDisplay, "value");
  // From here on each step runs only if those before it succeeded, so the first error is the one
  // returned.
  if (result == 0) result = node->PutChildWithIntAttribute("ComPort", m_nComPort, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("SecondsBetweenUpdates", m_dSecondsBetweenUpdates, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("RemoteDisplayDataType", m_nRemoteDisplayDataType, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("DepthType", m_nDepthType, "value");
  if (result == 0) result = node->WriteChildObject("AlarmSettings", &m_AlarmSettings);
  return result;
}

void CTWL65RemoteDisplaySettings::WriteReport(FILE* stream) const {
  std::fprintf(stream, "---------------------------------------------\nTWL 65 Remote Display\n");
  std::fprintf(stream, "   Enable TWL 65 Remote Display:     %s\n", YesNoText(m_bEnableRemoteDisplay));
  if (m_bEnableRemoteDisplay) {
    const char* name = RemoteDisplayDataTypeName(m_nRemoteDisplayDataType);
    // The text from ReportNumber is a temporary that lives until this call ends, long enough for
    // its c_str().
    std::fprintf(stream,
                 "   Seconds between updates:          %s\n   Com port:                         COM%d\n"
                 "   Data type:                        %s\n",
                 ReportNumber(m_dSecondsBetweenUpdates).c_str(), m_nComPort + 1, name ? name : "");
    // Types 4 and 5 have this bit set (binary 100 and 101), types 1 to 3 do not.
    if (m_nRemoteDisplayDataType & kDisplayDepthBit)
      std::fprintf(stream, "   Depth type:                       %s\n", m_nDepthType == 1 ? "Salt water" : "Fresh water");
    m_AlarmSettings.WriteReport(stream, kRemoteDisplayAlarmReport);
  }
}

}  // namespace CV2004
