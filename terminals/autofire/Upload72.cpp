/*
 * Uploads the CTD's memory in scan blocks or one whole cast at a time. For casts, RunUpload opens
 * the dialogue, asks what to take and calls UploadCast for each cast, which writes the file
 * header, moves the line to the upload rate and leaves the data to StreamCast. Received characters
 * gather in m_ReplyQueue until FlushReplyToFile moves them into dataFile. The progress counters
 * are shared with GetProgress under progressLock. InitializeUpload has to run first, as it sets
 * the command prefix and the scan length.
 */
#include "terminals/autofire/Upload72.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr UINT kStopIcon = 0x10;
constexpr int kCommandPauseMs = 75;
constexpr int kEscapePauseMs = 20;
constexpr DWORD kLineFeedPauseMs = 100;
constexpr DWORD kPeriodMs = 1000;
constexpr DWORD kEndPauseMs = 50;
// The queue is looked at once per kPeriodMs, so it can grow past this before it is written out. At
// 38400 baud and ten bits a character, about 3840 come each second, and the fifth look finds
// 19200.
constexpr int kFlushAbove = 16384;
constexpr int kWakeUpTries = 3;
constexpr char kXoff = 19;
constexpr char kXon = 17;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

const char* CastCommandPrefix(int uploadBaudRate) {
  switch (uploadBaudRate) {
    case 600: return "dc";
    case 9600: return "db";
    case 19200: return "de";
    case 38400: return "da";
    default: return nullptr;
  }
}

// ---- by scans

int CUpload72_scans::InitializeUpload() { return TakeConfigurationFile(&charsPerScan); }

std::string CUpload72_scans::BuildUploadCommand(int first, int last) {
  return CrtFormat("dd%d,%d\r\n", first, last);
}

// ---- by cast

int CUpload72_cast::InitializeUpload() {
  if (!TakeConfigurationFile(&charsPerScan)) return 0;
  const int rate = m_pSettings ? m_pSettings->m_UploadBaudRate : 0;
  commandPrefix = CastCommandPrefix(rate);
  if (commandPrefix) return 1;
  ShowMessage(CrtFormat("Invalid upload baud rate: %d.\nPlease select 600, 9600, 19200, or 38400.", rate), kStopIcon);
  return 0;
}

int CUpload72_cast::GetProgress() {
  std::lock_guard<std::mutex> hold(progressLock);
  // During a flush blockPending is false and the queue's size is already in charsDone, so
  // characters being drained are not counted twice.
  return std::max(0, charsDone + (blockPending ? m_ReplyQueue.QueueSize() : 0));
}

std::string CUpload72_cast::BuildCastCommand(int cast) const { return CrtFormat("%s%d", commandPrefix, cast); }

EUploadOutcome CUpload72_cast::RunUpload() {
  EUploadOutcome outcome = kUploadFailed;
  if (BeginCtdDialogue()) {
    if (!GetUploadParameters()) {
      outcome = kUploadCancelled;
    } else {
      const int option = m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST;
      // A cast that fails or has no header clears this, but the loop goes on. For casts 3 to 5
      // with no header for 4, files 3 and 5 are still written and the outcome is kUploadFailed.
      bool whole = true;
      const auto upload = [&](const std::string& path, int n) {
        const SCastHeader* cast = CastHeader(n);
        if (!cast) {
          AddEndNote(CrtFormat("Cast %d has no header; it was not uploaded.", n));
          whole = false;
        } else if (!UploadCast(path, *cast)) {
          whole = false;
        }
      };
      if (option == UPLOAD_ALL_DATA_SEPARATED_BY_CAST || option == UPLOAD_CAST_RANGE) {
        for (int n = selection.first; n <= selection.last && !m_bCancelled; ++n) upload(fileNames.GetNumberedHexPath(n), n);
      } else if (option == UPLOAD_SINGLE_CAST) {
        upload(fileNames.GetPath(), selection.first);
      }
      outcome = m_bCancelled ? kUploadCancelled : whole ? kUploadSucceeded : kUploadFailed;
    }
  }
  // Reached from each path above, a failed dialogue included. EndSamplerSignal turns the port to
  // the sampler, so it follows the last exchange with the CTD.
  AbandonOutput(dataFile);
  DeleteCastHeaders();
  EndSamplerSignal();
  return outcome;
}

