/*
 * Plays the instrument's end of a serial line for a range of CTDs, recorders and deck units.
 * Control bytes act at once in TakeByte, whole commands in ExecuteOwn, and a family object
 * supplies the texts that differ between types. Long answers are not sent on the spot: Begin and
 * its callers describe them in m_out, and Stream pays them out on later ticks at the pace of the
 * line. A stored bottle program can also be deployed, and the ticks then feed it the water of a
 * cast. What other threads may ask for is kept under m_stateLock, which is not recursive, so code
 * holding it must not call the locking getters.
 */
#include "platform/instruments/ClassicCtd.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/instruments/ClassicFamily.h"
#include "platform/instruments/FireLog.h"
#include "platform/os/Clock.h"

namespace tw::instruments {

namespace {

constexpr char kEscape = 27;
constexpr char kXon = 17;
constexpr char kXoff = 19;
constexpr char kCtrlY = 25;
constexpr char kCtrlZ = 26;
// How long after a command naming another rate the instrument starts at
// that rate: the program switches its port 200 ms after the command.
constexpr uint64_t kRateChangeMs = 400;
// "testbaud=": the program switches at once after the command's line end.
constexpr uint64_t kTestBaudMs = 100;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The line's output, counting what is given to it.
class CCountingOutput : public IInstrumentOutput {
 public:
  // Holds references only, so it must not outlive the output it wraps; OnReceived and OnTick each
  // make one on the stack for a single call.
  CCountingOutput(IInstrumentOutput& out, std::atomic<uint64_t>& count) : out_(out), count_(count) {}
  void Send(const std::string& bytes) override {
    count_ += bytes.size();
    out_.Send(bytes);
  }
  void DropPending() override { out_.DropPending(); }
  void SwitchRateAfterPending(long baud) override { out_.SwitchRateAfterPending(baud); }
  bool Dtr() const override { return out_.Dtr(); }
  void Note(const std::string& text) override { out_.Note(text); }

 private:
  IInstrumentOutput& out_;
  std::atomic<uint64_t>& count_;
};

struct STypeRow {
  const char* type;
  int configuration;  // the simulated cast's configuration type
};

// The classic types in the usage's order, with the configuration whose cast
// fills their memory (the TWL 67 logs the TWL 72 cabled to it).
constexpr STypeRow kTypes[] = {
    {"TWL69plus", CTD_69PLUS}, {"TWL89", CTD_89}, {"TWL66plus", CTD_66PLUS}, {"TWL69", CTD_69},
    {"TWL72", CTD_72},         {"TWL67", CTD_72}, {"TWL66", CTD_66},         {"TWL71", CTD_71},
    {"TWL81", CTD_81},
    // The TWL 67plus V2 logs the TWL 72 cabled to it.
    {"TWL67plusV2", CTD_72},
    // Moored recorders of the water's temperature and pressure.
    {"TWL83", CTD_81},         {"TWL83IM", CTD_81}, {"TWL78", CTD_81},
    // Read for their status alone: the TWL 87 its own; a moored recorder's water for the others.
    {"TWL91", CTD_81},         {"TWL82", CTD_81}, {"TWL87", CTD_87},         {"TWL86", CTD_81},
    // The deck units: the profiling CTD behind them.
    {"TWL64Interface", CTD_69PLUS}, {"TWL64Modem", CTD_69PLUS}, {"TWL64Remote", CTD_69PLUS},
    {"TWL64Uplink", CTD_69PLUS},    {"TWL79", CTD_69PLUS},      {"TWL77", CTD_69PLUS},
};

}  // namespace

void CClassicCtd::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  // Without the firing controller's power it hears nothing.
  if (m_options.needsPower && !Powered()) return;
  CCountingOutput counting(out, m_queued);
  // Set before the base class handles the byte, because a command or an XON that the byte
  // completes takes its start time from m_now.
  m_now = ticks;
  CTextDialectDevice::OnReceived(byte, ticks, counting);
}

std::vector<std::string> CClassicCtd::Types() {
  std::vector<std::string> types;
  for (const STypeRow& row : kTypes) types.push_back(row.type);
  return types;
}

// The match is exact, letter case included; -1 means the type is not in the table.
int CClassicCtd::ConfigurationTypeOf(const std::string& type) {
  for (const STypeRow& row : kTypes)
    if (type == row.type) return row.configuration;
  return -1;
}

