#include "platform/instruments/TextDialectDevice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/os/Clock.h"

namespace tw::instruments {

namespace {

constexpr char kEscape = 0x1B;
constexpr char kXon = 17;
constexpr char kXoff = 19;
// How long after a command naming a rate (a cast, a TWL 69's block) it starts
// its answer: the program sends the command's line end and then sets its
// port to the rate the command named.
constexpr uint64_t kRateChangeMs = 400;
// What goes out ahead of the line's pace, so that an XOFF holds it within a few lines.
constexpr std::size_t kStreamAhead = 256;
constexpr std::string_view kOutputFormat = "outputformat = ";
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "04 Mar 2024  14:07:59"
std::string DateAndTime(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %04d  %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon],
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// The rate of a TWL 69's rate code (its "SB" command, its block command's digit); 0 for none.
long Twl69Rate(long code) {
  static const long kCodes[] = {0, 600, 1200, 9600, 19200, 38400, 4800};
  return code >= 1 && code <= 6 ? kCodes[code] : 0;
}

}  // namespace

CTextDialectDevice::CTextDialectDevice(const STextDialectModel& model, const SRs232Settings& settings,
                                       uint32_t casts, uint32_t samples)
    : m_model(model),
      m_settings(settings),
      m_casts(casts),
      m_samples(samples),
      m_lastInput(tw::os::Ticks()),
      m_awake(settings.startAwake) {}

void CTextDialectDevice::SetPowered(bool on) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_powered = on;
}

bool CTextDialectDevice::Powered() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_powered;
}

bool CTextDialectDevice::Awake() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_awake;
}

std::vector<std::string> CTextDialectDevice::Commands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_commands;
}

void CTextDialectDevice::OnTick(uint64_t ticks, IInstrumentOutput& out) {
  // A CR alone ends its line once the LF of a CR LF would have come (the
  // line's time, whatever the passes that read the bytes).
  if (m_lineEndPending && ticks - m_lastInput >= kLoneCarriageReturnMs) {
    m_lineEndPending = false;
    ExecuteLine(out);
  }
  Stream(ticks, out);
  if (m_settings.sleepAfterMs == 0 || ticks - m_lastInput < m_settings.sleepAfterMs) return;
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_awake) {
    m_awake = false;
    m_line.clear();
  }
}

void CTextDialectDevice::GoToSleep() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_awake = false;
  m_line.clear();
  m_lineEndPending = false;
}

void CTextDialectDevice::WakeUp(uint64_t ticks) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_model.needsPower && !m_powered) return;
  m_awake = true;
  m_lastInput = ticks;
}

void CTextDialectDevice::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  m_lastInput = ticks;
  const bool carriageReturnBefore = m_sawCarriageReturn;
  m_sawCarriageReturn = byte == '\r';
  bool awake;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_model.needsPower && !m_powered) return;
    awake = m_awake;
    if (!awake && byte == '\n' && carriageReturnBefore) m_awake = true;
  }
  if (!awake) {
    // Asleep, only a CR LF is heard; it is answered with the prompt.
    if (byte == '\n' && carriageReturnBefore) Reply("", out);
    return;
  }
  if (TakeFlowControl(byte, out)) return;
  if (byte == kEscape) {
    out.DropPending();
    m_line.clear();
    m_lineEndPending = false;
    TakeByte(byte, out);
    return;
  }
  // A line ends at CR or LF. A CR's line is carried out at the next byte
  // (after the echo of a LF, which then ends nothing more) or when no byte
  // has followed it for kLoneCarriageReturnMs, so a CR LF is one line and
  // its echo comes before the reply; the LF of a CR LF that comes later
  // ends nothing either.
  if (m_lineEndPending) {
    m_lineEndPending = false;
    if (byte == '\n') {
      if (Echoes()) out.Send(std::string(1, byte));
      return ExecuteLine(out);
    }
    ExecuteLine(out);
  }
  if (TakeByte(byte, out)) return;
  if (Echoes()) out.Send(std::string(1, byte));
  if (byte == '\n' && carriageReturnBefore) return;
  if (byte == '\r') {
    m_lineEndPending = true;
    return;
  }
  if (byte != '\n') {
    m_line.push_back(byte);
    return;
  }
  ExecuteLine(out);
}

