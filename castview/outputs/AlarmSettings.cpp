/*
 * Moves a set of alarm settings to and from XML, compares sets and prints them as text. Reading
 * and writing use the same element names, with each number in a "value" attribute, so a name must
 * change in both or not at all. Reading tolerates missing elements, while writing stops at the
 * first error and returns it. The PC's set adds its speaker flag beside the alarm elements and
 * leaves the rest to the base class.
 */
#include "castview/outputs/AlarmSettings.h"

#include <sstream>
#include <string>

#include "castview/hub/ShellHelpers.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

// Reads into a local first, so a missing or unreadable child leaves the field as it was. The
// overload for doubles works alike.
void ReadValue(TWLXML::CInputNode* node, const char* name, int* field) {
  int value = 0;
  if (node->GetChildIntAttribute(name, &value, "value") == 0) *field = value;
}

void ReadValue(TWLXML::CInputNode* node, const char* name, double* field) {
  double value = 0.0;
  if (node->GetChildDoubleAttribute(name, &value, "value") == 0) *field = value;
}

const char* const kDashes = "---------------------------------------------\n";

}  // namespace

// Uses the stream's default format of six significant digits without trailing zeros: 10.0 gives
// "10", 1234.5678 gives "1234.57" and 1234567 gives "1.23457e+06".
std::string ReportNumber(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Doubles are compared exactly, so 10 and 10.0000001 make two sets differ although ReportNumber
// writes both as "10".
bool SAlarmSettings::operator==(const SAlarmSettings& other) const {
  return m_bAltimeterEnable == other.m_bAltimeterEnable && m_dAltimeterSetPoint == other.m_dAltimeterSetPoint &&
         m_dHysteresis == other.m_dHysteresis && m_dMinimumPressureToEnable == other.m_dMinimumPressureToEnable &&
         m_bMinimumPressureEnable == other.m_bMinimumPressureEnable &&
         m_dMinimumPressureSetPoint == other.m_dMinimumPressureSetPoint &&
         m_bMaximumPressureEnable == other.m_bMaximumPressureEnable &&
         m_dMaximumPressureSetPoint == other.m_dMaximumPressureSetPoint &&
         m_bBottomContactEnable == other.m_bBottomContactEnable;
}

LONG SAlarmSettings::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // Without this, an alarm whose element is missing would stay enabled from the set's earlier
  // contents.
  m_bAltimeterEnable = m_bMinimumPressureEnable = m_bMaximumPressureEnable = m_bBottomContactEnable = 0;
  // A child is closed only if it was opened, which brings the node back to the same level before
  // the next alarm is looked up.
  if (node->OpenChild("AltimeterAlarm") == 0) {
    ReadValue(node, "Enable", &m_bAltimeterEnable);
    ReadValue(node, "SetPoint", &m_dAltimeterSetPoint);
    ReadValue(node, "Hysteresis", &m_dHysteresis);
    ReadValue(node, "MinimumPressureToEnable", &m_dMinimumPressureToEnable);
    node->CloseChild();
  }
  if (node->OpenChild("MinimumPressureAlarm") == 0) {
    ReadValue(node, "Enable", &m_bMinimumPressureEnable);
    ReadValue(node, "SetPoint", &m_dMinimumPressureSetPoint);
    node->CloseChild();
  }
  // The element's name is spelt as the program setups have always had it.
  if (node->OpenChild("MaxiumuPressureAlarm") == 0) {
    ReadValue(node, "Enable", &m_bMaximumPressureEnable);
    ReadValue(node, "SetPoint", &m_dMaximumPressureSetPoint);
    node->CloseChild();
  }
  if (node->OpenChild("BottomContactSwitchAlarm") == 0) {
    ReadValue(node, "Enable", &m_bBottomContactEnable);
    node->CloseChild();
  }
  return 0;
}