// The base class is given the scan count from the parameter before the move empties it. The
// initialisers after the move must read m_cast instead, as m_scans does. A null cast is allowed
// and gives an instrument with no scans.
CClassicCtd::CClassicCtd(const SClassicCtdOptions& options, const SRs232Settings& settings,
                         const CCTD& configuration, std::shared_ptr<const CSimulatedCast> cast)
    : CTextDialectDevice(m_model, settings, options.casts, cast ? static_cast<uint32_t>(cast->GetScanCount()) : 0),
      m_options(options),
      m_cast(std::move(cast)),
      m_family(CClassicFamily::Create(options.type)),
      m_logging(options.logging),
      m_scans(m_cast ? static_cast<uint32_t>(m_cast->GetScanCount()) : 0) {
  // The instrument's serial number is its temperature sensor's.
  const CSensor* first = configuration.GetSensorCount() > 0 ? configuration.GetSensor(0) : nullptr;
  m_serialNumber = first && *first->GetSerialNum() ? first->GetSerialNum() : "4711";
  m_model = STextDialectModel{options.type.c_str(), options.type.c_str(), ETextDeviceRole::kCtd, "S>",
                              options.baud, 8, 'N', 0, false, "", m_serialNumber.c_str(), " samples ", ""};
  // A type the family factory does not know behaves as a TWL69plus, so m_family is not null for
  // the methods that use it unchecked.
  if (!m_family) m_family = CClassicFamily::Create("TWL69plus");
}

CClassicCtd::~CClassicCtd() = default;

bool CClassicCtd::Logging() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_logging;
}

uint32_t CClassicCtd::Scans() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_scans;
}

namespace {

// The whole of `text` as a number of its kind; an empty text only where `emptyIsZero`.
bool IsWhole(const std::string& text, bool emptyIsZero) {
  if (text.empty()) return emptyIsZero;
  // At most nine digits are taken so that the later atoi fits an int: 999999999 is below
  // 2147483647, while ten digits might not be.
  return text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 9;
}

bool IsReal(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // The number must reach the end of the text: "1.5e-3" passes, and "1.5x" stops at the x and is
  // refused. The empty text is turned away earlier, since strtod would stop at its end too.
  return end && *end == 0;
}

// "<k>,<v>" with k a bottle from 1 to 24 and v a whole number (from 1 to 24 for a position).
bool ReadBottle(const std::string& text, bool position, int* bottle, int* value) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const std::string k = text.substr(0, comma), v = text.substr(comma + 1);
  // A minus sign is accepted for a closure value but not for a position: "3,-20" can be read in
  // the first case and is refused in the second.
  const bool negative = !v.empty() && v[0] == '-' && !position;
  if (!IsWhole(k, false) || !IsWhole(negative ? v.substr(1) : v, false)) return false;
  *bottle = std::atoi(k.c_str());
  *value = std::atoi(v.c_str());
  // Both results are already written when the range test fails, so the caller must look at the
  // return value before using them.
  return *bottle >= 1 && *bottle <= 24 && (!position || (*value >= 1 && *value <= 24));
}

}  // namespace

