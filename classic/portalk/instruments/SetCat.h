#pragma once
// The one place that makes an instrument object from a type name: it
// releases the current instrument, makes the class of the name (a name that
// is no type makes the TWL 69's), gives it the upload baud, RS-485 and
// inductive-modem flags of the record in force and returns its number.
#include <cstdint>
#include <memory>
#include <string>

#include "classic/portalk/instruments/AllInstruments.h"

namespace portalk {

class IPortalkHost;

// A new object of the class of `typeName` (the TWL 69's for no type).
std::unique_ptr<AllInstruments> MakeInstrument(const std::string& typeName, IPortalkHost& host);

int16_t SetCat(const std::string& typeName, CurrentInstrument& current, IPortalkHost& host);

}  // namespace portalk
