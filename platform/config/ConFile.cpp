#include "platform/config/ConFile.h"

#include "platform/config/SensorKinds.h"

namespace Config2004 {

namespace {

const char kMagic[] = "TWL instrument configuration";
const char kVersion[] = "format version = 1";
// Channels listed in lines 15 to 38.
constexpr int kChannelLines = 24;

// Indexed by instrument type, and not a plain offset: type 3 gives 138, type 4 gives 140 and type
// 5 gives 139.
const int kInstrumentCodes[kInstrumentTypeCount] = {135, 136, 137, 138, 140, 139, 141, 142,
                                                    143, 144, 145, 146, 147, 148, 149, 150};

// Separated by blanks, because a positional reader also splits at commas: a comma here would move
// the items that follow it.
std::string Join(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) {
    if (!text.empty()) text += ' ';
    text += FormatReal(v);
  }
  return text;
}

// Lines 11 to 14: the pressure sensor as the positional readers expect it.
void PressureLines(const CCTD& c, std::vector<std::string>& lines) {
  // The first pressure sensor in channel order is described. Preamble searches the same way for
  // its two pressure lines, and the two searches must go on agreeing.
  int channel = -1;
  for (int i = 0; i < c.GetSensorCount() && channel < 0; ++i)
    if (IsPressureSensorType(c.GetSensor(i)->GetSensorID())) channel = i;
  const CSensor* s = channel >= 0 ? c.GetSensor(channel) : nullptr;
  // Each case adds exactly four lines. One more or one fewer would shift the channel lines and the
  // instrument code out of their places. Without a pressure sensor the switch gets -1 and falls to
  // the default.
  switch (s ? s->GetSensorID() : -1) {
    case SENSOR_PRESSURE_DIGIQUARTZ:
    case SENSOR_PRESSURE_DIGIQUARTZ_TC: {
      const auto* p = static_cast<const CPressureDigiquartzSensor*>(s);
      // Only the temperature-compensated type has the AD590 values; the other writes 0 for both,
      // so that the last line has seven numbers either way.
      double m = 0, b = 0;
      if (s->GetSensorID() == SENSOR_PRESSURE_DIGIQUARTZ_TC) {
        m = static_cast<const CPressureDigiquartzTC_Sensor*>(s)->AD590M;
        b = static_cast<const CPressureDigiquartzTC_Sensor*>(s)->AD590B;
      }
      lines.push_back(s->GetSensorID() == SENSOR_PRESSURE_DIGIQUARTZ
                          ? "Digiquartz without Temp Comp"
                          : "Digiquartz with Temp Comp");
      lines.push_back(Join({p->T1, p->T2, p->T3, p->T4}));
      lines.push_back(Join({p->C1, p->C2, p->C3}));
      lines.push_back(Join({p->D1, p->D2, p->T5, p->Slope, p->Offset, m, b}));
      return;
    }
    case SENSOR_PRESSURE_STRAIN_GAUGE_TC: {
      const auto* p = static_cast<const CPressureStrainGaugeTC_Sensor*>(s);
      lines.push_back("Strain Gauge with Temp Comp");
      lines.push_back(Join({p->PTEMPA0, p->PTEMPA1, p->PTEMPA2, p->POFFSET}));
      lines.push_back(Join({p->PA1, p->PA0, p->PTCA0, p->PA2}));
      lines.push_back(Join({p->PTCA1, p->PTCA2, p->PTCB0, p->PTCB1, p->PTCB2}));
      return;
    }
    case SENSOR_PRESSURE_STRAIN_GAUGE: {
      // A1, A0, the offset and A2: the order the auto-fire terminals read.
      const auto* p = static_cast<const CPressureStrainGaugeSensor*>(s);
      lines.push_back("Strain Gauge");
      lines.push_back("0");
      lines.push_back(Join({p->A1, p->A0, p->Offset, p->A2}));
      lines.push_back("0");
      return;
    }
    case SENSOR_PRESSURE_VOLTAGE: {
      const auto* p = static_cast<const CPressureVoltageSensor*>(s);
      lines.push_back("Voltage Output");
      lines.push_back("0");
      lines.push_back(Join({p->Slope, p->Offset, 0, 0}));
      lines.push_back("0");
      return;
    }
    case SENSOR_PRESSURE_TWL91: {
      const auto* p = static_cast<const CPressureTWL91Sensor*>(s);
      lines.push_back("TWL 91");
      lines.push_back("0");
      lines.push_back(Join({0, p->Offset, 0, 0}));
      lines.push_back("0");
      return;
    }
    default:
      lines.push_back("No Pressure Sensor");
      lines.push_back("0");
      lines.push_back("0");
      lines.push_back("0");
      return;
  }
}

void SplitLines(const std::string& bytes, std::vector<std::string>& lines) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string line =
        bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// "key = value"; false when the line is no such pair.
bool SplitPair(const std::string& line, std::string& key, std::string& value) {
  // The first " = " divides the pair, so a value may hold another: "A = b = c" gives the key "A"
  // and the value "b = c". An empty value is accepted, an empty key is not.
  std::size_t eq = line.find(" = ");
  if (eq == std::string::npos || eq == 0) return false;
  key = line.substr(0, eq);
  if (key.find(' ') != std::string::npos || key[0] == '[') return false;
  value = line.substr(eq + 3);
  return true;
}

std::string LineError(std::size_t index, const std::string& what) {
  return "line " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

int CConFileText::InstrumentCode(int type) {
  return type >= 0 && type < kInstrumentTypeCount ? kInstrumentCodes[type] : 0;
}

// Ten lines, the pressure sensor's four, 24 channel lines and the instrument code make the 39 of
// kPreambleLines. Parse compares them by index, so a line added here needs that constant changed
// too.
std::vector<std::string> CConFileText::Preamble(const CCTD& c) {
  std::vector<std::string> lines;
  int pressure = -1;
  for (int i = 0; i < c.GetSensorCount() && pressure < 0; ++i)
    if (IsPressureSensorType(c.GetSensor(i)->GetSensorID())) pressure = i;
  lines.push_back(kMagic);
  lines.push_back(kVersion);
  lines.push_back("instrument type = " + std::to_string(c.GetCTD_ID()));
  lines.push_back("instrument = " + std::string(c.GetCTD_Name()));
  lines.push_back("scan length = " + std::to_string(c.GetScanLen()));
  lines.push_back("scan interval = " + FormatReal(c.GetScanInterval()));
  lines.push_back("channels = " + std::to_string(c.GetNumChannel()));
  lines.push_back("sensors = " + std::to_string(c.GetSensorCount()));
  lines.push_back("pressure sensor type = " +
                  std::to_string(pressure >= 0 ? c.GetSensor(pressure)->GetSensorID() : -1));
  // Counted from 0, or -1 without one, while the channel lines below count from 1: a sensor on
  // "channel 3" gives "pressure channel = 2".
  lines.push_back("pressure channel = " + std::to_string(pressure));
  PressureLines(c, lines);
  for (int i = 0; i < kChannelLines; ++i) {
    std::string line = "channel " + std::to_string(i + 1) + " = ";
    line += i < c.GetSensorCount() ? "sensor type " + std::to_string(c.GetSensor(i)->GetSensorID())
                                   : std::string("none");
    lines.push_back(line);
  }
  lines.push_back("instrument code = " + std::to_string(InstrumentCode(c.GetCTD_ID())));
  return lines;
}

std::string CConFileText::Format(const CCTD& c) {
  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  for (const std::string& s : Preamble(c)) line(s);
  SConfigValues values = c.Collect();
  line("[Settings]");
  for (const SFieldValue& f : values.settings) line(f.key + " = " + f.text);
  for (std::size_t i = 0; i < values.sensors.size(); ++i) {
    line("[Sensor " + std::to_string(i + 1) + "]");
    line("SensorType = " + std::to_string(values.sensors[i].type));
    for (const SFieldValue& f : values.sensors[i].fields) line(f.key + " = " + f.text);
  }
  line("[End]");
  return text;
}

std::unique_ptr<CCTD> CConFileText::Parse(const std::string& bytes, std::string& why) {
  std::vector<std::string> lines;
  SplitLines(bytes, lines);
  if (lines.empty()) {
    why = "the file is empty";
    return nullptr;
  }
  // SplitLines drops the line ends, so whether the last line was finished is noted here. The bytes
  // are not empty at this point, because no lines would have come from them.
  bool complete = bytes.back() == '\n';
  if (lines[0] != kMagic) {
    why = "this is not an instrument configuration file (its first line is not '" +
          std::string(kMagic) + "')";
    return nullptr;
  }
  if (lines.size() < 2 || lines[1] != kVersion) {
    why = lines.size() < 2 ? "the file is truncated after its first line"
                           : LineError(1, "unknown format '" + lines[1] + "'");
    return nullptr;
  }
  std::string key, text;
  int type = CTD_NONE;
  // rfind with position 0 tests the start of the line only, and 18 is the length of that prefix:
  // "instrument type = 5" leaves "5".
  if (lines.size() < 3 || lines[2].rfind("instrument type = ", 0) != 0 ||
      !ParseInt(lines[2].substr(18), type)) {
    why = lines.size() < 3 ? "the file is truncated after its second line"
                           : LineError(2, "no instrument type");
    return nullptr;
  }
  std::unique_ptr<CCTD> configuration(CreateCTDObject(type));
  if (!configuration) {
    why = "unknown instrument type " + std::to_string(type);
    return nullptr;
  }
  // At least 40 lines are needed, because the line at index 39, the first after the preamble, is
  // read next without another check.
  if (lines.size() <= static_cast<std::size_t>(kPreambleLines)) {
    why = "the file is truncated within its first " + std::to_string(kPreambleLines) + " lines";
    return nullptr;
  }

  // The sections.
  SConfigValues values;
  values.type = type;
  std::size_t i = kPreambleLines;
  if (lines[i] != "[Settings]") {
    why = LineError(i, "'[Settings]' expected");
    return nullptr;
  }
  // Points at the field list that receives the next pairs. A push_back on values.sensors may move
  // the sections, so the pointer is taken afresh after each one.
  CFieldValues* target = &values.settings;
  bool ended = false;
  for (++i; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (ended) {
      if (!l.empty() || i + 1 != lines.size()) {
        why = LineError(i, "text after '[End]'");
        return nullptr;
      }
      continue;
    }
    if (l == "[End]") {
      ended = true;
      continue;
    }
    // The number is the next one due, so sections must run 1, 2, 3. With one sensor read, "[Sensor
    // 3]" does not match "[Sensor 2]", and SplitPair then refuses it.
    std::string expected = "[Sensor " + std::to_string(values.sensors.size() + 1) + "]";
    if (l == expected) {
      // From here `type` takes the sensor's type; the instrument's is already kept in values.type.
      if (i + 1 >= lines.size() || !SplitPair(lines[i + 1], key, text) || key != "SensorType" ||
          !ParseInt(text, type)) {
        why = LineError(i + 1, "'SensorType = ' expected");
        return nullptr;
      }
      if (!IsKnownSensorType(type)) {
        why = LineError(i + 1, "unknown sensor type " + text);
        return nullptr;
      }
      values.sensors.push_back({type, {}});
      target = &values.sensors.back().fields;
      ++i;
      continue;
    }
    if (!SplitPair(l, key, text)) {
      why = !complete && i + 1 == lines.size()
                ? "the file is truncated: its last line is cut short"
                : LineError(i, "'" + expected + "', '[End]' or 'key = value' expected");
      return nullptr;
    }
    target->push_back({key, "", text});
  }
  if (!ended) {
    why = "the file is truncated: '[End]' is missing";
    return nullptr;
  }
  if (!complete) {
    why = "the file is truncated: its last line has no line end";
    return nullptr;
  }
  why = configuration->Assign(values);
  if (!why.empty()) return nullptr;

  // The fixed lines must say what the sections say.
  std::vector<std::string> preamble = Preamble(*configuration);
  for (int n = 0; n < kPreambleLines; ++n)
    if (lines[n] != preamble[n]) {
      why = LineError(n, "'" + lines[n] +
                             "' does not agree with the settings and sensors (expected '" +
                             preamble[n] + "')");
      return nullptr;
    }
  return configuration;
}

}  // namespace Config2004
