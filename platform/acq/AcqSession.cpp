/*
 * Plays the acquisition side of one cast: OnFrame checks each command and hands it to a handler,
 * which answers with status frames. A start is accepted only after a program setup was read; it
 * makes the scan source, opens the archive if wanted and starts the threads. The streamer thread
 * paces scans into the archive and onto standard output, while a second thread sends NMEA times.
 * The state never returns to waiting, so a session runs one cast. The archive lock ties the scan
 * count to the file, and the stop event ends both threads.
 */
#include "platform/acq/AcqSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/acqframes/AcqProtocol.h"
#include "platform/acq/CommandAssembler.h"
#include "platform/acq/ScanSource.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Sync.h"
#include "platform/utility/Paths.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace tw::acq {

using namespace CastviewAcq;

namespace {

// The instrument types a real-time cast runs with (Castview has a monitor
// for each of them).
bool IsSupportedType(int type) { return (type >= 0 && type <= 8) || (type >= 10 && type <= 12) || type == 15; }

// Keeps the low 32 bits, so the field is eight digits wide whatever the value: 255 gives 000000FF.
std::string Hex8(unsigned long long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value & 0xFFFFFFFFu));
  return text;
}

std::string NowHex() { return Hex8(static_cast<unsigned long long>(tw::os::CurrentTime())); }

// The texts that Castview must take without harm: too short, no
// hexadecimal id, ids 0 and 48 and 0xFFFF.
const char* const kGarbageFrames[] = {"00", "zzzz 0000000F ", "0000 0000000F ", "0030 0000000F ",
                                      "FFFF 0000000F x"};

constexpr int kLongTextBytes = 5000;
// The code status 25 gives for a serial line that has gone quiet.
constexpr unsigned long long kSerialTimeoutCode = 1;
constexpr DWORD kBlockedThreadWaitMs = 500;

}  // namespace

CAcqSession::CAcqSession(const SAcqCommandLine& commandLine, const SAcqSettings& settings, CAcqOutput& output)
    : m_commandLine(commandLine), m_settings(settings), m_output(output) {
  // Manual reset: one signal ends both threads and stays set for every later wait, until
  // StartThreads clears it.
  m_hStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // Auto reset: one Retry releases one wait and is then used up.
  m_hResume = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_startTicks = tw::os::Ticks();
}

CAcqSession::~CAcqSession() {
  // The threads wait on both events and the streamer writes to the archive, so they must end
  // before the archive and the handles are closed.
  StopThreads(false);
  CloseArchive();
  CloseHandle(m_hStop);
  CloseHandle(m_hResume);
}

void CAcqSession::Log(const std::string& text, int level) {
  if (TWUtility::CDiagnostics::IsInitialized()) TWUtility::CDiagnostics::Log(text.c_str(), level);
}

bool CAcqSession::Send(unsigned id, const std::string& payload) {
  if (id != STATUS_LINK_CHECK) Log("Status " + std::to_string(id) + ": " + payload, 3);
  return m_output.SendStatus(id, payload);
}

void CAcqSession::Start() {
  if (m_settings.noStartStatus) {
    Log("Fault: no status 1", 1);
  } else {
    Send(STATUS_STARTED, "CastviewAcq has started.");
  }
  // These go straight to the stream instead of through FormatFrame, and so bring their own NUL.
  if (m_settings.garbageOnStderr)
    for (const char* text : kGarbageFrames) m_output.Statuses().Write(std::string(text) + '\0');
}