// Returns whether the command belongs to the bottle program, not whether it was accepted. A known
// command with a bad value is noted in m_refused, answered with "?CMD" and still returns true, so
// no other handler tries it.
bool CClassicCtd::ProgramCommand(const std::string& command, IInstrumentOutput& out) {
  const std::initializer_list<const char*> kCoefficients = {"pc1", "pc2", "pc3", "pt1",  "pt2",
                                                            "pt3", "pt4", "pd",  "padm", "padb"};
  const std::initializer_list<const char*> kWhole = {"bbt", "bbp", "bup", "bud", "nb"};
  const std::size_t equals = command.find('=');
  const std::string name = command.substr(0, equals);
  const std::string value = equals == std::string::npos ? std::string() : command.substr(equals + 1);
  bool known = true, good = false;
  SBottleProgram& p = m_program;
  // The lock is held to the end, through Answer, which works because Answer takes no lock itself.
  std::lock_guard<std::mutex> lock(m_stateLock);
  const auto named = [&name](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
  };
  if (equals != std::string::npos && named(kCoefficients)) {
    good = IsReal(value);
  } else if (equals != std::string::npos && named(kWhole)) {
    // An empty value counts as zero, so "nb=" is accepted and "nb=25" is refused for exceeding 24
    // bottles.
    good = IsWhole(value, true) && (name != "nb" || std::atoi(value.c_str()) <= 24);
  } else if (equals != std::string::npos && name == "batterytype") {
    good = value == "alkaline" || value == "nicad" || value == "nimh";
  } else if (command == "bby" || command == "bbn") {
    good = true;
    // The choice has three states: yes, no, and not yet sent. ClosureParameters leaves out the
    // line in the last case.
    p.bottomBottle = command == "bby";
  } else if (command.rfind("bs ", 0) == 0 || command.rfind("bc ", 0) == 0) {
    int bottle = 0, number = 0;
    good = ReadBottle(command.substr(3), command[1] == 's', &bottle, &number);
    // The second letter picks the map: "bs 3,5" stores position 5 for bottle 3, and "bc 3,120"
    // stores closure value 120 for it. Sending a bottle again replaces its earlier number.
    if (good) (command[1] == 's' ? p.positions : p.closures)[bottle] = number;
  } else {
    known = false;
  }
  // The value is kept as text, so the listing gives back what was sent, including an empty value.
  if (good && equals != std::string::npos) p.values[name] = value;
  if (!known) return false;
  if (!good) m_refused.push_back(command);
  Answer(good ? "" : "?CMD", out);
  return true;
}

std::string CClassicCtd::ClosureParameters() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  // Each line a command the logic takes, so that the listing can be sent back as it stands.
  std::string text;
  // The line break goes in front of each entry but the first. Answer adds the last one, and an
  // empty program therefore yields the bare prompt.
  const auto line = [&](const std::string& entry) { text += (text.empty() ? "" : "\r\n") + entry; };
  for (const auto& [name, value] : m_program.values) line(name + "=" + value);
  if (m_program.bottomBottle) line(*m_program.bottomBottle ? "bby" : "bbn");
  for (const auto& [bottle, position] : m_program.positions) line("bs " + std::to_string(bottle) + "," + std::to_string(position));
  for (const auto& [bottle, value] : m_program.closures) line("bc " + std::to_string(bottle) + "," + std::to_string(value));
  return text;
}

SBottleProgram CClassicCtd::BottleProgram() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_program;
}

std::vector<std::string> CClassicCtd::RefusedCommands() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_refused;
}

// Names are stored in lower case because ExecuteOwn lowers the command first, so ask for "navg"
// and not "NAVG". A setting that was not sent gives an empty text.
std::string CClassicCtd::Setting(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  const auto found = m_settings.find(name);
  return found == m_settings.end() ? std::string() : found->second;
}

std::vector<std::string> CClassicCtd::Blocks() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_blocks;
}

void CClassicCtd::Answer(const std::string& reply, IInstrumentOutput& out) const {
  out.Send(reply.empty() ? std::string(m_model.prompt) : reply + "\r\n" + m_model.prompt);
}

void CClassicCtd::EchoByte(char byte, IInstrumentOutput& out) {
  // The old flag is saved before it is overwritten, so that CR LF is echoed as one line end: the
  // CR sends both characters and the LF after it sends nothing. An LF without a CR before it is
  // echoed as it is.
  const bool afterCr = m_afterCr;
  m_afterCr = byte == '\r';
  // The first byte of a line decides for the whole line: a command beginning with an address sign
  // is not echoed, its CR included.
  if (m_lineStart) m_lineAddressed = byte == '@' || byte == '#' || byte == '!';
  m_lineStart = byte == '\r' || byte == '\n';
  if (!m_echo || m_lineAddressed) return;
  if (byte == '\r') return out.Send("\r\n");
  if (byte == '\n' && afterCr) return;
  out.Send(std::string(1, byte));
}

