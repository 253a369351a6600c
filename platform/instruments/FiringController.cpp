/*
 * Simulates a firing controller: text commands fill a fire table, "arm" readies it, and a
 * deployment on a simulated cast then yields firings and a fire log. ExecuteOwn handles the faults
 * that silence or cut a reply, and ExecuteMore the commands themselves, with Store checking and
 * keeping the programming values. DeployHeld starts a deployment, which OnTick drives scan by
 * scan. The state is shared under m_tableLock, which is not recursive: DeployHeld and NoteFirings
 * expect it held, while Store and ClosureParameters take it themselves.
 */
#include "platform/instruments/FiringController.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/instruments/FireLog.h"
#include "platform/instruments/SamplerDeployment.h"

namespace tw::instruments {

namespace {

constexpr int kMaxCounts = 4095;

// The whole of `text` as a decimal number.
std::optional<int> Number(const std::string& text) {
  // One sign may lead, and at least one digit must follow: "+12" gives 12, "-" gives nothing.
  if (text.empty()) return std::nullopt;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // strtol clamps a number too long for it to the limits of long, so such input fails here too,
  // and the cast to int below loses nothing.
  if (value < -1000000 || value > 1000000) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

SFireTable CFiringControllerDevice::FireTable() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_table;
}

std::vector<std::string> CFiringControllerDevice::Refused() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_refused;
}

bool CFiringControllerDevice::Store(const std::string& command) {
  const int bottles = Model().positions;
  // Turns one character into an index from 0, in ASCII order from '0': with 12 bottles, ':' is 10
  // and ';' is 11.
  const auto index = [&](char c) -> std::optional<int> {
    const int i = c - '0';
    return i >= 0 && i < bottles ? std::optional<int>(i) : std::nullopt;
  };
  std::lock_guard<std::mutex> hold(m_tableLock);
  if (command == "bby" || command == "bbn") {
    m_table.bottomBottle = command == "bby";
    return true;
  }
  // A sequence number and a value: pa, ta; a sequence number and a position: ba.
  if (command.size() >= 4 && (command.rfind("pa", 0) == 0 || command.rfind("ta", 0) == 0)) {
    // pa2150 is sequence 2 with the value 150; a sign may stand before the value, as in pa2-5.
    const std::optional<int> i = index(command[2]);
    const std::optional<int> value = Number(command.substr(3));
    if (!i || !value) return false;
    if (command[0] == 'p') {
      if (*value < -kMaxCounts || *value > kMaxCounts) return false;
      m_table.pressures[*i] = *value;
    } else {
      if (*value < 0) return false;
      m_table.times[*i] = *value;
    }
    return true;
  }
  if (command.size() == 4 && command.rfind("ba", 0) == 0) {
    const std::optional<int> i = index(command[2]), position = index(command[3]);
    if (!i || !position) return false;
    m_table.positions[*i] = *position;
    return true;
  }
  struct SRange {
    const char* name;
    int low, high;
  };
  static const SRange kValues[] = {
      {"bst", 0, 1000},  {"bsp", -kMaxCounts, kMaxCounts}, {"bsg", -kMaxCounts, kMaxCounts},
      {"bsm", -kMaxCounts, kMaxCounts}, {"bbt", 0, 1000}, {"bbp", -kMaxCounts, kMaxCounts},
      {"bup", -kMaxCounts, kMaxCounts}, {"bud", -kMaxCounts, kMaxCounts}, {"it", 0, 4},
      {"bt", 0, 1}, {"br", 2, 256}, {"bl", 0, 4}, {"bn", 1, 99}, {"pt", 0, 1},
  };
  for (const SRange& r : kValues) {
    const std::string name = r.name;
    if (command.rfind(name, 0) != 0) continue;
    const std::optional<int> value = Number(command.substr(name.size()));
    // For bn the model's bottle count replaces the 99 of the list: with 12 positions, bn13 is
    // refused.
    const int high = name == "bn" ? bottles : r.high;
    if (!value || *value < r.low || *value > high) return false;
    m_table.values[name] = *value;
    return true;
  }
  return false;
}

CFiringControllerDevice::~CFiringControllerDevice() = default;

bool CFiringControllerDevice::Deploy(std::shared_ptr<const CSimulatedCast> cast, std::set<int> jammed, double pace) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  // Written as !(pace > 0), the test also turns away a NaN, which pace <= 0 would let through.
  if (!m_bArmed || !cast || !(pace > 0)) return false;
  DeployHeld(std::move(cast), std::move(jammed), pace);
  return true;
}

// Just stores the cast. It starts when ExecuteMore next takes "arm" with no deployment present,
// even if the controller is armed already; a null cast withdraws the one waiting.
void CFiringControllerDevice::DeployWhenArmed(std::shared_ptr<const CSimulatedCast> cast, double pace) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  m_castWhenArmed = std::move(cast);
  m_paceWhenArmed = pace > 0 ? pace : 1.0;
}

