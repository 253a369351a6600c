/*
 * Runs the instrument's command line. OnReceived gathers bytes into m_line and passes each
 * finished line to Execute, which tries its cases from top to bottom and answers through Reply,
 * mostly with text made by m_replies. OnTick puts the instrument to sleep, and a CR LF or WakeUp
 * wakes it. m_lock covers the records, files and fault counters that other threads may reach; the
 * line, output settings, baud state and clock offset are used without it, so OnReceived, OnTick
 * and WakeUp have to be called one at a time.
 */
#include "platform/instruments/Rs232Instrument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/instruments/Twl81Instrument.h"
#include "platform/instruments/Twl97Memory.h"
#include "platform/os/Clock.h"

namespace tw::instruments {

namespace {

constexpr char kEscape = 0x1B;
constexpr long kRates[] = {600, 1200, 2400, 4800, 9600, 19200, 33600, 38400, 57600, 115200};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "12,34" into two numbers; false unless the whole text is that.
bool TwoNumbers(const std::string& text, long* first, long* second) {
  // The %n count is what rejects trailing text: "12,34x" converts two numbers but uses 5 of 6
  // characters. The outputs may have been written even when the result is false.
  int used = 0;
  return std::sscanf(text.c_str(), "%ld,%ld%n", first, second, &used) == 2 &&
         used == static_cast<int>(text.size()) && *first >= 0 && *second >= 0;
}

// Negative numbers pass here, unlike in TwoNumbers, so a caller that needs a range checks it
// itself.
bool OneNumber(const std::string& text, long* value) {
  int used = 0;
  return std::sscanf(text.c_str(), "%ld%n", value, &used) == 1 &&
         used == static_cast<int>(text.size());
}

// An unknown word leaves the flag as it was, so a rejected command changes no setting.
bool YesNo(const std::string& value, bool* flag) {
  const std::string v = Lower(value);
  if (v == "y" || v == "yes" || v == "1") *flag = true;
  else if (v == "n" || v == "no" || v == "0") *flag = false;
  else return false;
  return true;
}

}  // namespace

// The replies object is kept by reference and must outlive the instrument. Idle time counts from
// construction, and the output settings and files are copied because commands change them while
// m_settings stays constant.
CRs232Instrument::CRs232Instrument(const CInstrumentReplies& replies, const SRs232Settings& settings)
    : m_replies(replies),
      m_settings(settings),
      m_lastInput(tw::os::Ticks()),
      m_output(settings.output),
      m_awake(settings.startAwake),
      m_files(settings.files) {}

std::vector<SInstrumentFile> CRs232Instrument::Files() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_files;
}

// An index out of range clears the selection, after which "UploadData=" reads the memory again. A
// counted refusal gives the same reply but keeps the earlier selection.
std::string CRs232Instrument::SetFile(long index) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (index < 0 || index >= static_cast<long>(m_files.size())) {
    m_selectedFile = -1;
    return SetFileReply(-1);
  }
  SInstrumentFile& file = m_files[static_cast<std::size_t>(index)];
  if (file.setFileRefusals) {
    --file.setFileRefusals;
    return SetFileReply(-1);
  }
  m_selectedFile = static_cast<int>(index);
  return SetFileReply(static_cast<int>(index));
}

std::string CRs232Instrument::FileBlock(uint32_t address, uint32_t count) {
  uint32_t shortBy = 0;
  uint32_t crcFlip = 0;
  std::string bytes;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Without a file selected (or a file tree) the blocks are the memory's.
    if (m_selectedFile < 0) return m_replies.FileBlock(address, count);
    SInstrumentFile& file = m_files[static_cast<std::size_t>(m_selectedFile)];
    // A quarter of the block is reported as missing, and at least one byte: 100 gives 25, 3 gives
    // 1.
    if (file.shortBlocks) {
      --file.shortBlocks;
      shortBy = std::max<uint32_t>(1, count / 4);
    }
    if (file.wrongCrcBlocks) {
      --file.wrongCrcBlocks;
      crcFlip = 0x00010000u;
    }
    // Copied so that the envelope can be built after the lock is released.
    bytes = file.bytes;
  }
  return FileEnvelope(bytes, address, count, shortBy, crcFlip);
}

bool CRs232Instrument::Awake() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_awake;
}

std::vector<SClockCommand> CRs232Instrument::ClockCommands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_clockCommands;
}

std::vector<std::string> CRs232Instrument::Commands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_commands;
}