// Returns false only once a shutdown has been carried out. Malformed, unknown and deliberately
// ignored commands all return true, so the session goes on.
bool CAcqSession::OnFrame(const std::string& text) {
  const SFrame frame = ParseFrame(text);
  // The text arrives without its NUL, but the length field counts it, hence the + 1.
  if (!HasConsistentLength(frame, text.size() + 1)) {
    Log("Frame ignored, its length field does not match its " + std::to_string(text.size() + 1) + " bytes: " + text, 0);
    return true;
  }
  if (frame.id != CMD_LINK_CHECK) Log("Command: " + text, 2);
  switch (frame.id) {
    case CMD_PROGRAM_SETUP_PATH:
      OnProgramSetup(frame.payload);
      break;
    case CMD_DATA_FILE_PATH:
      // Takes precedence over the setup's data path; an empty payload brings the setup's path
      // back. It matters only to an archive opened afterwards.
      m_dataPathOverride = frame.payload;
      break;
    case CMD_DAT_FILE_HEADER:
      OnHeader(frame.payload);
      break;
    case CMD_START_DATA_ACQUISITION:
      OnStartAcquisition(frame);
      break;
    case CMD_START_ARCHIVING:
      OnStartArchiving();
      break;
    case CMD_LINK_CHECK: {
      const double seconds = static_cast<double>(tw::os::Ticks() - m_startTicks) / 1000.0;
      // A negative setting answers for ever, 0 never answers, and 10 answers during the first ten
      // seconds after the session was made.
      if (m_settings.linkCheckSilentAfter < 0 || seconds < m_settings.linkCheckSilentAfter)
        Send(STATUS_LINK_CHECK, "");
      break;
    }
    case CMD_BOTTLE_FIRE:
    case CMD_FIRE_BOTTLE_N:
      OnFireBottle(frame);
      break;
    case CMD_PUMP_ON:
    case CMD_PUMP_OFF:
    case CMD_DECK_UNIT_ALARM_ON:
    case CMD_DECK_UNIT_ALARM_OFF:
      Acknowledge(frame);
      break;
    case CMD_RETRY:
      SetEvent(m_hResume);
      break;
    case CMD_STOP_DATA_ACQUISITION:
      if (m_settings.ignoreStop) {
        Log("Fault: the stop command is ignored", 1);
        break;
      }
      OnStopAcquisition();
      break;
    case CMD_SHUTDOWN:
      if (m_settings.ignoreStop) {
        Log("Fault: the shutdown command is ignored", 1);
        break;
      }
      // The threads end first, so no scan or NMEA time can follow the shutdown status.
      StopThreads(false);
      CloseArchive();
      Send(STATUS_SHUT_DOWN, "Shutdown");
      return false;
    default:
      Log("Unknown command " + std::to_string(frame.id) + " ignored: " + text, 0);
      break;
  }
  return true;
}

void CAcqSession::OnOversizedFrame(std::size_t bytes) {
  Log("A command of " + std::to_string(bytes) + " bytes is longer than " +
          std::to_string(CCommandAssembler::kMaxFrame) + " and was ignored",
      0);
}

void CAcqSession::OnInputEnded() {
  Log("Standard input has ended: CastviewAcq stops", 1);
  // With standard input gone, the output pipes may have no reader either, so a thread stuck in a
  // write is not waited for without limit.
  StopThreads(true);
  CloseArchive();
}

void CAcqSession::OnProgramSetup(const std::string& path) {
  // The streamer reads m_setup without a lock and its source was made from m_configuration, so
  // neither may be replaced under a running cast.
  if (m_state != EState::kWaiting) {
    Log("Program setup ignored: the cast has started", 0);
    return;
  }
  if (m_settings.setupAnswer == EAnswer::kSilent) {
    Log("Fault: command 7 is not answered", 1);
    return;
  }
  std::string reason;
  // The fault is tested first, so the file is not read and reason stays empty; the log line below
  // tells the two cases apart by that.
  if (m_settings.setupAnswer == EAnswer::kSetupError || !ReadAcqProgramSetup(path, &m_setup, &reason)) {
    Log(reason.empty() ? "Fault: the program setup is refused" : reason, 0);
    Send(STATUS_PROGRAM_SETUP_ERROR, "Failed to read the program setup file.");
    return;
  }
  CConfigCTD holder;
  if (m_setup.configurationPath.empty() || !holder.SelectConFile(m_setup.configurationPath.c_str()) ||
      holder.GetCTD() == nullptr) {
    Log("Cannot open the instrument configuration " + m_setup.configurationPath, 0);
    Send(STATUS_CONFIGURATION_ERROR, "Error opening the instrument configuration file.");
    return;
  }
  // The holder is local to this call, so the session keeps a clone of its own.
  m_configuration.reset(holder.GetCTD()->Clone());
  if (!IsSupportedType(m_configuration->GetCTD_ID())) {
    Log(std::string("Cannot simulate a ") + m_configuration->GetCTD_Name(), 0);
    Send(STATUS_INSTRUMENT_NOT_SUPPORTED, "Instrument is not supported.");
    m_configuration.reset();
    return;
  }
  m_bSetupRead = true;
  Send(STATUS_PROGRAM_SETUP, "Program setup read.");
}

