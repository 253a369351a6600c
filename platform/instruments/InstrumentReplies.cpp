/*
 * Builds the reply bodies as plain strings from an identity, a configuration and a memory image,
 * none of which it changes. Text values pass through one helper that strips markup characters and
 * another that puts them in an element. The state replies test for a TWL 97 first where it
 * differs, and the configuration and calibration replies then hand a CTD_81 to its own functions
 * before the general layout is used. Headers and profile addresses come from the image's profile
 * extents, while upload blocks read its bytes directly, so the two agree only as far as the image
 * does.
 */
#include "platform/instruments/InstrumentReplies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/config/Sensor.h"
#include "platform/instruments/Twl72plusFiles.h"
#include "platform/instruments/Twl81Instrument.h"
#include "platform/instruments/Twl95Memory.h"
#include "platform/instruments/Twl97Memory.h"
#include "platform/os/Crc32.h"

namespace tw::instruments {

namespace {

// Texts go into replies between tags and quotes; the instrument never sends
// the characters that would end them.
std::string Clean(const std::string& text) {
  // Characters are dropped, not escaped: "A<B" becomes "AB", and a CR LF inside a value vanishes.
  // The cast to unsigned char matters where char is signed, since bytes from 0x80 up would
  // otherwise count as negative, fall below 0x20 and be lost.
  std::string out;
  for (char c : text)
    if (c != '<' && c != '>' && c != '&' && c != '\'' && c != '"' && static_cast<unsigned char>(c) >= 0x20)
      out.push_back(c);
  return out;
}

// Only the text is cleaned. The name goes into both tags as it is, so a caller with a name from
// elsewhere must check it first, as CalibrationCoefficients does with IsXmlName.
std::string Element(const std::string& name, const std::string& text) {
  return "<" + name + ">" + Clean(text) + "</" + name + ">\r\n";
}

std::string Number(long long value) { return std::to_string(value); }

// Stricter than XML itself: a letter, then letters, digits or underscores. "A0" passes; an empty
// key, "0A" and "a-b" do not. The casts are needed because the cctype functions are undefined for
// negative values.
bool IsXmlName(const std::string& key) {
  if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0]))) return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Where a sensor stands in the hardware data and how the calibration names it.
struct SSensorNaming {
  // Null for a sensor the table does not know; type and format are then null too, and callers must
  // test before building a string from them.
  const char* id;
  const char* type;
  // The format attribute of the sensor's Calibration element; VOLT0 stands in when it is null.
  const char* format;
  // Chooses between the InternalSensors and ExternalSensors lists of the hardware data. Unknown
  // sensors count as external.
  bool internal;
};

// The pointers refer to string literals, so the returned struct may be kept for any time. Sensor
// ids that differ only in how the configuration treats them, such as the two strain gauge ones,
// share one entry and look alike in the replies.
SSensorNaming NamingOf(int sensorID) {
  switch (sensorID) {
    case SENSOR_TEMPERATURE: return {"Main Temperature", "temperature0", "TEMP1", true};
    case SENSOR_CONDUCTIVITY: return {"Main Conductivity", "conductivity-0", "WBCOND0", true};
    case SENSOR_PRESSURE_STRAIN_GAUGE:
    case SENSOR_PRESSURE_STRAIN_GAUGE_TC: return {"Main Pressure", "strain-0", "STRAIN0", true};
    case SENSOR_PRESSURE_DIGIQUARTZ: return {"Main Pressure", "quartz-0", "QUARTZ0", true};
    case SENSOR_PRESSURE_DIGIQUARTZ_TC: return {"Main Pressure", "quartzTC-0", "QUARTZTC0", true};
    case SENSOR_OXYGEN_TWL85F: return {"Oxygen", "TWL85F-0", "TWL85F0", false};
    case SENSOR_OXYGEN_TWL85:
    case SENSOR_OXYGEN_CURRENT: return {"Oxygen", "TWL85-0", "OXYGEN1", false};
    default: return {nullptr, nullptr, nullptr, false};
  }
}

// The calibration's sensor id: "Temperature", "Conductivity", "Pressure", "Oxygen" or the type's name.
std::string CalibrationId(const CSensor& sensor) {
  const SSensorNaming naming = NamingOf(sensor.GetSensorID());
  if (!naming.id) return Clean(sensor.GetSensorName());
  std::string id = naming.id;
  // rfind with position 0 tests the prefix only. "Main Temperature" loses its five leading
  // characters and gives "Temperature"; "Oxygen" stays whole.
  return id.rfind("Main ", 0) == 0 ? id.substr(5) : id;
}

