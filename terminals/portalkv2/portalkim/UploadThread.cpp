// PortalkIM's upload run: the executed tag and the status asked up to three
// times with a wake-up between tries, the options, the instrument's state
// with the modem's waits, the TWL 81's text upload, then the data file of
// the RS-485 upload with the TWL 66plus-IM's headers and text blocks.
#include "terminals/portalkv2/portalkim/UploadThread.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/CompareFirmwareVersion.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/portalkim/ImProtocol.h"
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"
#include "terminals/portalkv2/shell/ReplyReading.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace pt66im {

using PT485::WithoutLineEnd;
using TWUtility::CDiagnostics;

namespace {

constexpr char kWriter[] = "PortalkIM";
// Tries given to the executed tag, to the status and to each request of the instrument's state.
constexpr int kTries = 3;
constexpr int kSettleMs = 200;
constexpr int kImmSettleMs = 100;
constexpr DWORD kExecutedTagRetryMs = 1000;
constexpr DWORD kUploadTypePauseMs = 200;
constexpr DWORD kOldWayRetryMs = 1000;
constexpr int kSamplesPerEstimatedHeader = 2000;

void Log(const std::string& text, int level = CDiagnostics::LOG_ERRORS) { CDiagnostics::Log(text.c_str(), level); }

// The RS-485 texts this program words otherwise, or not at all (empty).
struct SReworded {
  // Compared with the beginning of a message, so a row also catches texts that go on after it.
  const char* rs485;
  const char* im;
};
// The texts are listed with their numbers because Message looks here before it strips any.
constexpr SReworded kReworded[] = {
    {"(40) Catastrophic error - quitting.", ""},
    {"Upload cancelled (62).", ""},
    {"Parse failed - try again with smaller block size.", "Parse failed"},
    {"Upload: failed to convert the XML file to a .hex file.", ""},
    {"CUploadThread::ThreadFunction - failed to initialize the data file.", "Upload failed - opening tags!"},
};

}  // namespace

// Removes each bracketed number it finds: "Upload cancelled (62)." becomes "Upload cancelled.",
// and a number at the very start takes the blank after it along.
std::string WithoutMessageNumber(const char* text) {
  std::string out(text);
  for (std::size_t open = out.find('('); open != std::string::npos; open = out.find('(', open + 1)) {
    std::size_t close = open + 1;
    while (close < out.size() && std::isdigit(static_cast<unsigned char>(out[close]))) ++close;
    // Only digits closed by a bracket count as a number; "()", "(abc)" and an unclosed "(12" stay
    // in the text.
    if (close == open + 1 || close >= out.size() || out[close] != ')') continue;
    // "failed (11) - x" and "failed - (42) x" lose the number and one blank.
    std::size_t from = open;
    std::size_t to = close + 1;
    if (from > 0 && out[from - 1] == ' ') --from;
    else if (to < out.size() && out[to] == ' ') ++to;
    out.erase(from, to - from);
    // The text has become shorter, so the search goes on from where the number stood, not from the
    // old bracket.
    open = from;
  }
  return out;
}

// The base class and m_im refer to the same controller; m_im keeps its own type so that the
// modem's calls can be reached. It is a reference, so the controller must outlive the thread.
CUploadThread::CUploadThread(CAlgorithm& controller, TWTerminal::CUploadParameters* parameters)
    : PT485::CUploadThread(controller, parameters), m_im(controller) {}

std::string CUploadThread::Message(const char* text) const {
  for (const SReworded& row : kReworded) {
    const std::size_t length = std::strlen(row.rs485);
    // An empty replacement drops the whole message, the tail included; otherwise whatever followed
    // the matched beginning is kept behind the new words.
    if (std::strncmp(text, row.rs485, length) == 0) return *row.im ? row.im + std::string(text + length) : "";
  }
  return WithoutMessageNumber(text);
}

const char* CUploadThread::WriterComment() const { return kWriter; }
const char* CUploadThread::ProgramElement() const { return kProgramName; }

// The upload's own cancel flag goes along with the call. The callers test Cancelled() right after
// it, because a cancelled run must not send the next request.
void CUploadThread::WakeUp() { m_im.WakeUpCall(m_im.UploadCancelFlag()); }

void CUploadThread::SettleImm(int ms) {
  // The tag is taken before the prompt because the modem sends them in that order; the same time
  // is handed to both waits.
  m_im.EatString(im::kExecuted, ms);
  m_im.WaitForModemPrompt(ms);
}

