#pragma once
// The 22 instrument types of the classic terminal in their fixed order: the
// order is the type's number, the order of the Configure menu and of the
// settings file's sections. Per type: its name, its Configure menu entry,
// which toolbar buttons (1 to 12) and menu commands (1 to 13) it allows, and
// its default configuration record.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/config/ConfigInfo.h"

namespace portalk {

inline constexpr int kInstrumentTypeCount = 22;

struct SInstrumentType {
  int16_t number;
  std::string typeName;          // InstrType, the section name of Portalk.ini
  std::string configureCaption;  // its entry in the Configure menu
  std::array<bool, 12> buttons;  // toolbar buttons 1 to 12
  std::array<bool, 13> menus;    // menu commands 1 to 13
  ConfigInfo defaults;           // as the type's class gives it, not yet normalised
};

const std::vector<SInstrumentType>& InstrumentTypes();
// The type of `number` (0 to 21); the first type for any other number.
const SInstrumentType& InstrumentTypeOf(int number);
// The number of the type named `typeName` exactly; -1 for no type.
int InstrumentNumberOf(const std::string& typeName);

}  // namespace portalk