void CAcqSession::OnHeader(const std::string& path) {
  if (m_settings.headerSilent) {
    Log("Fault: command 4 is not answered", 1);
    return;
  }
  // Opened as binary, so line ends arrive as they stand in the file and the loop below brings them
  // to one form. The lines are used when an archive is opened; a header that comes later does not
  // change that file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log("Cannot read the header file " + path, 0);
    Send(STATUS_LOG_ONLY, "Cannot read the header file.");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // One CR LF line each, as the rest of the header.
  m_userHeader.clear();
  std::istringstream lines(text.str());
  std::string line;
  while (std::getline(lines, line)) {
    // Lines ending in LF or CR LF come out alike, and a last line without an end gets one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_userHeader += line + "\r\n";
  }
  Send(STATUS_DAT_FILE_HEADER, "Header information received.");
}

void CAcqSession::OnStartAcquisition(const SFrame& frame) {
  if (!m_bSetupRead || m_state != EState::kWaiting) {
    Log(m_bSetupRead ? "Start ignored: the cast has started already" : "Start ignored: no program setup was read", 0);
    return;
  }
  std::string reason;
  if (m_settings.source == ESource::kRawFile) {
    m_source = OpenRawFileSource(m_settings.file, *m_configuration, &reason);
  } else {
    // NMEA data are part of the simulated scans only if the instrument configuration has NMEA
    // added and the setup asks for it in every scan.
    const bool appended = m_configuration->GetbNMEA_Added() && m_setup.appendNmeaToEveryScan;
    m_source = std::make_unique<CSimulatedScanSource>(*m_configuration, appended);
  }
  // Sent before the source is checked, so a source that does not open is told as this status
  // followed by the serial port error.
  Send(STATUS_START_DATA_ACQUISITION, frame.payload);
  if (!m_source) {
    Log(reason, 0);
    Send(STATUS_SERIAL_PORT_ERROR, "No data source: " + reason);
    return;
  }
  Send(STATUS_ESTABLISHING_COMMUNICATION, "Establishing communication with the instrument.");
  if (m_configuration->GetbNMEA_Added()) Send(STATUS_INITIALIZING_NMEA, "Initializing NMEA.");
  if (m_setup.samplerType != 0) {
    Send(STATUS_INITIALIZING_WATER_SAMPLER, "Initializing the water sampler.");
    m_nBottlesFired = 0;
    Send(STATUS_BOTTLE_RESET, Hex8(0) + " " + NowHex() + " Water sampler reset.");
  }
  Send(STATUS_WAITING_FOR_DATA, "Waiting for data.");
  // The archive opens before the streamer starts, so it holds the cast from its first scan. With
  // delayWrite it waits for OnStartArchiving. If it cannot be created, no thread starts and the
  // state stays waiting.
  if (m_setup.archiveData && !m_setup.delayWrite && !OpenArchive()) return;
  m_state = EState::kAcquiring;
  StartThreads();
}

void CAcqSession::OnStartArchiving() {
  if (!m_setup.archiveData) {
    Log("Start of archiving ignored: the program setup archives no data", 0);
    return;
  }
  if (m_state != EState::kAcquiring) {
    Log("Start of archiving ignored: no cast runs", 0);
    return;
  }
  {
    // Held for this test only: OpenArchive locks the same mutex, and a std::mutex must not be
    // locked twice by one thread.
    std::lock_guard<std::mutex> hold(m_archiveLock);
    if (m_archive.IsOpen()) {
      Log("Start of archiving ignored: the archive is open", 2);
      return;
    }
  }
  OpenArchive();
}

