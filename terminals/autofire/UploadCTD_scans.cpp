/*
 * Uploads ranges of scans from a CTD into data files, block by block. RunUpload holds the dialogue
 * and its closing steps, UploadSelection turns the user's choice into scan ranges, and UploadRange
 * makes one file of a range. Within a file, UploadBlockWithRetries has RequestBlock fill the reply
 * queue, ValidateBlock check it and WriteBlock move it to the file. The block lives in that queue
 * between the steps, so their order matters. The counters behind GetProgress and GetErrorCount are
 * changed under progressLock.
 */
#include "terminals/autofire/UploadCTD_scans.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr DWORD kBlockIdleMs = 3000;
constexpr int kTries = 3;
constexpr std::size_t kLeastBlock = 8;
// Room kept in the reply queue beside a block's scans (the echo, the prompt).
constexpr std::size_t kBlockSlack = 4096;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// Capitals alone count as data: a lowercase 'a' to 'f' ends up among the unexpected characters of
// ValidateBlock. The cast keeps isdigit defined for characters above 127.
bool IsDataChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'); }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }


}  // namespace

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

int ScanProgress(long long chars, int charsPerScan) {
  // Ten scans of 40 characters arrive as 420 with their line ends, and 420 * 40 / 42 gives 400.
  // The product is reckoned in 64 bits and cut to INT_MAX at the end.
  if (chars <= 0 || charsPerScan <= 0) return 0;
  const long long progress = chars * charsPerScan / (charsPerScan + 2);
  return static_cast<int>(std::min<long long>(progress, INT_MAX));
}

int CUploadCTD_scans::GetProgress() {
  std::lock_guard<std::mutex> hold(progressLock);
  // A block still arriving is counted from the queue, written ones from charsDone; blockPending
  // tells which applies.
  const long long chars =
      static_cast<long long>(charsDone) + (blockPending ? m_ReplyQueue.QueueSize() : 0) - commandLength;
  return ScanProgress(chars, charsPerScan);
}

int CUploadCTD_scans::GetErrorCount() {
  std::lock_guard<std::mutex> hold(progressLock);
  return errorCount;
}

int CUploadCTD_scans::WakeUp() { return m_pController->WakeUpInstrument(false); }

// Reads by emptying the queue and then puts the same characters back, so that FindScanLength,
// ValidateBlock and WriteBlock can each read the same block in turn.
std::string CUploadCTD_scans::ReplyText() {
  std::string text;
  text.reserve(static_cast<std::size_t>(m_ReplyQueue.QueueSize()));
  for (char c; m_ReplyQueue.GetBinary(c);) text += c;
  ReplaceReply(text);
  return text;
}

void CUploadCTD_scans::ReplaceReply(const std::string& text) {
  m_ReplyQueue.Cleanup();
  for (char c : text) m_ReplyQueue.Append(c);
}

int CUploadCTD_scans::BlockScans() const {
  const int asked = std::max(1, m_pSettings ? m_pSettings->m_UploadBlockSize : 1);
  // A scan takes two characters more than charsPerScan, for its CR LF: 42 for 40. What the queue
  // holds beyond kBlockSlack caps the block size of the settings. Both figures are kept at 1 or
  // more, otherwise the loop in UploadRange would not advance.
  const std::size_t room = (TWTerminal::CCharQueueSearchable::kSearchableCapacity - kBlockSlack) /
                           static_cast<std::size_t>(std::max(1, charsPerScan) + 2);
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(asked), std::max<std::size_t>(room, 1)));
}

// ---- the thread

EUploadOutcome CUploadCTD_scans::RunUpload() {
  EUploadOutcome outcome = kUploadFailed;
  if (BeginCtdDialogue()) {
    const int option = m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST;
    // Looked at after BeginCtdDialogue, which asks for the cast headers. All data and a scan range
    // are not chosen by cast, so they take the usual dialogs even with moored headers.
    const bool moored = mooredHeaders && option != UPLOAD_ALL_DATA_SINGLE_FILE && option != UPLOAD_SCAN_RANGE;
    if (!(moored ? GetMooredModeParameters() : GetUploadParameters())) {
      outcome = kUploadCancelled;
    } else if (BeforeDataUpload()) {
      m_pController->SetShowReceivedCharacters(false);
      outcome = UploadSelection();
    }
  }
  // From here on the steps run for every outcome, a failed start and a cancel included, so that
  // the sampler gets its closing signal and no cast header is left for a later upload.
  AbandonOutput(dataFile);
  DeleteCastHeaders();
  AfterDataUpload();
  // UploadRange does not reset errorCount, so one note covers all files of the upload, even when a
  // later one failed.
  if (GetErrorCount() != 0) AddEndNote(kTransferErrorsWarning);
  EndSamplerSignal();
  return outcome;
}

