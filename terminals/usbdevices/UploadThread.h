#pragma once
// The upload thread of one upload job: it writes the instrument's state and
// then its memory, block by block, into an uploaded data file (under its
// partial name until the closing tags are written), and tells the upload
// manager how it went. CUploadThreadGeneric serves every instrument but the
// TWL 97, whose CUploadThread97 finds a date or sample range by searching
// its memory pages.
#include <memory>
#include <string>
#include <vector>

#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/usbdevices/InstrumentStateWriter.h"
#include "terminals/usbdevices/RangeSearch.h"

namespace usbDevices {

class CUploadSettings;

// What PortalkUSB's data files say of the program that wrote them.
inline constexpr char kUploadWriter[] = "PortalkUSB";
inline constexpr char kUploadSoftwareVersion[] = "2.3.0";
inline constexpr char kUploadBuildDate[] = "11-Sep-2013 15:35:16 GMT";

inline constexpr int kUploadBlockSize = 512000;
inline constexpr int kUploadTries = 3;

// How an upload ended, kept by its job and shown by the manager.
struct SUploadOutcome {
  enum EState { kNotRun, kSucceeded, kFailed, kCancelled };
  EState state = kNotRun;
  std::string reason;          // of a failure
  long long bytesWritten = 0;  // data bytes in the file
  long long bytesToUpload = -1;
  bool converted = false;      // the .asc of a TWL 83plus was written
};

class CUploadThread : public CInstrumentStateWriter {
 public:
  CUploadThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, TWTerminal::CCommandParserXML* parser,
                TWUtility::CThreadBase* reader, CUploadProgress* progress, int instance,
                const TWTerminal::CUploadParameters& options, HWND target, const CUploadSettings* settings);

  const SUploadOutcome& GetOutcome() const { return m_outcome; }
  const TWTerminal::CUploadParameters& GetOptions() const { return m_options; }

 protected:
  DWORD ThreadFunction() override;
  // The start offset and byte count of a range the settings ask for.
  virtual bool FindAddressRange() = 0;
  virtual bool SelectUploadFormat() = 0;

  // The "UploadData" blocks from the start offset: complete, failed (after
  // three tries of a block) or cancelled.
  SUploadOutcome::EState UploadBlocks();
  void Fail(const std::string& reason);
  void SendAbortSequence() { SendCommandEx(kEscapeCommand); }

  TWTerminal::CUploadParameters m_options;
  const HWND m_hWndTarget;
  const CUploadSettings* m_pSettings;
  TWTerminal::CUploadDataFile m_file;
  SUploadOutcome m_outcome;

 private:
  // Closes the file, converts a whole TWL 83plus upload to .asc, and tells
  // the manager (the thread's last act).
  DWORD Cleanup();
};

class CUploadThreadGeneric : public CUploadThread {
 public:
  using CUploadThread::CUploadThread;

 protected:
  bool FindAddressRange() override;
  bool SelectUploadFormat() override;
};

class CUploadThread97 : public CUploadThread {
 public:
  using CUploadThread::CUploadThread;
  // The pages read, in order, for tests.
  const std::vector<PageInfoForBinarySearch>& VisitedPages() const { return m_visited; }

 protected:
  bool FindAddressRange() override;
  bool SelectUploadFormat() override;

 private:
  std::unique_ptr<PageInfoForBinarySearch> ReadPage(int page);
  // The byte address the search ends at, or -1 when it fails.
  long long SearchPages(int target, bool keep, int low, int high, int iterations);
  long long FindEndAddress(int iterations);
  void ReportSearchProgress();
  bool ByTime() const;

  std::vector<PageInfoForBinarySearch> m_visited;
  double m_dProgressStep = 0;
  double m_dProgressPosition = 0;
};

}  // namespace usbDevices
