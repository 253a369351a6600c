/*
 * Turns the CTD's Digiquartz coefficients and the deployment settings into the Holdfast's text
 * commands and sends them one by one from the worker thread. Prepare must have loaded the
 * instrument configuration first, because the coefficients are read from it. The thread then runs
 * the coefficient step and, if that succeeded, the deployment step. Both send through Step, which
 * keeps the failed command and its reason for ReportFailure.
 */
#include "terminals/autofire/ProgramHoldfast.h"

#include <cstdio>
#include <cstdlib>

#include "platform/config/SensorKinds.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
// Added after a command has been accepted, on top of the wait for the prompt inside Step.
constexpr DWORD kAfterCommandMs = 50;
}  // namespace

// Shifts the point of "%9.6e" one digit to the right and lowers the exponent by one to match:
// 123.456 prints as "1.234560e+02" and becomes "12.34560e+01". A minus sign stays in front, and
// infinity or NaN, having no point, comes back as printed.
std::string CProgramHoldfast::FormatCoefficient(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%9.6e", value);
  const std::string formatted = text;
  const std::size_t e = formatted.find('e');
  const std::size_t point = formatted.find('.');
  if (e == std::string::npos || point == std::string::npos || point > e) return formatted;
  const std::string integer = formatted.substr(0, point);
  const std::string fraction = formatted.substr(point + 1, e - point - 1);
  const int exponent = std::atoi(formatted.c_str() + e + 1) - 1;
  const std::string exponentText = exponent >= 0 ? tw::os::CrtFormat("+%02d", exponent) : tw::os::CrtFormat("%03d", exponent);
  return integer + fraction.substr(0, 1) + "." + fraction.substr(1) + "e" + exponentText;
}

int CProgramHoldfast::Prepare() { return LoadInstrumentConfiguration() ? 1 : 0; }

int CProgramHoldfast::ProgramPressureCoefficients() {
  if (!m_pInstrumentConfiguration) return 0;
  const int index = m_pInstrumentConfiguration->FindSensor(SENSOR_PRESSURE_DIGIQUARTZ_TC, 0);
  const CPressureDigiquartzTC_Sensor* sensor = nullptr;
  // An index below 2 or past the last sensor counts as not found, and so does a sensor of another
  // class.
  if (index >= 2 && index < m_pInstrumentConfiguration->GetSensorCount())
    sensor = dynamic_cast<const CPressureDigiquartzTC_Sensor*>(m_pInstrumentConfiguration->GetSensor(index));
  if (!sensor) {
    CDiagnostics::Log("Pressure Digiquartz TC Sensor object not found.", CDiagnostics::LOG_ERRORS);
    // Nothing has been sent yet; the first coefficient's name stands in so that the failure
    // message has a command to show.
    m_strFailedCommand = "pc1";
    m_strFailure = "no Digiquartz pressure sensor in the configuration";
    return 0;
  }
  const std::pair<const char*, double> coefficients[] = {
      {"pc1", sensor->C1}, {"pc2", sensor->C2}, {"pc3", sensor->C3}, {"pt1", sensor->T1},         {"pt2", sensor->T2},
      {"pt3", sensor->T3}, {"pt4", sensor->T4}, {"pd", sensor->D1},  {"padm", sensor->AD590M}, {"padb", sensor->AD590B},
  };
  for (const auto& [name, value] : coefficients) {
    if (!Step(std::string(name) + "=" + FormatCoefficient(value) + "\r\n")) return 0;
    Sleep(kAfterCommandMs);
  }
  return 1;
}

int CProgramHoldfast::ProgramDeployment() {
  const CSettings& s = *m_pSettings;
  // Any type other than 1 or 2 is sent as alkaline.
  const char* battery = s.m_BatteryType == 1 ? "nimh" : s.m_BatteryType == 2 ? "nicad" : "alkaline";
  std::vector<std::string> commands = {
      tw::os::CrtFormat("batterytype=%s\r\n", battery),
      tw::os::CrtFormat("bb%s\r\n", s.m_BottomBottleEnabled ? "y" : "n"),
      tw::os::CrtFormat("bbt=%d\r\n", static_cast<int>(s.m_StationaryTimeOnBottom)),
      tw::os::CrtFormat("bbp=%d\r\n", static_cast<int>(s.m_BottomPressureWindow)),
      tw::os::CrtFormat("bup=%d\r\n", static_cast<int>(s.m_PressureToEnableBottomBottle)),
      tw::os::CrtFormat("bud=%d\r\n", static_cast<int>(s.m_PressureDecreaseToDetermineUpcast)),
      tw::os::CrtFormat("nb=%d\r\n", s.m_NumberOfBottles),
  };
  // Bottles and positions are stored from 0 and sent from 1: first bottle, position 4 gives "bs
  // 1,5". The whole firing order goes out before the first closure pressure.
  for (int i = 0; i < s.m_NumberOfBottles; ++i)
    commands.push_back(tw::os::CrtFormat("bs %d,%d\r\n", i + 1, s.m_Bottles[i].m_Position + 1));
  for (int i = 0; i < s.m_NumberOfBottles; ++i)
    commands.push_back(tw::os::CrtFormat("bc %d,%d\r\n", i + 1, static_cast<int>(s.m_Bottles[i].m_FireAt)));
  for (const std::string& command : commands) {
    if (!Step(command)) return 0;
    Sleep(kAfterCommandMs);
  }
  return 1;
}

DWORD CProgramHoldfast::ThreadFunction() {
  BeginProgramming();
  // The && keeps the deployment from being sent after a failed coefficient.
  const bool ok = ProgramPressureCoefficients() && ProgramDeployment();
  if (ok) {
    m_bSucceeded = true;
    CDiagnostics::Log(("PROGRAM: the " + SamplerName() + " was programmed.").c_str(), CDiagnostics::LOG_INFORMATION);
  } else {
    ReportFailure();
  }
  End();
  return 0;
}

}  // namespace ptaf
