/*
 * Serves the defaults, buttons and menus of an instrument from its row in the type table, which is
 * held by reference and so must outlive the object.
 */
#include "classic/portalk/instruments/TypedInstrument.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalk {

CTypedInstrument::CTypedInstrument(int number, IPortalkHost& host) : type_(InstrumentTypeOf(number)), host_(host) {}

// Overwrites the whole record in force, including settings changed since it was loaded.
void CTypedInstrument::SetDefaultConfig() { host_.CurConfig() = type_.defaults; }

bool CTypedInstrument::ButtonSettings(int16_t index) const {
  // Indexes count from 1, so 12 reads buttons[11].
  if (index < 1 || index > 12) classic::RaiseRuntimeError(classic::CRuntimeError::kSubscriptOutOfRange);
  return type_.buttons[static_cast<std::size_t>(index - 1)];
}

bool CTypedInstrument::MenuSettings(int16_t index) const {
  if (index < 1 || index > 13) classic::RaiseRuntimeError(classic::CRuntimeError::kSubscriptOutOfRange);
  return type_.menus[static_cast<std::size_t>(index - 1)];
}

}  // namespace portalk