EUploadOutcome CUploadCTD_scans::UploadSelection() {
  const std::string path = fileNames.GetPath();
  switch (selection.option) {
    case UPLOAD_ALL_DATA_SEPARATED_BY_CAST:
    case UPLOAD_CAST_RANGE: {
      // A cast without a header is noted and passed over here, while a file that fails ends the
      // whole range. For a single cast the missing header is itself the failure.
      for (int n = selection.first; n <= selection.last && !m_bCancelled; ++n) {
        const SCastHeader* cast = CastHeader(n);
        if (!cast) {
          AddEndNote(CrtFormat("Cast %d has no header; it was not uploaded.", n));
          continue;
        }
        if (!UploadRange(fileNames.GetNumberedHexPath(n), cast->firstScan, cast->lastScan, cast->text))
          return kUploadFailed;
      }
      return m_bCancelled ? kUploadCancelled : kUploadSucceeded;
    }
    case UPLOAD_SINGLE_CAST: {
      const SCastHeader* cast = CastHeader(selection.first);
      if (!cast) {
        AddEndNote(CrtFormat("Cast %d has no header; it was not uploaded.", selection.first));
        return kUploadFailed;
      }
      return UploadRange(path, cast->firstScan, cast->lastScan, cast->text) ? kUploadSucceeded : kUploadFailed;
    }
    case UPLOAD_ALL_DATA_SINGLE_FILE:
      return UploadRange(path, firstScan, lastScan, GetAllCastHeaders()) ? kUploadSucceeded : kUploadFailed;
    case UPLOAD_SCAN_RANGE:
      return UploadRange(path, selection.first, selection.last, GetAllCastHeaders()) ? kUploadSucceeded
                                                                                      : kUploadFailed;
    default: return kUploadFailed;
  }
}

