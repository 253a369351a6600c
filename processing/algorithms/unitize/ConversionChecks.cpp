/*
 * Compares what a raw file's header says with the instrument configuration, derives the scan
 * interval and averaging count, and picks a start time from several possible sources. The
 * functions keep no state between calls: they read the header and first-scan records and answer
 * through return values and reference arguments. The two checks treat a fact absent from the
 * header as no conflict, and set the message only when they return 0. Numeric instrument types
 * from the configuration select which header fields count.
 */
#include "processing/algorithms/unitize/ConversionChecks.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/calc/RawScan.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/CTD.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace UN2009 {

namespace {

// Text of white space alone gives an empty string. The casts to unsigned char are needed because
// isspace is undefined for negative char values.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// A channel without a sensor gives an empty serial number, which then matches only a blank one in
// the header.
std::string SensorSerial(const CCTD& configuration, int channel) {
  const CSensor* sensor = configuration.GetSensor(channel);
  return sensor != nullptr ? Trimmed(sensor->GetSerialNum()) : std::string();
}

// Digits followed by "w": the configuration's name of a wide-range cell.
bool IsWideRangeSerial(const std::string& serial) {
  // A lone "w" has no digits and does not count: "1234w" passes, "w" and "12a4w" do not.
  if (serial.size() < 2) return false;
  const char last = serial.back();
  if (last != 'w' && last != 'W') return false;
  for (std::size_t i = 0; i + 1 < serial.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(serial[i]))) return false;
  return true;
}

// Profiling TWL 69plus (and V2) configurations: their mode and scans averaged.
const C69OxbowPlusCTD* Oxbow69Plus(const CCTD& configuration) {
  // Null when the configuration is of another class, so the result must be tested before use.
  return dynamic_cast<const C69OxbowPlusCTD*>(&configuration);
}

}  // namespace

// Temperature is compared first, so its message is the one shown when both sensors differ. That
// comparison is case-sensitive, while the conductivity comparison ignores case.
int CheckSerialNumbers(const SRawHeaderInfo& header, const CCTD& configuration, std::string& message) {
  const std::string cfgT = SensorSerial(configuration, 0);
  const std::string cfgC = SensorSerial(configuration, 1);
  const std::string headerT = Trimmed(header.temperatureSN);
  const std::string headerC = Trimmed(header.conductivitySN);
  if (headerT != cfgT) {
    message = tw::os::CrtFormat("Error, temperature serial numbers do not match:\nheader = '%s', .xmlcon or .con file = '%s'",
                                headerT.c_str(), cfgT.c_str());
    return 0;
  }
  if (strcasecmp(headerC.c_str(), cfgC.c_str()) == 0) return 1;
  // Header "1234" against configuration "1234w" is let through with a warning. The reverse, a "w"
  // only in the header, is a mismatch.
  if (IsWideRangeSerial(cfgC) && headerC.size() + 1 == cfgC.size() &&
      strncasecmp(headerC.c_str(), cfgC.c_str(), headerC.size()) == 0) {
    TWUtility::CDiagnostics::Log(
        "Warning: .XMLCON or .con file specifies wide range conductivity, but 'w' was not found conductivity serial "
        "number in header.",
        TWUtility::CDiagnostics::LOG_WARNINGS);
    return 1;
  }
  message = tw::os::CrtFormat("Error, conductivity serial numbers do not match:\nheader = '%s', .xmlcon or .con file = '%s'",
                              headerC.c_str(), cfgC.c_str());
  return 0;
}

// Four decimals set the tolerance of the comparison: 1/24 s and 0.04167 s both become "0.0417" and
// agree.
std::string IntervalText(double seconds) { return tw::os::CrtFormat("%.4lf", seconds); }

std::string IntervalMismatchText(const std::string& header, const std::string& configuration) {
  return tw::os::CrtFormat("Error, sample intervals do not match,\nData file %s, .con or .xmlcon file %s.",
                           header.c_str(), configuration.c_str());
}

