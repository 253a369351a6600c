/*
 * Turns a cast plan and an ocean profile into the scans an instrument would send and the files
 * made of them. The constructor fixes the timing once: the interval, the number of scans and the
 * scan range of each bottle firing. After that a scan is worked out from its index, with no
 * running position kept here between calls: Water and Extras feed ScanText or ScanBytes, and
 * WriteFiles joins the scans to the header and the bottle log. The NMEA flag and the upload time
 * are read when text is made, so they must be set before. Scan indices run from 0, but the scan
 * numbers in firings and the bottle log run from 1.
 */
#include "platform/instruments/SimulatedCast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/calc/RawScan.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"

namespace tw::instruments {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Longer casts are cut here, so that a wrong plan cannot fill a disk.
constexpr int kMaxScans = 20'000'000;
constexpr double kRealTimeInterval72Plus = 0.25;
constexpr double kThermosalinographDepth = 3.0;  // metres below the surface
// The TWL 264plus keeps the bottle-confirm bit set for this many scans.
constexpr int kConfirmScans = 5;
constexpr int kMaxBottleRecordScans = 36;

bool IsThermosalinograph(int type) { return type == CTD_71 || type == CTD_87 || type == CTD_71_V2; }

// Degrees and decimal minutes with the sign turned into a letter: 5.125 as a latitude gives "5
// 07.50 N", and -12.5 gives "12 30.00 S". Zero counts as N or E.
std::string LatLonText(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  const double a = std::fabs(degrees);
  const int whole = static_cast<int>(a);
  return tw::os::CrtFormat("%d %05.2f %c", whole, (a - whole) * 60.0, hemisphere);
}

// Whole or absent: a failed write leaves the file of that name as it was.
bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  if (tw::os::ReplaceFileContents(path, text)) return true;
  if (error) *error = "cannot write " + path + ": " + tw::os::SystemErrorText(GetLastError());
  return false;
}

// A dot counts only after the last slash of either kind, so "run.1/cast.hex" gives "run.1/cast",
// while "run.1/cast" is returned unchanged.
std::string WithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

}  // namespace

std::string FormatHeaderTime(double unixTime) {
  // Floor, not a plain cast, which would round times before 1970 towards zero: -0.5 belongs to
  // second -1, not to second 0.
  const time_t t = static_cast<time_t>(std::floor(unixTime));
  struct tm c = {};
  gmtime_r(&t, &c);
  return tw::os::CrtFormat("%s %02d %4d %02d:%02d:%02d", TWUtility::GetMonthName(c.tm_mon + 1), c.tm_mday,
                           c.tm_year + 1900, c.tm_hour, c.tm_min, c.tm_sec);
}

CSimulatedCast::CSimulatedCast(const CCTD& configuration, const SCastPlan& plan, const SOceanProfile& ocean)
    : m_plan(plan), m_ocean(ocean) {
  // The encoder must come first, because Configuration() reads through it and the rest of the
  // constructor takes its settings from there.
  m_encoder = std::make_unique<CScanEncoder>(configuration);
  const CCTD& ctd = m_encoder->Configuration();
  m_bThermosalinograph = IsThermosalinograph(ctd.GetCTD_ID());
  // A positive interval in the plan overrides the configuration's own, and also the 72plus case
  // below.
  m_interval = m_plan.interval > 0.0 ? m_plan.interval : ctd.GetScanInterval();
  // A TWL 72plus sends real-time data averaged over its 16 Hz samples, and
  // its header must state an interval of at least 0.1 s: four scans a second.
  if (m_plan.interval <= 0.0 && ctd.GetCTD_ID() == CTD_72PLUS &&
      static_cast<const C72PlusCTD&>(ctd).GetMode() == 1)
    m_interval = kRealTimeInterval72Plus;
  // Written as a negation so that NaN is caught as well as zero and negative values. The interval
  // is a divisor from here on.
  if (!(m_interval > 0.0)) m_interval = 1.0;
  m_motion = std::make_unique<CCastMotion>(m_plan);
  // The 1 added counts the scan at time 0: a cast of 100 s at 0.25 s has 401 scans. The limit is
  // applied while the value is still a double, so a very long cast cannot overflow the int.
  m_nScans = static_cast<int>(std::min<double>(std::floor(m_motion->Duration() / m_interval) + 1, kMaxScans));
  const std::vector<double>& times = m_motion->FiringTimes();
  for (std::size_t k = 0; k < times.size(); ++k) {
    SFiring f;
    f.order = static_cast<int>(k) + 1;
    f.position = f.order;
    f.seconds = times[k];
    // The first scan at or after the firing, numbered from 1. At an interval of 0.25 s a firing at
    // 10.1 s gives 40.4, rounded up to 41, so scan number 42, which is index 41 at 10.25 s.
    f.firstScan = static_cast<int>(std::ceil(times[k] / m_interval)) + 1;
    // A firing after the last scan is never reported. Leaving the loop drops the remaining times
    // too, which relies on FiringTimes being in ascending order.
    if (f.firstScan > m_nScans) break;
    m_firings.push_back(f);
  }
  // A second pass, because the end of a bottle's record depends on where the next firing begins.
  for (std::size_t k = 0; k < m_firings.size(); ++k) {
    const int next = k + 1 < m_firings.size() ? m_firings[k + 1].firstScan : m_nScans + 1;
    m_firings[k].lastScan = m_firings[k].firstScan + std::min(kMaxBottleRecordScans, next - m_firings[k].firstScan);
  }
}