LONG SAlarmSettings::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // From here each step runs only while result is 0, so the first failure skips the rest and
  // becomes the return value.
  LONG result = node->OpenChild("AltimeterAlarm");
  if (result == 0) result = node->PutChildWithIntAttribute("Enable", m_bAltimeterEnable, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("SetPoint", m_dAltimeterSetPoint, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("Hysteresis", m_dHysteresis, "value");
  if (result == 0)
    result = node->PutChildWithDoubleAttribute("MinimumPressureToEnable", m_dMinimumPressureToEnable, "value");
  if (result == 0) result = node->CloseChild();
  if (result == 0) result = node->OpenChild("MinimumPressureAlarm");
  if (result == 0) result = node->PutChildWithIntAttribute("Enable", m_bMinimumPressureEnable, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("SetPoint", m_dMinimumPressureSetPoint, "value");
  if (result == 0) result = node->CloseChild();
  // Must match the spelling that ReadXML looks for; otherwise the maximum pressure alarm would
  // read back as disabled.
  if (result == 0) result = node->OpenChild("MaxiumuPressureAlarm");
  if (result == 0) result = node->PutChildWithIntAttribute("Enable", m_bMaximumPressureEnable, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("SetPoint", m_dMaximumPressureSetPoint, "value");
  if (result == 0) result = node->CloseChild();
  if (result == 0) result = node->OpenChild("BottomContactSwitchAlarm");
  if (result == 0) result = node->PutChildWithIntAttribute("Enable", m_bBottomContactEnable, "value");
  if (result == 0) result = node->CloseChild();
  return result;
}

// The stream must be open. The remote display's set gets no heading here, and set points are
// printed only for enabled alarms, since a disabled one does not use them.
void SAlarmSettings::WriteReport(FILE* stream, int kind) const {
  if (kind == kDeckUnitAlarmReport) std::fprintf(stream, "%sTWL 64plus Deck Unit Alarms\n", kDashes);
  if (kind == kPCAlarmReport) std::fprintf(stream, "%sPC Alarms\n", kDashes);
  const auto setPoint = [stream](double value) {
    std::fprintf(stream, "      Set point:                     %s\n", ReportNumber(value).c_str());
  };
  std::fprintf(stream, "   Enable minimum pressure alarm:    %s\n", YesNoText(m_bMinimumPressureEnable));
  if (m_bMinimumPressureEnable) setPoint(m_dMinimumPressureSetPoint);
  std::fprintf(stream, "   Enable maximum pressure alarm:    %s\n", YesNoText(m_bMaximumPressureEnable));
  if (m_bMaximumPressureEnable) setPoint(m_dMaximumPressureSetPoint);
  std::fprintf(stream, "   Enable altimeter alarm:           %s\n", YesNoText(m_bAltimeterEnable));
  if (m_bAltimeterEnable) {
    setPoint(m_dAltimeterSetPoint);
    std::fprintf(stream, "      Hysteresis:                    %s\n", ReportNumber(m_dHysteresis).c_str());
    std::fprintf(stream, "      Minimum pressure:              %s\n", ReportNumber(m_dMinimumPressureToEnable).c_str());
  }
  // The deck unit's report leaves this line out: the alarm manager puts bottom contact in that
  // set's mask whatever the flag says.
  if (kind == kRemoteDisplayAlarmReport || kind == kPCAlarmReport)
    std::fprintf(stream, "   Enable bottom contact alarm:      %s\n", YesNoText(m_bBottomContactEnable));
}

LONG SAlarmSettingsPC::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  m_bUseInternalSpeaker = 0;
  // Read from the node itself, before the base class opens and closes the alarm children.
  ReadValue(node, "UseInternalSpeaker", &m_bUseInternalSpeaker);
  return SAlarmSettings::ReadXML(node);
}

LONG SAlarmSettingsPC::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  const LONG result = node->PutChildWithIntAttribute("UseInternalSpeaker", m_bUseInternalSpeaker, "value");
  return result == 0 ? SAlarmSettings::WriteXML(node) : result;
}

}  // namespace CV2004
