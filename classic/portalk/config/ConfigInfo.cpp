/*
 * Converts the fields of a ConfigInfo record to text and back, one named key at a time. ConfigKeys
 * pairs each name with a pointer to a member, and the two conversion functions visit that pointer
 * and pick the conversion from the member's type at compile time. A field added to the table
 * therefore works in both directions without further code, provided its type is one they handle.
 * The record belongs to the caller, and the conversions keep nothing between calls.
 */
#include "classic/portalk/config/ConfigInfo.h"

#include "classic/portalk/common/Conversions.h"

namespace portalk {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and pointers into it. Its order is the order in which a caller walking through it
// meets the keys.
const std::vector<SConfigKey>& ConfigKeys() {
  // The compiler checks the member but not the name beside it, so a misspelt name goes unnoticed
  // here. Letter case varies, as in "optParityOValue" among names that begin with "Opt"; keep the
  // spelling when editing.
  static const std::vector<SConfigKey> keys = {
      {"Baud", &ConfigInfo::Baud},
      {"UpBaud", &ConfigInfo::UpBaud},
      {"Parity", &ConfigInfo::Parity},
      {"Databits", &ConfigInfo::Databits},
      {"ComPort", &ConfigInfo::ComPort},
      {"Mode", &ConfigInfo::Mode},
      {"FormCaption", &ConfigInfo::FormCaption},
      {"StartTab", &ConfigInfo::StartTab},
      {"OptVerLessEnabled", &ConfigInfo::OptVerLessEnabled},
      {"OptVerLessValue", &ConfigInfo::OptVerLessValue},
      {"OptVerLessCaption", &ConfigInfo::OptVerLessCaption},
      {"OptVerGreatEnabled", &ConfigInfo::OptVerGreatEnabled},
      {"OptVerGreatValue", &ConfigInfo::OptVerGreatValue},
      {"OptVerGreatCaption", &ConfigInfo::OptVerGreatCaption},
      {"OptRS232Enabled", &ConfigInfo::OptRS232Enabled},
      {"OptRS232Value", &ConfigInfo::OptRS232Value},
      {"OptRS485Enabled", &ConfigInfo::OptRS485Enabled},
      {"OptRS485Value", &ConfigInfo::OptRS485Value},
      {"OptIMEnabled", &ConfigInfo::OptIMEnabled},
      {"OptIMValue", &ConfigInfo::OptIMValue},
      {"OptPromptIDEnabled", &ConfigInfo::OptPromptIDEnabled},
      {"OptPromptIDValue", &ConfigInfo::OptPromptIDValue},
      {"OptAutoIDEnabled", &ConfigInfo::OptAutoIDEnabled},
      {"OptAutoIDValue", &ConfigInfo::OptAutoIDValue},
      {"cbBaudEnabled", &ConfigInfo::cbBaudEnabled},
      {"OptData7Enabled", &ConfigInfo::OptData7Enabled},
      {"OptData7Value", &ConfigInfo::OptData7Value},
      {"OptData8Enabled", &ConfigInfo::OptData8Enabled},
      {"OptData8Value", &ConfigInfo::OptData8Value},
      {"OptParityEEnabled", &ConfigInfo::OptParityEEnabled},
      {"OptParityEValue", &ConfigInfo::OptParityEValue},
      {"OptParityOEnabled", &ConfigInfo::OptParityOEnabled},
      {"optParityOValue", &ConfigInfo::optParityOValue},
      {"OptParityNEnabled", &ConfigInfo::OptParityNEnabled},
      {"OptParityNValue", &ConfigInfo::OptParityNValue},
      {"Tab2Enabled", &ConfigInfo::Tab2Enabled},
      {"cbUpBaudEnabled", &ConfigInfo::cbUpBaudEnabled},
      {"OptByScanRangeEnabled", &ConfigInfo::OptByScanRangeEnabled},
      {"OptByScanRangeValue", &ConfigInfo::OptByScanRangeValue},
      {"Opt1FileEnabled", &ConfigInfo::Opt1FileEnabled},
      {"Opt1FileValue", &ConfigInfo::Opt1FileValue},
      {"Opt1CastEnabled", &ConfigInfo::Opt1CastEnabled},
      {"Opt1CastValue", &ConfigInfo::Opt1CastValue},
      {"OptByCastEnabled", &ConfigInfo::OptByCastEnabled},
      {"OptByCastValue", &ConfigInfo::OptByCastValue},
      {"OptByCastRangeEnabled", &ConfigInfo::OptByCastRangeEnabled},
      {"OptByCastRangeValue", &ConfigInfo::OptByCastRangeValue},
      {"fraTCSensorsVisible", &ConfigInfo::fraTCSensorsVisible},
      {"chkBinaryVisible", &ConfigInfo::chkBinaryVisible},
      {"chkBinaryValue", &ConfigInfo::chkBinaryValue},
      {"Tab3Enabled", &ConfigInfo::Tab3Enabled},
      {"OptHeaderPromptEnabled", &ConfigInfo::OptHeaderPromptEnabled},
      {"OptHeaderPromptValue", &ConfigInfo::OptHeaderPromptValue},
      {"OptHeaderDefaultEnabled", &ConfigInfo::OptHeaderDefaultEnabled},
      {"OptHeaderDefaultValue", &ConfigInfo::OptHeaderDefaultValue},
      {"OptHeaderNoEnabled", &ConfigInfo::OptHeaderNoEnabled},
      {"OptHeaderNoValue", &ConfigInfo::OptHeaderNoValue},
  };
  return keys;
}

std::string FormatConfigValue(const ConfigInfo& record, const SConfigKey& key) {
  // The lambda is compiled once for each member type the key can hold. Its return type is spelled
  // out because std::visit needs the same one from all of them, and the bool branch would
  // otherwise yield a character pointer.
  return std::visit(
      [&record](auto member) -> std::string {
        using Value = std::decay_t<decltype(record.*member)>;
        // The type of record.*member is a reference, here to const; without the decay none of
        // these comparisons would match.
        if constexpr (std::is_same_v<Value, std::string>) {
          return record.*member;
        } else if constexpr (std::is_same_v<Value, bool>) {
          return record.*member ? "True" : "False";
        } else {
          // Numbers carry the blanks of PrintNumber, so 9600 becomes " 9600 "; CLng accepts such
          // blanks when the text is read back.
          return classic::PrintNumber(record.*member);
        }
      },
      key.field);
}

// Returns false if the text does not convert. The conversion finishes before the assignment, so a
// refused text leaves the field with its former value. Exceptions other than CRuntimeError reach
// the caller.
bool ReadConfigValue(ConfigInfo& record, const SConfigKey& key, const std::string& text) {
  try {
    std::visit(
        [&record, &text](auto member) {
          using Value = std::decay_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            // A text field takes the text whole, blanks and all, and an empty one is accepted too.
            record.*member = text;
          } else if constexpr (std::is_same_v<Value, bool>) {
            // CBool is strict: "True", "false" or a number will do, but "yes" raises a type
            // mismatch and the key is refused.
            record.*member = classic::CBool(text);
          } else if constexpr (std::is_same_v<Value, int32_t>) {
            record.*member = classic::CLng(text);
          } else if constexpr (std::is_same_v<Value, int16_t>) {
            // The width of the field sets the limit: "40000" overflows here, yet is accepted by a
            // 32-bit field through CLng.
            record.*member = classic::CInt(text);
          } else {
            // Types not named above end up here and are treated as a byte. The value is read as 16
            // bits and checked before it is narrowed, since the cast alone would turn 256 into 0.
            // Both 256 and -1 raise the same overflow that CInt raises for larger numbers, and the
            // handler below turns it into false.
            const int16_t value = classic::CInt(text);
            if (value < 0 || value > 255) classic::RaiseRuntimeError(classic::CRuntimeError::kOverflow);
            record.*member = static_cast<uint8_t>(value);
          }
        },
        key.field);
  } catch (const classic::CRuntimeError&) {
    // The error number is dropped, so the caller learns that the text was refused but not whether
    // it overflowed or was no number.
    return false;
  }
  return true;
}

}  // namespace portalk