CSimulatedCast::~CSimulatedCast() = default;

// For a thermosalinograph each call builds a motion of its own, and ScanText and ScanBytes come
// here twice per scan, once directly and once through Extras.
SWaterState CSimulatedCast::Water(int i) const {
  const double seconds = i * m_interval;
  if (!m_bThermosalinograph) return WaterAt(m_ocean, *m_motion, m_plan, seconds);
  // A thermosalinograph sees the surface water along the ship's track.
  SOceanProfile surface = m_ocean;
  // A swing of 0.8 either way with a period of one hour: the highest value comes at 900 s and the
  // lowest at 2700 s.
  surface.surfaceTemperature += 0.8 * std::sin(2.0 * kPi * seconds / 3600.0);
  // Its intake stays at 3 m: a plan that goes there and soaks for good.
  SCastPlan still = m_plan;
  still.maxDepth = still.soakDepth = kThermosalinographDepth;
  still.soakSeconds = 1e9;
  still.heaveAmplitude = 0.0;
  still.bottleDepths.clear();
  // The time to go down 3 m plus one second of margin: 4 s at a descent rate of 1. The lower limit
  // on the rate keeps a rate of zero from dividing by zero.
  const double atIntake = kThermosalinographDepth / std::max(still.descentRate, 0.01) + 1.0;
  SWaterState w = WaterAt(surface, CCastMotion(still), still, atIntake);
  // The state was taken at the fixed moment atIntake, so the scan's own time has to be put back.
  w.seconds = seconds;
  return w;
}

SScanExtras CSimulatedCast::Extras(int i) const {
  SScanExtras e;
  const double seconds = i * m_interval;
  e.unixTime = static_cast<double>(m_plan.startTime) + seconds;
  // The ship drifts slowly; the receiver gives a new fix once a second.
  e.latitude = m_plan.latitude + 1e-6 * seconds;
  e.longitude = m_plan.longitude + 2e-6 * seconds;
  // True when a whole second has begun since the previous scan. At 0.25 s that is scans 0, 4, 8
  // and so on; at 2 s it is every scan.
  e.newFix = i == 0 || std::floor(seconds) != std::floor(seconds - m_interval) ? 1 : 0;
  e.nmeaDepth = m_ocean.bottomDepth;
  e.pumpOn = seconds >= m_plan.pumpDelaySeconds;
  const SWaterState w = Water(i);
  e.bottomContact = w.altitude < 0.5;
  // Firings number scans from 1, hence i + 1. A firing first reported at scan 42 sets the bit in
  // scans 42 to 46, which are indices 41 to 45.
  for (const SFiring& f : m_firings)
    if (i + 1 >= f.firstScan && i + 1 < f.firstScan + kConfirmScans) e.bottleConfirm = true;
  // An eight-bit counter: index 255 gives 255 and index 256 gives 0 again.
  e.modulo = i & 0xFF;
  const auto* deck = dynamic_cast<const C264PlusCTD*>(&Configuration());
  // Counts scans before averaging: with a deck unit averaging 24, index 10 gives 240. For other
  // types the cast yields null and the factor is 1.
  e.rawScanCount = i * (deck ? deck->GetnScansToAvg() : 1);
  e.timebaseGain = 1.0 + m_plan.timebaseDriftPerHour * seconds / 3600.0;
  e.timebaseOffset = 0.25;
  return e;
}

bool CSimulatedCast::IsReferenceScan(int i) const {
  if (Configuration().GetCTD_ID() != CTD_69 || m_plan.referenceEvery <= 0) return false;
  // Each cycle opens with two reference scans, followed by referenceEvery ordinary ones. With 10,
  // indices 0 and 1 are references, 2 to 11 are water, and 12 and 13 are references again.
  return i % (m_plan.referenceEvery + 2) < 2;
}

bool CSimulatedCast::IsLowReference(int i) const {
  // The second of each pair is the low one. Testing IsReferenceScan first also keeps the remainder
  // from being taken with a zero divisor.
  return IsReferenceScan(i) && i % (m_plan.referenceEvery + 2) == 1;
}

