#include "classic/portalk/instruments/SetCat.h"

#include "classic/portalk/instruments/DeckUnits.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/TWL66.h"
#include "classic/portalk/instruments/TWL66p.h"
#include "classic/portalk/instruments/TWL67.h"
#include "classic/portalk/instruments/TWL69.h"
#include "classic/portalk/instruments/TWL69p.h"
#include "classic/portalk/instruments/TWL71.h"
#include "classic/portalk/instruments/TWL72.h"
#include "classic/portalk/instruments/TWL81.h"
#include "classic/portalk/instruments/TWL83.h"
#include "classic/portalk/instruments/TWL87.h"
#include "classic/portalk/instruments/TWL89.h"
#include "classic/portalk/instruments/TWL91.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

std::unique_ptr<AllInstruments> MakeInstrument(const std::string& typeName, IPortalkHost& host) {
  if (typeName == "TWL69plus") return std::make_unique<TWL69p>(host);
  if (typeName == "TWL89") return std::make_unique<TWL89>(host);
  if (typeName == "TWL66plus") return std::make_unique<TWL66p>(host);
  if (typeName == "TWL72") return std::make_unique<TWL72>(host);
  if (typeName == "TWL67") return std::make_unique<TWL67>(host);
  if (typeName == "TWL66") return std::make_unique<TWL66>(host);
  if (typeName == "TWL71") return std::make_unique<TWL71>(host);
  if (typeName == "TWL81") return std::make_unique<TWL81>(host);
  if (typeName == "TWL83") return std::make_unique<TWL83>(host);
  if (typeName == "TWL83IM") return std::make_unique<TWL83IM>(host);
  if (typeName == "TWL91") return std::make_unique<TWL91>(host);
  if (typeName == "TWL87") return std::make_unique<TWL87>(host);
  if (typeName == "TWL64Interface") return std::make_unique<TWL64Interface>(host);
  if (typeName == "TWL64Modem") return std::make_unique<TWL64Modem>(host);
  if (typeName == "TWL64Remote") return std::make_unique<TWL64Remote>(host);
  if (typeName == "TWL64Uplink") return std::make_unique<TWL64Uplink>(host);
  if (typeName == "TWL79") return std::make_unique<TWL79>(host);
  if (typeName == "TWL77") return std::make_unique<TWL77>(host);
  if (typeName == "TWL78") return std::make_unique<TWL78>(host);
  if (typeName == "TWL82") return std::make_unique<TWL82>(host);
  if (typeName == "TWL86") return std::make_unique<TWL86>(host);
  // The TWL 69, and a name of no type.
  return std::make_unique<TWL69>(host);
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
