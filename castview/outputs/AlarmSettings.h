#pragma once
// One set of alarm settings (the deck unit's, the remote display's or the
// PC's): the altimeter alarm with its hysteresis and the pressure it needs,
// the minimum and maximum pressure alarms and the bottom-contact alarm.
#include <cstdio>
#include <string>

#include "libs/xml/DocObj.h"

namespace CV2004 {

// The bits of an alarm state and of an enable mask.
inline constexpr int kAlarmMinimumPressure = 1;
inline constexpr int kAlarmMaximumPressure = 2;
inline constexpr int kAlarmBottomContact = 4;
inline constexpr int kAlarmAltimeter = 8;

// Which heading a set's report has.
enum EAlarmReportKind { kDeckUnitAlarmReport = 0, kRemoteDisplayAlarmReport = 1, kPCAlarmReport = 2 };

class SAlarmSettings : public TWLXML::IDocObj {
 public:
  int m_bAltimeterEnable = 0;
  double m_dAltimeterSetPoint = 0.0;
  double m_dHysteresis = 0.0;
  double m_dMinimumPressureToEnable = 0.0;
  int m_bMinimumPressureEnable = 0;
  double m_dMinimumPressureSetPoint = 0.0;
  int m_bMaximumPressureEnable = 0;
  double m_dMaximumPressureSetPoint = 0.0;
  int m_bBottomContactEnable = 0;

  bool operator==(const SAlarmSettings& other) const;
  bool operator!=(const SAlarmSettings& other) const { return !(*this == other); }
  // Reading clears the four enable flags first; a missing element leaves
  // its values as they were.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void WriteReport(FILE* stream, int kind) const;
};

class SAlarmSettingsPC : public SAlarmSettings {
 public:
  // Tones on the internal speaker rather than the system sound.
  int m_bUseInternalSpeaker = 0;

  bool operator==(const SAlarmSettingsPC& other) const {
    return SAlarmSettings::operator==(other) && m_bUseInternalSpeaker == other.m_bUseInternalSpeaker;
  }
  bool operator!=(const SAlarmSettingsPC& other) const { return !(*this == other); }
  // A missing "UseInternalSpeaker" reads as 0.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
};

// A number as the settings reports write it.
std::string ReportNumber(double value);

}  // namespace CV2004