std::string CSimulatedCast::ScanText(int i) const {
  const CCTD& ctd = Configuration();
  const SWaterState w = Water(i);
  const SScanExtras e = Extras(i);
  // False only when the configuration adds NMEA data but the scans are set not to carry it.
  // ScanBytes uses the same rule, so both forms agree with the header.
  const bool position = m_bNmeaAppended || !ctd.GetbNMEA_Added();
  switch (ctd.GetCTD_ID()) {
    case CTD_87:
      return m_encoder->Encode87(w, e);
    case CTD_69:
      if (IsReferenceScan(i)) return m_encoder->Encode69Reference(w, e, IsLowReference(i), position);
      break;
    case CTD_264PLUS:
      if (static_cast<const C264PlusCTD&>(ctd).Is267plus()) return m_encoder->Encode267plus(w, e, position);
      break;
    case CTD_72PLUS:
      if (static_cast<const C72PlusCTD&>(ctd).GetMode() == 0) return m_encoder->Encode72PlusSample(w, e);
      break;
    default:
      break;
  }
  // Reached by the types without a layout of their own and by the cases above that break, such as
  // a TWL 69 water scan.
  return m_encoder->EncodeHex(w, e, position);
}

// Makes no choice of layout as ScanText does; WriteFiles therefore refuses .dat for data that come
// through a TWL 267plus.
std::vector<uint8_t> CSimulatedCast::ScanBytes(int i) const {
  const bool position = m_bNmeaAppended || !Configuration().GetbNMEA_Added();
  return m_encoder->EncodeBytes(Water(i), Extras(i), position);
}

std::string CSimulatedCast::HeaderText(const std::string& dataPath) const {
  const CCTD& ctd = Configuration();
  const int type = ctd.GetCTD_ID();
  const double start = static_cast<double>(m_plan.startTime);
  std::string h;
  const auto line = [&h](const std::string& text) { h += text + "\r\n"; };
  const auto serial = [&ctd](int channel) {
    const CSensor* s = ctd.GetSensor(channel);
    // A channel without a sensor gives an empty serial number instead of a null pointer.
    return std::string(s ? s->GetSerialNum() : "");
  };
  line("* Tarnwell " + std::string(ctd.GetCTD_Name()) + "  Data File:");
  line("* FileName = " + dataPath);
  line("* Software version 2.3.0");
  line("* Temperature SN = " + serial(0));
  line("* Conductivity SN = " + serial(1));
  // A negative upload time stands for the end of the cast: 401 scans at 0.25 s put it 100.25 s
  // after the start.
  const double upload = m_uploadTime >= 0 ? static_cast<double>(m_uploadTime) : start + m_interval * m_nScans;
  line("* System UpLoad Time = " + FormatHeaderTime(upload));
  line(tw::os::CrtFormat("* sample interval = %g seconds", m_interval));
  switch (type) {
    case CTD_66:
      line(tw::os::CrtFormat("* sample rate = 1 scan every %g seconds", m_interval));
      break;
    case CTD_69:
      line(tw::os::CrtFormat("* scan interval = %.1f seconds", m_interval));
      break;
    case CTD_66PLUS:
    case CTD_66PLUS_V2:
      line("* mode = moored");
      line(tw::os::CrtFormat("* moored sample interval = %g seconds", m_interval));
      break;
    case CTD_69PLUS:
    case CTD_69PLUS_V2: {
      const auto& profiler = static_cast<const C69OxbowPlusCTD&>(ctd);
      if (profiler.GetMode() == 1) {
        line("* mode = moored");
        line(tw::os::CrtFormat("* moored sample interval = %g seconds", m_interval));
      } else {
        line("* mode = profile");
        line(tw::os::CrtFormat("* number of scans averaged = %d", profiler.GetnScansToAvg()));
      }
      break;
    }
    case CTD_72:
      // The interval in steps of 0.125 s, rounded to the nearest and at least 1: 0.5 s gives 4.
      line(tw::os::CrtFormat("* number of scans averaged = %d", std::max(1, static_cast<int>(m_interval / 0.125 + 0.5))));
      line("* number of samples averaged = 1");
      break;
    case CTD_264PLUS: {
      const auto& deck = static_cast<const C264PlusCTD&>(ctd);
      line(tw::os::CrtFormat("* number of scans averaged by the deck unit = %d", deck.GetnScansToAvg()));
      if (deck.Is267plus()) line("* data source = TWL 267plus");
      break;
    }
    default:
      break;
  }
  bool instrumentClock = false;
  // One field of this kind anywhere in the layout is enough to call for the cast line.
  for (const SScanField& f : ctd.GetScanLayout()) instrumentClock |= f.kind == FIELD_INSTRUMENT_TIME;
  if (instrumentClock) {
    const time_t t = m_plan.startTime;
    struct tm c = {};
    gmtime_r(&t, &c);
    // Built by hand because this line puts the day before the month, unlike FormatHeaderTime.
    line(tw::os::CrtFormat("* cast   1 %02d %s %4d %02d:%02d:%02d samples 1 to %d, int = %g", c.tm_mday,
                           TWUtility::GetMonthName(c.tm_mon + 1), c.tm_year + 1900, c.tm_hour, c.tm_min, c.tm_sec,
                           m_nScans, m_interval));
  }
  // The starting position is written even when the scans carry none; the last of these lines tells
  // a reader which case it is.
  if (ctd.GetbNMEA_Added()) {
    line("* NMEA Latitude = " + LatLonText(m_plan.latitude, true));
    line("* NMEA Longitude = " + LatLonText(m_plan.longitude, false));
    line("* NMEA UTC (Time) = " + FormatHeaderTime(start));
    line(std::string("* NMEA data appended to every scan = ") + (m_bNmeaAppended ? "yes" : "no"));
  }
  line("* System UTC = " + FormatHeaderTime(start));
  line("** Ship: simulated");
  line("** Station: 1");
  line("*END*");
  return h;
}