void CTextDialectDevice::ExecuteLine(IInstrumentOutput& out) {
  std::string command;
  command.swap(m_line);
  while (!command.empty() && command.back() == ' ') command.pop_back();
  Execute(command, out);
}

void CTextDialectDevice::Reply(const std::string& body, IInstrumentOutput& out) const {
  if (m_model.needsPower) {
    // No prompt: a reply line (an empty line brings the ready line).
    out.Send("\r\n" + (body.empty() ? std::string(m_model.readyLine ? m_model.readyLine : "") : body) + "\r\n");
    return;
  }
  out.Send("\r\n" + body + (body.empty() ? "" : "\r\n") + m_model.prompt);
}

std::vector<SClockCommand> CTextDialectDevice::ClockCommands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_clockCommands;
}

int CTextDialectDevice::MemoryResets() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_memoryResets;
}

void CTextDialectDevice::SetFirmware(const std::string& firmware) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_firmware = firmware;
}

void CTextDialectDevice::RecordClock(const std::string& command) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_clockCommands.push_back({command, m_lastInput});
}

bool CTextDialectDevice::ExecuteClock(const std::string& command, IInstrumentOutput& out) {
  const std::string name = Lower(command);
  // The ST dialogue: "ST", then the date and the time each on a line of its own.
  if (m_stStage == 1 || m_stStage == 2) {
    RecordClock(command);
    if (m_stStage++ == 1) {
      out.Send("\r\ntime (HHMMSS) = ");
    } else {
      m_stStage = 0;
      Reply("", out);
    }
    return true;
  }
  if (name == "st") {
    RecordClock(command);
    m_stStage = 1;
    out.Send("\r\ndate (MMDDYY) = ");
    return true;
  }
  for (const char* prefix : {"datetime=", "mmddyy=", "hhmmss="}) {
    if (name.rfind(prefix, 0) != 0) continue;
    RecordClock(command);
    Reply("", out);
    return true;
  }
  return false;
}

bool CTextDialectDevice::ExecuteBaud(const std::string& command, IInstrumentOutput& out) {
  if (!m_model.baudCommand) return false;
  const std::string prefix = Lower(m_model.baudCommand);
  const std::string name = Lower(command);
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
  const std::string value = name.substr(prefix.size());
  if (value.find_first_not_of("0123456789") != std::string::npos || value.size() > 6) return false;
  const long number = std::stol(value);
  long baud = 0;
  if (prefix == "sb") {
    baud = Twl69Rate(number);
  } else if (prefix == "sr") {
    static const long kCodes[] = {0, 600, 1200, 9600, 4800};
    baud = number >= 1 && number <= 4 ? kCodes[number] : 0;
  } else {
    static const long kRates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    for (long rate : kRates) baud = rate == number ? rate : baud;
  }
  if (!baud) {
    Reply("invalid baud rate: " + command, out);
    return true;
  }
  Reply(prefix == "baud=" ? "changing baud rate to " + std::to_string(baud) : std::string(), out);
  out.SwitchRateAfterPending(baud);
  m_lineRate = baud;
  return true;
}

bool CTextDialectDevice::ExecuteCast(const std::string& name, IInstrumentOutput& out) {
  static const std::pair<const char*, long> kWords[] = {{"da", 38400}, {"db", 9600}, {"dc", 600}, {"de", 19200}};
  if (!m_model.castCommands || name.size() < 3 || name.size() > 8) return false;
  long baud = 0;
  for (const auto& [word, rate] : kWords) baud = name.compare(0, 2, word) == 0 ? rate : baud;
  const std::string number = name.substr(2);
  if (!baud || number.find_first_not_of("0123456789") != std::string::npos) return false;
  std::shared_ptr<const CSimulatedCast> cast;
  std::string firmware;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    cast = m_memoryCast;
    firmware = m_firmware.empty() ? m_model.firmware : m_firmware;
  }
  // A firmware before 3.0 has no cast commands.
  const std::size_t version = firmware.find(" V ");
  if (version == std::string::npos || std::atof(firmware.c_str() + version + 3) < 3.0) return false;
  const long castNumber = std::stol(number);
  if (!cast || cast->GetScanCount() <= 0 || castNumber < 1 || castNumber > static_cast<long>(m_casts)) {
    Reply("?CMD", out);
    return true;
  }
  uint32_t first = 0, last = 0;
  CastRange(static_cast<uint32_t>(castNumber), &first, &last);
  std::string text = "\r\n";
  for (uint32_t i = first; i <= last; ++i)
    text += cast->ScanText(static_cast<int>(i % static_cast<uint32_t>(cast->GetScanCount()))) + "\r\n";
  StartStream(text + m_model.prompt, baud, out);
  return true;
}

