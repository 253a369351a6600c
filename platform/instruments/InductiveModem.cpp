/*
 * Plays the local modem between the serial port and the inductive link. OnReceived gathers bytes
 * into lines and queues each with a due time; OnTick services the link, finishes whatever is in
 * progress and then acts on the lines that are due. Act answers the modem's own commands, sends
 * others down the cable or refuses them. One command is handled at a time: an awaited reply or a
 * running wake-up tone holds back the queue. The receiving and ticking state has no lock, whereas
 * the request list, the capture flag and the latency are shared under m_lock.
 */
#include "platform/instruments/InductiveModem.h"

#include <cctype>

namespace tw::instruments {

namespace {

constexpr char kEscape = 0x1B;

std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative values, and a char of 0x80 or above
  // can be negative.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An attribute value between single quotes.
std::string Attribute(const std::string& text) {
  // Works character by character, so the '&' of an entity just added is not escaped again: a'b
  // becomes a&apos;b. '>' may stand as it is in an attribute value.
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '\'') escaped += "&apos;";
    else escaped.push_back(c);
  }
  return escaped;
}

}  // namespace

CInductiveModem::CInductiveModem(const SInductiveModemSettings& settings, CInductiveLink& link)
    : m_settings(settings), m_link(link), m_latencyMs(settings.latencyMs) {}

std::string CInductiveModem::WirePrompt() const {
  return m_settings.kind == EModemKind::kSim ? "\r\nS>" : "\r\n" + m_settings.modemPrompt;
}

std::string CInductiveModem::Firmware() const {
  if (!m_settings.firmwareVersion.empty()) return m_settings.firmwareVersion;
  return m_settings.kind == EModemKind::kSim ? "3.0" : "1.1";
}

std::vector<SModemRequest> CInductiveModem::Requests() const {
  std::lock_guard<std::mutex> lock(m_lock);
  // Returns a copy made under the lock, since the modem's thread may append and move the vector's
  // storage.
  return m_requests;
}

bool CInductiveModem::LineCaptured() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_captured;
}

void CInductiveModem::SetLatency(uint32_t milliseconds) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_latencyMs = milliseconds;
}

// m_raw keeps the line with its CR and LF for the cable, m_line only its text for matching.
// "ds\r\n" gives four raw bytes, four ticks and the text "ds".
void CInductiveModem::OnReceived(char byte, uint64_t ticks, IInstrumentOutput&) {
  if (byte == kEscape) {
    // The escape stops what the instruments are sending: it goes down the
    // cable at once, and what was typed or waiting is dropped.
    m_raw.clear();
    m_line.clear();
    m_lineTicks.clear();
    m_pending.clear();
    // m_awaitingReply is left set, so a reply that was being awaited still gets its prompt once
    // the cable is quiet.
    m_link.Transmit(std::string(1, kEscape), ticks);
    return;
  }
  // The flag is read and cleared for each byte, so only an LF directly after the CR is swallowed;
  // a later one ends an empty line.
  const bool afterCarriageReturn = m_afterCarriageReturn;
  m_afterCarriageReturn = false;
  if (m_settings.carriageReturnEndsLine && byte == '\n' && afterCarriageReturn) return;
  m_raw.push_back(byte);
  m_lineTicks.push_back(ticks);
  if (byte == '\r') {
    if (!m_settings.carriageReturnEndsLine) return;
    m_afterCarriageReturn = true;
  } else if (byte != '\n') {
    m_line.push_back(byte);
    return;
  }
  uint32_t latency;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    latency = m_latencyMs;
    // Recorded on receipt, before the latency has passed, so a line that an escape then drops from
    // the queue is still listed.
    m_requests.push_back({m_line, m_lineTicks, Forwards(m_line)});
  }
  // The due time is fixed here; a later SetLatency affects only lines received after it.
  m_pending.push_back({m_raw, m_line, ticks + latency});
  m_raw.clear();
  m_line.clear();
  m_lineTicks.clear();
}

// Arrived bytes go out first and restart the quiet time, so the prompt cannot overtake them.
void CInductiveModem::OnTick(uint64_t now, IInstrumentOutput& out) {
  const std::string arrived = m_link.Service(now, out);
  if (!arrived.empty()) {
    out.Send(arrived);
    m_quietSince = now;
  }
  if (m_toneEndsAt && now >= m_toneEndsAt) {
    m_toneEndsAt = 0;
    m_link.Wake(now);
    Reply("", out);
  }
  // Bytes held by a delay keep the reply open, however long the quiet. With replyQuietMs 100 and
  // the last byte at 1000, the prompt follows from 1100 on.
  if (m_awaitingReply && !m_link.Crossing() && now - m_quietSince >= m_settings.replyQuietMs) {
    m_awaitingReply = false;
    out.Send(m_settings.kind == EModemKind::kSim ? WirePrompt() : "\r\n<Executed/>" + WirePrompt());
  }
  // Tests all conditions again after each command, because Act may have forwarded a line or
  // started a tone, and the rest must then wait.
  while (!m_awaitingReply && !m_toneEndsAt && !m_pending.empty() && m_pending.front().due <= now) {
    const SPending command = m_pending.front();
    m_pending.pop_front();
    Act(command, now, out);
  }
}