DWORD CUploadThread::ThreadFunction() {
  BeginRun();
  // Emptied for each run; ParseHardwareData fills it while the state is written, and the header
  // step later chooses its way by it.
  m_strFirmwareVersion.clear();
  // The steps sit in a lambda so that every early return still passes through FinishRun with its
  // result.
  const auto run = [&]() -> bool {
    m_controller.BeginUploadTask();
    // Three failures here do not end the run: it goes on to the status request, which decides
    // whether the instrument can be reached.
    for (int tries = 0; tries < kTries; ++tries) {
      WakeUp();
      if (Cancelled()) return false;
      if (Request("OutputExecutedTag=Y\r\n", "<Executed", "Executed")) {
        m_im.WaitForModemPrompt(kSettleMs);
        break;
      }
      Sleep(kExecutedTagRetryMs);
    }
    TWTerminal::CUploadParameters& p = *m_pParameters;
    bool haveBytes = false;
    // A status that arrives but reports 0 bytes also uses up a try and is asked for again. If the
    // third one still says 0, the run ends below with the "bytes = 0" message.
    for (int tries = 0; tries < kTries && !haveBytes; ++tries) {
      // The first round needs no wake-up, since the loop above has begun each of its tries with
      // one.
      if (tries > 0) {
        WakeUp();
        if (Cancelled()) return false;
      }
      if (!Request("GetSD\r\n", "<StatusData", "StatusData")) {
        if (tries == kTries - 1) {
          Log("Upload failed - can't send GetSD.");
          return false;
        }
        continue;
      }
      if (Cancelled()) return false;
      ParseStatus();
      haveBytes = p.m_nBytes != 0;
    }
    if (!haveBytes) {
      Log("Upload failed - bytes = 0.");
      return false;
    }
    // Integer division plus one, so the estimate is at least 1 for any sample count from 0 up:
    // 5000 samples give 5000 / 2000 + 1 = 3 headers. It is used only for firmware before 2.1.
    m_nHeaderEstimate = p.m_nSamples / kSamplesPerEstimatedHeader + 1;
    // SendMessage returns only when the dialog's handler has finished, and 0 means the upload was
    // called off. Any length of time may have passed by then, so the instrument is woken again
    // before the next request.
    if (!m_controller.GetControllerWindow().SendMessage(PT485::WM_UPLOAD_DIALOG, static_cast<WPARAM>(p.m_nBytes),
                                                        p.m_nBytes)) {
      m_strFinalText = "Upload cancelled.";
      return false;
    }
    WakeUp();
    if (Cancelled()) {
      m_strFinalText = "Upload cancelled.";
      return false;
    }
    m_im.WaitForModemPrompt(kSettleMs);
    Status(0, "Initializing the file.");
    if (TWTerminal::CTerminalProgressBar* progress = ProgressBar()) progress->BeginTimedUpdates();
    Status(0, "Writing Instrument State");
    if (!WriteInstrumentState()) return false;
    // The result is not tested: a refusal is logged and the upload goes on.
    if (m_nConvertType == TWTerminal::CONVERT_MINNOW) SetMinnowTextUpload();
    m_controller.SetEcho(0);
    if (Cancelled()) return false;
    const std::string path = p.GetOutputPath();
    if (p.m_nSelection == TWTerminal::UPLOAD_SCAN_RANGE) {
      // Scans count from 1 and offsets from 0. With a sample length of 20, scan 11 starts at 20 *
      // 10 = 200, and 5 scans take 100. A first scan below 1 starts at 0. The products are formed
      // in long long so that a large range does not overflow an int.
      const long long first = p.m_nFirstScan < 1 ? 0 : static_cast<long long>(p.m_nSampleLength) * (p.m_nFirstScan - 1);
      const long long count = static_cast<long long>(p.m_nSampleLength) * p.m_nNumberOfScans;
      if (!WriteInstrumentData(first, count, path)) {
        Log("Upload failed for scan number range.");
        return false;
      }
    } else if (!WriteInstrumentData(0, p.m_nBytes, path)) {
      return false;
    }
    m_strFinalText = "Upload completed.";
    return true;
  };
  FinishRun(run());
  return 0;
}