void CRs232Instrument::AddWrongCrcBlocks(uint64_t count) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_wrongCrcBlocks += count;
}

void CRs232Instrument::AddShortBlocks(uint64_t count) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_shortBlocks += count;
}

// Counts add to those still pending, and other kinds are ignored. These counters act on
// "UploadData:" requests; blocks of a selected file use the file's own short and CRC counters, and
// share only the wrong end tag.
void CRs232Instrument::AddBlockFault(EFault kind, uint64_t count) {
  std::lock_guard<std::mutex> lock(m_lock);
  switch (kind) {
    case EFault::kWrongCrc: m_wrongCrcBlocks += count; break;
    case EFault::kShortBlock: m_shortBlocks += count; break;
    case EFault::kRefusedBlock: m_refusedBlocks += count; break;
    case EFault::kUnansweredBlock: m_unansweredBlocks += count; break;
    case EFault::kWrongEndTag: m_wrongEndTagBlocks += count; break;
    case EFault::kFewerBytes: m_fewerBytesBlocks += count; break;
    default: break;
  }
}

void CRs232Instrument::OnTick(uint64_t ticks, IInstrumentOutput& /*out*/) {
  // The difference is unsigned, so ticks must not lie behind the last input, or it would wrap to a
  // huge idle time.
  if (m_settings.sleepAfterMs == 0 || ticks - m_lastInput < m_settings.sleepAfterMs) return;
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_awake) {
    m_awake = false;
    m_line.clear();
    // Sleep forgets a half-made baud change: after waking, the rate has to be sent twice again.
    m_unconfirmedBaud = 0;
  }
}

void CRs232Instrument::WakeUp(uint64_t ticks) {
  // Without this the next OnTick could find the idle time already over and put the instrument back
  // to sleep.
  m_lastInput = ticks;
  std::lock_guard<std::mutex> lock(m_lock);
  m_awake = true;
}

void CRs232Instrument::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  m_lastInput = ticks;
  const bool carriageReturnBefore = m_sawCarriageReturn;
  // Updated for every byte, asleep or awake, so a CR counts only when the LF follows it directly.
  m_sawCarriageReturn = byte == '\r';
  bool awake;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The local copy holds the state before this byte. The LF that wakes the instrument therefore
    // ends in the asleep branch and does not also run as an empty command, which would send a
    // second prompt.
    awake = m_awake;
    if (!awake && byte == '\n' && carriageReturnBefore) m_awake = true;
  }
  if (!awake) {
    // Asleep, only a CR LF is heard; it is answered with the prompt.
    if (byte == '\n' && carriageReturnBefore) out.Send("\r\n" + ReplyEnd());
    return;
  }
  if (byte == kEscape) {
    // An escape stops the reply in progress and what was typed.
    out.DropPending();
    m_line.clear();
    return;
  }
  // The echo goes out before the line is executed, so it precedes the reply; CR and LF are echoed
  // too, an escape is not.
  if (m_output.echo) out.Send(std::string(1, byte));
  // The CR is skipped and the LF alone ends a line, so while awake a bare LF is enough.
  if (byte == '\r') return;
  if (byte != '\n') {
    m_line.push_back(byte);
    return;
  }
  std::string command;
  command.swap(m_line);
  while (!command.empty() && command.back() == ' ') command.pop_back();
  Execute(command, ticks, out);
}

// With tag and prompt both on, an empty body goes out as CR LF, the executed tag, CR LF and "S>".
void CRs232Instrument::Reply(const std::string& body, IInstrumentOutput& out) const {
  out.Send("\r\n" + body + (m_output.executedTag ? "<Executed/>" : "") + (m_output.prompt ? "\r\nS>" : ""));
}

std::string CRs232Instrument::ReplyEnd() const {
  if (m_output.prompt) return "S>";
  return m_output.executedTag ? "<Executed/>" : "";
}

// Several faults can fall on the same block, and they are used up even if the range then proves
// not to be in memory.
std::string CRs232Instrument::UploadBlock(uint32_t address, uint32_t count) {
  uint32_t shortBy = 0;
  uint32_t crcFlip = 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_shortBlocks) {
      --m_shortBlocks;
      shortBy = std::max<uint32_t>(1, count / 4);
    }
    if (m_wrongCrcBlocks) {
      --m_wrongCrcBlocks;
      crcFlip = 0x00010000u;
    }
    // This fault asks for a smaller block, 300 bytes instead of 400, where shortBy leaves the
    // count alone. A request for one byte would shrink to none, so the fault waits for a larger
    // one.
    if (m_fewerBytesBlocks && count > 1) {
      --m_fewerBytesBlocks;
      count -= std::max<uint32_t>(1, count / 4);
    }
  }
  return m_replies.UploadBlock(address, count, m_binaryUpload, shortBy, crcFlip);
}

