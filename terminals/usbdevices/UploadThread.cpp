/*
 * Runs one upload on its own thread: it creates the file, writes the instrument state, narrows the
 * address range when one was chosen, sets the format, and fetches the memory block by block. The
 * device-specific classes supply the range search and the format command; one multiplies sample
 * numbers by the sample length, the other searches the pages on the device. The steps share
 * m_options, which holds the range, and m_outcome, which holds the result. Each way out of
 * ThreadFunction() goes through Cleanup(), which completes the outcome before the target window is
 * told.
 */
#include "terminals/usbdevices/UploadThread.h"

#include <algorithm>
#include <climits>

#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/link/ReplyLimits.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UploadSettings.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

CUploadThread::CUploadThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone,
                             TWTerminal::CCommandParserXML* parser, TWUtility::CThreadBase* reader,
                             CUploadProgress* progress, int instance, const TWTerminal::CUploadParameters& options,
                             HWND target, const CUploadSettings* settings)
    : CInstrumentStateWriter(device, shutdown, parserDone, parser, reader, progress, instance),
      m_options(options),
      m_hWndTarget(target),
      m_pSettings(settings) {
  SetNickname("CUploadThread");
}

// Only records and logs the failure. The caller must still leave through Cleanup(), or return
// kFailed so that ThreadFunction() does.
void CUploadThread::Fail(const std::string& reason) {
  m_outcome.state = SUploadOutcome::kFailed;
  m_outcome.reason = reason;
  CDiagnostics::Log(tw::os::CrtFormat("Upload %d of '%s' failed: %s.", GetInstance(), m_options.GetOutputPath(),
                                      reason.c_str())
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
}

DWORD CUploadThread::ThreadFunction() {
  const std::string path = m_options.GetOutputPath();
  CDiagnostics::Log(tw::os::CrtFormat("Instance %d: uploading data to %s.", GetInstance(), path.c_str()).c_str(),
                    CDiagnostics::LOG_ERRORS);
  if (!m_file.Create(path, kUploadWriter, kUploadWriter, kUploadSoftwareVersion, kUploadBuildDate, TWTerminal::PortalkUSBFrameStyle())) {
    CDiagnostics::LogError(
        tw::os::CrtFormat("Upload %d failed to initialize the data archive '%s'.", GetInstance(), path.c_str()).c_str(),
        GetLastError(), CDiagnostics::LOG_ERRORS);
    Fail("the file could not be created: " + m_file.GetFailure());
    return Cleanup();
  }
  if (!m_file.BeginInstrumentState()) {
    CDiagnostics::LogError("Failed to write header to the archive.", GetLastError(), CDiagnostics::LOG_ERRORS);
    Fail("the file could not be written: " + m_file.GetFailure());
    return Cleanup();
  }
  // The range steps below use Bytes, Samples and SampleLength, so the instrument state has to be
  // read before them. A read that fails while the exit flag is set counts as a cancelled upload,
  // not a failed one; the later steps follow the same rule.
  if (!WriteInstrumentState(m_file.GetArchive())) {
    SendAbortSequence();
    if (GetExitFlag()) m_outcome.state = SUploadOutcome::kCancelled;
    else Fail("the instrument state could not be read");
    return Cleanup();
  }
  // Without settings, or with UPLOAD_TYPE_ALL, the search is skipped and the range already in
  // m_options stands.
  if (m_pSettings && m_pSettings->m_nUploadType != UPLOAD_TYPE_ALL && !FindAddressRange()) {
    if (GetExitFlag()) m_outcome.state = SUploadOutcome::kCancelled;
    else Fail("the address range could not be found");
    // Nothing was uploaded: a file of the instrument state alone is no part to keep.
    if (!m_file.Discard())
      CDiagnostics::LogError(tw::os::CrtFormat("Failed to remove '%s'.", m_file.GetPartialPath().c_str()).c_str(),
                             GetLastError(), CDiagnostics::LOG_ERRORS);
    return Cleanup();
  }
  // What this upload's memory summary says: no more than its bytes.
  if (m_options.m_nNumberOfBytes < 0) m_options.m_nNumberOfBytes = Bytes;
  // The first byte is limited before the count, because the room left for the count depends on it.
  // With 1000 bytes in memory, a first byte of 200 and a count of 900 become 200 and 800.
  m_options.m_nFirstByte = std::clamp(m_options.m_nFirstByte, 0, std::max(Bytes, 0));
  m_options.m_nNumberOfBytes = std::clamp(m_options.m_nNumberOfBytes, 0, std::max(Bytes, 0) - m_options.m_nFirstByte);
  m_outcome.bytesToUpload = m_options.m_nNumberOfBytes;
  if (!m_file.EndInstrumentState()) {
    CDiagnostics::Log("Failed to write data header to the archive.", CDiagnostics::LOG_ERRORS);
    Fail("the file could not be written: " + m_file.GetFailure());
    return Cleanup();
  }
  if (m_pSettings && m_pSettings->m_comments && !m_file.WriteComments(*m_pSettings->m_comments)) {
    Fail("the file could not be written: " + m_file.GetFailure());
    return Cleanup();
  }
  if (!m_file.BeginRawData()) {
    CDiagnostics::Log("Failed to write data header to the archive.", CDiagnostics::LOG_ERRORS);
    Fail("the file could not be written: " + m_file.GetFailure());
    return Cleanup();
  }
  // Has to come after FindAddressRange(): the page search of a TWL 97 switches the device to
  // binary, and this sets the format the user chose.
  if (!SelectUploadFormat()) {
    if (GetExitFlag()) m_outcome.state = SUploadOutcome::kCancelled;
    else Fail("the upload format could not be set");
    return Cleanup();
  }
  const SUploadOutcome::EState blocks = UploadBlocks();
  // UploadBlocks() has already called Fail() with the reason, so only the abort sequence is left
  // to send.
  if (blocks == SUploadOutcome::kFailed) {
    SendAbortSequence();
    return Cleanup();
  }
  if (blocks == SUploadOutcome::kCancelled) {
    m_outcome.state = SUploadOutcome::kCancelled;
    return Cleanup();
  }
  // The upload counts as succeeded only once the closing part of the file is written as well.
  if (!m_file.Finish()) {
    CDiagnostics::Log("Failed to write closing tags to the archive.", CDiagnostics::LOG_ERRORS);
    Fail("the file could not be written: " + m_file.GetFailure());
    return Cleanup();
  }
  m_outcome.state = SUploadOutcome::kSucceeded;
  return Cleanup();
}

// Asks for the range one block at a time and writes each reply to the file before asking for the
// next. A failure is recorded here through Fail(); a cancellation is only returned, and the caller
// sets the state.
SUploadOutcome::EState CUploadThread::UploadBlocks() {
  const int total = Bytes;
  const int start = m_options.m_nFirstByte;
  // A count of 0 stands for all bytes from the first one to the end of the memory.
  const int count = m_options.m_nNumberOfBytes != 0 ? m_options.m_nNumberOfBytes : total - start;
  const long long end = static_cast<long long>(start) + count;
  const int block = m_options.m_nBlockSize > 0 ? m_options.m_nBlockSize : kUploadBlockSize;
  if (CUploadProgress* progress = GetProgress()) progress->Reset(count, block, !IsBinaryUpload());
  // With an empty memory there is nothing to ask for: the upload succeeds without sending a data
  // command.
  if (start >= end) return SUploadOutcome::kSucceeded;
  long long offset = start;
  long long received = 0;
  for (;;) {
    if (GetExitFlag()) return SUploadOutcome::kCancelled;
    // The last block is cut to what is left: 2500 bytes from offset 0 in blocks of 1000 are asked
    // for as 0,1000 then 1000,1000 then 2000,500.
    const int chunk = static_cast<int>(std::min<long long>(block, count - received));
    const std::string command = tw::os::CrtFormat("UploadData:%lld,%d\r\n", offset, chunk);
    std::string why;
    bool written = false;
    // Each block gets up to kUploadTries attempts, and the reason of the latest failed one is kept
    // for the final message. Only a missing reply or an unusable block is asked for again; a file
    // that cannot be written or a reply that overran ends the upload at once.
    for (int attempt = 1; attempt <= kUploadTries && !written; ++attempt) {
      if (SendCommandEx(command.c_str(), TRUE, TWTerminal::BlockReplyCharLimit(chunk))) {
        TWTerminal::CXMLElement* reply = GetParser()->GetChildByName("TWLDataUpload");
        if (!reply) {
          // WriteBlock() can fail for two reasons, told apart by WriteFailed(): the file itself,
          // which another reply would not mend, or the block's contents, which a new attempt may
          // bring whole.
          why = "the reply held no TWLDataUpload block";
        } else if (m_file.WriteBlock(*reply, chunk)) {
          written = true;
          break;
        } else if (m_file.WriteFailed()) {
          Fail(tw::os::CrtFormat("%lld of %d bytes: the file could not be written (%s)", received, count,
                                 m_file.GetFailure().c_str()));
          return SUploadOutcome::kFailed;
        } else {
          why = m_file.GetFailure();
        }
      } else if (ReplyOverran()) {
        // Garbage asked again would be garbage again.
        Fail(tw::os::CrtFormat("%lld of %d bytes (%s)", received, count,
                               TWTerminal::GarbageReplyReason(tw::os::CrtFormat("UploadData:%lld,%d", offset, chunk),
                                                              chunk)
                                   .c_str()));
        return SUploadOutcome::kFailed;
      } else {
        why = "no reply";
      }
      // Checked before the failure is logged, so that a command cut short by a cancellation is not
      // reported as a failed try.
      if (GetExitFlag()) return SUploadOutcome::kCancelled;
      CDiagnostics::Log(tw::os::CrtFormat("Instance %d - try %d of UploadData:%lld,%d failed: %s.", GetInstance(),
                                          attempt, offset, chunk, why.c_str())
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
      SendAbortSequence();
    }
    if (!written) {
      Fail(tw::os::CrtFormat("%lld of %d bytes (UploadData:%lld,%d: %s)", received, count, offset, chunk, why.c_str()));
      return SUploadOutcome::kFailed;
    }
    received += chunk;
    m_outcome.bytesWritten = received;
    // The offset moves by a full block even after a shorter last one. In the example of 2500 bytes
    // it ends at 3000, past the end, while the received count is exactly 2500.
    offset += block;
    if (offset >= end) return SUploadOutcome::kSucceeded;
  }
}

// The common end of the thread. It takes the final byte count from the file, converts a finished
// TWL 83plus upload, and then tells the target window.
DWORD CUploadThread::Cleanup() {
  m_outcome.bytesWritten = m_file.GetBytesWritten();
  // A file that is not whole keeps its partial name.
  m_file.Abandon();
  if (m_outcome.state == SUploadOutcome::kSucceeded) {
    const char* type = m_options.GetDeviceType();
    const int family = TWTerminal::CConvert::GetConvertType(type, 1);
    if (family == TWTerminal::CONVERT_UNKNOWN) {
      CDiagnostics::Log(
          tw::os::CrtFormat("WARNING: XML data file not converted - device type '%s' not recognized.", type).c_str(),
          CDiagnostics::LOG_WARNINGS);
    } else if (family == TWTerminal::CONVERT_TWL83PLUS) {
      // A failed conversion leaves the state at kSucceeded, since the XML file is complete; only
      // the converted flag shows it.
      m_outcome.converted = TWTerminal::CConvert83::ConvertToASC(m_options.GetOutputPath()) != 0;
      if (!m_outcome.converted)
        CDiagnostics::Log(
            tw::os::CrtFormat("Failed to convert '%s' to a .asc file.", m_options.GetOutputPath()).c_str(),
            CDiagnostics::LOG_ERRORS);
    }
  }
  if (m_outcome.state == SUploadOutcome::kCancelled)
    CDiagnostics::Log(tw::os::CrtFormat("Upload %d of '%s' was cancelled after %lld bytes.", GetInstance(),
                                        m_options.GetOutputPath(), m_outcome.bytesWritten)
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
  CDiagnostics::Log("CUploadThread::Cleanup() is returning.", CDiagnostics::LOG_ERRORS);
  // The window, the index and the owner check are taken into locals before BeginLastAct(), so
  // nothing after that call reads a member of this object. SendMessage() returns only when the
  // window has handled the message, so the outcome must be final by now.
  const HWND target = m_hWndTarget;
  const WPARAM index = static_cast<WPARAM>(GetInstance());
  const bool tell = !IsOwnerGone();
  BeginLastAct();
  if (tell) SendMessage(target, WM_UPLOAD_THREAD_EXIT, index, 0);
  return 0;
}

// Works out the byte range by multiplication alone, without asking the device. It reads
// m_pSettings unchecked: ThreadFunction() calls it only when settings exist.
bool CUploadThreadGeneric::FindAddressRange() {
  if (SampleLength == 0) {
    CDiagnostics::Log("CUploadThreadGeneric::FindAddressRange() - failed to parse the sample length from the memory "
                      "summary. Cannot compute address range for the upload.  Try uploading all data.",
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  // Samples 0 to Samples - 1 are in memory: a range is cut to them.
  const int samples = std::max(Samples, 0);
  // With 100 samples of 4 bytes, a request for samples 90 to 150 is cut to 90 to 99, giving offset
  // 360 and 40 bytes. An empty memory makes the last sample -1, so the test below refuses it.
  const int first = std::max(m_pSettings->m_nFirstSample, 0);
  const int last = std::min(m_pSettings->m_nLastSample, samples - 1);
  if (first > last) {
    CDiagnostics::Log(tw::os::CrtFormat("CUploadThreadGeneric::FindAddressRange() - samples %d to %d are not in the "
                                        "memory of %d samples.",
                                        m_pSettings->m_nFirstSample, m_pSettings->m_nLastSample, samples)
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  // Multiplied as long long because the product can pass the int range; such a range is refused
  // below, not wrapped.
  const long long offset = static_cast<long long>(first) * SampleLength;
  const long long bytes = static_cast<long long>(last - first + 1) * SampleLength;
  if (offset > INT_MAX || bytes > INT_MAX) return false;
  m_options.m_nFirstByte = static_cast<int>(offset);
  m_options.m_nNumberOfBytes = static_cast<int>(bytes);
  return true;
}

bool CUploadThreadGeneric::SelectUploadFormat() {
  return SendCommandEx(tw::os::CrtFormat("SetUploadType=%d\r\n", IsBinaryUpload() ? 1 : 0).c_str()) != FALSE;
}

bool CUploadThread97::SelectUploadFormat() {
  return SendCommandEx(tw::os::CrtFormat("SetFormat=%d\r\n", IsBinaryUpload() ? 1 : 0).c_str()) != FALSE;
}

bool CUploadThread97::ByTime() const { return m_pSettings && m_pSettings->m_nUploadType == UPLOAD_TYPE_DATE_RANGE; }

// Reports the current position and then moves it on, so the first report of a search is its
// starting value. The text is a local string passed by pointer, which works because SendMessage()
// waits until the window has handled it; a posted message would find it gone.
void CUploadThread97::ReportSearchProgress() {
  const unsigned percent = static_cast<unsigned>(m_dProgressPosition);
  const std::string text = tw::os::CrtFormat("Finding address range for upload: %u%% completed.", percent);
  SendMessage(m_hWndTarget, WM_FIND_RANGE_PROGRESS, percent, reinterpret_cast<LPARAM>(text.c_str()));
  m_dProgressPosition += m_dProgressStep;
}

// Fetches one page and parses its header for the search. Null means that the command failed or the
// header could not be parsed. The device must already be sending binary, which FindAddressRange()
// sees to.
std::unique_ptr<PageInfoForBinarySearch> CUploadThread97::ReadPage(int page) {
  const std::string request = tw::os::CrtFormat("uploadData:%lld,%d", static_cast<long long>(page) * kPageBytes, kPageBytes);
  if (!SendCommandEx((request + "\r\n").c_str(), TRUE, TWTerminal::BlockReplyCharLimit(kPageBytes))) {
    if (ReplyOverran())
      CDiagnostics::Log(TWTerminal::GarbageReplySentence(request, kPageBytes).c_str(), CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  TWTerminal::CXMLSmartNodeForUpload* node = GetUploadNode();
  std::string bytes;
  if (node && GetParser()->GetChildByName("TWLDataUpload")) {
    TWTerminal::CXMLTextNode& text = node->GetTextNode();
    bytes.reserve(static_cast<std::size_t>(text.GetLength()));
    // Copied by length, one character at a time, so that a zero byte in the binary page does not
    // end the copy early.
    for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(text.GetAt(i));
  }
  auto info = std::make_unique<PageInfoForBinarySearch>();
  if (!ParsePage(bytes, info.get())) {
    CDiagnostics::Log("Failed to parse data page header.", CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  return info;
}

// Binary search over page numbers, returning a byte address on a page boundary, or -1 on a failed
// read, a cancellation or too many steps. With `keep` it looks for the start and returns the page
// that holds the target; without it, it looks for the end and returns the address just after that
// page. For a target in page 5 of pages 0 to 7 it reads page 3, then page 5, and returns 5 or 6
// pages' worth of bytes.
long long CUploadThread97::SearchPages(int target, bool keep, int low, int high, int iterations) {
  ReportSearchProgress();
  const bool byTime = ByTime();
  if (GetExitFlag()) return -1;
  for (int i = 0; i < iterations; ++i) {
    const int middle = (low + high) / 2;
    std::unique_ptr<PageInfoForBinarySearch> page = ReadPage(middle);
    ReportSearchProgress();
    if (!page) return -1;
    // The bounds are stored as they were before this step narrows them, so that FindEndAddress()
    // can take up the search again from this very page.
    page->low = low;
    page->high = high;
    const int code = ComparePage(byTime, *page, target);
    page->result = static_cast<short>(code);
    if (code == PAGE_BAD)
      CDiagnostics::Log(
          tw::os::CrtFormat("Found incorrect sample interval at logical page = %d.", page->logicalPage).c_str(),
          CDiagnostics::LOG_ERRORS);
    if (keep) m_visited.push_back(*page);
    switch (code) {
      case PAGE_TARGET_BEFORE:
        high = middle - 1;
        // No pages are left and the target lies before this one, so the boundary is the start of
        // this page. In the opposite case below it is the start of the next.
        if (high < low) return static_cast<long long>(middle) * kPageBytes;
        break;
      case PAGE_TARGET_INSIDE:
        return static_cast<long long>(keep ? middle : middle + 1) * kPageBytes;
      case PAGE_TARGET_BEHIND:
        if (high < middle + 1) return static_cast<long long>(middle + 1) * kPageBytes;
        low = middle + 1;
        break;
      default:
        return -1;
    }
    if (GetExitFlag()) return -1;
  }
  return -1;
}

// Finds the end of the range with few new reads by replaying the pages visited for the start.
// While a page compares with the end target as it did with the start target, both searches take
// the same path. At the first difference the search goes on from that page's stored bounds.
long long CUploadThread97::FindEndAddress(int iterations) {
  m_dProgressPosition = 50;
  const bool byTime = ByTime();
  const int target =
      byTime ? static_cast<int>(m_pSettings->m_dEndTime) : m_pSettings->m_nLastSample;
  long long result = 0;
  const std::vector<PageInfoForBinarySearch> visited = m_visited;
  for (std::size_t i = 0; i < visited.size(); ++i) {
    const PageInfoForBinarySearch& page = visited[i];
    ReportSearchProgress();
    const int code = ComparePage(byTime, page, target);
    if (code == PAGE_TARGET_INSIDE) {
      result = static_cast<long long>(page.logicalPage + 1) * kPageBytes;
      break;
    }
    if (code != page.result) {
      // The steps already replayed are taken off the limit. If the start search saw page 3 and
      // then found its target in page 5, an end in page 6 differs at the second page, so the
      // search resumes with one step fewer.
      result = SearchPages(target, false, page.low, page.high, iterations - static_cast<int>(i));
      if (result < 0) return -1;
      break;
    }
    if (code == PAGE_TARGET_BEFORE) result = static_cast<long long>(page.logicalPage) * kPageBytes;
    else if (code == PAGE_TARGET_BEHIND) result = static_cast<long long>(page.logicalPage + 1) * kPageBytes;
    else return -1;
  }
  const long long bytes = m_options.m_nNumberOfBytes;
  // An end at or past the last whole-page boundary becomes the full byte count, which takes in a
  // shorter last page and keeps the end within the memory. With 10 whole pages and 100 bytes over,
  // an end of 10 pages becomes 10 pages and 100 bytes.
  return result < bytes / kPageBytes * kPageBytes ? result : bytes;
}

bool CUploadThread97::FindAddressRange() {
  m_dProgressPosition = 0;
  m_dProgressStep = 0;
  m_visited.clear();
  const int bytes = m_options.m_nNumberOfBytes >= 0 ? m_options.m_nNumberOfBytes : Bytes;
  // Stored back because FindEndAddress() reads the size of the memory from here; the count of the
  // range replaces it at the end.
  m_options.m_nNumberOfBytes = bytes;
  // No page to search in an empty memory or one shorter than a page.
  if (bytes < kPageBytes) {
    CDiagnostics::Log(tw::os::CrtFormat("The memory holds %d bytes, less than one page of %d: the address range cannot "
                                        "be found.  Try uploading all data.",
                                        bytes, kPageBytes)
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  // The pages are read in binary, whatever the format of the upload after.
  if (!SendCommandEx("SetFormat=1\r\n")) return false;
  const int lastPage = LastPageOf(bytes);
  const int iterations = SearchIterationsFor(bytes);
  // Each of the two searches gets half of the progress scale. With 10 iterations a step is 5
  // percent, and the end search starts again at 50 however early the start was found.
  m_dProgressStep = 50.0 / iterations;
  const int target = ByTime() ? static_cast<int>(m_pSettings->m_dStartTime) : m_pSettings->m_nFirstSample;
  // Must run before FindEndAddress(), as it fills m_visited with the pages that are replayed
  // there.
  const long long start = SearchPages(target, true, 0, lastPage, iterations);
  if (start < 0) {
    CDiagnostics::Log("Failed to find starting address.  Try uploading all data.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  const long long end = FindEndAddress(iterations);
  if (end < 0) {
    CDiagnostics::Log("Failed to find ending address.  Try uploading all data.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  // Both searches can stop at the same boundary, for instance when the whole range falls between
  // two neighbouring pages; then there is nothing to upload.
  if (start >= end) {
    CDiagnostics::Log("Failed to find address range.  Try uploading all data.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  // Both values fit an int, since the end is at most the byte count and the start lies below the
  // end. The range starts on a page boundary, so the upload can hold samples from just outside the
  // chosen range.
  m_options.m_nFirstByte = static_cast<int>(start);
  m_options.m_nNumberOfBytes = static_cast<int>(end - start);
  return true;
}

}  // namespace usbDevices
