#pragma once
// The upload manager: a hidden child window of the main window that owns the
// upload jobs, starts them 600 ms apart, turns their progress into one status
// line and, when every job has ended, says how the run went (the devices that
// failed and why) and enables the main window's controls again.
//
// Each job (CUpload) opens its device, has its own reply parser window, reader
// and upload thread; its clean-up stops and joins both threads before anything
// they use goes.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/LinkConnection.h"
#include "terminals/usbdevices/UploadSettings.h"
#include "terminals/usbdevices/UploadThread.h"

namespace usbDevices {

inline constexpr DWORD kUploadStartPacingMs = 600;
inline constexpr WPARAM kUploadManagerSender = 101;

class CUpload {
 public:
  enum EState { STATE_CREATED = 0, STATE_FINISHED = 2, STATE_FAILED_TO_START = 3 };

  CUpload(int index, const CDeviceListEntry* entry);
  ~CUpload();
  CUpload(const CUpload&) = delete;
  CUpload& operator=(const CUpload&) = delete;

  // Opens the device and starts the reader and the upload thread, which
  // report to `manager`; false (logged, state 3) when it cannot.
  bool StartUpload(CWnd* manager);
  // Stops and joins the threads, closes the device and the parser window.
  // Runs once; the later calls only log.
  void Cleanup(const char* caller);

  // The device's name in messages: its list text.
  std::string DeviceName() const;
  const SUploadOutcome& GetOutcome() const { return m_outcome; }
  bool IsReaderRunning();
  long long ReaderBytes();

  TWTerminal::CUploadParameters m_options;
  int m_nPercent = 0;
  std::unique_ptr<CUploadSettings> m_pSettings;
  std::unique_ptr<CDeviceListEntry> m_pDevice;
  int m_nState = STATE_CREATED;
  const int m_nIndex;

 private:
  void TakeOutcome();

  CLinkConnection m_connection;
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  std::recursive_mutex m_lock;
  bool m_bCleaned = false;
  SUploadOutcome m_outcome;
};

// How the last run went, job by job.
struct SUploadRunReport {
  bool multiple = false;
  bool cancelled = false;
  std::vector<std::string> devices;
  std::vector<SUploadOutcome> outcomes;
  std::string statusText;
};

class CUploadManager : public CWnd {
 public:
  CUploadManager() = default;
  ~CUploadManager() override;

  // The hidden child window of the main window.
  BOOL CreateManagerWindow(CWnd* mainWindow);
  // The recent-uploads file a successful TWL 97 upload is added to.
  void SetMostRecentUploadsPath(std::string path) { m_strMostRecentUploadsPath = std::move(path); }

  bool RequestSingleUpload(const CDeviceListEntry* entry, std::unique_ptr<CUploadSettings> settings);
  bool RequestMultipleUploads(const CDeviceListEntry* entry);
  void StartUploads();
  void OnUploadsFinished(bool cancelled);

  bool IsRunning();
  int JobCount();
  // For tests: the jobs of the run under way.
  CUpload* Job(int index);
  const SUploadRunReport& LastRun() const { return m_lastRun; }
  // The tick counts at which each job of the last run was started.
  const std::vector<DWORD>& StartTicks() const { return m_startTicks; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void StartNextUpload();
  void OnUploadThreadExit(int index);
  void OnProgress(int index, int percent);
  void RecomputeProgress();
  void SendToMain(UINT message, WPARAM wParam, LPARAM lParam);
  std::string RunStatusText(const SUploadRunReport& run) const;

  std::recursive_mutex m_lock;
  std::vector<std::unique_ptr<CUpload>> m_jobs;
  // Jobs of the last run, cleaned up and kept until the next request.
  std::vector<std::unique_ptr<CUpload>> m_retired;
  bool m_bMultipleUploads = false;
  int m_nLastAverage = -1;
  std::size_t m_nNextStart = 0;
  int m_nStarted = 0;
  bool m_bStarting = false;
  std::string m_strMostRecentUploadsPath;
  SUploadRunReport m_lastRun;
  std::vector<DWORD> m_startTicks;
};

}  // namespace usbDevices
