/*
 * Sorts an uploaded file into an instrument family, checks its blocks and hands it to that
 * family's converter, and supplies the thread, path and decoding code that converters inherit.
 * Convert classifies the file through PreProcessDataFile and refuses a damaged one before any
 * dialog or thread starts. Converters that run on a thread are created here and, once StartThread
 * succeeds, belong to that thread. DecodeUploadData is the decoding path: it checks the blocks,
 * scans the Data texts and feeds them to ProcessHexData, which fills samples for ProcessSample.
 * The GUI pointers are static, so all converters share what SetGUI last stored.
 */
#include "terminal/conversion/Convert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>
#include <memory>
#include <mutex>

#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/conversion/Convert83Dlg.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/conversion/ConvertPayloadDlg.h"
#include "terminal/conversion/HexDigits.h"
#include "terminal/conversion/PathRules.h"
#include "terminal/conversion/UploadBlockCheck.h"
#include "terminal/conversion/ValidateDataFile.h"
#include "terminal/link/Application.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalProgressBar.h"
#include "terminal/link/UploadParameters.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

// These stay null until SetGUI is called. The code here tests both bars before using them, so a
// conversion also runs without a window.
CTerminalProgressBar* CConvert::m_pProgressBar = nullptr;
CStatusBar* CConvert::m_pStatusBar = nullptr;
CAlgorithm* CConvert::m_pAlgorithm = nullptr;

namespace {

using TWUtility::CDiagnostics;

struct SDeviceTypeRow {
  const char* m_szPattern;
  int m_nType;
};

// Searched in this order; the first pattern found anywhere in the device
// type decides, so longer names that hold an earlier one take its row.
const SDeviceTypeRow kDeviceTypes[] = {
    {"TWL81SM-RS232", CONVERT_MINNOW},      {"TWL81SI-RS232", CONVERT_MINNOW},
    {"TWL81SMP-IDO-RS232", CONVERT_MINNOW}, {"TWL81SIP-IDO-RS232", CONVERT_MINNOW},
    {"TWL81SM-RS485", CONVERT_MINNOW},      {"TWL81SI-RS485", CONVERT_MINNOW},
    {"TWL81SMP-ODO-RS485", CONVERT_MINNOW}, {"TWL81-IM", CONVERT_MINNOW},
    {"TWL81IM", CONVERT_MINNOW},            {"TWL81-IM-IDO", CONVERT_MINNOW},
    {"TWL81IMP-IDO", CONVERT_MINNOW},       {"TWL81SMP-ODO-RS232", CONVERT_MINNOW},
    {"TWL81IMP-ODO", CONVERT_MINNOW},       {"TWL81SMP-ODO-SDI12", CONVERT_MINNOW},
    {"TWL81SMP-SDI12", CONVERT_MINNOW},     {"TWL69plus", CONVERT_OXBOW_PLUS},
    {"TWL66plus", CONVERT_OXBOW_PLUS},      {"TWL66plus-IM", CONVERT_OXBOW_PLUS},
    {"TWL66plus-RS485", CONVERT_OXBOW_PLUS}, {"TWL95", CONVERT_TSUNAMETER},
    {"TWL61377", CONVERT_TSUNAMETER},       {"TWL Glider Payload CTD", CONVERT_PAYLOAD},
    {"TWL PRAWLER CTD V1", CONVERT_PAYLOAD}, {"TWL97", CONVERT_TWL97},
    {"TWL72plus", CONVERT_TWL72PLUS},       {"TWL83plus", CONVERT_TWL83PLUS},
    {"TWL83plusIM", CONVERT_TWL83PLUS},
};
// A row added or removed has to change this count too, so an accidental edit of the table does not
// compile.
static_assert(std::size(kDeviceTypes) == 27);

HWND MainWindowHandle() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : nullptr;
}

