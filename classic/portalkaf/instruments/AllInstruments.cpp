#include "classic/portalkaf/instruments/AllInstruments.h"

namespace portalkaf {

AllInstruments& CInstrumentSlot::Get() {
  if (!object_) object_ = std::make_shared<AllInstruments>();
  return *object_;
}

std::string ConfigText(const ConfigValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int16_t>(&value)) return std::to_string(*number);
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  if (const auto* truth = std::get_if<bool>(&value)) return *truth ? "True" : "False";
  return {};
}

bool ConfigTruth(const ConfigValue& value) {
  if (const auto* truth = std::get_if<bool>(&value)) return *truth;
  if (const auto* number = std::get_if<int16_t>(&value)) return *number != 0;
  if (const auto* number = std::get_if<int32_t>(&value)) return *number != 0;
  return false;
}

}  // namespace portalkaf