namespace {

// The key of a "** Key: value" line of a header, with its colon; empty for
// any other line.
std::string UserLineKey(const std::string& line) {
  if (line.rfind("** ", 0) != 0) return {};
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(0, colon + 1);
}

// The header without its "** Key:" lines whose keys the user's lines give:
// the user's answer (the station, say) is the one the archive keeps.
std::string WithoutLinesTheUserGives(const std::string& header, const std::string& userLines) {
  // If the user gives "** Station: 7", the key is "** Station:" and a header line "** Station: 3"
  // is dropped. Keys must match exactly, case included.
  std::vector<std::string> keys;
  std::istringstream user(userLines);
  for (std::string line; std::getline(user, line);)
    if (std::string key = UserLineKey(line); !key.empty()) keys.push_back(key);
  if (keys.empty()) return header;
  std::string kept;
  std::size_t begin = 0;
  while (begin < header.size()) {
    std::size_t end = header.find('\n', begin);
    // The line keeps its line end, so what is kept is copied byte for byte; a last line without
    // one runs to the end of the header.
    end = end == std::string::npos ? header.size() : end + 1;
    const std::string line = header.substr(begin, end - begin);
    if (std::find(keys.begin(), keys.end(), UserLineKey(line)) == keys.end()) kept += line;
    begin = end;
  }
  return kept;
}

}  // namespace

std::string CAcqSession::ArchiveHeader() const {
  const std::string dataPath = m_dataPathOverride.empty() ? m_setup.dataPath : m_dataPathOverride;
  std::string header = m_source->HeaderText(dataPath);
  // A source without a header of its own gets the one a simulated cast with the same configuration
  // would write.
  if (header.empty()) header = tw::instruments::CSimulatedCast(*m_configuration).HeaderText(dataPath);
  header = WithoutLinesTheUserGives(header, m_userHeader);
  // The user's lines go just before "*END*".
  const std::size_t end = header.rfind("*END*");
  // A header without the end mark gets one after the user's lines.
  if (end == std::string::npos) return header + m_userHeader + "*END*\r\n";
  return header.substr(0, end) + m_userHeader + header.substr(end);
}

bool CAcqSession::OpenArchive() {
  const std::string dataPath = m_dataPathOverride.empty() ? m_setup.dataPath : m_dataPathOverride;
  const std::string header = ArchiveHeader();
  std::string hdrPath = dataPath;
  SetExtension(hdrPath, "hdr");
  long long startScan = 0;
  {
    std::lock_guard<std::mutex> hold(m_archiveLock);
    DWORD error = 0, written = 0;
    // Each step runs only if those before it succeeded, so an empty path creates nothing. The
    // length passed counts the NUL.
    bool ok = !dataPath.empty() && m_archive.SetFullPath(dataPath.c_str(), static_cast<int>(dataPath.size() + 1)) &&
              m_archive.CreateInitial(&error) &&
              m_archive.Write(header.data(), static_cast<DWORD>(header.size()), &written);
    tw::os::StagedFile hdr;
    // The .hdr file gets the same text as the start of the data file, and is committed only after
    // a full write.
    ok = ok && hdr.Open(hdrPath) && std::fwrite(header.data(), 1, header.size(), hdr.Get()) == header.size() &&
         hdr.Commit();
    if (!ok) {
      m_archive.Close();
      Log("Cannot create the data file \"" + dataPath + "\" or its header", 0);
      Send(STATUS_DATA_FILE_ERROR, "Error creating the data file.");
      return false;
    }
    // Read under the lock that WriteToArchive counts under. After 240 scans the status begins with
    // 000000F0, and the next scan is the first in the file.
    startScan = m_nScansSent;
    m_nArchiveStartScan = startScan;
  }
  Send(STATUS_START_ARCHIVING, Hex8(static_cast<unsigned long long>(startScan)) + " " + Hex8(0) +
                                   " Archiving data to " + dataPath);
  return true;
}

void CAcqSession::WriteToArchive(const std::string& scan) {
  // Counted under the archive's lock: an archive opened now begins exactly
  // with the scan its status 26 names.
  std::lock_guard<std::mutex> hold(m_archiveLock);
  // Counted with or without an open archive, since firing answers and late answers go by this
  // number too.
  ++m_nScansSent;
  if (!m_archive.IsOpen()) return;
  const std::string line = scan + "\r\n";
  DWORD written = 0;
  if (m_archive.Write(line.data(), static_cast<DWORD>(line.size()), &written)) return;
  // The failure is told once, not for each scan; later scans are still tried, and the stream goes
  // on.
  if (!m_bArchiveWriteFailed) {
    m_bArchiveWriteFailed = true;
    Log("Failed to write a scan to the archive", 0);
    Send(STATUS_ARCHIVE_WRITE_ERROR, "Failed to write the data to the archive.");
  }
}