// Returns true when the byte was used up here. Other bytes are echoed and left to the dialect,
// which false tells the caller.
bool CClassicCtd::TakeByte(char byte, IInstrumentOutput& out) {
  if (byte != kEscape && byte != kXon && byte != kXoff && byte != kCtrlY && byte != kCtrlZ) {
    EchoByte(byte, out);
    return false;
  }
  m_lineStart = true;
  switch (byte) {
    case kEscape:
      // A broken-off transfer at another rate has to return to the instrument's own rate, because
      // Stream no longer reaches its closing step once active is false.
      if (m_out.active && m_out.baud != 0) out.SwitchRateAfterPending(m_options.baud);
      m_out.active = false;
      m_question = EQuestion::kNone;
      return true;
    case kXoff:
      // Counts a halt once, however many XOFFs arrive while the output is held. With nothing going
      // out, an XOFF changes nothing, so it cannot block a later answer.
      if (m_out.active && !m_out.held) ++m_halts;
      m_out.held = m_out.active;
      return true;
    case kXon:
      if (m_out.held) {
        m_out.held = false;
        // The time held is not owed: the line's pace starts again.
        m_out.paceStart = m_now;
        m_out.sent = 0;
      }
      return true;
    case kCtrlZ: {
      {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_logging = false;
      }
      Answer("", out);
      return true;
    }
    case kCtrlY:
      // Ctrl-Y is the last of three steps, for example "il", "y", Ctrl-Y. Without a pending "are
      // you sure" question it is swallowed without an answer.
      if (m_question == EQuestion::kInitializeSure) {
        {
          std::lock_guard<std::mutex> lock(m_stateLock);
          m_scans = 0;
        }
        m_question = EQuestion::kNone;
        Answer("logging initialized", out);
      } else if (m_question == EQuestion::kStartLoggingSure) {
        {
          std::lock_guard<std::mutex> lock(m_stateLock);
          m_logging = true;
          // Only logging begun with "gl" empties the memory; after "rl" the scan count stays.
          if (m_overwrite) m_scans = 0;
        }
        m_question = EQuestion::kNone;
        Answer("logging started", out);
      }
      return true;
    default: return false;
  }
}

// Resets every part of the output description except the head text, which the caller must set
// afterwards. Anything still going out is replaced.
void CClassicCtd::Begin(long baud, IInstrumentOutput& out) {
  m_out.active = true;
  m_out.held = false;
  m_out.headSent = 0;
  m_out.sent = 0;
  m_out.prompt = true;
  // Next above last is an empty range, so no sample lines follow the head unless StartBlock sets a
  // real one.
  m_out.next = 1;
  m_out.last = 0;
  // Zero stands for the instrument's own rate, and Stream and the escape key use it to tell
  // whether there is a rate to switch back from.
  m_out.baud = baud == m_options.baud ? 0 : baud;
  m_out.startAt = m_now + (m_out.baud != 0 ? kRateChangeMs : 0);
  m_out.paceStart = m_out.startAt;
  // The echo of the command goes at the old rate, what follows at the new one.
  if (m_out.baud != 0) out.SwitchRateAfterPending(m_out.baud);
}

void CClassicCtd::StartBlock(const SBlockRequest& request, const SClassicState& state, IInstrumentOutput& out) {
  {
    // The requested range is recorded as asked, before it is trimmed to the memory or lengthened
    // by repeated lines.
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_blocks.push_back(std::to_string(request.first) + "," + std::to_string(request.last));
  }
  Begin(request.baud, out);
  if (request.kind == SBlockRequest::EKind::kBinary) {
    // Records and their check sum, nothing after them: the program counts the bytes.
    m_out.head = m_family->BinaryBlock(state, request.first, request.last);
    // Returning here also leaves m_lastBlockEnd alone, so a binary block does not count as the
    // predecessor of a text block.
    m_out.prompt = false;
    return;
  }
  // A block that goes on from the one before may begin with its last lines again.
  const uint32_t repeated =
      m_anyBlock && request.first == m_lastBlockEnd + 1 ? m_family->RepeatedLines() : 0;
  m_anyBlock = true;
  m_lastBlockEnd = request.last;
  m_out.head = m_family->BlockLead(state, request.first);
  const uint32_t lowest = m_family->FirstSample();
  // The comparison comes before the subtraction because the numbers are unsigned. With lowest 1
  // and two repeated lines, a block from 101 starts at 99, while one from 1 would wrap below zero
  // and starts at 1 instead.
  m_out.next = request.first >= lowest + repeated ? request.first - repeated : lowest;
  m_out.last = request.last;
}