// A coefficient's element as the instrument spells it: the oxygen sensors'
// slope is "SOC", where the configuration library's field is "Soc".
std::string InstrumentElementName(const std::string& key) { return key == "Soc" ? "SOC" : key; }

}  // namespace

// The formatted text must fit in 63 characters plus the terminator, because strftime leaves the
// array's contents unspecified when it does not. gmtime_r fills the local struct, so calls on
// different threads do not share a buffer.
std::string FormatTime(const char* format, std::time_t t) {
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[64];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

bool IsTwl95Device(const std::string& deviceType) { return deviceType.find("TWL95") != std::string::npos; }

// The first match wins, so a text holding both "TWL81" and "Payload" gives CTD_81. A TWL 95 has no
// test of its own here and takes the default at the end.
int ConfigurationTypeOfDevice(const std::string& deviceType) {
  // Substring order as the dispatcher's table has it.
  if (deviceType.find("TWL81") != std::string::npos || IsTwl83(deviceType)) return CTD_81;
  if (deviceType.find("TWL66plus") != std::string::npos) return CTD_66PLUS_V2;
  if (deviceType.find("Payload") != std::string::npos ||
      deviceType.find("PRAWLER") != std::string::npos)
    return CTD_PAYLOAD;
  if (deviceType.find("TWL72plus") != std::string::npos) return CTD_72PLUS;
  return CTD_69PLUS_V2;
}

// The register is returned as it stands after the last byte. For the nine characters "123456789"
// the usual CRC-32 is CBF43926, and this gives its complement, 340BC6D9.
uint32_t UploadBlockCrc(const std::string& bytes) {
  return tw::os::UpdateCrc32Register(tw::os::kCrc32Start, bytes.data(), bytes.size());
}

// The identity is copied, but the configuration and the memory are kept as references, so both
// must outlive this object. A change made to either shows in the next reply.
CInstrumentReplies::CInstrumentReplies(const SInstrumentIdentity& identity,
                                       const CCTD& configuration, const CMemoryImage& memory)
    : m_identity(identity), m_configuration(configuration), m_memory(memory) {}

// Begins with a space so that it can follow a tag's name directly.
std::string CInstrumentReplies::Attributes() const {
  return " DeviceType='" + Clean(m_identity.deviceType) + "' SerialNumber='" +
         Clean(m_identity.serialNumber) + "'";
}

std::string CInstrumentReplies::HardwareData() const {
  std::string text = "<HardwareData" + Attributes();
  if (!m_identity.version.empty()) text += " Version='" + Clean(m_identity.version) + "'";
  text += ">\r\n";
  text += Element("Manufacturer", "Tarnwell Electronics");
  text += Element("FirmwareVersion", m_identity.firmwareVersion);
  text += Element("FirmwareDate", "12 Mar 2013");
  text += Element("CommandSetVersion", "1.2");
  text += Element("PCBAssembly", "41054F");
  text += Element("MfgDate", "19 Jun 2014");
  // Returns before the channel loop, so the configuration's sensors play no part and there is no
  // ExternalSensors list.
  if (IsTwl97(m_identity.deviceType)) {
    // A temperature logger: its thermistor alone.
    text += "<InternalSensors>\r\n<Sensor id='Temperature'>\r\n" + Element("type", "thermistor-0") +
            Element("SerialNumber", m_identity.serialNumber) + "</Sensor>\r\n</InternalSensors>\r\n";
    return text + "</HardwareData>\r\n";
  }
  // Two buffers, because internal and external sensors may alternate among the channels while the
  // reply lists each group together. Channel order is kept within a group.
  std::string internal, external;
  for (int channel = 0; channel < m_configuration.GetSensorCount(); ++channel) {
    const CSensor* sensor = m_configuration.GetSensor(channel);
    if (!sensor || sensor->GetSensorID() == SENSOR_FREE) continue;
    const SSensorNaming naming = NamingOf(sensor->GetSensorID());
    // The fallback name is cleaned because it goes between quotes; the table's own names need no
    // cleaning.
    const std::string id = naming.id ? naming.id : Clean(sensor->GetSensorName());
    const std::string type = naming.type ? naming.type : "volt0";
    const std::string entry = "<Sensor id='" + id + "'>\r\n" + Element("type", type) +
                              Element("SerialNumber", sensor->GetSerialNum()) + "</Sensor>\r\n";
    (naming.internal ? internal : external) += entry;
  }
  text += "<InternalSensors>\r\n" + internal + "</InternalSensors>\r\n";
  text += "<ExternalSensors>\r\n" + external + "</ExternalSensors>\r\n";
  return text + "</HardwareData>\r\n";
}

std::string CInstrumentReplies::StatusData(std::time_t instrumentTime) const {
  const bool twl97 = IsTwl97(m_identity.deviceType);
  const bool logger = IsUsbLogger(m_identity.deviceType);
  const uint32_t samples = m_memory.Samples();
  // Bytes of memory the instrument has; a TWL 97 page holds 123 samples.
  const uint32_t capacity = twl97 ? kTwl97MemoryBytes : 1u << 23;
  // The values are unsigned, so an image larger than the capacity would wrap to a huge free count
  // without this test.
  const uint32_t bytesFree = capacity > m_memory.Bytes() ? capacity - m_memory.Bytes() : 0;
  // A TWL 97 counts whole free pages only: the division drops a partly used page before
  // multiplying. Others divide by the sample length, with 0 for a length of 0. With 1000 samples
  // of 19 bytes, 8388608 - 19000 leaves 8369608 bytes, which is room for 440505 samples.
  const uint32_t free = twl97                    ? bytesFree / kTwl97PageBytes * kTwl97SamplesPerPage
                        : m_memory.SampleLength() ? bytesFree / m_memory.SampleLength()
                                                  : 0;
  std::string text = "<StatusData" + Attributes() + ">\r\n";
  text += Element("DateTime", FormatTime("%Y-%m-%dT%H:%M:%S", instrumentTime));
  if (twl97) {
    // It starts sampling when its cable is pulled (the first moment of 2000 says so).
    text += Element("DelayedStart", "2000-01-01T00:00:00");
    text += "<EventSummary numEvents='3'/>\r\n";
  } else {
    text += Element("vMain", "12.61");
    text += Element("vLith", "8.93");
    if (logger) text += "<EventSummary numEvents='0'/>\r\n";
  }
  if (logger)
    text += "<Battery>\r\n" + Element("Installed", FormatTime("%Y-%m-%dT%H:%M:%S", BatteryInstalled())) +
            Element("Samples", Number(samples)) + "</Battery>\r\n";
  text += "<MemorySummary>\r\n";
  text += Element("Bytes", Number(m_memory.Bytes()));
  if (logger) text += Element("BytesFree", Number(bytesFree));
  text += Element("Samples", Number(samples));
  text += Element("SamplesFree", Number(free));
  text += Element("SampleLength", Number(m_memory.SampleLength()));
  text += Element("Profiles", Number(static_cast<long long>(m_memory.Profiles().size())));
  // An instrument of an RS-485 line counts the cast headers it stores.
  // So does a moored one behind an inductive modem.
  if (m_identity.deviceType.find("RS485") != std::string::npos || m_identity.deviceType.find("-IM") != std::string::npos)
    text += Element("Headers", Number(static_cast<long long>(m_memory.Profiles().size())));
  text += "</MemorySummary>\r\n";
  if (twl97) text += "<ADCRatio>\r\n" + Element("Ratio", "10000.0") + "</ADCRatio>\r\n";
  return text + "</StatusData>\r\n";
}

std::time_t CInstrumentReplies::BatteryInstalled() const {
  // Seconds between 1970 and 2000.
  constexpr std::time_t kEpoch2000 = 946684800;
  // The cast gives null for any other kind of image, and a default sampling plan then supplies the
  // start time.
  const auto* pages = dynamic_cast<const CTwl97MemoryImage*>(&m_memory);
  // The plan's start counts from 2000, and the battery goes in one day before it. A start of 86400
  // gives 946684800, the first second of 2000.
  return kEpoch2000 + (pages ? pages->Plan().startTime : STwl97SamplingPlan().startTime) - 86400;
}

std::string CInstrumentReplies::ConfigurationData(const SOutputSettings& output) const {
  if (IsTwl97(m_identity.deviceType)) {
    const auto* pages = dynamic_cast<const CTwl97MemoryImage*>(&m_memory);
    const int32_t period = pages ? pages->Plan().interval : STwl97SamplingPlan().interval;
    return "<ConfigurationData" + Attributes() + ">\r\n<Settings samplePeriod='" + Number(period) +
           "' syncMode='0'/>\r\n" + Element("EchoCharacters", output.echo ? "yes" : "no") +
           Element("OutputExecutedTag", output.executedTag ? "yes" : "no") + "</ConfigurationData>\r\n";
  }
  if (m_configuration.GetCTD_ID() == CTD_81)
    return Twl81ConfigurationData(m_configuration, Attributes(), output.echo, output.executedTag);
  // %g drops trailing zeros and keeps six significant digits: 0.25 is written "0.25" and 1.0 is
  // written "1".
  char interval[32];
  std::snprintf(interval, sizeof interval, "%g", m_configuration.GetScanInterval());
  std::string text = "<ConfigurationData" + Attributes() + ">\r\n";
  // A profiler's samples carry no time; the TWL 66plus V2 stores its clock with each.
  if (m_configuration.GetCTD_ID() != CTD_66PLUS_V2)
    text += "<ProfileMode>\r\n" + Element("ScansToAverage", "1") + Element("MinCondFreq", "3000") +
            "</ProfileMode>\r\n";
  text += Element("SampleInterval", interval);
  text += "<DataChannels>\r\n";
  // All six channels are listed whatever the configuration has. With two voltages added, ExtVolt0
  // and ExtVolt1 say yes and ExtVolt2 to ExtVolt5 say no.
  for (int v = 0; v < 6; ++v)
    text += Element("ExtVolt" + std::to_string(v), v < m_configuration.GetNumVoltAdd() ? "yes" : "no");
  text += "</DataChannels>\r\n";
  text += Element("EchoCharacters", output.echo ? "yes" : "no");
  text += Element("OutputExecutedTag", output.executedTag ? "yes" : "no");
  // The tsunami recorder keeps its calibration in its configuration.
  if (IsTwl95Device(m_identity.deviceType)) text += Twl95CalibrationCoefficients();
  return text + "</ConfigurationData>\r\n";
}

std::string CInstrumentReplies::CalibrationCoefficients() const {
  if (IsTwl97(m_identity.deviceType))
    // The thermistor's coefficients of 1 / T = A0 + A1 ln x + A2 (ln x)^2 + A3 (ln x)^3.
    return "<CalibrationCoefficients" + Attributes() + ">\r\n<Calibration format='THERM0' id='Temperature'>\r\n" +
           Element("SerialNum", m_identity.serialNumber) + Element("CalDate", "12-Mar-2013") +
           Element("A0", "1.129148e-03") + Element("A1", "2.341250e-04") + Element("A2", "0.000000e+00") +
           Element("A3", "8.767410e-08") + "</Calibration>\r\n</CalibrationCoefficients>\r\n";
  if (m_configuration.GetCTD_ID() == CTD_81)
    return Twl81CalibrationCoefficients(m_configuration, Attributes(), !IsTwl83(m_identity.deviceType));
  std::string text = "<CalibrationCoefficients" + Attributes() + ">\r\n";
  for (int channel = 0; channel < m_configuration.GetSensorCount(); ++channel) {
    const CSensor* sensor = m_configuration.GetSensor(channel);
    // Free channels are skipped by the same test as in HardwareData, so both replies describe the
    // same sensors in the same channel order.
    if (!sensor || sensor->GetSensorID() == SENSOR_FREE) continue;
    const SSensorNaming naming = NamingOf(sensor->GetSensorID());
    text += "<Calibration format='" + std::string(naming.format ? naming.format : "VOLT0") +
            "' id='" + CalibrationId(*sensor) + "'>\r\n";
    text += Element("SerialNum", sensor->GetSerialNum());
    text += Element("CalDate", sensor->GetCalDate());
    // SerialNum and CalDate were written just above from the sensor's getters, so they are left
    // out here to avoid appearing twice. Keys that cannot be an element's name are skipped, since
    // Element would put them into the tags unchanged.
    for (const SFieldValue& field : sensor->CollectFields())
      if (IsXmlName(field.key) && field.key != "SerialNum" && field.key != "CalDate")
        text += Element(InstrumentElementName(field.key), field.text);
    text += "</Calibration>\r\n";
  }
  return text + "</CalibrationCoefficients>\r\n";
}

// The counts are fixed texts. For a TWL 97 the summary's 3 is the sum of the two events listed (2
// and 1), and StatusData repeats the same summary, so the numbers must be changed together.
std::string CInstrumentReplies::EventCounters() const {
  if (IsTwl97(m_identity.deviceType))
    return "<EventCounters" + Attributes() + ">\r\n<EventSummary numEvents='3'/>\r\n<EventList" + Attributes() +
           ">\r\n<Event type='PowerOnReset' count='2'/>\r\n<Event type='LowBattery' count='1'/>\r\n" +
           "</EventList>\r\n</EventCounters>\r\n";
  return "<EventCounters" + Attributes() + ">\r\n<EventSummary numEvents='0'/>\r\n" +
         "<EventList" + Attributes() + ">\r\n" +
         "<Event type='PowerFail' count='0'/>\r\n<Event type='MemoryFull' count='0'/>\r\n" +
         "</EventList>\r\n</EventCounters>\r\n";
}

// The profile must be between 1 and the number of profiles: the index is not checked here, and
// both header methods clamp their range before calling.
std::string CInstrumentReplies::CastHeaderLine(int profile, std::time_t castStart) const {
  const std::vector<SProfileExtent> profiles = m_memory.Profiles();
  const SProfileExtent& extent = profiles[static_cast<std::size_t>(profile - 1)];
  const uint32_t length = m_memory.SampleLength() ? m_memory.SampleLength() : 1;
  // Samples are numbered from 1 and the range includes both ends. With 19-byte samples, an extent
  // at address 1900 of 950 bytes gives 1900 / 19 + 1 = 101 and 2850 / 19 = 150.
  const uint32_t first = extent.address / length + 1;
  const uint32_t last = (extent.address + extent.length) / length;
  char line[160];
  // The cast's time is castStart plus the scans before its first sample, cut to whole seconds:
  // first = 101 at 0.25 s adds 25 s. The temporary string behind c_str() lives until the snprintf
  // call is done.
  std::snprintf(line, sizeof line, "cast %3d %s samples %u to %u, int = %g, stop = mag switch",
                profile,
                FormatTime("%d %b %Y %H:%M:%S",
                           castStart + static_cast<std::time_t>(
                                           (first - 1) * m_configuration.GetScanInterval()))
                    .c_str(),
                first, last, m_configuration.GetScanInterval());
  return line;
}

std::string CInstrumentReplies::WrappedHeaders(int first, int last, std::time_t castStart) const {
  const int count = static_cast<int>(m_memory.Profiles().size());
  // A first of 0 asks for every cast, and last is then ignored.
  if (first == 0) {
    first = 1;
    last = count;
  }
  std::string text = "<Headers>\r\n";
  // The range is clamped to the casts that exist: of three casts, a request for 2 to 9 gives 2 and
  // 3. A range wholly outside leaves an empty Headers element.
  for (int p = std::max(first, 1); p <= std::min(last, count); ++p)
    text += "<Header cast='" + std::to_string(p) + "'><![CDATA[" + CastHeaderLine(p, castStart) +
            "]]></Header>\r\n";
  return text + "</Headers>\r\n";
}

std::string CInstrumentReplies::TextHeaders(int first, int last, std::time_t castStart) const {
  const int count = static_cast<int>(m_memory.Profiles().size());
  // Only an empty memory gets this line. When there are casts but the range misses them all, the
  // result is an empty string.
  if (count == 0) return "hdr  no casts in memory\r\n";
  if (first == 0) {
    first = 1;
    last = count;
  }
  std::string text;
  for (int p = std::max(first, 1); p <= std::min(last, count); ++p)
    text += CastHeaderLine(p, castStart) + "\r\n";
  return text;
}

std::string CInstrumentReplies::MooredTextHeaders(int first, int last, std::time_t castStart) const {
  std::string text = TextHeaders(first, last, castStart);
  std::size_t line = 0;
  // Walks line by line and changes only a "cast" that starts a line. The line's end is looked up
  // after the replacement, because "hdr" is one character shorter and moves everything behind it.
  // The line for an empty memory already starts with "hdr" and passes unchanged.
  while (line < text.size()) {
    if (text.compare(line, 4, "cast") == 0) text.replace(line, 4, "hdr");
    const std::size_t end = text.find('\n', line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return text;
}

std::string CInstrumentReplies::ProfileAddress(int profile) const {
  const std::vector<SProfileExtent> profiles = m_memory.Profiles();
  // Profiles count from 1, so this check must come before the subtraction that makes the index.
  if (profile < 1 || profile > static_cast<int>(profiles.size())) return "";
  const SProfileExtent& extent = profiles[static_cast<std::size_t>(profile - 1)];
  return "<ProfileAddr profile='" + std::to_string(profile) + "'>\r\n" +
         Element("Addr", Number(extent.address)) + Element("Len", Number(extent.length)) +
         "</ProfileAddr>\r\n";
}

std::string CInstrumentReplies::UploadBlock(uint32_t address, uint32_t count, bool binary,
                                            uint32_t dataShortBy, uint32_t crcFlip) const {
  // A TWL 97 reads the whole of its memory, what lies past its last sample
  // as erased words (0xFFFFFFFF, no sample): its range search reads whole
  // pages, the last one too.
  const uint32_t readable = IsTwl97(m_identity.deviceType) ? std::max(kTwl97MemoryBytes, m_memory.Bytes()) : m_memory.Bytes();
  // Written as a subtraction because address + count could wrap in 32 bits: 990 + 0xFFFFFFFF gives
  // 989, which would seem to fit in 1000 bytes. The test of the address comes first so that
  // readable - address cannot wrap either.
  if (count == 0 || address > readable || count > readable - address) return "";
  // A shortfall of the whole block or more sends nothing instead of wrapping. The reply's Bytes
  // element still gives the full count, while the CRC covers just the bytes sent.
  const uint32_t sent = dataShortBy >= count ? 0 : count - dataShortBy;
  std::string data;
  // Kept apart from the data because the line breaks of a text block are not part of the CRC.
  std::string crcInput;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (uint32_t i = 0; i < sent; ++i) {
    const uint8_t byte = address + i < m_memory.Bytes() ? m_memory.ByteAt(address + i) : 0xFF;
    if (binary) {
      data.push_back(static_cast<char>(byte));
      crcInput.push_back(static_cast<char>(byte));
    } else {
      // Sixteen bytes make a line of 32 digits, and the break comes before each line, the first
      // included. Forty bytes give lines of 32, 32 and 16 digits, and 80 characters for the CRC.
      if (i % 16 == 0) data += "\r\n";
      // The high half of the byte goes first: 0xA7 is written "A7".
      data.push_back(kDigits[byte >> 4]);
      data.push_back(kDigits[byte & 0x0F]);
      crcInput.push_back(kDigits[byte >> 4]);
      crcInput.push_back(kDigits[byte & 0x0F]);
    }
  }
  if (!binary) data += "\r\n";
  char crc[16];
  // Eight digits with leading zeros. A crcFlip of 0 leaves the value as it is.
  std::snprintf(crc, sizeof crc, "%08X", UploadBlockCrc(crcInput) ^ crcFlip);
  // Binary data goes in uncleaned and may hold '<' or a zero byte, so the reply must be handled by
  // its length and not as a C string.
  return "<TWLDataUpload startAddr='" + Number(address) + "'>" + "<Type>" +
         std::string(binary ? "1" : "0") + "</Type><Bytes>" + Number(count) + "</Bytes><Data>" +
         data + "</Data><DataCRC>" + crc + "</DataCRC></TWLDataUpload>\r\n";
}

std::string CInstrumentReplies::FileBlock(uint32_t address, uint32_t count) const {
  // The same wrap-free range check as in UploadBlock, but the limit is the image's own size for
  // every device: nothing is padded with 0xFF here.
  if (count == 0 || address > m_memory.Bytes() || count > m_memory.Bytes() - address) return "";
  std::string bytes;
  for (uint32_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(m_memory.ByteAt(address + i)));
  return FileEnvelope(bytes, 0, count);
}

// Both texts stand in single quotes, so Clean takes out apostrophes too: "can't" arrives as
// "cant".
std::string CInstrumentReplies::Error(const std::string& type, const std::string& message) {
  return "<Error type='" + Clean(type) + "' msg='" + Clean(message) + "'/>\r\n";
}

}  // namespace tw::instruments
