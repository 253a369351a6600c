#pragma once
// A simulated local inductive modem on a pseudo-terminal, for the terminals
// that reach moored instruments through one: the serial line
// (InstrumentLine.h), the modem (InductiveModem.h), its cable
// (InductiveLink.h) and on it, when asked, a remote modem (RemoteModem.h),
// the instruments of this process and, over TCP on 127.0.0.1, those of
// other processes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/instruments/InductiveLink.h"
#include "platform/instruments/InductiveModem.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/RemoteModem.h"

namespace tw::instruments {

struct SSimulatedModemOptions {
  SLineOptions line;  // the serial side: rate and framing (9600 8N1), pacing, port, link, record
  SInductiveModemSettings modem;
  std::optional<SRemoteModemSettings> remoteModem;
  bool listen = false;      // take stations of other processes on 127.0.0.1
  uint16_t listenPort = 0;  // 0: a port the system picks
};

class CSimulatedModem {
 public:
  explicit CSimulatedModem(const SSimulatedModemOptions& options);
  ~CSimulatedModem();

  // An instrument of this process on the cable (before Start).
  void AddStation(IInstrumentResponder& station) { m_link.AddStation(station); }
  bool Start(std::string* error);
  void Stop();

  std::string SlaveName() const { return m_line->SlaveName(); }
  CInstrumentLine& Line() { return *m_line; }
  CInductiveModem& Modem() { return *m_modem; }
  CInductiveLink& Link() { return m_link; }
  // Null without one.
  CRemoteModem* RemoteModem() { return m_remote.get(); }
  // "127.0.0.1:<port>" where stations of other processes join; "" unless listening.
  std::string LinkAddress() const;

 private:
  const SSimulatedModemOptions m_options;
  CInductiveLink m_link;
  std::unique_ptr<CRemoteModem> m_remote;
  std::unique_ptr<CInductiveModem> m_modem;
  std::unique_ptr<CInstrumentLine> m_line;
};

}  // namespace tw::instruments
