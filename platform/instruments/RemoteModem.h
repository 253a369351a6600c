#pragma once
// The remote modem on the inductive cable, beside an instrument: it takes
// the lines addressed to it ("!NN" and a command, NN its two-digit ID) and
// nothing else. An IMM answers "GetHD" with its HardwareData wrapped in a
// RemoteReply; the modem of an OBplus instrument answers "DS" with its
// status ("OBplus IM" in it) and nothing to GetHD. Commands are taken
// without regard to case.
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentLine.h"

namespace tw::instruments {

enum class ERemoteModemKind { kImm, kObplus };

struct SRemoteModemSettings {
  int id = 5;
  ERemoteModemKind kind = ERemoteModemKind::kImm;
  std::string serialNumber = "70054321";
};

class CRemoteModem : public IInstrumentResponder {
 public:
  explicit CRemoteModem(const SRemoteModemSettings& settings) : m_settings(settings) {}

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  // The commands addressed to it, without "!NN", in order.
  std::vector<std::string> Commands() const;

 private:
  const SRemoteModemSettings m_settings;
  std::string m_line;
  mutable std::mutex m_lock;
  std::vector<std::string> m_commands;
};

}  // namespace tw::instruments