// Formats in two passes: the first only measures, the second writes. The size + 1 lets snprintf
// put its terminator on the string's own closing NUL. The format may hold at most two %s; an
// unused second argument is ignored, and a failed measurement gives an empty text.
std::string Printf(const char* format, const std::string& a, const std::string& b = std::string()) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
  return text;
}

// Panes outside 0 to 3 and a missing bar are ignored, so callers need not check either. A null
// text clears the pane.
void ShowStatus(CStatusBar* statusBar, int pane, const char* text) {
  if (!statusBar || pane < 0 || pane > 3) return;
  // The bar's texts belong to its window's thread: a converter's thread (or
  // an upload thread's conversion) hands its text over, as a message to the
  // bar would.
  const CString shown = text ? text : "";
  if (!statusBar->m_hWnd) {
    statusBar->SetPaneText(pane, shown);
    return;
  }
  // The lambda borrows its variables by reference, so this call must not return before the lambda
  // has run. A variant that only queues the work would need copies.
  tw::mfc::RunOnWindowThread(statusBar->m_hWnd, [&](tw::mfc::WindowData&) -> LRESULT {
    statusBar->SetPaneText(pane, shown);
    return 0;
  });
}

void LogCannotConvert(const std::string& path, const std::string& reason) {
  CDiagnostics::Log(Printf("Cannot convert file %s. %s.", path, reason).c_str(), CDiagnostics::LOG_ERRORS);
}

int OnConvertFileError(const char* path) {
  // PreProcessDataFile left this error through SetPathError. It is read before anything else,
  // since formatting or logging could replace it.
  const DWORD error = GetLastError();
  CDiagnostics::LogError(Printf("Convert failed: cannot open file '%s' for reading.", path).c_str(), error,
                         CDiagnostics::LOG_ERRORS);
  return 0;
}

int OnConvertDeviceTypeNotFound(const char* path) {
  CDiagnostics::Log(
      Printf("Can not convert '%s' - failed to parse <TWLDataUploadFile><InstrumentState><HardwareData DeviceType = ''>.",
             path)
          .c_str(),
      CDiagnostics::LOG_ERRORS);
  return 0;
}

