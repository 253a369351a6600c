/*
 * Estimates how long sampling can go on, from battery drain in one class and from free memory in
 * the other. CBatteryEndurance needs Calculate() after construction: it sets m_bValid, without
 * which the text is "error" and the percentage 0. CMemoryEndurance works out its figures in the
 * constructor. Both print the largest unit of which more than two are left, falling back to
 * seconds.
 */
#include "terminals/usbdevices/Endurance.h"

#include "platform/os/NumberFormat.h"

namespace usbDevices {

namespace {

constexpr double kCapacity = 2000;
constexpr double kAwakeSecondsPerSample = 0.44;
constexpr double kAsleepPerDay = 0.601;
constexpr double kPerSample = 0.000371;
constexpr double kPerDay = 0.067;
// 123 samples in each 512-byte memory page.
constexpr double kBytesPerSample = 512.0 / 123.0;

// Casting a double outside the int range is undefined, so the value is held at the bounds first.
// The negated test also catches NaN, which becomes 0.
int Truncated(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : -2147483647 - 1;
  if (value > 2147483647.0) return 2147483647;
  return static_cast<int>(value);
}

}  // namespace

CBatteryEndurance::CBatteryEndurance(double samplesOnBattery, double samplePeriod, double batteryTime,
                                     double clockTime)
    : m_dSamples(samplesOnBattery),
      m_dSamplePeriod(samplePeriod),
      m_nBatteryTime(Truncated(batteryTime)),
      m_nClockTime(Truncated(clockTime)) {}

bool CBatteryEndurance::Calculate() {
  m_dDaysRemaining = 0;
  m_bValid = false;
  if (m_dSamplePeriod < 0.001) return false;
  double days = (static_cast<double>(m_nClockTime) - static_cast<double>(m_nBatteryTime)) / 86400;
  if (days < -2) return false;
  // A battery time slightly ahead of the clock counts as just installed: one day ahead gives -1,
  // which becomes 0.
  if (days < 0) days = 0;
  const double n = m_dSamples;
  m_dUsed = (days - n * kAwakeSecondsPerSample / 86400) * kAsleepPerDay + n * kPerSample + days * kPerDay;
  m_dRemaining = kCapacity - m_dUsed;
  m_bValid = true;
  // An empty battery is still a valid result: the days stay 0 and GetText() gives "0 seconds".
  if (m_dRemaining < 0) {
    m_dRemaining = 0;
    return true;
  }
  // At a period of 10 s there are 8640 samples a day, so the drain is 0.575 asleep + 3.205 for
  // samples + 0.067 fixed = 3.847 a day. A full 2000 then lasts about 519.9 days, shown as "17.33
  // months".
  const double perDay = 86400 / m_dSamplePeriod;
  m_dDaysRemaining =
      m_dRemaining / ((86400 - kAwakeSecondsPerSample * perDay) / 86400 * kAsleepPerDay + kPerSample * perDay + kPerDay);
  return true;
}

std::string CBatteryEndurance::GetText() const {
  if (!m_bValid) return "error";
  const double d = m_dDaysRemaining;
  // Exactly 14 days is not more than two weeks, so it reads "14.00 days".
  if (d / 365.25 > 2) return tw::os::CrtFormat("%1.2lf years", d / 365.25);
  if (d / 30 > 2) return tw::os::CrtFormat("%1.2lf months", d / 30);
  if (d / 7 > 2) return tw::os::CrtFormat("%1.2lf weeks", d / 7);
  if (d > 2) return tw::os::CrtFormat("%1.2lf days", d);
  if (d * 24 > 2) return tw::os::CrtFormat("%1.2lf hours", d * 24);
  if (d * 1440 > 2) return tw::os::CrtFormat("%1.2lf minutes", d * 1440);
  return tw::os::CrtFormat("%d seconds", Truncated(d * 86400));
}

int CBatteryEndurance::GetPercentage() const {
  if (!m_bValid) return 0;
  const double left = m_dUsed < kCapacity ? (1 - m_dUsed / kCapacity) * 100 : 0;
  return left + 0.5 > 100 ? 100 : static_cast<int>(left + 0.5);
}

CMemoryEndurance::CMemoryEndurance(int bytesUsed, int bytesFree, double samplePeriod)
    : m_nBytesUsed(bytesUsed), m_nBytesFree(bytesFree), m_dSamplePeriod(samplePeriod) {
  // 512 free bytes hold 123 samples, which at 10 s give 1230 s, or 20.5 minutes.
  m_dSeconds = samplePeriod * bytesFree / kBytesPerSample;
  m_dMinutes = m_dSeconds / 60;
  m_dHours = m_dMinutes / 60;
  m_dDays = m_dHours / 24;
  m_dWeeks = m_dDays / 7;
  m_dMonths = m_dDays / 30;
  m_dYears = m_dMonths / 12;  // a year of 360 days
  // Added as doubles, since the sum of two large int counts could overflow an int.
  const double total = static_cast<double>(bytesFree) + static_cast<double>(bytesUsed);
  m_dFreePercentage = total != 0 ? 100.0 * bytesFree / total : 0;
}

int CMemoryEndurance::GetPercentage() const {
  return m_dFreePercentage + 0.5 > 100 ? 100 : static_cast<int>(m_dFreePercentage + 0.5);
}

std::string CMemoryEndurance::GetText() const {
  if (m_dYears > 2) return tw::os::CrtFormat("%1.2lf years", m_dYears);
  if (m_dMonths > 2) return tw::os::CrtFormat("%1.2lf months", m_dMonths);
  if (m_dWeeks > 2) return tw::os::CrtFormat("%1.2lf weeks", m_dWeeks);
  if (m_dDays > 2) return tw::os::CrtFormat("%1.2lf days", m_dDays);
  if (m_dHours > 2) return tw::os::CrtFormat("%1.2lf hours", m_dHours);
  if (m_dMinutes > 2) return tw::os::CrtFormat("%1.2lf minutes", m_dMinutes);
  return tw::os::CrtFormat("%d seconds", Truncated(m_dSeconds));
}

}  // namespace usbDevices