int CheckInterval(const SRawHeaderInfo& header, const CCTD& configuration, std::string& message) {
  const std::string cfgText = IntervalText(configuration.GetScanInterval());
  // Sets the message itself when the texts differ, so the callers below only have to return 0.
  auto matches = [&](double seconds) {
    const std::string text = IntervalText(seconds);
    if (text == cfgText) return true;
    message = IntervalMismatchText(text, cfgText);
    return false;
  };
  const int type = configuration.GetCTD_ID();
  // A TWL 72plus configuration fixes no real-time interval: its header's
  // interval is the one, checked for being a real-time rate before.
  if (type == 15) return 1;
  // This general check applies to the types that remain; the switch then adds those of particular
  // types.
  if (header.bIntervalFound && header.bIntervalValid && !matches(header.interval)) return 0;
  switch (type) {
    case 0:
      if (header.bInterval66 && !matches(header.interval66)) return 0;
      [[fallthrough]];
    // Type 0 arrives here as well after its own check, so the mode rules hold for it too.
    case 1:
    case 3:
    case 10:
    case 11:
      // A count of 0 is treated as not given. With 2 scans averaged the header means 2 / 4.0 = 0.5
      // s.
      if (header.mode == 1 && header.bScansAveraged && header.nScansAveraged != 0 &&
          !matches(header.nScansAveraged / 4.0))
        return 0;
      if (header.mode == 2 && header.bModeInterval && !matches(header.modeInterval)) return 0;
      break;
    case 5:
      // Eight scans averaged give 8 * 0.125 = 1 s.
      if (header.bScansAveraged && header.nScansAveraged != 0 && !matches(header.nScansAveraged * 0.125)) return 0;
      break;
    case 8: {
      const auto* c264 = dynamic_cast<const C264PlusCTD*>(&configuration);
      // Here the counts themselves are compared, not intervals, and the check is skipped if the
      // configuration is not of the expected class.
      if (c264 != nullptr && header.b264ScansAveraged && header.n264ScansAveraged != 0 &&
          header.n264ScansAveraged != c264->GetnScansToAvg()) {
        message = tw::os::CrtFormat("Error, scans averaged do not match\ndata file %d, .con or .xmlcon file %d.",
                                    header.n264ScansAveraged, c264->GetnScansToAvg());
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

// Starts from the configuration's interval and a count of 1, then lets header facts replace them
// by instrument type. Types not listed, 0 among them, keep these starting values.
void CalcIntervalAndScansAveraged(const SRawHeaderInfo& header, const CCTD& configuration, int input72PlusXML,
                                  double& interval, int& scansAveraged) {
  scansAveraged = 1;
  interval = configuration.GetScanInterval();
  const bool headerInterval = header.bIntervalFound && header.bIntervalValid;
  switch (configuration.GetCTD_ID()) {
    case 1:
    case 3:
    case 10:
    case 11:
      if (header.mode == 0) {
        const C69OxbowPlusCTD* plus = Oxbow69Plus(configuration);
        // With no mode in the header, the configuration's averaging count is used. A count of 0
        // becomes one scan of 0.25 s; otherwise the configured interval stands unless it is 0, so
        // a count of 4 then gives 1 s.
        if (plus != nullptr && plus->GetMode() != 1) {
          scansAveraged = plus->GetnScansToAvg();
          if (scansAveraged == 0) {
            scansAveraged = 1;
            interval = 0.25;
          }
          if (interval == 0.0) interval = 0.25 * scansAveraged;
        } else if (interval == 0.0) {
          interval = 10.0;
        }
      } else if (header.mode == 1) {
        if (header.bScansAveraged) {
          // The header's count overrides the configured interval. Dividing by 4.0 keeps the
          // fraction: 3 scans give 0.75 s, and a count of 0 is taken as 1, giving 0.25 s.
          scansAveraged = header.nScansAveraged != 0 ? header.nScansAveraged : 1;
          interval = scansAveraged / 4.0;
        } else if (interval == 0.0) {
          interval = 0.25;
        }
      } else if (header.mode == 2) {
        if (header.bModeInterval) interval = header.modeInterval;
        // Also catches an interval of 0 taken from the header on the line before.
        if (interval == 0.0) interval = 10.0;
      }
      break;
    case 5:
      // The averaging count has priority over a stated interval: 4 scans give 0.5 s. A stated
      // interval is used only above 0.1 s, and the count then stays 1.
      if (header.bScansAveraged && header.nScansAveraged != 0) {
        scansAveraged = header.nScansAveraged;
        interval = scansAveraged * 0.125;
      } else if (headerInterval && header.interval > 0.1) {
        interval = header.interval;
      }
      break;
    case 8:
      if (header.b264ScansAveraged && header.n264ScansAveraged != 0) {
        scansAveraged = header.n264ScansAveraged;
        // Twelve scans averaged give 12 / 24.0 = 0.5 s.
        interval = scansAveraged / 24.0;
      }
      break;
    case 15:
      // The flag fixes the interval at 1/16 s whatever the header says. Without it, a header
      // interval of 0.1 s or less is ignored and the configuration's stands.
      if (input72PlusXML)
        interval = 0.0625;
      else if (headerInterval && header.interval > 0.1)
        interval = header.interval;
      break;
    default:
      break;
  }
}

int SecondsToTM(double seconds, struct tm* time, int baseYear) {
  // The self-comparison rejects NaN, and the limits reject infinities and values whose conversion
  // to time_t could overflow.
  if (time == nullptr || !(seconds == seconds) || seconds < -1e12 || seconds > 1e12) return 0;
  struct tm base {};
  base.tm_year = baseYear - 1900;
  base.tm_mday = 1;
  // timegm reads the fields as UTC, so the local time zone has no effect. Month 0 is January, left
  // so by the zeroed struct.
  const time_t start = timegm(&base);
  // The cast drops the fraction: base year 2000 and 86400.9 seconds give 2 January 2000, 00:00:00.
  const time_t t = start + static_cast<time_t>(seconds);
  return gmtime_r(&t, time) != nullptr ? 1 : 0;
}

std::string StartTimeText(const struct tm& time) {
  // struct tm counts months from 0 and years from 1900, so month 2, day 5, year 126 is 5 March
  // 2026.
  return tw::os::CrtFormat("%s %02d %d %02d:%02d:%02d", TWUtility::GetMonthName(time.tm_mon + 1), time.tm_mday,
                           time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
}

SStartTimeChoice ChooseStartTime(int option, int instrumentType, const SRawHeaderInfo& header,
                                 const SFirstScanInfo& firstScan) {
  enum Source { kInstrumentScan, kInstrumentHeader, kNmeaScan, kNmeaHeader, kSystemScan, kSystemHeader, kUpload };
  // False when the source has no time or its seconds cannot be converted. The source text may be
  // set by then, so the caller must discard a failed choice.
  auto attempt = [&](int source, SStartTimeChoice& choice) {
    switch (source) {
      case kInstrumentScan: {
        if (!firstScan.bInstrumentTime) return false;
        // The calculation library knows from when each instrument's clock counts.
        choice.source = "Instrument's time stamp, first data scan";
        return SecondsToTM(firstScan.instrumentSeconds, &choice.time, CalcCTD::InstrumentClockEpochYear(instrumentType)) != 0;
      }
      case kInstrumentHeader:
        if (!header.bInstrumentTime) return false;
        choice.time = header.instrumentTime;
        choice.source = "Instrument's time stamp, header";
        return true;
      case kNmeaScan: {
        if (!firstScan.bNmeaTime) return false;
        // The 1970 epoch is used only when its flag is set alone; with both flags set, 2000 wins.
        const int base = firstScan.bNmeaEpoch1970 && !firstScan.bNmeaEpoch2000 ? 1970 : 2000;
        choice.source = "NMEA time, first data scan";
        return SecondsToTM(firstScan.nmeaSeconds, &choice.time, base) != 0;
      }
      case kNmeaHeader:
        if (!header.bNmeaTime) return false;
        choice.time = header.nmeaTime;
        choice.source = "NMEA time, header";
        return true;
      case kSystemScan:
        if (!firstScan.bSystemTime) return false;
        choice.source = "System UTC, first data scan.";
        return SecondsToTM(firstScan.systemSeconds, &choice.time, 1970) != 0;
      case kSystemHeader:
        if (!header.bSystemUTC) return false;
        choice.time = header.systemUTC;
        choice.source = "System UTC, header";
        return true;
      case kUpload:
        if (!header.bUploadTime) return false;
        choice.time = header.uploadTime;
        choice.source = "System UpLoad Time";
        return true;
      default:
        return false;
    }
  };
  std::vector<int> order;
  switch (option) {
    case 0:
      order = {kInstrumentScan, kInstrumentHeader};
      break;
    case 1:
      order = {kNmeaScan, kNmeaHeader};
      break;
    case 2:
      order = {kSystemScan, kSystemHeader};
      break;
    case 3:
      order = {kUpload};
      break;
    default:
      break;
  }
  // Adds the sources not yet listed, without repeats. Option 1 gives NMEA scan and header, then
  // instrument scan and header, system scan, system header and upload. An option outside 0 to 3
  // leaves just this fixed order.
  for (int s : {kInstrumentScan, kInstrumentHeader, kNmeaScan, kSystemScan, kNmeaHeader, kSystemHeader, kUpload})
    if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
  for (int s : order) {
    // A new choice for each attempt, so nothing from a failed source remains in the result.
    SStartTimeChoice choice;
    if (attempt(s, choice)) {
      choice.found = true;
      return choice;
    }
  }
  // No source had a usable time: found stays false and the caller must test it.
  return {};
}

}  // namespace UN2009