std::string CSimulatedCast::BottleLogText(const std::string& dataPath) const {
  // The log's first line is its own path, derived from the raw file's: "a/cast.hex" gives
  // "a/cast.bl", the same name that WriteFiles uses.
  const std::string blPath = WithoutExtension(dataPath) + ".bl";
  std::string text = blPath + "\r\n";
  for (const SFiring& f : m_firings)
    text += tw::os::CrtFormat("%d, %d, %s, %d, %d\r\n", f.order, f.position,
                              FormatHeaderTime(static_cast<double>(m_plan.startTime) + f.seconds).c_str(),
                              f.firstScan, f.lastScan);
  return text;
}

std::string CSimulatedCast::DataPath(const std::string& basePath, ERawFormat format) {
  switch (format) {
    case ERawFormat::kDat:
      return basePath + ".dat";
    case ERawFormat::kXml72Plus:
      return basePath + ".xml";
    default:
      return basePath + ".hex";
  }
}

bool CSimulatedCast::WriteFiles(const std::string& basePath, ERawFormat format, std::string* error) const {
  const CCTD& ctd = Configuration();
  const int type = ctd.GetCTD_ID();
  const bool memory = type == CTD_72PLUS && static_cast<const C72PlusCTD&>(ctd).GetMode() == 0;
  const bool through267 = type == CTD_264PLUS && static_cast<const C264PlusCTD&>(ctd).Is267plus();
  // The XML format and a memory configuration must occur together or not at all, so hexadecimal
  // output is refused for memory data too. The check comes before anything is written.
  if ((format == ERawFormat::kDat && (type != CTD_264PLUS || through267)) ||
      (format == ERawFormat::kXml72Plus) != memory) {
    if (error)
      *error = format == ERawFormat::kDat ? "binary .dat files are written for the TWL 264plus only"
               : memory                   ? "a TWL 72plus configuration for memory data takes the XML format"
                                          : "the XML format is for a TWL 72plus configuration for memory data";
    return false;
  }
  const std::string dataPath = DataPath(basePath, format);
  const std::string header = HeaderText(dataPath);
  std::string data;
  if (format == ERawFormat::kXml72Plus) {
    data = "<TWLDataUploadFile>\r\n<InstrumentHeader><![CDATA[\r\n" + header + "]]></InstrumentHeader>\r\n" +
           tw::os::CrtFormat("<InstrumentData Samples=\"%d\">\r\n", m_nScans);
    for (int i = 0; i < m_nScans; ++i) data += ScanText(i) + "\r\n";
    data += "</InstrumentData>\r\n</TWLDataUploadFile>\r\n";
  } else if (format == ERawFormat::kDat) {
    data = header;
    for (int i = 0; i < m_nScans; ++i) {
      const std::vector<uint8_t> bytes = ScanBytes(i);
      // Binary scans follow the header directly, with no line ends between them; a reader has to
      // split them by the scan length.
      data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  } else {
    data = header;
    for (int i = 0; i < m_nScans; ++i) data += ScanText(i) + "\r\n";
  }
  // The raw file goes first and a failure stops the rest, so files already written stay on disk
  // when a later one fails.
  if (!WriteText(dataPath, data, error) || !WriteText(basePath + ".hdr", header, error)) return false;
  if (!m_firings.empty() && !WriteText(basePath + ".bl", BottleLogText(dataPath), error)) return false;
  return true;
}

}  // namespace tw::instruments