int CUpload72_cast::UploadCast(const std::string& path, const SCastHeader& cast) {
  const bool switchBaud = m_pSettings && m_pSettings->m_UploadBaudRate != m_pSettings->m_BaudRate;
  if (!WriteDataFileHeader(path, cast.text)) {
    // With header option 0, a form result other than 1 is taken as the user's cancel and stops the
    // remaining casts too; other failures here cost this cast alone.
    if (m_pSettings && m_pSettings->m_HeaderOptionCTD == 0 && headerFormReply.result != 1) m_bCancelled = true;
    Log("Upload failed or was cancelled.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  m_bCapture = false;
  m_ReplyQueue.Cleanup();
  {
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = false;
    charsDone = 0;
  }
  // The expected length allows two characters beyond each scan's own: scans 1 to 100 at 18
  // characters give 100 * 20 = 2000. The sum is done in long long and clamped, since a long cast
  // could overflow an int.
  const long long range = (static_cast<long long>(cast.lastScan) - cast.firstScan + 1) * (charsPerScan + 2);
  AnnounceFile(static_cast<int>(std::clamp<long long>(range, 0, INT_MAX)), UploadFileNameOf(path));
  bool awake = false;
  for (int attempt = 0; attempt < kWakeUpTries && !awake && !m_bCancelled; ++attempt)
    awake = m_pController->WakeUpInstrument(false) != 0;
  bool whole = false;
  if (!awake) {
    Log("Upload failed to wake up the TWL 72.", CDiagnostics::LOG_ERRORS);
  } else {
    Log("Uploading data to '" + path + "'.", CDiagnostics::LOG_INFORMATION);
    AddRecentUpload(path);
    m_ReplyQueue.Cleanup();
    const std::string command = BuildCastCommand(cast.castNumber);
    Log(command, CDiagnostics::LOG_INFORMATION);
    m_pController->ClearReceiveBuffer();
    m_ReplyQueue.Cleanup();
    m_pPromptWatcher->BeginSearch(false);
    m_bCapture = true;
    if (m_pController->SendString(command.c_str(), kCommandPauseMs)) {
      // What came while the command went out is dropped and the prompt search restarted before the
      // line end is sent, so that it neither lands in the file nor passes for the closing prompt.
      m_pController->ClearReceiveBuffer();
      m_pPromptWatcher->BeginSearch(false);
      m_bCapture = false;
      m_ReplyQueue.Cleanup();
      m_bCapture = true;
      m_pController->SetShowReceivedCharacters(false);
      m_pController->SendString("\r", 0);
      Sleep(kLineFeedPauseMs);
      m_pController->SendString("\n", 0);
      // Changed only after the whole command line has gone out at the normal rate.
      if (switchBaud) m_pController->ChangeBaudRate(m_pSettings->m_UploadBaudRate);
      whole = StreamCast();
    }
    m_bCapture = false;
  }
  Sleep(kEndPauseMs);
  // Sent before the rate is changed back, because the CTD may still be streaming at the upload
  // rate.
  if (m_bCancelled) m_pController->SendString("\x1b", 0);
  if (switchBaud) m_pController->ChangeBaudRate(m_pSettings->m_BaudRate);
  m_pController->SetShowReceivedCharacters(true);
  HideProgress();
  if (whole && FinishOutput(dataFile)) {
    Log("Upload succeeded.", CDiagnostics::LOG_INFORMATION);
    return 1;
  }
  // Read before AbandonOutput lets go of the file, since the note below still needs the name.
  const std::string partial = dataFile.PartialPath();
  AbandonOutput(dataFile);
  if (m_bCancelled) {
    Log("Upload cancelled.", CDiagnostics::LOG_INFORMATION);
  } else {
    Log("Upload failed or was cancelled.", CDiagnostics::LOG_INFORMATION);
    AddEndNote(CrtFormat("Cast %d did not come whole; what came is in '%s'.", cast.castNumber, partial.c_str()));
  }
  return 0;
}

bool CUpload72_cast::StreamCast() {
  {
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = true;
  }
  // When both events are set, WaitForMultipleObjects reports the lower index, so a cast that has
  // reached its prompt wins over a simultaneous cancel.
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  int remembered = 0;
  bool waitFailureLogged = false;
  for (;;) {
    DWORD wait = WaitForMultipleObjects(2, handles, FALSE, kPeriodMs);
    if (wait == WAIT_OBJECT_0) {
      // A cast command the CTD refused brings its refusal, not the cast.
      if (const std::string refusal = charsDone == 0 ? RefusalInReply() : std::string(); !refusal.empty()) {
        Log("The TWL 72 answered '" + refusal + "': the cast did not come.", CDiagnostics::LOG_ERRORS);
        return false;
      }
      return FlushReplyToFile(false);
    }
    if (wait == WAIT_OBJECT_0 + 1) {
      m_pController->SendString("\x1b\r\n", kEscapePauseMs);
      m_bCancelled = true;
      return false;
    }
    // A failed wait returns at once, so the sleep stands in for the period and the case goes on as
    // a timeout. The stall test below can then still end the loop.
    if (wait == WAIT_FAILED) {
      if (!waitFailureLogged)
        CDiagnostics::LogError("Wait failed in CUpload72_cast::UploadCast().", GetLastError(), CDiagnostics::LOG_ERRORS);
      waitFailureLogged = true;
      Sleep(kPeriodMs);
      wait = WAIT_TIMEOUT;
    }
    if (wait == WAIT_TIMEOUT) {
      // A stall shows as the same queue size at two timeouts running: 5000 then 9000 goes on, 9000
      // twice ends the cast. As remembered starts at 0 and returns to 0 after a flush, an empty
      // queue one period later also counts as a stall.
      const int size = m_ReplyQueue.QueueSize();
      if (size > kFlushAbove) {
        if (!FlushReplyToFile()) return false;
        remembered = 0;
      } else if (size == remembered) {
        // The cast stopped coming before its prompt.
        FlushReplyToFile();
        Log(CrtFormat("The cast stopped before its end, after %d characters.", charsDone), CDiagnostics::LOG_ERRORS);
        return false;
      } else {
        remembered = size;
      }
    }
    if (m_bCancelled) return false;
  }
}

bool CUpload72_cast::FlushReplyToFile(bool holdCtd) {
  const char xoff[2] = {kXoff, 0}, xon[2] = {kXon, 0};
  if (holdCtd) m_pController->SendString(xoff, 0);
  int size = 0;
  {
    std::lock_guard<std::mutex> hold(progressLock);
    // The size is fixed before draining, so characters that arrive meanwhile wait for the next
    // flush. charsDone counts raw characters, including those the filter below leaves out of the
    // file.
    size = m_ReplyQueue.QueueSize();
    charsDone += size;
    blockPending = false;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  for (char c; size > 0 && m_ReplyQueue.GetBinary(c); --size)
    if (c != 'S' && c != '>' && c != 'Y') text += c;
  bool written = dataFile.Write(text);
  if (!written) {
    CDiagnostics::LogError("Failed to write characters to the file.", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
  }
  {
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = true;
  }
  // Sent after a failed write as well, so that the CTD is not left held.
  if (holdCtd) m_pController->SendString(xon, 0);
  return written;
}

}  // namespace ptaf
