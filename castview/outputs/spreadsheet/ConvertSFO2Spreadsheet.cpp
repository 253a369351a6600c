/*
 * Converts a shared XML data file to tab-separated text on a thread of its own. Initialize opens
 * both files, then ThreadFunction runs the parser with this object as both its source of
 * characters (Read) and its receiver (startElement, text, endElement). The end tags drive the
 * output: m_tagTable maps each to writing a column, ending a row or doing nothing. m_nStop links
 * the threads and the error paths: once it is set, Read reports the end of input and the parse
 * runs out. The window hears of start, progress and end through posted messages.
 */
#include "castview/outputs/spreadsheet/ConvertSFO2Spreadsheet.h"

#include <cerrno>
#include <sys/stat.h>

#include <thread>

#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// Progress is looked at once per this many characters as well as at the end.
constexpr uint64_t kProgressStride = 1 << 16;
constexpr std::size_t kIoBuffer = 1 << 16;

// The error is passed in by value, so the formatting here cannot disturb the errno of the failed
// open.
void LogOpenFailure(const char* format, const std::string& path, int error) {
  CDiagnostics::LogError(tw::os::CrtFormat(format, path.c_str()).c_str(), static_cast<DWORD>(error),
                         CDiagnostics::LOG_ERRORS);
}

}  // namespace

TWUtility::CQDParserLimits SharedFileParserLimits() {
  TWUtility::CQDParserLimits limits;
  limits.m_nMaxNameLength = 64;
  limits.m_nMaxTagLength = 1024;
  limits.m_nMaxTextLength = 4096;
  limits.m_nMaxDepth = 8;
  return limits;
}

// The table is also the list of permitted tags: endElement stops the conversion at a tag that is
// not in it. Tags that give no output therefore need their kNothing entry. The fields run from
// Field0 to Field17.
CConvertSFO2Spreadsheet::CConvertSFO2Spreadsheet() {
  SetNickname("CConvertSFO2Spreadsheet");
  m_tagTable["TWL_ConvertedDataSettings"] = EAction::kEndSettings;
  m_tagTable["Scan"] = EAction::kEndScan;
  m_tagTable["FullName"] = EAction::kColumn;
  for (int i = 0; i < 18; ++i) m_tagTable["Field" + std::to_string(i)] = EAction::kColumn;
  for (const char* name : {"FieldDefinition", "CalcID", "UnitID", "Ordinal", "Units", "Tag", "Digits",
                           "SecondsBetweenUpdates"})
    m_tagTable[name] = EAction::kNothing;
}

// The order matters: the thread has to be over before the files are closed and the members it uses
// go away.
CConvertSFO2Spreadsheet::~CConvertSFO2Spreadsheet() {
  Stop();
  WaitForEnd();
  CloseFiles();
}