int CUploadThread::SetMinnowTextUpload() {
  // A TWL 81 uploads text whatever the page showed; its answer is a bare line.
  Sleep(kUploadTypePauseMs);
  const int sent = m_controller.UploadRequest("SetUploadType=0\r\n", "\r\n", im::kTagNotUsed, nullptr, nullptr, 0, 1,
                                              TWTerminal::CCharQueueThread::kDefaultTaskLimitMs);
  if (!sent) Log("Failed to set upload type to text.");
  Sleep(kUploadTypePauseMs);
  return sent;
}

// Sends the shared list of state requests one after the other and copies each reply's element into
// the state file. Every request gets up to three tries, and one that fails them all ends the
// upload, as a state file with a gap is not accepted.
int CUploadThread::WriteInstrumentState() {
  TWTerminal::CPortalkArchive archive;
  if (!CreateStateFile(archive)) return 0;
  const bool imm = m_im.GetLocalModemType() == kModemImmConfig2;
  for (const PT485::SStateRequest& request : PT485::kStateRequests) {
    const std::string command = WithoutLineEnd(request.command);
    Status(0, std::string("Obtaining ") + request.element);
    bool written = false;
    for (int tries = 0; tries < kTries && !written && !Cancelled(); ++tries) {
      // The first try only brings a modem of the second configuration type back in step; the later
      // ones wake the instrument instead.
      if (tries == 0) {
        if (imm) SettleImm(kImmSettleMs);
      } else {
        WakeUp();
        if (Cancelled()) break;
        // An Oxbow's configuration may not be well-formed: read it as it comes.
        if (std::strcmp(request.element, "ConfigurationData") == 0 &&
            m_nConvertType == TWTerminal::CONVERT_OXBOW_PLUS) {
          // Reached only from the second try on, so the ordinary request has always had its chance
          // first. A failure here counts as a used try.
          written = m_im.WriteInstrumentStateBlock_GetCD_TheHardWay(archive) != 0;
          continue;
        }
      }
      const int sent = Request(request.command, (std::string("<") + request.element).c_str(), request.element);
      // Done before the result is looked at, so that after a failed request, too, the line is
      // brought back in step before the next one.
      SettleImm(kSettleMs);
      if (!sent) {
        Log("Upload failed - can't send " + command + ".");
        continue;
      }
      if (Cancelled()) break;
      TWTerminal::CXMLElement* element = m_controller.ReplyElement(request.element);
      // Hardware data that lacks what the upload needs is asked for again rather than written,
      // because the later steps depend on the values taken from it.
      if (element && std::strcmp(request.element, "HardwareData") == 0 && !ParseHardwareData(element)) {
        Log("ParseHardwareData - failed to find necessary information.", CDiagnostics::LOG_INFORMATION);
        continue;
      }
      if (!element) continue;
      if (!element->WriteXML(archive) || !PT95::WriteLine(archive, ""))
        return StateFileFailed("Failed to write " + command + " to the archive.", "written");
      written = true;
    }
    // A cancel closes the state and leaves the run to see it.
    if (Cancelled()) break;
    if (!written) {
      Log("Upload failed - parsing " + command + ".");
      NoteReason("The instrument did not answer " + command + ".");
      return 0;
    }
  }
  // After a cancel this line is reached as well, so the element is still closed and 1 may be
  // returned; ThreadFunction's own Cancelled() test then stops the run.
  if (!PT95::WriteLine(archive, "</InstrumentState>")) return StateFileFailed("WriteClosingTag failed.", "written");
  return archive.Close() ? 1 : StateFileFailed("", "closed");
}

int CUploadThread::ParseHardwareData(TWTerminal::CXMLElement* hardware) {
  m_strFirmwareVersion = PT95::FirstText(hardware->GetChildByName("FirmwareVersion")).substr(0, 63);
  // atof gives 0 for text that does not begin with a number, so "unknown" warns just as an empty
  // version does. It is only a warning; the base class's parse gives the result.
  if (m_strFirmwareVersion.empty() || std::atof(m_strFirmwareVersion.c_str()) <= 0)
    Log("WARNING: Upload failed to parse FirmwareVersion in HardwareData.", CDiagnostics::LOG_WARNINGS);
  return PT485::CUploadThread::ParseHardwareData(hardware);
}

int CUploadThread::OnUnknownPressureSensor(const std::string& kind) {
  Log("ERROR: Invalid pressure sensor type: " + kind + ". Upload will assume no pressure sensor is present.");
  return 1;
}

