/*
 * Wires a modem between a shared cable and a serial line, each built on the one before, and on
 * start opens the cable's TCP port ahead of the line.
 */
#include "platform/instruments/SimulatedModem.h"

namespace tw::instruments {

CSimulatedModem::CSimulatedModem(const SSimulatedModemOptions& options)
    : m_options(options), m_link(options.line.seed) {
  if (options.remoteModem) {
    m_remote = std::make_unique<CRemoteModem>(*options.remoteModem);
    m_link.AddStation(*m_remote);
  }
  m_modem = std::make_unique<CInductiveModem>(options.modem, m_link);
  m_line = std::make_unique<CInstrumentLine>(options.line, *m_modem);
}

CSimulatedModem::~CSimulatedModem() { Stop(); }

bool CSimulatedModem::Start(std::string* error) {
  // A nonzero port means an earlier Start already listened, so Listen is skipped; if it fails, the
  // line is never started.
  if (m_options.listen && !m_link.Port() && !m_link.Listen(m_options.listenPort, error)) return false;
  return m_line->Start(error);
}

void CSimulatedModem::Stop() { m_line->Stop(); }

std::string CSimulatedModem::LinkAddress() const {
  return m_link.Port() ? "127.0.0.1:" + std::to_string(m_link.Port()) : "";
}

}  // namespace tw::instruments
