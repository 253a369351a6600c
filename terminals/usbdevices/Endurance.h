#pragma once
// How long a TWL 97 can go on sampling at its sample period: before its
// battery is empty (CBatteryEndurance) and before its memory is full
// (CMemoryEndurance), each as a text and, for the panel, a percentage.
#include <string>

namespace usbDevices {

class CBatteryEndurance {
 public:
  // Samples taken on this battery, the sample period in seconds, and the
  // battery's installation and the instrument's clock in seconds since
  // 1 January 2000 (0 when unknown; truncated toward zero).
  CBatteryEndurance(double samplesOnBattery, double samplePeriod, double batteryTime, double clockTime);
  // False (and "error") for a period below 1 ms or a battery installed more
  // than two days after the clock.
  bool Calculate();
  std::string GetText() const;
  // What is left of the battery, rounded to a whole percentage (0 when not valid).
  int GetPercentage() const;

  double m_dSamples;
  double m_dSamplePeriod;
  double m_dUsed = 0;
  double m_dRemaining = 0;
  double m_dDaysRemaining = 0;
  int m_nBatteryTime;
  int m_nClockTime;
  bool m_bValid = false;
};

class CMemoryEndurance {
 public:
  CMemoryEndurance(int bytesUsed, int bytesFree, double samplePeriod);
  std::string GetText() const;
  // The free share rounded to a whole percentage.
  int GetPercentage() const;

  int m_nBytesUsed;
  int m_nBytesFree;
  double m_dSamplePeriod;
  double m_dSeconds = 0, m_dMinutes = 0, m_dHours = 0, m_dDays = 0, m_dWeeks = 0, m_dMonths = 0, m_dYears = 0;
  // 0 when the instrument reports neither used nor free bytes.
  double m_dFreePercentage = 0;
};

}  // namespace usbDevices