// PWRON, and the classic terminal's forms of it ("@pwron") and of the
// power-off ("pwroff"), which the SIM takes as its own.
bool CInductiveModem::IsPowerCommand(const std::string& lower) {
  return lower == "pwron" || lower == "@pwron" || lower == "pwroff" || lower == "@pwroff";
}

// OnReceived uses this to fill `forwarded`, and Act to route the line, so it must agree with
// OwnCommand: a new command of the SIM's own has to be excluded here too.
bool CInductiveModem::Forwards(const std::string& command) const {
  if (command.empty()) return false;
  const std::string lower = Lower(command);
  if (m_settings.kind == EModemKind::kSim) return lower != "ds" && !IsPowerCommand(lower);
  return command[0] == '#' || command[0] == '!' || lower == "id?";
}

// The modem's own commands are tried first. A forwarded line goes out raw, with the line ending it
// came with, and the quiet time starts now.
void CInductiveModem::Act(const SPending& command, uint64_t now, IInstrumentOutput& out) {
  if (OwnCommand(command.text, now, out)) return;
  if (Forwards(command.text)) {
    m_link.Transmit(command.raw, now);
    m_awaitingReply = true;
    m_quietSince = now;
    return;
  }
  Reply("<Error type='INVALID COMMAND' msg='" + Attribute(command.text) + "'/>", out);
}

bool CInductiveModem::OwnCommand(const std::string& command, uint64_t now, IInstrumentOutput& out) {
  const std::string lower = Lower(command);
  if (lower.empty()) {
    // An empty line gets the bare prompt, without the "<Executed/>" that Reply would add for an
    // IMM.
    out.Send(WirePrompt());
    return true;
  }
  if (lower == "pwron" || (m_settings.kind == EModemKind::kSim && lower == "@pwron")) {
    m_link.Wake(now);
    Reply("", out);
    return true;
  }
  if (m_settings.kind == EModemKind::kSim) {
    // The classic terminal's power-off: the instruments keep what they have.
    if (lower == "pwroff" || lower == "@pwroff") {
      Reply("", out);
      return true;
    }
    // False makes Act forward the line to the instruments.
    if (lower != "ds") return false;
    Reply("SURFACE MODEM V " + Firmware() + "  SERIAL NO. " + m_settings.serialNumber, out);
    return true;
  }
  if (lower == "gethd") {
    Reply(HardwareData(), out);
  } else if (lower == "getcd") {
    Reply(ConfigurationData(), out);
  } else if (lower == "fcl") {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_captured = true;
    }
    Reply("", out);
  } else if (lower == "sendwakeuptone") {
    // Only the first half of the answer; OnTick wakes the stations and sends "<Executed/>" with
    // the prompt when the tone ends.
    out.Send("\r\n<Executing/>");
    m_toneEndsAt = now + m_settings.wakeupToneMs;
    // Zero stands for no tone, so an end time that comes out as 0 is moved to 1.
    if (!m_toneEndsAt) m_toneEndsAt = 1;
  } else {
    return false;
  }
  return true;
}

// An empty body adds no blank line: the SIM then sends "\r\nS>", an IMM with the prompt "IMM>"
// sends "\r\n<Executed/>\r\nIMM>".
void CInductiveModem::Reply(const std::string& body, IInstrumentOutput& out) const {
  if (m_settings.kind == EModemKind::kSim) {
    out.Send((body.empty() ? "" : "\r\n" + body) + WirePrompt());
    return;
  }
  out.Send((body.empty() ? "" : "\r\n" + body) + "\r\n<Executed/>" + WirePrompt());
}

std::string CInductiveModem::HardwareData() const {
  return "<HardwareData DeviceType='IMM' SerialNumber='" + Attribute(m_settings.serialNumber) +
         "'><Manufacturer>Tarnwell Electronics</Manufacturer><FirmwareVersion>" + Firmware() +
         "</FirmwareVersion><FirmwareDate>Mar 12 2012</FirmwareDate></HardwareData>";
}

std::string CInductiveModem::ConfigurationData() const {
  std::string settings = "<Settings";
  if (m_settings.configType >= 0) settings += " ConfigType='" + std::to_string(m_settings.configType) + "'";
  if (m_settings.debugLevel >= 0) settings += " DebugLevel='" + std::to_string(m_settings.debugLevel) + "'";
  if (m_settings.enableBinaryData >= 0)
    settings += " EnableBinaryData='" + std::to_string(m_settings.enableBinaryData) + "'";
  settings += " ModemPrompt='" + Attribute(m_settings.modemPrompt) + "'/>";
  return "<ConfigurationData DeviceType='IMM' SerialNumber='" + Attribute(m_settings.serialNumber) + "'>" +
         settings + "</ConfigurationData>";
}

}  // namespace tw::instruments
