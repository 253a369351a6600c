#include "platform/instruments/ClassicCtd.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/instruments/ClassicFamily.h"
#include "platform/os/Clock.h"

namespace tw::instruments {

namespace {

constexpr char kEscape = 27;
constexpr char kXon = 17;
constexpr char kXoff = 19;
constexpr char kCtrlY = 25;
constexpr char kCtrlZ = 26;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "<first>,<last>" of a block or header request; false unless both are numbers.
bool ReadRange(const std::string& text, uint32_t* first, uint32_t* last) {
  char* end = nullptr;
  const unsigned long a = std::strtoul(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != ',') return false;
  const char* second = end + 1;
  const unsigned long b = std::strtoul(second, &end, 10);
  if (end == second || *end) return false;
  *first = static_cast<uint32_t>(a);
  *last = static_cast<uint32_t>(b);
  return true;
}

// The line's output, counting what is given to it.
class CCountingOutput : public IInstrumentOutput {
 public:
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

}  // namespace

void CClassicCtd::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  CCountingOutput counting(out, m_queued);
  CTextDialectDevice::OnReceived(byte, ticks, counting);
}

std::vector<std::string> CClassicCtd::Types() { return {"TWL69plus", "TWL89", "TWL66plus"}; }

int CClassicCtd::ConfigurationTypeOf(const std::string& type) {
  if (type == "TWL69plus") return CTD_69PLUS;
  if (type == "TWL89") return CTD_89;
  if (type == "TWL66plus") return CTD_66PLUS;
  return -1;
}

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

std::vector<std::string> CClassicCtd::Blocks() const {
  std::lock_guard<std::mutex> lock(m_stateLock);
  return m_blocks;
}

void CClassicCtd::Answer(const std::string& reply, IInstrumentOutput& out) const {
  out.Send(reply.empty() ? std::string(m_model.prompt) : reply + "\r\n" + m_model.prompt);
}

void CClassicCtd::EchoByte(char byte, IInstrumentOutput& out) {
  const bool afterCr = m_afterCr;
  m_afterCr = byte == '\r';
  if (m_lineStart) m_lineAddressed = byte == '@' || byte == '#';
  m_lineStart = byte == '\r' || byte == '\n';
  if (!m_echo || m_lineAddressed) return;
  if (byte == '\r') return out.Send("\r\n");
  if (byte == '\n' && afterCr) return;
  out.Send(std::string(1, byte));
}

bool CClassicCtd::TakeByte(char byte, IInstrumentOutput& out) {
  if (byte != kEscape && byte != kXon && byte != kXoff && byte != kCtrlY && byte != kCtrlZ) {
    EchoByte(byte, out);
    return false;
  }
  m_lineStart = true;
  switch (byte) {
    case kEscape:
      m_streaming = false;
      m_held = false;
      m_question = EQuestion::kNone;
      return true;
    case kXoff:
      if (m_streaming && !m_held) ++m_halts;
      m_held = true;
      return true;
    case kXon:
      if (m_held) {
        m_held = false;
        // The time held is not owed: the line's pace starts again.
        m_streamStart = m_now;
        m_streamed = 0;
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
          if (m_overwrite) m_scans = 0;
        }
        m_question = EQuestion::kNone;
        Answer("logging started", out);
      }
      return true;
    default: return false;
  }
}

void CClassicCtd::StartBlock(uint32_t first, uint32_t last, uint64_t ticks) {
  {
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_blocks.push_back(std::to_string(first) + "," + std::to_string(last));
  }
  // A block that goes on from the one before may begin with its last lines again.
  const uint32_t repeated = m_lastBlockEnd != 0 && first == m_lastBlockEnd + 1 ? m_family->RepeatedLines() : 0;
  m_lastBlockEnd = last;
  m_next = first > repeated ? first - repeated : 1;
  m_last = last;
  m_streaming = true;
  m_held = false;
  m_streamStart = ticks;
  m_streamed = 0;
}

void CClassicCtd::OnTick(uint64_t ticks, IInstrumentOutput& given) {
  CCountingOutput out(given, m_queued);
  m_now = ticks;
  CTextDialectDevice::OnTick(ticks, out);
  StreamBlock(ticks, out);
  m_streamingNow = m_streaming;
  ++m_passes;
}

void CClassicCtd::StreamBlock(uint64_t ticks, IInstrumentOutput& out) {
  if (!m_streaming || m_held) return;
  // The block goes out scan by scan a little ahead of the line's pace, so
  // that an XOFF stops it within a few lines.
  const uint64_t due = (ticks - m_streamStart) * static_cast<uint64_t>(m_options.baud) / 10000 + 256;
  const uint32_t scans = Scans();
  while (m_streaming && m_streamed < due) {
    if (m_next > m_last || m_next > scans || m_next < 1 || !m_cast) {
      m_streaming = false;
      out.Send("S>");
      return;
    }
    const std::string line = m_cast->ScanText(static_cast<int>(m_next) - 1) + "\r\n";
    out.Send(line);
    m_streamed += line.size();
    ++m_next;
  }
}

bool CClassicCtd::ExecuteOwn(const std::string& given, IInstrumentOutput& out) {
  std::string command = given;
  // The address in front: "@@#NN" on RS-485, "#NN" behind an inductive modem.
  for (const char* prefix : {"@@#", "#"}) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (command.size() >= n + 2 && StartsWith(command, prefix) && std::isdigit(static_cast<unsigned char>(command[n])) &&
        std::isdigit(static_cast<unsigned char>(command[n + 1]))) {
      if (std::atoi(command.substr(n, 2).c_str()) != m_options.address) return true;  // another's: silence
      command = command.substr(n + 2);
      break;
    }
  }
  const std::string name = Lower(command);
  SClassicState state;
  state.serialNumber = m_serialNumber;
  state.scans = Scans();
  state.casts = state.scans ? m_options.casts : 0;
  state.logging = Logging();
  state.castStart = static_cast<std::time_t>(m_cast ? m_cast->Plan().startTime : 0);
  state.configuration = m_cast ? &m_cast->Configuration() : nullptr;
  state.cast = m_cast.get();
  state.reportedSampleCharacters = m_reportedCharacters;
  const EQuestion question = m_question;
  m_question = EQuestion::kNone;
  uint32_t first = 0, last = 0;
  char text[64];
  if (name == "@@id?" || name == "id?") {
    std::snprintf(text, sizeof text, "id = %02d", m_options.address);
    Answer(text, out);
  } else if (name == "ds") {
    Answer(m_family->Status(state), out);
  } else if (name == "*ds") {
    Answer(m_family->ShortStatus(state), out);
  } else if (name == "dh") {
    Answer(m_family->Headers(state), out);
  } else if (StartsWith(name, "*dh") && ReadRange(name.substr(3), &first, &last)) {
    const std::string header = m_family->ShortHeader(state, first);
    Answer(header.empty() ? "no such cast" : header, out);
  } else if (name == "dcal") {
    Answer(m_family->Calibration(state), out);
  } else if (name == "initlogging") {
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
    out.DropPending();
    GoToSleep();
  } else if (StartsWith(name, "outputformat=")) {
    Answer("", out);
  } else if (StartsWith(name, "dd") && ReadRange(name.substr(2), &first, &last)) {
    StartBlock(first, last, m_now);
  } else if (!m_family->Diagnostic(name, state).empty()) {
    Answer(m_family->Diagnostic(name, state), out);
  } else {
    return false;  // the dialect's own answer
  }
  return true;
}

}  // namespace tw::instruments