// Returns 0 when both files are open, 1 for a problem with the input, 2 for one with the output.
// After a 2 the input stays open until CloseFiles, which the next Initialize calls first.
int CConvertSFO2Spreadsheet::Initialize(HWND window, const char* inputPath, const char* outputPath) {
  CloseFiles();
  m_nCharactersRead = 0;
  // Paths are kept whole: a cut one would name another file.
  m_strInputPath = inputPath ? inputPath : "";
  m_strOutputPath = outputPath ? outputPath : "";
  struct stat info {};
  m_nInputSize = !m_strInputPath.empty() && ::stat(m_strInputPath.c_str(), &info) == 0 && info.st_size > 0
                     ? static_cast<uint64_t>(info.st_size)
                     : 0xFFFFFFFFu;
  m_hWindow = window;
  m_nLastPercentage = 0;
  m_nSettingsSeen = m_nColumnCount = m_nScanCount = 0;
  m_elementStack.clear();
  m_strCurrentText.clear();
  m_bInputFailed = false;
  if (m_strInputPath.empty()) {
    CDiagnostics::Log("Convert shared file output to spreadsheet:  Input file not specified.", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  m_pInput = std::fopen(m_strInputPath.c_str(), "r");
  if (!m_pInput) {
    LogOpenFailure("Cannot open %s for reading.", m_strInputPath, errno);
    return 1;
  }
  // setvbuf has to come before the first read or write on the stream.
  std::setvbuf(m_pInput, nullptr, _IOFBF, kIoBuffer);
  if (m_strOutputPath.empty()) {
    CDiagnostics::Log("Convert shared file output to spreadsheet:  Output file not specified.", CDiagnostics::LOG_ERRORS);
    return 2;
  }
  // Opening for writing empties an existing file, so this waits until the input is known to open.
  m_pOutput = std::fopen(m_strOutputPath.c_str(), "wb");
  if (!m_pOutput) {
    LogOpenFailure("Cannot open %s for writing.", m_strOutputPath, errno);
    return 2;
  }
  std::setvbuf(m_pOutput, nullptr, _IOFBF, kIoBuffer);
  return 0;
}

void CConvertSFO2Spreadsheet::Stop() { m_nStop = -1; }

void CConvertSFO2Spreadsheet::WaitForEnd() {
  WaitForThread();
  // What is left is the end message on its way: moments.
  while (IsThreadRunning()) std::this_thread::yield();
}

// Called from endElement in the middle of a parse. Closing nulls both pointers, so Read then
// returns -1, and EndRow and WriteColumn write nothing more.
void CConvertSFO2Spreadsheet::StopHere() {
  m_nStop = -1;
  CloseFiles();
}

void CConvertSFO2Spreadsheet::CloseFiles() {
  if (m_pInput) std::fclose(m_pInput);
  m_pInput = nullptr;
  // Buffered output is flushed by fclose, so a full disk may show only here.
  if (m_pOutput && std::fclose(m_pOutput) != 0)
    CDiagnostics::LogError("Convert shared file output to spreadsheet:  the output file could not be written.",
                           tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
  m_pOutput = nullptr;
}

DWORD CConvertSFO2Spreadsheet::ThreadFunction() {
  m_nStop = 0;
  if (m_hWindow) ::PostMessage(m_hWindow, WM_SFO_CONVERSION_STARTED, 0, 0);
  const TWUtility::CQDParserLimits limits = SharedFileParserLimits();
  while (m_nStop == 0) {
    // Parse can return with input left, so it is called again until the file ends, fails or is
    // stopped.
    if (!m_pInput || !m_pOutput || m_bInputFailed || std::feof(m_pInput) || std::ferror(m_pInput)) break;
    try {
      TWUtility::CQDParser::Parse(this, this, limits);
    } catch (TWUtility::CQDParserException* error) {
      // A damaged or cut-off file ends here; what was written stays.
      delete error;
      m_bInputFailed = true;
    } catch (...) {
      CDiagnostics::Log("Unknown exception in conversion of shared file output to spreadsheet.",
                        CDiagnostics::LOG_ERRORS);
      m_bInputFailed = true;
    }
    UpdateProgress();
  }
  // The files are closed before the end message goes out, so the window finds the output complete.
  StopHere();
  // Copied to locals, because no member may be touched after BeginLastAct.
  const WPARAM settings = static_cast<WPARAM>(m_nSettingsSeen);
  const LPARAM scans = static_cast<LPARAM>(m_nScanCount);
  const HWND window = m_hWindow;
  // The window may destroy this object as soon as it has the message.
  BeginLastAct();
  if (window) ::PostMessage(window, WM_SFO_CONVERSION_DONE, settings, scans);
  return 0;
}

int CConvertSFO2Spreadsheet::Read() {
  if (!m_pInput || m_nStop != 0) return -1;
  const int c = getc_unlocked(m_pInput);
  // A stop and the end of the file look alike to the parser: both give -1.
  if (c == EOF) return -1;
  if (++m_nCharactersRead % kProgressStride == 0) UpdateProgress();
  return c;
}

void CConvertSFO2Spreadsheet::UpdateProgress() {
  // 131072 characters of 1000000 give 13. An unchanged percentage posts nothing, which keeps the
  // window's message queue short.
  const int percentage = static_cast<int>(m_nCharactersRead * 100 / m_nInputSize);
  if (percentage == m_nLastPercentage) return;
  m_nLastPercentage = percentage;
  if (m_hWindow) ::PostMessage(m_hWindow, WM_SFO_CONVERSION_PROGRESS, static_cast<WPARAM>(percentage), 0);
}

void CConvertSFO2Spreadsheet::startElement(const std::string& name, TWUtility::CXMLAttributeList&) {
  m_elementStack.push_back(name);
  // An empty element gives an empty column, not the text of the one before.
  m_strCurrentText.clear();
}

void CConvertSFO2Spreadsheet::text(const std::string& text) { m_strCurrentText = text; }

// Checks the nesting, then acts on the tag. A Scan with Field0 "1.5" and Field1 "2" writes "1.5",
// a tab and "2" at the field ends, and the line end at </Scan>.
void CConvertSFO2Spreadsheet::endElement(const std::string& name) {
  char message[400];
  if (m_elementStack.empty()) {
    std::snprintf(message, sizeof message, "Error converting shared file output.  Unexpected end tag %s.",
                  name.c_str());
    CDiagnostics::Log(message, CDiagnostics::LOG_ERRORS);
    StopHere();
    return;
  }
  // Moved out first, since pop_back destroys the stored name.
  const std::string open = std::move(m_elementStack.back());
  m_elementStack.pop_back();
  if (open != name) {
    std::snprintf(message, sizeof message,
                  "Error converting shared file output.  Start tag %s and end tag %s do not match.", open.c_str(),
                  name.c_str());
    CDiagnostics::Log(message, CDiagnostics::LOG_ERRORS);
    StopHere();
    return;
  }
  const auto action = m_tagTable.find(name);
  if (action == m_tagTable.end()) {
    std::snprintf(message, sizeof message,
                  "Shared file output should not contain the tag </%s>. Conversion cannot continue.", name.c_str());
    CDiagnostics::Log(message, CDiagnostics::LOG_ERRORS);
    StopHere();
    return;
  }
  switch (action->second) {
    case EAction::kEndSettings:
      // Ends the row of columns written inside the settings, so the scans start on a new line.
      EndRow();
      m_nSettingsSeen = 1;
      break;
    case EAction::kEndScan:
      EndRow();
      ++m_nScanCount;
      break;
    case EAction::kColumn:
      WriteColumn();
      break;
    case EAction::kNothing:
      break;
  }
}

void CConvertSFO2Spreadsheet::EndRow() {
  if (m_pOutput) std::fputc('\n', m_pOutput);
  // Back to 0 so that the next row's first column gets no tab.
  m_nColumnCount = 0;
}

void CConvertSFO2Spreadsheet::WriteColumn() {
  if (m_pOutput) {
    // The tab goes before each column but the first, so rows have no trailing tab. An empty
    // element still counts: "a", "" and "b" give two tabs between a and b.
    if (m_nColumnCount > 0) std::fputc('\t', m_pOutput);
    std::fwrite(m_strCurrentText.data(), 1, m_strCurrentText.size(), m_pOutput);
  }
  ++m_nColumnCount;
}

}  // namespace CV2004