int OnConvertDeviceTypeUnknown(const char* path, const CString& deviceType) {
  CDiagnostics::Log(Printf("The file '%s' contain a device type '%s' which is not supported.  Convert cannot continue.",
                           path, deviceType.GetString())
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  return 0;
}

// The output path of a family that writes one file next to the input:
// asks before overwriting. 1 with `path` to write, 0 when the user chose not
// to convert.
int ChooseOutputPath(std::string& path, const char* defaultExtension, const char* filter) {
  // A path that is still free is used without a question. Otherwise Yes keeps it, No lets the user
  // pick another and Cancel gives up. The save dialog asks about overwriting by itself, so the new
  // name is not checked again, and the path changes only on OK.
  if (!tw::os::FileExists(path)) return 1;
  const int answer = PortalkMessageBox(Printf("OK to overwrite '%s'?", path).c_str(), MB_YESNOCANCEL);
  if (answer == IDCANCEL) return 0;
  if (answer == IDNO) {
    CFileDialog dialog(FALSE, defaultExtension, path.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter,
                       AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return 0;
    path = dialog.GetPathName().GetString();
  }
  return 1;
}

int OnConvertOxbowPlus(const char* path, const CString& deviceType) {
  CConvert::SaveFolderToIniFile(path, 1);
  CUploadParameters parameters;
  parameters.SetDeviceType(deviceType);
  std::string output = parameters.GetOutputPath(path, 0).GetString();
  // Declining to overwrite counts as the user's choice and not as a failure, hence 1.
  if (!ChooseOutputPath(output, ".hex", "Hexidecimal Data File (*.hex)|*.hex||")) return 1;
  CConvertOxbowPlus* converter =
      GetOption_BriefHeaderForOxbows() ? new CConvertOxbowPlusSuccinctHeader : new CConvertOxbowPlus;
  converter->SetInputPath(path);
  converter->SetOutputPath(output.c_str());
  // After a successful start the converter may already be deleted, so it must not be touched
  // again. On failure no thread exists and it still has to be freed here.
  if (!converter->StartThread()) {
    const DWORD error = GetLastError();
    delete converter;
    CDiagnostics::LogError("CreateThread failed in Convert.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The converter deletes itself when its thread ends.
  return 1;
}

int OnConvertMinnow(const char* path) {
  CConvert::SaveFolderToIniFile(path, 1);
  return CConvert81::MakeHexAndXMLCON(path, 1);
}

int OnConvertTsunameter(const char* path) {
  CConvert::SaveFolderToIniFile(path, 1);
  return LaunchConvert95(MainWindowHandle(), path, static_cast<unsigned>(GetApplication()));
}

int OnConvertTWL97(const char* path) {
  CConvert::SaveFolderToIniFile(path, 1);
  return LaunchAutoExport97(MainWindowHandle(), path, GetApplication());
}

int OnConvertPayload(const char* path, const CString& deviceType, int oxygen) {
  CConvert::SaveFolderToIniFile(path, 1);
  CUploadParameters upload;
  upload.SetDeviceType(deviceType);
  CConvertPayloadDlgParams parameters;
  parameters.SetInputPath(path);
  parameters.SetOutputPath(upload.GetOutputPath(path, 0).GetString());
  parameters.SetConfigurationPath(upload.GetOutputPath(path, 1).GetString());
  parameters.m_bOxygenSensorPresent = oxygen;
  if (CConvertPayloadDlg::DisplayDialog(parameters) != IDOK) return 1;
  auto converter = std::make_unique<CConvertPayloadCTD>();
  // The paths and options are read from the parameters after the dialog has closed, so whatever it
  // stored there is what counts.
  converter->SetInputPath(parameters.GetInputPath());
  converter->SetOutputPath(parameters.GetOutputPath());
  converter->SetCON_Path(parameters.GetConfigurationPath());
  converter->SetOverrideOxygenSensor(parameters.GetOverrideOxygenSensor());
  converter->SetDoHysteresisCorrection(parameters.m_bApplyHysteresisCorrection);
  if (!converter->StartThread()) {
    CDiagnostics::LogError("CreateThread failed in Convert.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The thread owns the converter from here and deletes it when it ends.
  converter.release();
  return 1;
}

int OnConvert83plus(const char* path) {
  CConvert83DlgParams params;
  // The saved options come first and the three paths after them, so paths kept from an earlier
  // file cannot replace those of this one. The options are written back only after OK.
  params.GetFromIniFile();
  params.XMLpath = path;
  params.CNVpath = CConvert::ConstructOutputPathFromInputPath(path, ".cnv", "").GetString();
  params.ASCpath = CConvert::ConstructOutputPathFromInputPath(path, ".asc", "").GetString();
  if (CConvert83Dlg::DisplayDialog(params) != IDOK) return 1;
  params.DebugDump();
  params.SaveToIniFile();
  auto* converter = new CConvert83(params);
  if (!converter->StartThread()) {
    const DWORD error = GetLastError();
    delete converter;
    CDiagnostics::LogError("Failed to start thread for converting TWL 83 data file.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The converter deletes itself when its thread ends.
  return 1;
}

}  // namespace

CStatusBar* CConvert::GetStatusBarForMessages() { return m_pStatusBar; }

int CheckUploadBeforeConversion(const char* path, CStatusBar* statusBar) {
  CUploadBlockCheck check;
  if (check.Check(path)) return 1;
  LogCannotConvert(path, check.GetFailure());
  ShowStatus(statusBar, 0, kConversionFailedStatus);
  return 0;
}

// A std::thread destroyed while still joinable ends the program, so the thread is joined here, or
// detached when the converter is being deleted from that very thread.
CConvert::~CConvert() { WaitForThread(); }

// Matching is by substring and case counts. "TWL66plus-IM" already stops at the "TWL66plus" row,
// which gives the same family. A null device type is treated as empty and matches no row.
int CConvert::GetConvertType(const char* deviceType, int log) {
  const char* text = deviceType ? deviceType : "";
  for (const SDeviceTypeRow& row : kDeviceTypes)
    if (std::strstr(text, row.m_szPattern)) return row.m_nType;
  if (log)
    CDiagnostics::Log(Printf("Unknown device type: '%s'. Default to Oxbow Plus conversion algorithm.", text).c_str(),
                      CDiagnostics::LOG_WARNINGS);
  return CONVERT_UNKNOWN;
}

int CConvert::PreProcessDataFile(const char* path, CString& deviceType) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    tw::os::SetPathError(path);
    return CONVERT_FILE_ERROR;
  }
  int result = CONVERT_NO_DEVICE_TYPE;
  {
    // The check only borrows the file pointer. The inner block ends its life before the file is
    // closed below.
    auto check = std::make_unique<CValidateDataFile>();
    check->m_pFile = file;
    try {
      TWUtility::CQDParser::Parse(check.get(), check.get());
    } catch (TWUtility::CQDExceptionBase* exception) {
      // The check ends its parse by an exception; why it ended is not needed.
      exception->Delete();
    }
    // A file without a device type keeps CONVERT_NO_DEVICE_TYPE, while a type that matches no row
    // becomes CONVERT_UNKNOWN. Convert reports the two differently.
    if (check->HasDeviceType()) {
      deviceType = check->m_szDeviceType;
      result = GetConvertType(check->m_szDeviceType, 0);
      // The device type alone does not tell the two payload variants apart; the oxygen flag found
      // during the parse turns family 4 into 5.
      if (result == CONVERT_PAYLOAD && check->m_bFrequencyOxygen) result = CONVERT_PAYLOAD_FREQUENCY_OXYGEN;
    }
  }
  std::fclose(file);
  Sleep(100);
  return result;
}

int CConvert::Convert(const char* path) {
  CString deviceType;
  const int type = PreProcessDataFile(path, deviceType);
  switch (type) {
    case CONVERT_FILE_ERROR:
      return OnConvertFileError(path);
    case CONVERT_NO_DEVICE_TYPE:
      return OnConvertDeviceTypeNotFound(path);
    case CONVERT_UNKNOWN:
      return OnConvertDeviceTypeUnknown(path, deviceType);
    // This family is answered with a message only. It returns before the block check, and as 1,
    // because nothing went wrong.
    case CONVERT_TWL72PLUS:
      PortalkMessageBox(
          "XML Files from TWL 72plus must be converted with TWL Data Processing, Data Conversion, version 7.21h or "
          "greater.",
          MB_ICONINFORMATION);
      return 1;
    default:
      break;
  }
  // The errors and the unknown type have returned above, so this catches numbers the enum does not
  // have. It also lets the default branch below stand for CONVERT_TWL83PLUS alone. A family added
  // after 8 is refused until this bound is raised.
  if (type < CONVERT_OXBOW_PLUS || type > CONVERT_TWL83PLUS) return 0;
  // No family converts a file whose blocks are damaged or missing.
  if (!CheckUploadBeforeConversion(path, m_pStatusBar)) return 0;
  switch (type) {
    case CONVERT_OXBOW_PLUS:
      return OnConvertOxbowPlus(path, deviceType);
    case CONVERT_MINNOW:
      return OnConvertMinnow(path);
    case CONVERT_TSUNAMETER:
      return OnConvertTsunameter(path);
    case CONVERT_PAYLOAD:
    case CONVERT_PAYLOAD_FREQUENCY_OXYGEN:
      return OnConvertPayload(path, deviceType, type == CONVERT_PAYLOAD_FREQUENCY_OXYGEN ? 1 : 0);
    case CONVERT_TWL97:
      return OnConvertTWL97(path);
    default:
      return OnConvert83plus(path);
  }
}

// Stores bare pointers and takes no ownership. The objects have to stay alive while a conversion
// may still report to them.
void CConvert::SetGUI(CTerminalProgressBar* progressBar, CStatusBar* statusBar, CAlgorithm* algorithm) {
  m_pProgressBar = progressBar;
  m_pStatusBar = statusBar;
  m_pAlgorithm = algorithm;
}

int CConvert::SaveFolderToIniFile(const char* path, int input) {
  std::string folder;
  ExtractDirectory(path ? path : "", folder, 1);
  // The stored folder ends in a separator: "/data/up" becomes "/data/up/". An empty folder stays
  // empty, since adding the slash would turn it into the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return WriteStringToIniFile(input ? KEY_CONVERT_PATH : KEY_CONVERT_OUTPUT_PATH, folder.c_str());
}

// Tries the input file's own folder, then the folder saved in the settings, then the user's
// profile folder. The result is empty when none of them is known.
CString CConvert::GetDefaultOutputFolder(const char* inputPath) {
  const std::string input = inputPath ? inputPath : "";
  const std::string::size_type separator = LastPathSeparator(input);
  if (!input.empty() && separator != std::string::npos) return CString(input.substr(0, separator).c_str());
  // A marker that no real folder would equal tells a missing key from a stored value.
  static const char kNotFound[] = "<<NOT FOUND>>";
  char folder[260] = {};
  if (GetStringFromIniFile(KEY_CONVERT_OUTPUT_PATH, kNotFound, folder, sizeof folder) > 0 &&
      std::strcmp(folder, kNotFound) != 0)
    return CString(folder);
  return CString(tw::os::EnvironmentVariable("USERPROFILE").value_or(std::string()).c_str());
}

void CConvert::SetOutputDirectoryOption(int option) {
  WriteStringToIniFile(KEY_CONVERT_OUTPUT_DEFAULT_OPTION, std::to_string(option).c_str());
}

int CConvert::GetOutputDirectoryOption() { return static_cast<int>(GetIntFromIniFile(KEY_CONVERT_OUTPUT_DEFAULT_OPTION, 0)); }

// With option 0 the output lies beside the input: "/in/cast.xml" with ".cnv" gives "/in/cast.cnv".
// With any other option the saved folder replaces "/in". The suffix goes between name and
// extension.
CString CConvert::ConstructOutputPathFromInputPath(const char* inputPath, const char* extension, const char* suffix) {
  std::string path = inputPath ? inputPath : "";
  if (GetOutputDirectoryOption() != 0) {
    static const char kNotFound[] = "<<StringNotFound>>";
    char folder[260] = {};
    std::string name;
    // If no folder is saved, the input's folder is kept. The slash is added only where it is
    // missing: in "/out/" the last separator is at 4 and 4 + 1 equals the length 5, so none is
    // added, while "/out" gets one.
    if (GetStringFromIniFile(KEY_CONVERT_OUTPUT_PATH, kNotFound, folder, sizeof folder) > 0 &&
        std::strcmp(folder, kNotFound) != 0 && ExtractFileName(path, name, 1))
      path = std::string(folder) + (LastPathSeparator(folder) + 1 == std::strlen(folder) ? "" : "/") + name;
  }
  return CString((RemoveExtension(path) + (suffix ? suffix : "") + (extension ? extension : "")).c_str());
}

int CConvert::BytesToSkipForStartAddress(long long startAddress, int sampleLength) {
  if (sampleLength <= 0 || startAddress <= 0) return 0;
  // For address 100 and length 30 the remainder is 10, so 20 bytes are dropped and decoding starts
  // at 120. At address 90 the inner result is 30, which the outer modulus turns into 0, so that no
  // whole sample is lost.
  return static_cast<int>((sampleLength - startAddress % sampleLength) % sampleLength);
}

int CConvert::StartThread() {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
  // waited for first.
  WaitForThread();
  try {
    // The thread may end by deleting this converter, which reads m_thread:
    // it starts its work only once m_thread holds it.
    std::lock_guard<std::mutex> started(m_threadStart);
    // The new thread blocks on the mutex until the assignment is done and the try block is left.
    // Nothing after that block uses a member, because the converter may be gone by then.
    m_thread = std::thread([this] {
      { std::lock_guard<std::mutex> wait(m_threadStart); }
      ThreadFunction();
    });
  } catch (const std::system_error&) {
    OutputDebugString("CThreadBase::StartThread failed to start up the thread\n");
    return 0;
  }
  return 1;
}

void CConvert::WaitForThread() {
  // Covers a thread that was never started as well as one that has already been joined, so waiting
  // twice does no harm.
  if (!m_thread.joinable()) return;
  // A converter that deletes itself at the end of its thread lets that
  // thread finish on its own.
  if (m_thread.get_id() == std::this_thread::get_id())
    m_thread.detach();
  else
    m_thread.join();
}

// Works only for a converter created with new and run on its own thread. The log line is built
// from the paths before the delete, and the destructor then finds itself on that thread and
// detaches it. No member may be used after the delete.
uint32_t CConvert::ConvertAndDeleteThis() {
  if (m_pProgressBar) m_pProgressBar->BeginTimedUpdates();
  const int result = ParseAndConvert();
  const std::string line =
      "Convert " + m_strInputPath + " to " + m_strOutputPath + " - " + (result ? "succeeded" : "failed") + ".";
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_INFORMATION);
  if (m_pProgressBar) m_pProgressBar->EndTimedUpdates();
  delete this;
  return 0;
}

void CConvert::DisplayConvertMessage(int pane, const char* text) { ShowStatus(m_pStatusBar, pane, text); }

void CConvert::LogFailureMessage(const char* reason) { LogCannotConvert(m_strInputPath, reason ? reason : ""); }

int CConvert::ProcessHexData(const char* text, int sampleLength) {
  // The count stops at the first "<" or at the NUL, so "0A1B</Data>" yields four characters. A
  // null text counts as empty.
  return ProcessHexData(text, text ? std::strcspn(text, "<") : 0, sampleLength);
}

// Digits and bytes carry over between calls. With samples of 2 bytes, "0A1" stores 0A and queues
// the digit 1; a following "B2C3" first completes 1B, passes on the sample 0A 1B, stores 2C and
// queues 3. The sample length must stay the same until ResetSample is called.
int CConvert::ProcessHexData(const char* text, std::size_t size, int sampleLength) {
  // The upper bound is the size of m_sampleBuffer; a longer sample would write past its end.
  if (sampleLength < 1 || sampleLength > kMaxSampleLength) return 0;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto takeByte = [&](unsigned char byte) {
    // Bytes to skip are used up before the first sample begins. The count is a member, so a skip
    // can stretch over several pieces.
    if (m_nBytesToSkip > 0) {
      --m_nBytesToSkip;
      return true;
    }
    m_sampleBuffer[m_nBytesInSample++] = byte;
    if (m_nBytesInSample < sampleLength) return true;
    // The index is reset before ProcessSample runs, so a refused sample is not delivered again and
    // the next byte starts a new one.
    m_nBytesInSample = 0;
    return ProcessSample(m_sampleBuffer) != 0;
  };
  int high = -1;  // a digit that waits for the second of its pair
  // Reads digits from `from` on; false, with `from` after the last digit
  // used, when a sample was refused.
  auto readDigits = [&](const char* digits, std::size_t count, std::size_t& from) {
    for (; from < count && digits[from] != '\0'; ++from) {
      const int value = HexDigitValue(digits[from]);
      // Line breaks, blanks and other characters that are not hex digits are passed over, even
      // between the two digits of a byte.
      if (value < 0) continue;
      if (high < 0) {
        high = value;
        continue;
      }
      const auto byte = static_cast<unsigned char>(high * 16 + value);
      high = -1;
      if (!takeByte(byte)) {
        // Steps past the digit just used, so that it is not queued and decoded a second time.
        ++from;
        return false;
      }
    }
    return true;
  };
  auto queueDigits = [&](const char* digits, std::size_t count, std::size_t from) {
    for (; from < count && digits[from] != '\0'; ++from)
      if (HexDigitValue(digits[from]) >= 0) m_strDigitQueue.push_back(digits[from]);
  };
  // The digits that wait from the piece before come first.
  std::string waiting;
  waiting.swap(m_strDigitQueue);
  // Both reads share the waiting digit in high, so a byte may begin in the queue and end in the
  // new text.
  std::size_t fromWaiting = 0, fromText = 0;
  if (!readDigits(waiting.data(), waiting.size(), fromWaiting)) {
    // What is still unread stays queued, the text's digits after it.
    queueDigits(waiting.data(), waiting.size(), fromWaiting);
    queueDigits(text, size, 0);
    return 0;
  }
  if (!readDigits(text, size, fromText)) {
    queueDigits(text, size, fromText);
    return 0;
  }
  if (high >= 0) m_strDigitQueue.push_back(kDigits[high]);
  return 1;
}

namespace {

// Hands the Data texts of the file's blocks to a converter, in pieces.
class CDataTextReader : public CUploadFileScanner {
 public:
  explicit CDataTextReader(std::function<int(const char*, std::size_t)> sink) : m_sink(std::move(sink)) {}

 private:
  int OnStartTag(const std::string& name, const std::string&) override {
    // Each start tag sets the flag anew and each end tag clears it, so only text directly after an
    // opening Data tag is passed on.
    m_bInData = name == "Data";
    return 1;
  }
  int OnEndTag(const std::string&) override {
    m_bInData = false;
    return 1;
  }
  // The sink's result goes back to the scanner, so a 0 from a refused sample ends the scan.
  int OnText(const char* text, std::size_t size) override { return m_bInData ? m_sink(text, size) : 1; }
  int OnEndOfFile(bool) override { return 1; }

  std::function<int(const char*, std::size_t)> m_sink;
  bool m_bInData = false;
};

}  // namespace

int CConvert::DecodeUploadData(int sampleLength, bool alignToSamples) {
  if (sampleLength < 1 || sampleLength > kMaxSampleLength) {
    LogFailureMessage(Printf("The sample length %s is outside 1 to 120 bytes", std::to_string(sampleLength)).c_str());
    DisplayConvertMessage(0, kConversionFailedStatus);
    return 0;
  }
  // Repeats the check that Convert makes, which covers a converter started by another route. The
  // object is also needed below for the first address.
  CUploadBlockCheck check;
  if (!check.Check(m_strInputPath)) {
    LogFailureMessage(check.GetFailure().c_str());
    DisplayConvertMessage(0, kConversionFailedStatus);
    return 0;
  }
  ResetSample();
  // The skip count is set even when it is 0, because ResetSample leaves it alone and a remainder
  // from an earlier run would swallow good bytes.
  SetBytesToSkip(alignToSamples ? BytesToSkipForStartAddress(check.GetFirstAddress(), sampleLength) : 0);
  CDataTextReader reader([this, sampleLength](const char* text, std::size_t size) {
    return ProcessHexData(text, size, sampleLength);
  });
  // A negative result is a read failure, and errno is taken at once for its message. Zero means
  // the scan was stopped, which is returned without a message from here. Bytes at the end that do
  // not fill a sample are not passed to ProcessSample.
  const int scanned = reader.Scan(m_strInputPath);
  if (scanned < 0) {
    LogFailureMessage(Printf("It cannot be read: %s", std::strerror(errno)).c_str());
    DisplayConvertMessage(0, kConversionFailedStatus);
  }
  return scanned > 0 ? 1 : 0;
}

}  // namespace TWTerminal