std::string CRs232Instrument::WithBlockEndFault(std::string block) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_wrongEndTagBlocks) return block;
    --m_wrongEndTagBlocks;
  }
  // Flips the lowest bit of the last character of the closing tag's name, so a final "a" becomes
  // "`". The length stays the same. A block without a closing tag comes back unchanged, with the
  // fault spent.
  const std::size_t end = block.rfind('>');
  if (end != std::string::npos && end > 0 && block.rfind("</", end) != std::string::npos) block[end - 1] ^= 1;
  return block;
}

std::time_t CRs232Instrument::ClockBase() const {
  return m_settings.stoppedClock ? *m_settings.stoppedClock : tw::os::CurrentTime();
}

// The clock is kept as an offset from its base. With the base stopped at 1000 and the clock set to
// 1500 the offset is 500, and this returns 1500 until the next setting; on a running base the time
// moves on.
std::time_t CRs232Instrument::InstrumentTime() const { return ClockBase() + m_clockOffset; }

bool CRs232Instrument::SetClock(const std::string& command, const std::string& value) {
  std::tm parts{};
  int used = 0;
  bool parsed;
  // The first form reads "2024-03-05T14:00:00", the second the same moment as "03052024140000",
  // month first. "SetDateTime" takes either and is told apart by the "T".
  if (command == "settime" || (command == "setdatetime" && value.find('T') != std::string::npos))
    parsed = std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon,
                         &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &used) == 6;
  else
    parsed = std::sscanf(value.c_str(), "%2d%2d%4d%2d%2d%2d%n", &parts.tm_mon, &parts.tm_mday,
                         &parts.tm_year, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &used) == 6;
  // Text left over after the last number is refused, and the offset stays as it was.
  if (!parsed || used != static_cast<int>(value.size())) return false;
  // std::tm counts years from 1900 and months from 0: 2024 becomes 124 and March 2.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // timegm reads the parts as UTC, so the host's time zone has no effect.
  m_clockOffset = timegm(&parts) - ClockBase();
  return true;
}

namespace {

// The configuration commands of the TWL 83plus and the TWL 97, in lower
// case: those that take a value, and those that take none.
const char* const kLoggerSettings[] = {"baudrate", "syncmode", "startdatetime", "sampleinterval", "txrealtime",
                                       "setsampleperiod", "settime", "setbatterydate", "setdelayedsampledate"};
// "txrealtime" is in both tables because it is accepted with a value and without one.
const char* const kLoggerActions[] = {"initlogging", "resetec", "startnow", "stop", "txrealtime"};

bool Listed(const char* const* names, std::size_t count, const std::string& name) {
  return std::find(names, names + count, name) != names + count;
}

}  // namespace

std::vector<SConfigurationCommand> CRs232Instrument::ConfigurationCommands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_configurationCommands;
}

std::map<std::string, std::string> CRs232Instrument::LoggerSettings() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_loggerSettings;
}

void CRs232Instrument::FailConfigurationCommand(int n) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Stored as a position in the whole record: with 3 commands recorded, n = 1 gives 4. Zero or
  // less cancels, since no command has position 0.
  m_failConfigurationAt = n > 0 ? static_cast<int>(m_configurationCommands.size()) + n : 0;
}

bool CRs232Instrument::ConfigureLogger(const std::string& command, const std::string& name, const std::string& value,
                                       uint64_t ticks, IInstrumentOutput& out) {
  const bool assigns = command.find('=') != std::string::npos;
  if (!(assigns ? Listed(kLoggerSettings, std::size(kLoggerSettings), name)
                : Listed(kLoggerActions, std::size(kLoggerActions), name)))
    return false;
  bool fail;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The size before the push plus one is this command's position. The record only grows, so a
    // position matches once and the failure needs no reset.
    fail = m_failConfigurationAt == static_cast<int>(m_configurationCommands.size()) + 1;
    m_configurationCommands.push_back({command, ticks, fail});
    // A command made to fail is recorded but leaves the setting at its former value.
    if (!fail) m_loggerSettings[name] = value;
  }
  if (fail) {
    Reply(CInstrumentReplies::Error("COMMAND FAILED", "command '" + command + "' failed"), out);
    return true;
  }
  if (name == "settime" && !SetClock(name, value)) {
    Reply(CInstrumentReplies::Error("INVALID COMMAND", "command '" + command + "' not understood"), out);
    return true;
  }
  Reply("", out);
  return true;
}