void CTextDialectDevice::StartStream(std::string text, long baud, IInstrumentOutput& out) {
  SStream stream;
  stream.active = true;
  stream.baud = baud;
  stream.text = std::move(text);
  // The echo goes at its own rate, the answer at the one asked once the
  // program has sent its line end and followed.
  stream.paceStart = m_lastInput + kRateChangeMs;
  if (baud != LineRate()) out.SwitchRateAfterPending(baud);
  m_stream = std::move(stream);
  m_streaming = true;
}

void CTextDialectDevice::Stream(uint64_t ticks, IInstrumentOutput& out) {
  SStream& s = m_stream;
  if (!s.active || s.held || ticks < s.paceStart) return;
  const std::size_t due =
      s.pacedFrom + static_cast<std::size_t>((ticks - s.paceStart) * static_cast<uint64_t>(s.baud) / 10000) + kStreamAhead;
  while (s.sent < s.text.size() && s.sent < due) {
    const std::string chunk = s.text.substr(s.sent, kStreamAhead);
    out.Send(chunk);
    s.sent += chunk.size();
  }
  if (s.sent < s.text.size()) return;
  s.active = false;
  m_streaming = false;
  if (s.baud != LineRate()) out.SwitchRateAfterPending(LineRate());
}

bool CTextDialectDevice::TakeFlowControl(char byte, IInstrumentOutput& out) {
  // Only a model that streams its answers knows flow control (a subclass may have its own).
  if (!m_model.castCommands && !m_stream.active) return false;
  SStream& s = m_stream;
  if (byte == kXoff) {
    s.held = s.active;
    return true;
  }
  if (byte == kXon) {
    if (s.held) {
      // The time held is not owed: the pace starts again.
      s.held = false;
      s.paceStart = m_lastInput;
      s.pacedFrom = s.sent;
    }
    return true;
  }
  if (byte == kEscape && s.active) {
    s.active = false;
    m_streaming = false;
    if (s.baud != LineRate()) out.SwitchRateAfterPending(LineRate());
  }
  return false;
}

bool CTextDialectDevice::ExecuteOutputFormat(const std::string& name) {
  // Only a model whose status shows an output format takes one.
  constexpr std::string_view kCommand = "outputformat=";
  if (name.rfind(kCommand, 0) != 0 || std::string_view(m_model.statusLines).find(kOutputFormat) == std::string::npos)
    return false;
  const std::string value = name.substr(kCommand.size());
  if (value.size() != 1 || !std::isdigit(static_cast<unsigned char>(value[0]))) return false;
  std::lock_guard<std::mutex> lock(m_lock);
  m_outputFormat = value[0] - '0';
  return true;
}

void CTextDialectDevice::SetMemoryCast(std::shared_ptr<const CSimulatedCast> cast) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_memoryCast = std::move(cast);
}

bool CTextDialectDevice::ReadScanRange(const std::string& text, long* first, long* last) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size() || text.size() > 20) return false;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (k != comma && !std::isdigit(static_cast<unsigned char>(text[k]))) return false;
  *first = std::strtol(text.c_str(), nullptr, 10);
  *last = std::strtol(text.c_str() + comma + 1, nullptr, 10);
  return true;
}

