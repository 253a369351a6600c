/*
 * Creates the instrument object for a type name and installs it as the current one. SetCat
 * releases the old instrument, installs the one from MakeInstrument, then copies three settings
 * from the host's current record, which must therefore be in place before the call.
 */
#include "classic/portalk/instruments/SetCat.h"

#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/TWL66p.h"
#include "classic/portalk/instruments/TWL69p.h"
#include "classic/portalk/instruments/TWL89.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

std::unique_ptr<AllInstruments> MakeInstrument(const std::string& typeName, IPortalkHost& host) {
  if (typeName == "TWL69plus") return std::make_unique<TWL69p>(host);
  if (typeName == "TWL89") return std::make_unique<TWL89>(host);
  if (typeName == "TWL66plus") return std::make_unique<TWL66p>(host);
  // The types whose classes are not built yet: their tables and records.
  int number = InstrumentNumberOf(typeName);
  // An unknown name becomes a TWL69, so the number SetCat returns may belong to another type than
  // the one asked for.
  if (number < 0) number = InstrumentNumberOf("TWL69");
  return std::make_unique<CTypedInstrument>(number, host);
}

int16_t SetCat(const std::string& typeName, CurrentInstrument& current, IPortalkHost& host) {
  current.Release();
  current.Replace(MakeInstrument(typeName, host));
  const ConfigInfo& record = host.CurConfig();
  current->UploadBaud(record.UpBaud);
  current->RS485(record.OptRS485Value);
  current->IModem(record.OptIMValue);
  return current->InstNumber();
}

}  // namespace portalk