void CAcqSession::CloseArchive() {
  std::lock_guard<std::mutex> hold(m_archiveLock);
  m_archive.Close();
}

void CAcqSession::OnStopAcquisition() {
  // The streamer must be gone before the archive closes, or its last scans would miss the file.
  // The status comes last, when nothing more will be sent for the cast.
  StopThreads(false);
  CloseArchive();
  m_state = EState::kStopped;
  Send(STATUS_STOP_DATA_ACQUISITION, "Stop data acquisition");
}

void CAcqSession::OnFireBottle(const SFrame& frame) {
  if (m_setup.samplerType == 0 || m_state != EState::kAcquiring) {
    Log("Fire command ignored: no water sampler fires now", 0);
    return;
  }
  // The count is taken once, so the answer names the scan at which the command came, even if it is
  // sent later.
  const std::string scan = Hex8(static_cast<unsigned long long>(m_nScansSent.load()));
  if (frame.id == CMD_BOTTLE_FIRE) {
    if (m_nBottlesFired >= m_setup.bottles) {
      Log("Fire command ignored: every bottle has been fired", 0);
      return;
    }
    ++m_nBottlesFired;
    // This command names no bottle: they fire in order, and the count after the increment is the
    // bottle's number.
    AnswerFiring(STATUS_BOTTLE_FIRE, scan + " " + NowHex() + " Bottle " + std::to_string(m_nBottlesFired) + " fired.");
    return;
  }
  unsigned long bottle = 0;
  // The field is hexadecimal: with 12 bottles, C is the last one accepted, while 0 and D are
  // refused.
  if (!ReadHexField(frame, PayloadField(0), &bottle) || bottle < 1 ||
      bottle > static_cast<unsigned long>(m_setup.bottles)) {
    Log("Fire command ignored: no bottle of the sampler in \"" + frame.payload + "\"", 0);
    return;
  }
  ++m_nBottlesFired;
  // The fault of a sampler that reports a bottle it was not asked to fire.
  if (m_settings.bottleAnswer == EBottleAnswer::kOtherBottle)
    bottle = bottle % static_cast<unsigned long>(m_setup.bottles) + 1;
  // Of 12 bottles, that fault turns a request for 3 into 4 and one for 12 into 1.
  AnswerFiring(STATUS_FIRE_BOTTLE_N,
               Hex8(bottle) + " " + scan + " " + NowHex() + " Bottle " + std::to_string(bottle) + " fired.");
}

void CAcqSession::AnswerFiring(unsigned id, const std::string& payload) {
  switch (m_settings.bottleAnswer) {
    case EBottleAnswer::kSilent:
      Log("Fault: the water sampler does not answer", 1);
      return;
    case EBottleAnswer::kLate: {
      std::lock_guard<std::mutex> hold(m_lateLock);
      // The streamer sends it once enough scans have gone by: fired at scan 100 with a delay of 5,
      // it is due when the count reaches 105.
      m_lateAnswers.push_back({m_nScansSent.load() + m_settings.bottleAnswerLateScans, id, payload});
      return;
    }
    default:
      Send(id, payload);
  }
  // Reached only by answers sent at once, as the silent and late cases have returned. Testing for
  // equality gives the reset at that one firing, not at each one after it.
  if (m_settings.resetAfterFirings > 0 && m_nBottlesFired == m_settings.resetAfterFirings)
    Send(STATUS_BOTTLE_RESET, Hex8(static_cast<unsigned long long>(m_nScansSent.load())) + " " + NowHex() +
                                  " Water sampler reset.");
}