bool CTextDialectDevice::ExecuteScans(const std::string& name, std::string* reply, long* baud) const {
  std::shared_ptr<const CSimulatedCast> cast;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    cast = m_memoryCast;
  }
  if (!cast || name.rfind("dd", 0) != 0) return false;
  // A model whose rate is set by code ("SB") takes the code of the rate to
  // send at before the range.
  std::string range = name.substr(2);
  *baud = LineRate();
  if (m_model.baudCommand && Lower(m_model.baudCommand) == "sb" && !range.empty()) {
    if (const long rate = Twl69Rate(range[0] - '0')) *baud = rate;
    range.erase(0, 1);
  }
  long first = 0, last = 0;
  if (!ReadScanRange(range, &first, &last) || first > last || last >= static_cast<long>(m_samples) ||
      cast->GetScanCount() <= 0) {
    *reply = "?CMD";
    return true;
  }
  reply->clear();
  for (long i = first; i <= last; ++i) {
    if (i > first) *reply += "\r\n";
    *reply += cast->ScanText(static_cast<int>(i % cast->GetScanCount()));
  }
  return true;
}

std::string CTextDialectDevice::StatusText() const {
  std::string firmware;
  int outputFormat;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    firmware = m_firmware;
    outputFormat = m_outputFormat;
  }
  std::string lines = m_model.statusLines;
  if (const std::size_t at = lines.find(kOutputFormat); outputFormat >= 0 && at != std::string::npos)
    lines[at + kOutputFormat.size()] = static_cast<char>('0' + outputFormat);
  // A moored CTD says so in the letters its model names its mode with.
  for (const auto& [profile, moored] : {std::pair{"mode = profile", "mode = moored"},
                                        std::pair{"mode = PROFILE", "mode = MOORED"}})
    if (const std::size_t at = lines.find(profile); m_settings.moored && at != std::string::npos)
      lines.replace(at, std::strlen(profile), moored);
  return (firmware.empty() ? std::string(m_model.firmware) : firmware) + "  SERIAL NO. " + m_model.serialNumber + "  " +
         DateAndTime(tw::os::CurrentTime()) + "\r\n" + lines;
}

void CTextDialectDevice::CastRange(uint32_t cast, uint32_t* first, uint32_t* last) const {
  const uint32_t perCast = m_casts ? m_samples / m_casts : 0;
  *first = (cast - 1) * perCast;
  *last = cast == m_casts ? m_samples - 1 : *first + perCast - 1;
}

std::string CTextDialectDevice::HeaderText() const {
  std::string text;
  for (uint32_t cast = 0; cast < m_casts; ++cast) {
    uint32_t first = 0, last = 0;
    CastRange(cast + 1, &first, &last);
    char line[128];
    // A CTD left in moored mode keeps its records as "hdr" lines.
    std::snprintf(line, sizeof line, "%s %3u %s%s%u to %u, avg = 1, stop = switch off", m_settings.moored ? "hdr" : "cast",
                  cast + 1,
                  DateAndTime(m_settings.castStart + static_cast<std::time_t>(cast) * 3600).c_str(),
                  m_model.sampleWord, first, last);
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

void CTextDialectDevice::Execute(const std::string& command, IInstrumentOutput& out) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.push_back(command);
  }
  if (ExecuteOwn(command, out)) return;
  const std::string name = Lower(command);
  std::string reply;
  if (name.empty()) return Reply("", out);
  if (name == "ds") return Reply(StatusText(), out);
  if (name == "dh" && m_model.sampleWord) return Reply(HeaderText(), out);
  if (ExecuteClock(command, out) || ExecuteBaud(command, out)) return;
  if (name == "il" || name == "initlogging" || name == "deleteall" || name == "erase memory *") {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_memoryResets;
    }
    return Reply("", out);
  }
  if (m_model.powerCommand && name == Lower(m_model.powerCommand)) {
    if (m_powerSwitch) m_powerSwitch(true);
    return Reply("CTD power on", out);
  }
  if (ExecuteOutputFormat(name)) return Reply("", out);
  long baud = 0;
  if (ExecuteScans(name, &reply, &baud)) {
    if (baud == LineRate() || reply == "?CMD") return Reply(reply, out);
    return StartStream("\r\n" + reply + "\r\n" + m_model.prompt, baud, out);
  }
  if (ExecuteCast(name, out)) return;
  if (ExecuteMore(command, &reply)) return Reply(reply, out);
  Reply("unknown command: " + command, out);
}

}  // namespace tw::instruments