void CClassicCtd::StartAtRate(const std::string& text, long baud, IInstrumentOutput& out) {
  // Begin has to come first: it sets its own start time, which the shorter delay below then
  // replaces.
  Begin(baud, out);
  m_out.head = text;
  // At the rate it already has too: the program sets its port (and empties
  // its buffer) after the command, and the answer comes after that.
  m_out.startAt = m_out.paceStart = m_now + kTestBaudMs;
}

void CClassicCtd::OnTick(uint64_t ticks, IInstrumentOutput& given) {
  CCountingOutput out(given, m_queued);
  m_now = ticks;
  CTextDialectDevice::OnTick(ticks, out);
  Stream(ticks, out);
  RideDeployment(ticks);
  // Read after Stream, so a transfer that ended in this tick already shows as finished.
  m_streamingNow = m_out.active;
  ++m_passes;
}

// Refuses when the family takes no bottle program, when no position has been sent, or when there
// is no cast. Otherwise it replaces an earlier deployment, its firings included.
bool CClassicCtd::Deploy(std::shared_ptr<const CSimulatedCast> cast) {
  std::lock_guard<std::mutex> hold(m_stateLock);
  if (!m_family->TakesBottleProgram() || m_program.positions.empty() || !cast) return false;
  // The logger's program as the module's fire table of the upcast logic.
  SFireTable table;
  table.values["bl"] = 1;
  // A value that was not sent and one sent empty both count as 0.
  const auto whole = [&](const char* name) {
    const auto found = m_program.values.find(name);
    return found == m_program.values.end() || found->second.empty() ? 0 : std::atoi(found->second.c_str());
  };
  table.values["bn"] = whole("nb");
  table.values["bup"] = whole("bup");
  table.values["bud"] = whole("bud");
  table.values["bbp"] = whole("bbp");
  table.values["bbt"] = whole("bbt");
  table.bottomBottle = m_program.bottomBottle;
  // The commands count bottles and positions from 1 and the table from 0: "bs 3,5" becomes
  // positions[2] = 4. For closures only the bottle is shifted, so "bc 3,120" becomes pressures[2]
  // = 120.
  for (const auto& [bottle, position] : m_program.positions) table.positions[bottle - 1] = position - 1;
  for (const auto& [bottle, value] : m_program.closures) table.pressures[bottle - 1] = value;
  m_deployedCast = std::move(cast);
  m_deployment = std::make_unique<CDeploymentLogic>(table, 24);
  // Zero means not started; the next tick becomes the moment of the first scan.
  m_deployedAt = 0;
  m_nextDeployedScan = 0;
  return true;
}

void CClassicCtd::RideDeployment(uint64_t ticks) {
  std::lock_guard<std::mutex> hold(m_stateLock);
  if (!m_deployment) return;
  if (m_deployedAt == 0) m_deployedAt = ticks;
  const double elapsed = static_cast<double>(ticks - m_deployedAt) / 1000.0;
  // Catches up with the clock instead of taking one scan per tick, so the tick rate does not
  // matter. At an interval of 0.25 s, one second after the start the scans 0 to 4 have been handed
  // over.
  while (m_nextDeployedScan < m_deployedCast->GetScanCount() && !m_deployment->Done() &&
         m_nextDeployedScan * m_deployedCast->Interval() <= elapsed) {
    const SWaterState water = m_deployedCast->Water(m_nextDeployedScan);
    // Raised before the call, so the logic is given scan numbers from 1 while the cast is indexed
    // from 0.
    ++m_nextDeployedScan;
    m_deployment->Scan(m_nextDeployedScan, water.seconds, water.pressure);
  }
}

bool CClassicCtd::DeploymentDone() const {
  std::lock_guard<std::mutex> hold(m_stateLock);
  // A cast that ends with bottles still open also finishes the deployment, so a caller waiting on
  // this does not wait for firings that cannot come.
  return m_deployment && (m_deployment->Done() || m_nextDeployedScan >= m_deployedCast->GetScanCount());
}

std::vector<SFiring> CClassicCtd::Firings() const {
  std::lock_guard<std::mutex> hold(m_stateLock);
  return m_deployment ? m_deployment->Firings() : std::vector<SFiring>();
}