void CRs232Instrument::Execute(const std::string& command, uint64_t ticks, IInstrumentOutput& out) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Recorded before it is parsed, so empty and unknown commands are listed too.
    m_commands.push_back(command);
  }
  if (command.empty()) {
    Reply("", out);
    return;
  }
  // Only the first separator splits the line: in "SetTime=2024-03-05T14:00:00" the value keeps its
  // colons.
  const std::size_t separator = command.find_first_of("=:");
  std::string name = Lower(command.substr(0, separator));
  const std::string value = separator == std::string::npos ? "" : command.substr(separator + 1);
  const bool assigns = separator != std::string::npos && command[separator] == '=';
  const bool hasArguments = separator != std::string::npos && command[separator] == ':';
  const auto invalid = [&] {
    Reply(CInstrumentReplies::Error("INVALID COMMAND", "command '" + command + "' not understood"),
          out);
  };
  long first = 0, second = 0;

  if (separator == std::string::npos && name == "gethd") return Reply(m_replies.HardwareData(), out);
  if (separator == std::string::npos && name == "getsd")
    return Reply(m_replies.StatusData(InstrumentTime()), out);
  if (separator == std::string::npos && name == "getcd")
    return Reply(m_replies.ConfigurationData(m_output), out);
  if (separator == std::string::npos && name == "getcc")
    return Reply(m_replies.CalibrationCoefficients(), out);
  if (separator == std::string::npos && name == "getec") return Reply(m_replies.EventCounters(), out);
  // This has to stay ahead of the general cases below: a logger's "BaudRate=" and "SetTime=" are
  // settled here, so its baud command gets a plain reply without the confirmation. Commands not in
  // the logger tables go on down.
  if ((IsTwl83(m_replies.Identity().deviceType) || IsTwl97(m_replies.Identity().deviceType)) &&
      ConfigureLogger(command, name, value, ticks, out)) {
    // A "SetTime=" that failed or was not understood is recorded here as well.
    if (name == "settime") {
      std::lock_guard<std::mutex> lock(m_lock);
      m_clockCommands.push_back({command, ticks});
    }
    return;
  }
  if (separator == std::string::npos && name == "stop") return Reply("", out);
  if (assigns && name == "outputexecutedtag") {
    if (!YesNo(value, &m_output.executedTag)) return invalid();
    return Reply("", out);
  }
  if (assigns && name == "echocharacters") {
    if (!YesNo(value, &m_output.echo)) return invalid();
    return Reply("", out);
  }
  if (name == "getheaders" && (separator == std::string::npos || hasArguments)) {
    // Without a range both numbers stay 0 and are passed on as 0,0.
    if (!value.empty() && !TwoNumbers(value, &first, &second)) return invalid();
    const int from = static_cast<int>(first), to = static_cast<int>(second);
    if (m_settings.wrappedHeaders) return Reply(m_replies.WrappedHeaders(from, to, m_settings.castStart), out);
    const bool moored = m_replies.Identity().deviceType.find("-IM") != std::string::npos;
    return Reply(moored ? m_replies.MooredTextHeaders(from, to, m_settings.castStart)
                        : m_replies.TextHeaders(from, to, m_settings.castStart),
                 out);
  }
  // "DH", "DH3,5" and "uh" show the text headers.
  if ((name.rfind("dh", 0) == 0 && separator == std::string::npos) || name == "uh") {
    // "DH3,5" leaves "3,5". Any other word that begins with "dh" gets here too and is refused by
    // TwoNumbers.
    const std::string range = name == "uh" ? "" : name.substr(2);
    if (!range.empty() && !TwoNumbers(range, &first, &second)) return invalid();
    return Reply(m_replies.TextHeaders(static_cast<int>(first), static_cast<int>(second),
                                       m_settings.castStart),
                 out);
  }
  if (hasArguments && name == "getprofileaddr") {
    if (!OneNumber(value, &first)) return invalid();
    const std::string address = m_replies.ProfileAddress(static_cast<int>(first));
    if (address.empty())
      return Reply(CInstrumentReplies::Error("INVALID PROFILE", "no profile " + value), out);
    return Reply(address, out);
  }
  // "SetFormat" is the TWL 97's name for it.
  if (assigns && (name == "setuploadtype" || name == "setformat")) {
    if (!OneNumber(value, &first) || (first != 0 && first != 1)) return invalid();
    // Holds until set again, and applies to "UploadData:" blocks, not to those of a selected file.
    m_binaryUpload = first == 1;
    return Reply("", out);
  }
  if (hasArguments && name == "uploaddata") {
    // Checked before the casts below, which would otherwise wrap a larger number to a low address.
    if (!TwoNumbers(value, &first, &second) || first > UINT32_MAX || second > UINT32_MAX)
      return invalid();
    // A block fault of the request itself: never answered, or refused.
    bool unanswered = false, refused = false;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // One request uses up one of these two faults, silence first: with one of each pending, the
      // first request gets nothing, not even a prompt, and the second is refused.
      if (m_unansweredBlocks) {
        --m_unansweredBlocks;
        unanswered = true;
      } else if (m_refusedBlocks) {
        --m_refusedBlocks;
        refused = true;
      }
    }
    if (unanswered) return;
    if (refused)
      return Reply(CInstrumentReplies::Error("UPLOAD FAILED", "bytes " + value + " could not be read"), out);
    const std::string block =
        UploadBlock(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    // Tested before WithBlockEndFault, so an Error reply does not use up an end tag fault.
    if (block.empty())
      return Reply(CInstrumentReplies::Error("INVALID RANGE", "bytes " + value + " not in memory"),
                   out);
    return Reply(WithBlockEndFault(block), out);
  }
  // The TWL 72plus's files: their list, the one selected, and its blocks.
  if (separator == std::string::npos && name == "getfiles") {
    // The lock is held until the reply is sent, so neither Reply nor what Send calls may take
    // m_lock: a std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_files.empty()) return invalid();
    const std::string reply = GetFilesReply(m_files);
    return Reply(reply, out);
  }
  if (assigns && name == "setfile") {
    // -1 is a number to OneNumber, so "SetFile=-1" reaches SetFile and clears the selection.
    if (!OneNumber(value, &first)) return invalid();
    return Reply(SetFile(first), out);
  }
  // "UploadData=address,count": a block of a TWL 72plus file.
  if (assigns && name == "uploaddata") {
    if (!TwoNumbers(value, &first, &second) || first > UINT32_MAX || second > UINT32_MAX) return invalid();
    const std::string block = FileBlock(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    if (block.empty())
      return Reply(CInstrumentReplies::Error("INVALID RANGE", "bytes " + value + " not in the file"), out);
    return Reply(WithBlockEndFault(block), out);
  }
  // The TWL 69plus V2's "BaudRate=%d": asked to repeat the command at the
  // new rate, which it listens at from then on; that repeat confirms it.
  if (assigns && name == "baudrate") {
    if (!OneNumber(value, &first) || std::find(std::begin(kRates), std::end(kRates), first) == std::end(kRates))
      return invalid();
    // A repeat counts only for the same rate; another rate starts a new confirmation.
    if (m_unconfirmedBaud == first) {
      m_unconfirmedBaud = 0;
      return Reply("baud rate command is confirmed", out);
    }
    m_unconfirmedBaud = first;
    Reply("repeat the command at " + std::to_string(first) + " baud to confirm", out);
    // Asked for after the reply is sent, so the request to repeat still leaves at the old rate.
    out.SwitchRateAfterPending(first);
    return;
  }
  // "SetBaudConsole=%d" (the TWL 72plus) as "SetBaudRate=%d": twice at the old rate.
  if (assigns && (name == "setbaudrate" || name == "setbaudconsole")) {
    if (!OneNumber(value, &first) || std::find(std::begin(kRates), std::end(kRates), first) ==
                                         std::end(kRates))
      return invalid();
    Reply("", out);
    // The new rate holds once the command has come twice; it starts after
    // the confirmation's reply has gone at the old rate.
    if (m_unconfirmedBaud == first) {
      out.SwitchRateAfterPending(first);
      m_unconfirmedBaud = 0;
    } else {
      // The latest rate replaces an earlier one: 9600, 19200, 19200 switches at the third command.
      m_unconfirmedBaud = first;
    }
    return;
  }
  if (assigns && (name == "settime" || name == "setdatetime" || name == "datetime")) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // Recorded before parsing, so a time that SetClock refuses is in the list too.
      m_clockCommands.push_back({command, ticks});
    }
    if (!SetClock(name, value)) return invalid();
    return Reply("", out);
  }
  // Reached by whatever no case above took, including known names with the wrong separator.
  invalid();
}

}  // namespace tw::instruments
