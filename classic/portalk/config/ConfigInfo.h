#pragma once
// The classic terminal's configuration record, one per instrument type: what
// the program needs to talk to an instrument of the type and to upload its
// memory, and beside it the state of every control of the configuration
// dialog the type allows. The field names are the keys of its section of
// Portalk.ini. Records are values: copying one copies every field.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace portalk {

struct ConfigInfo {
  int32_t Baud = 0;
  int32_t UpBaud = 0;
  std::string Parity{};
  int16_t Databits = 0;
  uint8_t ComPort = 0;  // 0 is COM1
  std::string Mode{};
  std::string FormCaption{};
  int16_t StartTab = 0;  // tab of the configuration dialog last open
  bool OptVerLessEnabled = false;
  bool OptVerLessValue = false;
  std::string OptVerLessCaption{};
  bool OptVerGreatEnabled = false;
  bool OptVerGreatValue = false;
  std::string OptVerGreatCaption{};
  bool OptRS232Enabled = false;
  bool OptRS232Value = false;
  bool OptRS485Enabled = false;
  bool OptRS485Value = false;
  bool OptIMEnabled = false;
  bool OptIMValue = false;
  bool OptPromptIDEnabled = false;
  bool OptPromptIDValue = false;
  bool OptAutoIDEnabled = false;
  bool OptAutoIDValue = false;
  bool cbBaudEnabled = false;
  std::string BaudText{};  // the baud box's text; not stored
  bool OptData7Enabled = false;
  bool OptData7Value = false;
  bool OptData8Enabled = false;
  bool OptData8Value = false;
  bool OptParityEEnabled = false;
  bool OptParityEValue = false;
  bool OptParityOEnabled = false;
  bool optParityOValue = false;
  bool OptParityNEnabled = false;
  bool OptParityNValue = false;
  bool Tab2Enabled = false;
  bool cbUpBaudEnabled = false;
  std::string UpBaudText{};  // not stored
  bool OptByScanRangeEnabled = false;
  bool OptByScanRangeValue = false;
  bool Opt1FileEnabled = false;
  bool Opt1FileValue = false;
  bool Opt1CastEnabled = false;
  bool Opt1CastValue = false;
  bool OptByCastEnabled = false;
  bool OptByCastValue = false;
  bool OptByCastRangeEnabled = false;
  bool OptByCastRangeValue = false;
  bool fraTCSensorsVisible = false;
  bool chkBinaryVisible = false;
  int16_t chkBinaryValue = 0;  // 1 when binary uploads are chosen
  bool Tab3Enabled = false;
  bool OptHeaderPromptEnabled = false;
  bool OptHeaderPromptValue = false;
  bool OptHeaderDefaultEnabled = false;
  bool OptHeaderDefaultValue = false;
  bool OptHeaderNoEnabled = false;
  bool OptHeaderNoValue = false;
  std::array<std::string, 13> Header{};  // prompts of header lines 1 to 12; the 13th is never used
  std::string TempSerial{};
  std::string CondSerial{};

  bool operator==(const ConfigInfo&) const = default;
};

// A field as the settings file names it. Whole numbers are written with a
// sign position and a trailing blank, flags as True or False, texts as they
// stand.
struct SConfigKey {
  const char* key;  // without its "="
  std::variant<int32_t ConfigInfo::*, int16_t ConfigInfo::*, uint8_t ConfigInfo::*, std::string ConfigInfo::*,
               bool ConfigInfo::*>
      field;
};

// The keys of a section in the order they are written: every field but the
// two baud texts, the header prompts and the two serial numbers, which
// follow them as 13 lines Header=, then TempSerial= and CondSerial=.
const std::vector<SConfigKey>& ConfigKeys();

// A record's value of `key` as the settings file writes it, and the reverse;
// false when the text is no value of the field's kind (the record unchanged).
std::string FormatConfigValue(const ConfigInfo& record, const SConfigKey& key);
bool ReadConfigValue(ConfigInfo& record, const SConfigKey& key, const std::string& text);

}  // namespace portalk
