/*
 * Turns the program's settings into the text of Portalk.ini and back. PortalkIniText lays out the
 * whole text in memory, and WritePortalkIni commits it through a staged file once its full length
 * has been written. ReadPortalkIni goes line by line over settings that already hold defaults: up
 * to the first section line it matches program keys, afterwards ReadSectionLine fills the record
 * that the section selected. Both directions walk ConfigKeys(), so a key added there is written
 * and read without a change here.
 */
#include "classic/portalk/config/PortalkIni.h"

#include <cstdio>
#include <fstream>
#include <functional>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "platform/os/Files.h"

namespace portalk {
namespace {

using classic::PrintNumber;

// Pairs a program key with the code that takes its text into the record. The lambdas assign and
// yield true; text that cannot be converted is expected as a thrown CRuntimeError, which
// ReadPortalkIni catches.
struct SProgramKey {
  const char* key;
  std::function<bool(SProgramRecord&, const std::string&)> read;
};

const std::vector<SProgramKey>& ProgramKeys() {
  static const std::vector<SProgramKey> keys = {
      {"LastInstType", [](SProgramRecord& r, const std::string& v) { return r.LastInstType = v, true; }},
      {"MainLeft", [](SProgramRecord& r, const std::string& v) { return r.MainLeft = classic::CLng(v), true; }},
      {"MainTop", [](SProgramRecord& r, const std::string& v) { return r.MainTop = classic::CLng(v), true; }},
      {"MainWidth", [](SProgramRecord& r, const std::string& v) { return r.MainWidth = classic::CLng(v), true; }},
      {"MainHeight", [](SProgramRecord& r, const std::string& v) { return r.MainHeight = classic::CLng(v), true; }},
      {"DataPath", [](SProgramRecord& r, const std::string& v) { return r.DataPath = v, true; }},
      {"CycleBaud", [](SProgramRecord& r, const std::string& v) { return r.CycleBaud = classic::CInt(v), true; }},
  };
  return keys;
}

// The value of `line` for `key` when the line starts with the key and "=".
bool ValueOf(const std::string& line, const char* key, std::string& value) {
  const std::size_t length = std::char_traits<char>::length(key);
  // The length test comes first so that line[length] exists. With key "Baud" the line "Baud=9600"
  // gives "9600", while "BaudText=9600" is refused because its fifth character is not "=". A key
  // that begins another key can therefore stand anywhere in the list.
  if (line.size() <= length || line.compare(0, length, key) != 0 || line[length] != '=') return false;
  value = line.substr(length + 1);
  return true;
}

void Line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

// Reads one line of a section into `record`; false when its value cannot be converted.
bool ReadSectionLine(const std::string& line, ConfigInfo& record, int& headers) {
  std::string value;
  for (const SConfigKey& key : ConfigKeys()) {
    if (!ValueOf(line, key.key, value)) continue;
    if (!ReadConfigValue(record, key, value)) return false;
    // The baud texts are not in the file, so they are rebuilt from the numbers; otherwise the
    // boxes would go on showing the default's rate. A stored 19200 gives the text "19200".
    if (std::holds_alternative<int32_t ConfigInfo::*>(key.field)) {
      const auto member = std::get<int32_t ConfigInfo::*>(key.field);
      if (member == &ConfigInfo::Baud) record.BaudText = std::to_string(record.Baud);
      if (member == &ConfigInfo::UpBaud) record.UpBaudText = std::to_string(record.UpBaud);
    }
    return true;
  }
  if (ValueOf(line, "Header", value)) {
    // Prompts are filled by position, with the count kept by the caller for the section.
    // PortalkIniText writes 13 Header= lines, so the last one is dropped here.
    if (headers < 12) record.Header[static_cast<std::size_t>(headers++)] = value;
  } else if (ValueOf(line, "TempSerial", value)) {
    record.TempSerial = value;
  } else if (ValueOf(line, "CondSerial", value)) {
    record.CondSerial = value;
  }
  // A line that matches no key is passed over and does not stop the reading.
  return true;
}

}  // namespace

ConfigInfo NormalisedDefault(ConfigInfo record) {
  // The baud text is the source here: whatever number Baud held is overwritten. The record came by
  // value, so the caller's copy is untouched.
  record.Baud = static_cast<int32_t>(classic::Val(record.BaudText));
  record.Parity = record.OptParityEValue ? "E" : "N";
  record.Databits = record.OptData8Value ? 8 : 7;
  record.ComPort = 0;
  return record;
}

std::string PortalkIniText(const SPortalkSettings& settings, const classic::SProgramVersion& version) {
  std::string out;
  const SProgramRecord& p = settings.program;
  Line(out, "Portalk Initialization " + version.Text());
  Line(out, "LastInstType=" + p.LastInstType);
  Line(out, "MainLeft=" + PrintNumber(p.MainLeft));
  Line(out, "MainTop=" + PrintNumber(p.MainTop));
  Line(out, "MainWidth=" + PrintNumber(p.MainWidth));
  Line(out, "MainHeight=" + PrintNumber(p.MainHeight));
  Line(out, "DataPath=" + p.DataPath);
  Line(out, "CycleBaud=" + PrintNumber(p.CycleBaud));
  for (const SInstrumentType& type : InstrumentTypes()) {
    // The order of the sections comes from the type list, but the record is found by the type's
    // number.
    const ConfigInfo& record = settings.InstConfig[static_cast<std::size_t>(type.number)];
    Line(out, "[" + type.typeName + "]");
    for (const SConfigKey& key : ConfigKeys()) Line(out, std::string(key.key) + "=" + FormatConfigValue(record, key));
    for (const std::string& header : record.Header) Line(out, "Header=" + header);
    Line(out, "TempSerial=" + record.TempSerial);
    Line(out, "CondSerial=" + record.CondSerial);
  }
  return out;
}

EIniRead ReadPortalkIni(const std::string& path, SPortalkSettings& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return EIniRead::kMissing;
  std::string line;
  // The heading is skipped without comparing its version. An empty file ends the loop at once and
  // counts as read, with the defaults unchanged.
  std::getline(in, line);  // "Portalk Initialization <version>"
  ConfigInfo* record = nullptr;
  int headers = 0;
  while (std::getline(in, line)) {
    // The stream is binary, so getline leaves the CR on the line. Left there, it would end up in
    // every text value and spoil the section name cut out below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // Drops the first and last character: "[TWL72]" gives "TWL72". A lone "[" gives an empty
      // name.
      const std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      const int number = InstrumentNumberOf(name);
      record = &settings.InstConfig[static_cast<std::size_t>(number < 0 ? 0 : number)];
      headers = 0;
      continue;
    }
    // Once a section has begun, program keys are no longer looked for.
    if (record) {
      if (!ReadSectionLine(line, *record, headers)) return EIniRead::kFailed;
      continue;
    }
    std::string value;
    for (const SProgramKey& key : ProgramKeys()) {
      if (!ValueOf(line, key.key, value)) continue;
      try {
        key.read(settings.program, value);
      } catch (const classic::CRuntimeError&) {
        return EIniRead::kFailed;
      }
      break;
    }
  }
  // Reaching the end of the file sets the eof and fail bits but not bad, so only a real read error
  // counts as failure here.
  return in.bad() ? EIniRead::kFailed : EIniRead::kRead;
}

EIniWrite WritePortalkIni(const std::string& path, const SPortalkSettings& settings,
                          const classic::SProgramVersion& version) {
  tw::os::StagedFile file;
  if (!file.Open(path)) return EIniWrite::kCannotOpen;
  file.SyncAtCommit();
  const std::string text = PortalkIniText(settings, version);
  // A short write returns before Commit, the step that replaces the file.
  if (std::fwrite(text.data(), 1, text.size(), file.Get()) != text.size()) return EIniWrite::kFailed;
  return file.Commit() ? EIniWrite::kWritten : EIniWrite::kFailed;
}

}  // namespace portalk