std::string CClassicCtd::FireLog(int spacing) const {
  std::lock_guard<std::mutex> hold(m_stateLock);
  // Built under the lock, since the firings change as the ticks go on; the text is empty before a
  // deployment.
  return m_deployment ? FireLogText(*m_deployedCast, m_deployment->Firings(), spacing, true) : std::string();
}

void CClassicCtd::Stream(uint64_t ticks, IInstrumentOutput& out) {
  if (!m_out.active || m_out.held || ticks < m_out.startAt) return;
  // What goes out a little ahead of the line's pace, so that an XOFF stops
  // it within a few lines.
  const long baud = m_out.baud != 0 ? m_out.baud : m_options.baud;
  // Ten bits a byte and times in milliseconds make the divisor 10000. One second into a transfer
  // at 9600 baud, 9600000 / 10000 = 960 bytes are due, and with the 256 ahead 1216. The loop tests
  // before each piece, so it may overrun by one piece.
  const uint64_t due = (ticks - m_out.paceStart) * static_cast<uint64_t>(baud) / 10000 + 256;
  const SClassicState state = State();
  const uint32_t lowest = m_family->FirstSample();
  while (m_out.active && m_out.sent < due) {
    if (m_out.headSent < m_out.head.size()) {
      // The head goes in pieces because a binary block lies in it whole; sent in one go it could
      // not be halted part way.
      const std::string chunk = m_out.head.substr(m_out.headSent, 256);
      out.Send(chunk);
      m_out.headSent += chunk.size();
      m_out.sent += chunk.size();
      continue;
    }
    // Ends at the request's last sample or at the end of the memory, whichever comes first. With
    // lowest 1 and 100 scans, sample 100 gives 99 and is sent, and 101 is not. The test against
    // lowest stands before the unsigned subtraction, which would otherwise wrap.
    if (m_out.next <= m_out.last && m_out.next >= lowest && m_out.next - lowest < state.scans) {
      const std::string line = m_family->SampleLine(state, m_out.next) + "\r\n";
      out.Send(line);
      m_out.sent += line.size();
      ++m_out.next;
      continue;
    }
    m_out.active = false;
    // The prompt is queued before the rate switch, so it still goes out at the rate of the
    // transfer.
    if (m_out.prompt) out.Send("S>");
    if (m_out.baud != 0) out.SwitchRateAfterPending(m_options.baud);
  }
}

// Scans and Logging each take m_stateLock, so this must be called without holding it. The pointers
// handed out belong to m_cast and are null without a cast.
SClassicState CClassicCtd::State() const {
  SClassicState state;
  state.serialNumber = m_serialNumber;
  state.scans = Scans();
  // An emptied memory reports no casts, whatever number the options give.
  state.casts = state.scans ? m_options.casts : 0;
  state.logging = Logging();
  state.castStart = static_cast<std::time_t>(m_cast ? m_cast->Plan().startTime : 0);
  state.configuration = m_cast ? &m_cast->Configuration() : nullptr;
  state.cast = m_cast.get();
  state.reportedSampleCharacters = m_reportedCharacters;
  return state;
}

