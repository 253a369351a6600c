#pragma once
// The local inductive modem on the PC's serial port: a surface inductive
// modem (SIM) or an inductive modem module (IMM), with the cable of its
// remote modem and instruments behind it (InductiveLink.h).
//
// Both take a command line ended by LF (a CR is dropped unless the settings
// make it a line end too, ESC drops the line and goes down the cable at once)
// and act on it after the modem's latency.
// Their own commands are answered with CR LF, the reply and the prompt
// (the SIM's "\r\nS>"; the IMM's "\r\n" and its ModemPrompt, after
// "<Executed/>"). Every other line goes down the cable as it came; what the
// stations answer comes back as it crosses, and once the cable has been quiet
// for the reply's quiet time the modem ends it with its prompt. The SIM
// forwards every line that is not its own; the IMM only the addressed ones
// ("#NN...", "!NN...") and "id?", and refuses the rest.
//
// SIM commands: "ds" (its status, "SURFACE MODEM" in it), "PWRON" (wakes the
// instruments on the cable, CInductiveLink::Wake), and the classic terminal's
// "@pwron" (the same) and "pwroff" (answered with the prompt alone). IMM commands: "GetHD"
// (HardwareData of DeviceType 'IMM'), "GetCD" (ConfigurationData with the
// Settings ConfigType, DebugLevel, EnableBinaryData and ModemPrompt), "FCL"
// (captures the line), "SendWakeupTone" ("<Executing/>", the wake-up on the
// cable, then "<Executed/>"), "PWRON". Commands are taken without regard to case.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/InductiveLink.h"
#include "platform/instruments/InstrumentLine.h"

namespace tw::instruments {

enum class EModemKind { kSim, kImm };

struct SInductiveModemSettings {
  EModemKind kind = EModemKind::kSim;
  std::string serialNumber = "70012345";
  std::string firmwareVersion;  // "" the kind's own ("3.0" a SIM, "1.1" an IMM)
  // The IMM's GetCD Settings; a number below 0 leaves its attribute out.
  int configType = 1;
  int debugLevel = 0;
  int enableBinaryData = 0;
  std::string modemPrompt = "IMM>";
  uint32_t latencyMs = 0;         // each command waits this long before the modem acts on it
  uint32_t replyQuietMs = 100;    // a quiet cable this long ends a forwarded command's reply
  uint32_t wakeupToneMs = 1000;   // SendWakeupTone's tone
  // A CR ends the line too (a LF right after it then adds nothing), as the
  // classic terminal meets the SIM: it ends its commands with a CR alone,
  // and wakes the modem's prompt with one.
  bool carriageReturnEndsLine = false;
};

// One command line as the modem took it, with the tick at which each of its
// bytes arrived (the CR and LF among them).
struct SModemRequest {
  std::string text;  // as received, without CR LF
  std::vector<uint64_t> byteTicks;
  bool forwarded;  // sent down the cable (not one of the modem's own)
};

class CInductiveModem : public IInstrumentResponder {
 public:
  CInductiveModem(const SInductiveModemSettings& settings, CInductiveLink& link);

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;

  // The prompt as it goes on the wire.
  std::string WirePrompt() const;
  std::vector<SModemRequest> Requests() const;
  // The line was captured with FCL since the last wake-up.
  bool LineCaptured() const;
  void SetLatency(uint32_t milliseconds);

 private:
  struct SPending {
    std::string raw;  // the bytes as they came, for the cable
    std::string text;
    uint64_t due;
  };
  void Act(const SPending& command, uint64_t now, IInstrumentOutput& out);
  // True when the command is one of the modem's own (it has then answered it).
  bool OwnCommand(const std::string& command, uint64_t now, IInstrumentOutput& out);
  bool Forwards(const std::string& command) const;
  static bool IsPowerCommand(const std::string& lower);
  void Reply(const std::string& body, IInstrumentOutput& out) const;
  std::string HardwareData() const;
  std::string ConfigurationData() const;
  std::string Firmware() const;

  const SInductiveModemSettings m_settings;
  CInductiveLink& m_link;
  std::string m_raw;
  std::string m_line;
  bool m_afterCarriageReturn = false;  // the line before ended with a CR (carriageReturnEndsLine)
  std::vector<uint64_t> m_lineTicks;
  std::deque<SPending> m_pending;
  bool m_awaitingReply = false;  // a forwarded command's reply is crossing
  uint64_t m_quietSince = 0;
  uint64_t m_toneEndsAt = 0;  // SendWakeupTone in progress until then

  mutable std::mutex m_lock;  // what the test threads read or set
  std::vector<SModemRequest> m_requests;
  bool m_captured = false;
  uint32_t m_latencyMs;
};

}  // namespace tw::instruments