// The caller holds m_tableLock. The note counters index the lists of m_logic, so they restart with
// it, and m_deployedAt at 0 makes the next OnTick set the start.
void CFiringControllerDevice::DeployHeld(std::shared_ptr<const CSimulatedCast> cast, std::set<int> jammed,
                                         double pace) {
  m_cast = std::move(cast);
  m_logic = std::make_unique<CDeploymentLogic>(m_table, Model().positions, std::move(jammed));
  m_deployedAt = 0;
  m_nNextScan = 0;
  m_pace = pace;
  m_nNoted = m_nRefusalsNoted = 0;
}

bool CFiringControllerDevice::DeploymentDone() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_logic && (m_logic->Done() || m_nNextScan >= m_cast->GetScanCount());
}

std::vector<SFiring> CFiringControllerDevice::Firings() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_logic ? m_logic->Firings() : std::vector<SFiring>();
}

std::vector<std::string> CFiringControllerDevice::RefusedFirings() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_logic ? m_logic->Refusals() : std::vector<std::string>();
}

std::string CFiringControllerDevice::FireLog(int spacing) const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_logic ? FireLogText(*m_cast, m_logic->Firings(), spacing, true) : std::string();
}

void CFiringControllerDevice::OnTick(uint64_t ticks, IInstrumentOutput& out) {
  // Runs before the lock is taken: ExecuteOwn and ExecuteMore lock the same mutex and would
  // deadlock if the base tick reached them with it held.
  CTextDialectDevice::OnTick(ticks, out);
  std::lock_guard<std::mutex> hold(m_tableLock);
  if (!m_logic) return;
  if (m_deployedAt == 0) m_deployedAt = ticks;
  // Milliseconds become seconds of the cast: 3500 ticks at pace 2 make 7 s, so with an interval of
  // 0.5 s scans 0 to 14 are due.
  const double elapsed = static_cast<double>(ticks - m_deployedAt) / 1000.0 * m_pace;
  // Every scan due by now, in order (a coarse tick takes several).
  while (m_nNextScan < m_cast->GetScanCount() && !m_logic->Done() &&
         m_nNextScan * m_cast->Interval() <= elapsed) {
    const SWaterState water = m_cast->Water(m_nNextScan);
    // Water counts scans from 0, the logic and the fire log from 1, so the counter moves on
    // between the two calls.
    ++m_nNextScan;
    m_logic->Scan(m_nNextScan, water.seconds, water.pressure);
    // Noting after each scan gives a firing the pressure of the scan it happened at, even when one
    // tick takes several.
    NoteFirings(water.pressure, out);
  }
}

void CFiringControllerDevice::NoteFirings(double pressure, IInstrumentOutput& out) {
  const std::vector<SFiring>& firings = m_logic->Firings();
  for (; m_nNoted < firings.size(); ++m_nNoted) {
    const SFiring& f = firings[m_nNoted];
    char text[160];
    std::snprintf(text, sizeof text, "%s position %d, sequence %d, at scan %d, %.1f dbar",
                  f.jammed ? "jammed" : "fired", f.position, f.order, f.firstScan, pressure);
    out.Note(text);
  }
  const std::vector<std::string>& refusals = m_logic->Refusals();
  for (; m_nRefusalsNoted < refusals.size(); ++m_nRefusalsNoted) out.Note("refused: " + refusals[m_nRefusalsNoted]);
}

bool CFiringControllerDevice::Armed() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  return m_bArmed;
}

void CFiringControllerDevice::SetSilentOnArm(bool silent) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  m_bSilentOnArm = silent;
}

void CFiringControllerDevice::CutReplyOf(const std::string& command, std::size_t bytes) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  m_cutCommand = command;
  m_cutAfter = bytes;
}

namespace {

// What a reply would send, kept instead of sent.
class CKeptOutput : public IInstrumentOutput {
 public:
  // Holds back what Send gets, while Dtr and Note still reach the real line, which must outlive
  // this object.
  explicit CKeptOutput(IInstrumentOutput& line) : m_line(line) {}
  void Send(const std::string& bytes) override { kept += bytes; }
  void DropPending() override {}
  void SwitchRateAfterPending(long) override {}
  bool Dtr() const override { return m_line.Dtr(); }
  void Note(const std::string& text) override { m_line.Note(text); }
  std::string kept;

 private:
  IInstrumentOutput& m_line;
};

}  // namespace

