#include "classic/portalk/instruments/SetCat.h"

#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

std::unique_ptr<AllInstruments> MakeInstrument(const std::string& typeName, IPortalkHost& host) {
  int number = InstrumentNumberOf(typeName);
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
