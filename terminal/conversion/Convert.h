#pragma once
// The conversion dispatcher and the common base of the converters. As static
// functions it finds an uploaded data file's device type, maps it to a
// conversion family and hands the file to that family's converter. As a base
// it holds a converter's paths and thread and is the one road by which a
// converter gets the bytes of the upload: the file's blocks are checked first
// (their addresses, counts, CRC and the frame's closing tags), and only a file
// that passes is decoded, as a stream, into fixed-length samples.
#include <cstdint>
#include <string>
#include <mutex>
#include <thread>

#include "platform/mfc/String.h"
#include "terminal/conversion/DataFileEventHandler.h"

class CStatusBar;

namespace TWTerminal {

class CAlgorithm;
class CTerminalProgressBar;

// Conversion families.
enum EConvertType {
  CONVERT_FILE_ERROR = -2,
  CONVERT_NO_DEVICE_TYPE = -1,
  CONVERT_UNKNOWN = 0,
  CONVERT_OXBOW_PLUS = 1,
  CONVERT_MINNOW = 2,
  CONVERT_TSUNAMETER = 3,
  CONVERT_PAYLOAD = 4,
  CONVERT_PAYLOAD_FREQUENCY_OXYGEN = 5,
  CONVERT_TWL97 = 6,
  CONVERT_TWL72PLUS = 7,
  CONVERT_TWL83PLUS = 8,
};

inline constexpr char kConversionFailedStatus[] = "Conversion failed - see error log.";

class CConvert : public CDataFileEventHandler {
 public:
  static constexpr int kMaxSampleLength = 120;

  CConvert() = default;
  ~CConvert() override;
  CConvert(const CConvert&) = delete;
  CConvert& operator=(const CConvert&) = delete;

  // The family of the first device-table pattern found in `deviceType`; 0
  // when none is (logged as a warning when `log` is set).
  static int GetConvertType(const char* deviceType, int log);
  // The family of a file, from CONVERT_FILE_ERROR to CONVERT_TWL83PLUS.
  static int PreProcessDataFile(const char* path, CString& deviceType);
  // Converts one uploaded data file: 1 when a conversion was started or ended
  // at the user's choice, 0 on failure.
  static int Convert(const char* path);
  // The TWL 81 conversion through its dialog, with the .cnv; no terminal
  // program calls it (they take CConvert81::MakeHexAndXMLCON).
  static int OnConvertMinnow_obsolete(const char* path);
  static void SetGUI(CTerminalProgressBar* progressBar, CStatusBar* statusBar, CAlgorithm* algorithm);
  static int SaveFolderToIniFile(const char* path, int input);
  static CString GetDefaultOutputFolder(const char* inputPath);
  static void SetOutputDirectoryOption(int option);
  static int GetOutputDirectoryOption();
  static CString ConstructOutputPathFromInputPath(const char* inputPath, const char* extension, const char* suffix);
  // Decoded bytes to drop so that the first sample starts on a sample
  // boundary of the instrument's memory.
  static int BytesToSkipForStartAddress(long long startAddress, int sampleLength);
  // The status bar SetGUI gave (null when none).
  static CStatusBar* GetStatusBarForMessages();

  void SetInputPath(const char* path) { m_strInputPath = path; }
  void SetOutputPath(const char* path) { m_strOutputPath = path; }
  const std::string& GetInputPath() const { return m_strInputPath; }
  const std::string& GetOutputPath() const { return m_strOutputPath; }
  // Runs ThreadFunction on a thread of this object; 1 when it started. The
  // thread is joined by the destructor, never left running past the object.
  int StartThread();
  void WaitForThread();

  virtual int ParseAndConvert() = 0;
  virtual uint32_t ThreadFunction() = 0;
  virtual int ProcessSample(const unsigned char* sample) = 0;

 protected:
  // The body of a converter's thread: ParseAndConvert with the progress bar
  // running, "Convert %s to %s - %s." logged, then the converter deleted.
  uint32_t ConvertAndDeleteThis();
  void DisplayConvertMessage(int pane, const char* text);
  void LogFailureMessage(const char* reason);
  // Decodes one piece of Data text (up to its end, a NUL or a "<") into
  // samples of `sampleLength` bytes for ProcessSample; 0 when ProcessSample
  // stopped it. A digit or a sample left over waits for the next piece.
  int ProcessHexData(const char* text, int sampleLength);
  int ProcessHexData(const char* text, std::size_t size, int sampleLength);
  // The whole road from the input file to the samples: refuses a sample
  // length outside 1 to 120 bytes and a file whose blocks fail the check
  // (each logged, with the failure status shown), then hands every Data text
  // to ProcessHexData, the first `alignToSamples` bytes dropped up to a
  // sample boundary of memory. 1 when every sample was processed.
  int DecodeUploadData(int sampleLength, bool alignToSamples);

  void SetBytesToSkip(int bytes) { m_nBytesToSkip = bytes; }
  void ResetSample() { m_nBytesInSample = 0; m_strDigitQueue.clear(); }

  static CTerminalProgressBar* m_pProgressBar;
  static CStatusBar* m_pStatusBar;
  static CAlgorithm* m_pAlgorithm;

 private:
  std::string m_strInputPath;
  std::string m_strOutputPath;
  std::thread m_thread;
  std::mutex m_threadStart;  // held while m_thread is being set
  std::string m_strDigitQueue;
  int m_nBytesToSkip = 0;
  unsigned char m_sampleBuffer[kMaxSampleLength] = {};
  int m_nBytesInSample = 0;
};

// The check of an upload's blocks that every conversion passes first; 1 when
// the file may be converted, else 0 after logging "Cannot convert file ..."
// with the failing block's address and the failure status.
int CheckUploadBeforeConversion(const char* path, CStatusBar* statusBar);

}  // namespace TWTerminal