// True means the command is dealt with, which includes deliberate silence towards another
// instrument's address. False passes it on.
bool CClassicCtd::ExecuteOwn(const std::string& given, IInstrumentOutput& out) {
  std::string command = given;
  // The address in front: "@@#NN" on RS-485, "#NN" behind an inductive
  // modem, "!NN" for a remote modem.
  bool addressed = false;
  for (const char* prefix : {"@@#", "#", "!"}) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    // Two digits must follow the sign: "#05ds" is address 5 and command "ds", while "#5ds" is not
    // taken as addressed and goes on unchanged.
    if (command.size() >= n + 2 && StartsWith(command, prefix) && std::isdigit(static_cast<unsigned char>(command[n])) &&
        std::isdigit(static_cast<unsigned char>(command[n + 1]))) {
      // Another's, or a remote modem's command to an instrument: silence.
      if ((prefix[0] == '!') != m_family->AnswersRemote()) return true;
      if (std::atoi(command.substr(n, 2).c_str()) != m_options.address) return true;
      command = command.substr(n + 2);
      addressed = true;
      break;
    }
  }
  const std::string name = Lower(command);
  const SClassicState state = State();
  const EQuestion question = m_question;
  // Any command that gets this far drops the pending question, so "y" counts only as the next
  // command after it. The copy taken just before lets the branch for "y" still see what was asked.
  m_question = EQuestion::kNone;
  uint32_t first = 0, last = 0;
  SBlockRequest block;
  char text[64];
  if (name == "@@id?" || name == "id?") {
    std::snprintf(text, sizeof text, "id = %02d", m_options.address);
    Answer(text, out);
  } else if (name == "ds") {
    Answer(m_family->Status(state), out);
  } else if (name == "*ds" && !m_family->ShortStatus(state).empty()) {
    // An empty text from the family means it lacks the command. The condition then fails and the
    // chain goes on, and a command that nothing takes ends at the false below.
    Answer(m_family->ShortStatus(state), out);
  } else if (name == "dh") {
    Answer(m_family->Headers(state), out);
  } else if (StartsWith(name, "*dh") && classic_text::ReadRange(name.substr(3), &first, &last)) {
    const std::string header = m_family->ShortHeader(state, first);
    Answer(header.empty() ? "no such cast" : header, out);
  } else if (name == "dcal" && !m_family->Calibration(state).empty()) {
    Answer(m_family->Calibration(state), out);
  } else if (name == "dc" && !m_family->Coefficients(state).empty()) {
    Answer(m_family->Coefficients(state), out);
  } else if (name == "*db" && !m_family->BinaryParameters(state).empty()) {
    Answer(m_family->BinaryParameters(state), out);
  } else if (name == "initlogging" || name == "il" || name == "ir") {
    m_question = EQuestion::kInitialize;
    out.Send("this will destroy all data in memory, proceed ? ");
  } else if (name == "gl" || name == "rl") {
    m_overwrite = name == "gl";
    m_question = EQuestion::kStartLogging;
    out.Send(m_overwrite ? "this will overwrite the data in memory, proceed ? "
                         : "logging resumes after the data in memory, proceed ? ");
  } else if (name == "y" && (question == EQuestion::kInitialize || question == EQuestion::kStartLogging)) {
    m_question = question == EQuestion::kInitialize ? EQuestion::kInitializeSure : EQuestion::kStartLoggingSure;
    out.Send("are you sure (ctrl Y) ? ");
  } else if (name == "qs") {
    // Output still waiting is thrown away first, so nothing is sent after the instrument has gone
    // to sleep.
    out.DropPending();
    GoToSleep();
  } else if (StartsWith(name, "outputformat=") ||
             (m_family->TakesRecorderSettings() && (StartsWith(name, "autorun=") || StartsWith(name, "navg=")))) {
    const std::size_t equals = name.find('=');
    if (name.compare(0, equals, "outputformat") == 0) m_outputFormat = std::atoi(name.c_str() + equals + 1);
    {
      std::lock_guard<std::mutex> lock(m_stateLock);
      m_settings[name.substr(0, equals)] = name.substr(equals + 1);
    }
    Answer("", out);
  } else if (m_family->TakesRecorderSettings() && (name == "stop" || name == "startnow")) {
    {
      std::lock_guard<std::mutex> lock(m_stateLock);
      // Unlike "gl" and "rl", these recorder commands act without a question and leave the scan
      // count as it is.
      m_logging = name == "startnow";
    }
    Answer("", out);
  } else if (StartsWith(name, "testbaud=") && m_family->TestsBaud()) {
    const long baud = std::atol(name.c_str() + 9);
    // The text names the rate that was asked for even when m_testBaudWrongly keeps the line at the
    // instrument's own rate, so a program can be shown a failed rate test.
    StartAtRate("transmitting at " + std::to_string(baud) + "\r\n", m_testBaudWrongly ? m_options.baud : baud, out);
  } else if (name == "cp" && m_family->TakesBottleProgram()) {
    Answer(ClosureParameters(), out);
  } else if (m_family->TakesBottleProgram() && ProgramCommand(name, out)) {
    // kept, or refused with "?CMD"
  } else if (m_family->BlockRequest(name, addressed, state, &block)) {
    // Block requests are tried after the fixed names, so a family's pattern cannot take over a
    // command handled above.
    StartBlock(block, state, out);
  } else if (!m_family->Diagnostic(name, state).empty()) {
    Answer(m_family->Diagnostic(name, state), out);
  } else {
    return false;  // the dialect's own answer
  }
  return true;
}

}  // namespace tw::instruments