int CUploadThread::WriteStoredHeaders(TWTerminal::CUploadDataFile& file) {
  // Compares the beginning only, so a longer device type that starts this way counts too. For the
  // others 1 is returned: there is nothing to write, which is no failure.
  if (m_strDeviceType.compare(0, std::strlen(kTwl66plusIm), kTwl66plusIm) != 0) return 1;
  if (TWTerminal::FirmwareSupportsWrappedHeaders(m_strDeviceType.c_str(), m_strFirmwareVersion.c_str()))
    return WriteHeadersXML(file);
  if (WriteHeadersOldWay(file)) return 1;
  Log("Failed to write hdr's.");
  return 0;
}

int CUploadThread::WriteHeadersOldWay(TWTerminal::CUploadDataFile& file) {
  if (!file.WriteText("<headers>\r\n")) return 0;
  int count = m_nHeaderEstimate;
  // From firmware 2.1 on the instrument's own header count replaces the estimate made from the
  // samples.
  if (TWTerminal::CCompareFirmwareVersion(m_strFirmwareVersion.c_str()) >= TWTerminal::CCompareFirmwareVersion("2.1")) {
    count = m_nHeaders;
    if (count > kOldWayHeadersLimit) {
      Log(tw::os::CrtFormat("MemorySummary Headers = %d, maximum Headers = 1000. Upload will write only 1000 headers.",
                            count),
          CDiagnostics::LOG_WARNINGS);
      count = kOldWayHeadersLimit;
    }
  }
  Status(0, "Writing headers");
  m_controller.SetEcho(1);
  const bool imm = m_im.GetLocalModemType() == kModemImmConfig2;
  int result = 1;
  int first = 1;
  // The range moves on only after a success, so a failed one is asked for again out of the same
  // four requests. Four times 250 also holds an estimate to the limit of 1000. A count of 0 skips
  // the loop and leaves an empty element.
  for (int requests = 0; first <= count && requests < kOldWayRequests; ++requests) {
    // Both ends are included and numbering starts at 1: 600 headers are asked for as 1 to 250, 251
    // to 500 and 501 to 600.
    const int n = std::min(kOldWayHeadersPerRequest, count - first + 1);
    const std::string text = tw::os::CrtFormat("GetHeaders:%d,%d\r\n", first, first + n - 1);
    const std::string shown = WithoutLineEnd(text) + "..";
    if (first - 1 > 999 || n - 1 > 249) Log("ERROR: Software failure: " + shown, CDiagnostics::LOG_ERRORS);
    else Log(shown, CDiagnostics::LOG_INFORMATION);
    result = 0;
    for (int tries = 0; tries < 2 && !result; ++tries) {
      if (tries == 0 && imm) SettleImm(kImmSettleMs);
      if (tries == 1) {
        WakeUp();
        if (Cancelled()) break;
      }
      if (!m_controller.UploadRequest(text.c_str(), "hdr ", "Executed", nullptr, nullptr, 0, 1,
                                      TWTerminal::CCharQueueThread::kDefaultTaskLimitMs)) {
        Sleep(kOldWayRetryMs);
        continue;
      }
      // The reply's first node is the headers' text, written as it came.
      const auto* headers = dynamic_cast<const TWTerminal::CXMLTextNode*>(m_im.ReplyNode(0));
      if (headers && !file.WriteText(headers->GetText().str())) {
        Log("Failed to write headers.");
        break;
      }
      result = 1;
    }
    if (result) first += n;
  }
  // Back to the setting ThreadFunction made before the data, which is written next.
  m_controller.SetEcho(0);
  // The element is closed even after a failed request, so the data file's tags still match; the
  // failure is told by the result.
  return file.WriteText("</headers>\r\n") && result;
}

void CUploadThread::AfterBlockReply() { m_im.WaitForModemPrompt(kSettleMs); }

void CUploadThread::RecoverFromFailedBlockSend() {
  Sleep(100);
  // The escape ends what the instrument may still send (20 ms, then the receive buffer emptied).
  m_im.SendEscape();
}

void CUploadThread::OnSmallerBlock() {
  Log("uploadData failed - trying a smaller block size.", CDiagnostics::LOG_INFORMATION);
}

int CUploadThread::SetUploadType() {
  // Every block comes as hexadecimal text.
  m_pParameters->m_nUploadType = 0;
  return 1;
}

}  // namespace pt66im