bool CFiringControllerDevice::ExecuteOwn(const std::string& command, IInstrumentOutput& out) {
  std::size_t cut = 0;
  {
    std::lock_guard<std::mutex> hold(m_tableLock);
    // Returns before ExecuteMore, so this "arm" leaves m_bArmed as it was and starts no waiting
    // cast.
    if (command == "arm" && m_bSilentOnArm) return true;
    if (m_cutCommand.empty() || command != m_cutCommand) return false;
    cut = m_cutAfter;
  }
  std::string body;
  // The lock is released by now because ExecuteMore takes it again. The command has its full
  // effect; just the reply is shortened.
  if (!ExecuteMore(command, &body)) body = "unknown command: " + command;
  CKeptOutput kept(out);
  Reply(body, kept);
  // A cut beyond the end of the reply sends all of it, as substr stops there; a cut of 0 sends
  // nothing.
  if (cut > 0) out.Send(kept.kept.substr(0, cut));
  out.Note("the reply to " + command + " cut after " + std::to_string(cut) + " bytes");
  return true;
}

void CFiringControllerDevice::RefuseCommandsOf(const std::string& prefix) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  m_refusedPrefix = prefix;
}

void CFiringControllerDevice::SetFireLog(std::string records) {
  std::lock_guard<std::mutex> hold(m_tableLock);
  m_fireLog = std::move(records);
}

std::string CFiringControllerDevice::ClosureParameters() const {
  std::lock_guard<std::mutex> hold(m_tableLock);
  // Each line a command the module takes, so that the listing can be sent back as it stands.
  std::string text;
  const auto line = [&](const std::string& entry) { text += (text.empty() ? "" : "\r\n") + entry; };
  for (const auto& [name, value] : m_table.values) line(name + std::to_string(value));
  // An unset bottomBottle gives no line, unlike one set to false, which gives bbn.
  if (m_table.bottomBottle) line(*m_table.bottomBottle ? "bby" : "bbn");
  const auto sequence = [](int i) { return std::string(1, static_cast<char>('0' + i)); };
  // Sequence 2 with 150 counts becomes pa2150, and index 10 is written as ':', the reverse of what
  // Store reads.
  for (const auto& [i, counts] : m_table.pressures) line("pa" + sequence(i) + std::to_string(counts));
  for (const auto& [i, minutes] : m_table.times) line("ta" + sequence(i) + std::to_string(minutes));
  for (const auto& [i, position] : m_table.positions) line("ba" + sequence(i) + sequence(position));
  return text;
}

bool CFiringControllerDevice::ExecuteMore(const std::string& typed, std::string* reply) {
  // The listing, the fire log and the power switch are taken in either case
  // (PortalkAF asks for the fire log as "DD"); the programming commands keep
  // theirs, whose characters code positions.
  std::string command = typed;
  if (command.size() == 2)
    for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  {
    std::lock_guard<std::mutex> hold(m_tableLock);
    // This test stands before the other branches, so a prefix can refuse dc or arm as well as a
    // programming command; an empty prefix refuses nothing.
    if (!m_refusedPrefix.empty() && command.rfind(m_refusedPrefix, 0) == 0) {
      m_refused.push_back(command);
      *reply = "?CMD " + command;
      return true;
    }
  }
  if (command == "dc") {
    *reply = ClosureParameters();
    return true;
  }
  if (command == "dd") {
    // Records set by SetFireLog win over those of the deployment; with neither, the reply is
    // empty.
    std::lock_guard<std::mutex> hold(m_tableLock);
    // The reply's frame ends the last record line and adds the prompt.
    *reply = !m_fireLog.empty() || !m_logic ? m_fireLog : FireLogRecords(*m_cast, m_logic->Firings(), 1, true);
    if (reply->size() >= 2 && reply->compare(reply->size() - 2, 2, "\r\n") == 0) reply->resize(reply->size() - 2);
    return true;
  }
  // With another model these two match no programming prefix below either, and so return false.
  if ((command == "ue" || command == "ud") && std::string(Model().key) == "AFM") {
    reply->clear();
    return true;
  }
  if (command == "arm") {
    std::lock_guard<std::mutex> hold(m_tableLock);
    m_bArmed = true;
    // A second "arm" does not restart a deployment, since m_logic is then set. DeployHeld is
    // called and not Deploy, which would lock the mutex again.
    if (m_castWhenArmed && !m_logic) DeployHeld(m_castWhenArmed, {}, m_paceWhenArmed);
    *reply = "armed";
    return true;
  }
  // These prefixes part a bad value from an unknown command: bn0 is recorded and answered ?CMD,
  // while a command with none of them returns false.
  static const char* const kNames[] = {"it", "bt", "br", "bl", "bn", "ta", "pa", "ba", "pt", "bs", "bb", "bu"};
  bool programming = false;
  for (const char* name : kNames) programming = programming || command.rfind(name, 0) == 0;
  if (!programming) return false;
  if (Store(command)) {
    reply->clear();
    return true;
  }
  {
    std::lock_guard<std::mutex> hold(m_tableLock);
    m_refused.push_back(command);
  }
  *reply = "?CMD " + command;
  return true;
}

}  // namespace tw::instruments
