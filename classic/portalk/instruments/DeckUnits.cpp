/*
 * Reads a deck unit's firmware version from its status reply, turning a reading rule's
 * CRuntimeError into the result -9.
 */
#include "classic/portalk/instruments/DeckUnits.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

int16_t CDeckUnit::ParseStatus(std::string& text) {
  try {
    Version(reading::UpTo(text, reading::VersionStart(text), " "));
  } catch (const classic::CRuntimeError&) {
    return -9;
  }
  return 0;
}

}  // namespace portalk