void CAcqSession::SendDueAnswers(long long scansSent) {
  // Due answers are moved out under the lock and sent after it is released, so a slow status
  // reader does not block a fire command that wants to queue its answer.
  std::vector<SLateAnswer> due;
  {
    std::lock_guard<std::mutex> hold(m_lateLock);
    for (auto it = m_lateAnswers.begin(); it != m_lateAnswers.end();) {
      if (it->dueScan <= scansSent) {
        due.push_back(*it);
        it = m_lateAnswers.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const SLateAnswer& answer : due) Send(answer.id, answer.payload);
}

void CAcqSession::Acknowledge(const SFrame& frame) {
  Send(static_cast<unsigned>(frame.id), frame.payload + " acknowledged.");
}

void CAcqSession::StartThreads() {
  // A stop signal left set would end the new threads at their first wait.
  ResetEvent(m_hStop);
  // Cleared before the thread exists; cleared afterwards, it could wipe out the mark of a thread
  // that had already finished.
  m_bStreamerDone = false;
  m_streamer = std::thread([this] {
    StreamScans();
    m_bStreamerDone = true;
  });
  if (m_configuration->GetbNMEA_Added()) {
    m_bTickerDone = false;
    m_nmeaTicker = std::thread([this] {
      SendNmeaTimes();
      m_bTickerDone = true;
    });
  }
}

void CAcqSession::StopThreads(bool leaveBlocked) {
  SetEvent(m_hStop);
  // One deadline for both threads: together they get 500 ms, not 500 ms each.
  const uint64_t deadline = tw::os::Ticks() + kBlockedThreadWaitMs;
  for (auto [thread, done] : {std::pair{&m_streamer, &m_bStreamerDone}, std::pair{&m_nmeaTicker, &m_bTickerDone}}) {
    // A thread that was never started or is already joined is skipped, so stopping twice does no
    // harm.
    if (!thread->joinable()) continue;
    if (leaveBlocked) {
      while (!*done && tw::os::Ticks() < deadline) Sleep(5);
      if (!*done) {
        // Blocked on a pipe no one reads: the process ends around it.
        thread->detach();
        continue;
      }
    }
    thread->join();
  }
}

bool CAcqSession::WaitUntilTick(double due) {
  for (;;) {
    const double now = static_cast<double>(tw::os::Ticks());
    // A due time already past still checks the stop event, but does not wait.
    if (now >= due) return WaitForSingleObject(m_hStop, 0) != WAIT_OBJECT_0;
    // Rounded up to whole milliseconds: 0.4 ms left waits 1, where plain truncation would give 0
    // and spin until the tick changes.
    const DWORD wait = static_cast<DWORD>(due - now + 0.999);
    if (WaitForSingleObject(m_hStop, wait) == WAIT_OBJECT_0) return false;
  }
}

void CAcqSession::ApplyScanFaults(long long sent, std::string* scan) {
  const SAcqSettings& s = m_settings;
  // With a setting of 10, the scans numbered 9, 19, 29 and so on from 0 lose their last two
  // characters. The archive gets the shortened scan as well.
  if (s.wrongLengthEvery > 0 && (sent + 1) % s.wrongLengthEvery == 0 && scan->size() > 2)
    scan->resize(scan->size() - 2);
}

void CAcqSession::StreamScans() {
  const SAcqSettings& s = m_settings;
  double interval = 0.0;  // milliseconds
  // Any other pace leaves the interval at 0, and scans go out as fast as they can be written.
  if (s.pace == EPace::kRealTime) interval = m_source->Interval() * 1000.0;
  if (s.pace == EPace::kRate) interval = 1000.0 / s.rate;
  const double start = static_cast<double>(tw::os::Ticks());
  std::string scan;
  for (long long n = 0;; ++n) {
    if (WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0) return;
    // The tests from here to the stall run before scan n is sent, so a setting of 10 acts when
    // exactly ten scans, 0 to 9, are out. The limit comes first and wins over a fault set for the
    // same scan.
    if (s.scanLimit > 0 && n >= s.scanLimit) break;
    if (s.exitAfterScans > 0 && n == s.exitAfterScans) {
      Log("Fault: CastviewAcq ends abruptly", 1);
      // Ends the process on the spot: no destructors run, no thread is joined and no closing
      // status is sent.
      std::_Exit(3);
    }
    if (s.fatalStatus != 0 && n == s.fatalAfterScans) Send(static_cast<unsigned>(s.fatalStatus), "Fault: fatal status.");
    if (s.noDataCode >= 0 && n == s.noDataAfterScans) Send(STATUS_NO_DATA, Hex8(static_cast<unsigned long long>(s.noDataCode)));
    if (s.noStopNeededAfterScans > 0 && n == s.noStopNeededAfterScans) Send(STATUS_NO_STOP_NEEDED, "No stop command needed.");
    // No NUL is added, so these bytes run on into the next scan's text.
    if (s.longTextAfterScans > 0 && n == s.longTextAfterScans) m_output.Scans().Write(std::string(kLongTextBytes, 'X'));
    if (s.stallSeconds > 0 && n == s.stallAfterScans) {
      Log("Fault: the stream stalls", 1);
      if (!WaitOutStall(static_cast<uint64_t>(s.stallSeconds * 1000))) return;
    }
    if (!m_source->Next(&scan)) break;
    // Due times count from the start, not from the previous scan, so delays do not add up: at 24
    // scans a second, scan 24 is due 1000 ms after the start. After a stall the overdue scans
    // follow without waiting until the stream has caught up.
    if (interval > 0 && !WaitUntilTick(start + static_cast<double>(n) * interval)) return;
    ApplyScanFaults(n, &scan);
    // Sent before the first scan goes out on the other stream.
    if (n == 0) Send(STATUS_DATA_FLOWING, "Data are coming in.");
    // Archived and counted before it is sent, so the archive also holds a scan whose sending
    // fails.
    WriteToArchive(scan);
    SendDueAnswers(m_nScansSent.load());
    if (!m_output.SendScan(scan)) {
      Log("Standard output is closed: the stream ends", 0);
      return;
    }
  }
  Log("The data source has ended after " + std::to_string(m_nScansSent.load()) + " scans", 2);
  // The instrument has gone quiet: as a deck unit would, the time-out
  // between scans is told, again after each Retry, until the cast stops.
  while (WaitOutStall(tw::os::kNoDeadline)) {
  }
}

// Waits out a silence of the instrument. True means go on, because the time is up or a Retry came;
// false means the cast stops. The no-data status is sent at most once per call.
bool CAcqSession::WaitOutStall(uint64_t stallMs) {
  const HANDLE handles[] = {m_hStop, m_hResume};
  const uint64_t noDataMs = static_cast<uint64_t>(m_setup.secondsBetweenScans) * 1000;
  const uint64_t start = tw::os::Ticks();
  bool told = false;
  for (;;) {
    const uint64_t waited = tw::os::Ticks() - start;
    if (stallMs != tw::os::kNoDeadline && waited >= stallMs) return true;
    uint64_t wait = stallMs == tw::os::kNoDeadline ? tw::os::kNoDeadline : stallMs - waited;
    // Until the time-out is told, the wait ends at whichever comes first. With a stall of 30 s and
    // a time-out of 20 s it wakes at 20 s, sends the status and waits the other 10 s; a stall of 5
    // s ends untold.
    if (!told) wait = std::min(wait, waited < noDataMs ? noDataMs - waited : 0);
    const DWORD result =
        WaitForMultipleObjects(2, handles, FALSE, wait == tw::os::kNoDeadline ? INFINITE : static_cast<DWORD>(wait));
    // If both events are set, the lower index is reported, so a stop wins over a Retry.
    if (result == WAIT_OBJECT_0) return false;
    if (result == WAIT_OBJECT_0 + 1) return true;  // Retry: the instrument is asked again
    if (!told && tw::os::Ticks() - start >= noDataMs) {
      told = true;
      Log("No scan for " + std::to_string(m_setup.secondsBetweenScans) + " seconds", 1);
      Send(STATUS_NO_DATA, Hex8(kSerialTimeoutCode));
    }
  }
}

void CAcqSession::SendNmeaTimes() {
  do {
    Send(STATUS_NMEA_TIME, tw::instruments::FormatHeaderTime(static_cast<double>(tw::os::CurrentTime())));
  } while (WaitForSingleObject(m_hStop, 1000) == WAIT_TIMEOUT);
}

}  // namespace tw::acq