int CUploadCTD_scans::UploadRange(const std::string& path, int first, int last, const std::string& castText) {
  int result = 0;
  const char* closing = "Upload failed or was cancelled.";
  // Zero makes the first block of this file work out the scan length afresh; later blocks and
  // retries are held to that value.
  scanLength = 0;
  Log("Uploading data to '" + path + "'.", CDiagnostics::LOG_INFORMATION);
  AddRecentUpload(path);
  if (!WriteDataFileHeader(path, castText)) {
    // A header prompt that was not answered with OK is the user's cancel.
    if (m_pSettings && m_pSettings->m_HeaderOptionCTD == 0 && headerFormReply.result != 1) m_bCancelled = true;
    Log(closing, CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  const int blockScans = BlockScans();
  {
    std::lock_guard<std::mutex> hold(progressLock);
    charsDone = 0;
    commandLength = 0;
    blockPending = false;
  }
  // Line ends are left out because ScanProgress leaves them out too: scans 1 to 250 at 40
  // characters announce 10000.
  const long long total = static_cast<long long>(charsPerScan) * (static_cast<long long>(last) - first + 1);
  AnnounceFile(static_cast<int>(std::clamp<long long>(total, 0, INT_MAX)), UploadFileNameOf(path));
  if (WakeUp()) {
    // The 64-bit start cannot wrap when blockScans is added near INT_MAX. Scans 1 to 250 in blocks
    // of 100 go as 1 to 100, 101 to 200 and 201 to 250. Success is set by the written block that
    // ends at `last`, so a cancel, a failed block or an empty range leaves the result 0.
    for (long long start = first; start <= last && !m_bCancelled; start += blockScans) {
      const long long end = std::min<long long>(start + blockScans - 1, last);
      if (!UploadBlockWithRetries(static_cast<int>(start), static_cast<int>(end))) break;
      if (end == last) {
        result = 1;
        closing = "Upload succeeded.";
      }
    }
  }
  HideProgress();
  // Finishing the file can fail as well, which takes the success back.
  if (result && !FinishOutput(dataFile)) {
    result = 0;
    closing = "Upload failed or was cancelled.";
  }
  AbandonOutput(dataFile);
  Log(closing, CDiagnostics::LOG_INFORMATION);
  return result;
}

bool CUploadCTD_scans::UploadBlockWithRetries(int first, int last) {
  // The first two tries are written only when sound. The third is written whatever the check says,
  // provided RequestBlock got data; if it did not, nothing is written and the file fails. The CTD
  // is woken before each new try.
  for (int attempt = 1; attempt <= kTries && !m_bCancelled; ++attempt) {
    const bool lastTry = attempt == kTries;
    if (RequestBlock(first, last)) {
      const bool valid = ValidateBlock(first, last, lastTry);
      if (valid && !lastTry) return WriteBlock();
      // Errors that ValidateBlock added are not counted again; one is added for a bad block that
      // it left uncounted. With 100 scans asked for and 99 clean ones received, no character is
      // wrong, yet the block counts as 1.
      if (lastTry) {
        // Written as it came, and always counted: the user must learn of it.
        if (!valid || (!m_bBlockSound && m_nBlockErrors == 0)) {
          std::lock_guard<std::mutex> hold(progressLock);
          ++errorCount;
        }
        Log(CrtFormat("Scans %d to %d failed their check %d times; written as they came.", first, last, kTries),
            CDiagnostics::LOG_WARNINGS);
        return WriteBlock();
      }
    }
    if (lastTry) break;
    WakeUp();
  }
  return false;
}

bool CUploadCTD_scans::RequestBlock(int first, int last) {
  const std::string command = BuildUploadCommand(first, last);
  Log(WithoutTrailingBlanks(command), CDiagnostics::LOG_INFORMATION);
  {
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = true;
    commandLength = static_cast<int>(command.size());
  }
  m_ReplyQueue.Cleanup();
  // However slow the line, a block has the time its characters take twice over.
  const long long chars = (static_cast<long long>(last) - first + 1) * (charsPerScan + 2) + 64;
  const long long baud = std::max(300, m_pController->BaudRate());
  // Ten bits a character, doubled, plus 10 seconds. 100 scans of 40 characters make 4264
  // characters, which at 9600 baud gives 8883 + 10000 = 18883 ms, unless kDefaultCommandLimitMs is
  // longer.
  const DWORD limit =
      static_cast<DWORD>(std::max<long long>(kDefaultCommandLimitMs, chars * 10 * 1000 * 2 / baud + 10000));
  if (!SendCommandAndSaveReply(command.c_str(), kBlockIdleMs, limit)) return false;
  m_pPromptWatcher->EndSearch();
  // Must come before StripEcho, whose trimming would cut the refusal's text at both ends.
  if (const std::string refusal = RefusalInReply(); !refusal.empty()) {
    Log("The CTD answered '" + refusal + "' to '" + WithoutTrailingBlanks(command) + "'.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  StripEcho(command);
  if (static_cast<std::size_t>(m_ReplyQueue.QueueSize()) < kLeastBlock) {
    Log("No data received.", CDiagnostics::LOG_INFORMATION);
    return false;
  }
  return true;
}

bool CUploadCTD_scans::StripEcho(const std::string& command) {
  const std::string trimmed = WithoutTrailingBlanks(command);
  const std::size_t comma = trimmed.find(',');
  if (comma != std::string::npos) {
    // For a command ending in "5,104" the tail ",104" is searched for, and everything up to its
    // end is dropped. Left in, the echo's digits would pass for data, since TrimReply stops at the
    // first digit.
    const std::string tail = trimmed.substr(comma);
    int at = 0;
    if (m_ReplyQueue.Find(tail.c_str(), at)) {
      char c;
      for (std::size_t k = 0; k < static_cast<std::size_t>(at) + tail.size(); ++k) m_ReplyQueue.GetBinary(c);
    }
  }
  return TrimReply();
}

bool CUploadCTD_scans::TrimReply() {
  std::string text = ReplyText();
  std::size_t begin = 0, end = text.size();
  while (begin < end && !IsDataChar(text[begin])) ++begin;
  while (end > begin && !IsDataChar(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  // The checks close a scan at the blank after it. Without this line end the last scan would go
  // uncounted, and the next block would continue on its line in the file.
  if (!text.empty()) text += "\r\n";
  ReplaceReply(text);
  return text.size() > kLeastBlock;
}

bool CUploadCTD_scans::FindScanLength() {
  const std::string text = ReplyText();
  std::vector<int> counts;
  int count = 0;
  for (char c : text) {
    if (counts.size() >= 10) break;
    if (IsBlank(c)) {
      if (count > 0) counts.push_back(count);
      count = 0;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      ++count;
    }
  }
  scanLength = 0;
  if (!counts.empty()) {
    std::sort(counts.begin(), counts.end());
    // Taken from up to ten scans, and accepted when at least half agree. Lengths 40, 38, 40, 40
    // sort to 38, 40, 40, 40; the element at index 2 is 40, three agree and one differs, so 40
    // stands.
    const int median = counts[counts.size() / 2];
    const auto equal = std::count(counts.begin(), counts.end(), median);
    const auto differ = static_cast<long>(counts.size()) - equal;
    if (equal >= differ && median >= 8) scanLength = median;
  }
  if (scanLength != 0) return true;
  Log(CrtFormat("Validation failed: char count = %d; scan count = %d.", static_cast<int>(text.size()),
                static_cast<int>(counts.size())),
      CDiagnostics::LOG_ERRORS);
  return false;
}

bool CUploadCTD_scans::ValidateBlock(int first, int last, bool lastTry) {
  m_bBlockSound = false;
  m_nBlockErrors = 0;
  if (static_cast<std::size_t>(m_ReplyQueue.QueueSize()) < kLeastBlock) {
    Log("No data.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  if (scanLength == 0 && !FindScanLength()) return false;
  const char* suffix = lastTry ? " Will log it and move on." : " Will retry the block.";
  const std::string text = ReplyText();
  int c = 0, s = 0, e = 0;
  for (char ch : text) {
    if (IsDataChar(ch)) {
      ++c;
    } else if (IsBlank(ch)) {
      // CR LF is two blanks: the first closes the scan, the second finds nothing counted and is
      // skipped.
      if (c == 0) continue;
      if (c != scanLength) {
        ++e;
        Log(CrtFormat("Scan length error; scan# = %d + %d; expected length = %d; actual length = %d.", first, s,
                      scanLength, c) +
                suffix,
            CDiagnostics::LOG_INFORMATION);
        // One wrong length is enough to ask again; the last try reads on so that every error is
        // counted.
        if (!lastTry) return false;
      }
      ++s;
      c = 0;
    } else if (ch != 'S' && ch != '>') {
      ++e;
      Log(CrtFormat("Unexpected char in data block: %02X.", static_cast<unsigned char>(ch)) + suffix,
          CDiagnostics::LOG_INFORMATION);
    }
  }
  m_nBlockErrors = e;
  m_bBlockSound = e == 0 && static_cast<long long>(s) == static_cast<long long>(last) - first + 1;
  if (!lastTry) return m_bBlockSound;
  // Leaves before the errors are added, so the caller counts this block as one.
  if (text.size() < static_cast<std::size_t>(scanLength)) {
    Log("Exceeded maximum number of retries.", CDiagnostics::LOG_INFORMATION);
    return false;
  }
  // progressLock is not recursive, so a caller must not hold it here.
  std::lock_guard<std::mutex> hold(progressLock);
  errorCount += e;
  return true;
}

bool CUploadCTD_scans::WriteBlock() {
  std::string text = ReplyText();
  {
    // Both change under one lock; otherwise GetProgress could count the block twice, in the queue
    // and in charsDone.
    std::lock_guard<std::mutex> hold(progressLock);
    blockPending = false;
    charsDone += static_cast<int>(text.size()) - commandLength;
  }
  // ValidateBlock passes these two characters without an error, so they have to be taken out here.
  std::erase_if(text, [](char c) { return c == 'S' || c == '>'; });
  m_ReplyQueue.Cleanup();
  if (dataFile.Write(text)) return true;
  CDiagnostics::LogError("Failed to write data to the file.", tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
  return false;
}

}  // namespace ptaf
