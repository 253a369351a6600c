#pragma once
// The playback reader: reads an archived raw file (.hex text scans, .dat
// binary scans, a TWL 72plus memory .xml) after its header and sends each
// scan to the data provider's window as message 1232, exactly as the
// acquisition program's scans arrive, paced by the rate setting and by the
// displays. It prepares on the user-interface thread (StartReading) and
// reads on its own thread; pause holds it at a gate between scans, stop
// sets a flag that it sees between scans and while it sleeps.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "castview/hub/playback/PlaybackBottleSource.h"
#include "platform/os/Messages.h"
#include "platform/utility/ThreadBase.h"

class CCTD;
namespace CalcCTD {
class CReadDataFileHeader;
class CReadFirstScanTimeStamp;
class CConvert267plusto264;
}  // namespace CalcCTD

namespace CV2004 {

class CClientManager;
class CDataProviderPartitionArchivedPlayback;
class CPlaybackHost;
class CProgramSetupData;

// Status ids of message 1358 (wParam 1).
inline constexpr UINT IDS_PLAYING_ARCHIVED_DATA = 61315;
inline constexpr UINT IDS_PLAYBACK_PAUSED = 61316;
inline constexpr UINT IDS_PLAYBACK_STOPPED_BY_USER = 61317;
inline constexpr UINT IDS_PLAYBACK_COMPLETED = 61318;
inline constexpr UINT IDS_PLAYBACK_READ_ERROR = 61324;
// Lines shorter than this are never scans.
inline constexpr int kShortestScanLine = 7;
// The text scan line and the binary scan of a file whose scans fit it.
inline constexpr int kScanLineSize = 1024;
// A first good scan is looked for among this many wrong lines.
inline constexpr int kMaxScanLengthErrors = 100;

class CDataReaderThread : public TWUtility::CThreadBase {
 public:
  CDataReaderThread(CDataProviderPartitionArchivedPlayback* owner, CPlaybackHost* host);
  ~CDataReaderThread() override;

  // The preparation, on the user-interface thread before the thread starts:
  // false (with the message or log line of the reason) when the file cannot
  // be played with the current configuration and settings.
  bool StartReading();
  // The reader's part of a stop, on a short-lived thread of its own: the
  // flag, a paused reader let go, and the wait for the thread's end.
  void OnStop();
  // The owner goes: the thread is stopped and joined, and its end touches
  // neither the partition nor the hub.
  void Abandon();
  void OnPause();
  void OnFaster();
  void OnSlower();
  void OnNoWait();
  bool OpenInputFile();

  uint32_t GetDelay() const { return m_nDelay.load(); }
  bool IsStopRequested() const { return m_bStop.load(); }
  bool IsPaused() const;
  // The scans sent in the last run, and its final status id.
  int GetScansSent() const { return m_nScansSent.load(); }
  UINT GetFinalStatus() const { return m_nFinalStatus.load(); }
  const std::string& GetInputPath() const { return m_strInputPath; }
  double GetScanInterval() const { return m_dScanInterval; }
  int GetScansAveraged() const { return m_nScansAveraged; }
  int GetScanLengthInCharacters() const { return m_nScanLength; }
  double GetStartTime() const { return m_dStartTime; }
  const std::string& GetStartTimeSource() const { return m_strStartTimeSource; }

 protected:
  DWORD ThreadFunction() override;

 private:
  enum class ELine { kScan, kEnd };
  // One line of the input into m_line (NUL-terminated); its length, or
  // kEnd at the end of the data.
  ELine ReadLine(int& length);
  bool SkipHeader();
  bool IsValidScan(int length) const;
  bool FindFirstScan();
  bool CheckSampleInterval(const CCTD& configuration);
  void DecideScanInterval(const CCTD& configuration);
  void DecideStartTime(const CCTD& configuration);
  bool CompareSerialNumbers(const CCTD& configuration);
  // The calculations could not start or no good scan was found: the
  // playback ends as if the thread had ended.
  void GiveUp();
  void PostStatus(UINT id);
  void SleepDelay();
  void WaitWhilePaused();
  void CloseInputFile();
  void DeleteHelpers();
  void EndOfRun();
  // What a run left out, told at its end: the scans of the wrong length,
  // those the library could not read, and a last scan that was cut.
  void TellScansLeftOut(int wrongLength, int unreadable, bool lastIncomplete);
  int LibraryScanNumber() const;

  // Taken on the user-interface thread at the preparation, so that the
  // reader and the stop thread never look at the program's windows.
  HWND m_hStatusWindow = nullptr;
  HWND m_hDataProviderWindow = nullptr;
  HWND m_hHubWindow = nullptr;
  CClientManager* m_pHub = nullptr;

  std::atomic<uint32_t> m_nDelay{40};
  std::atomic<bool> m_bBeingDestroyed{false};
  CDataProviderPartitionArchivedPlayback* m_pOwner;
  CPlaybackHost* m_pHost;
  std::string m_strInputPath;
  double m_dScanInterval = 1.0;
  int m_nScansAveraged = 1;
  std::unique_ptr<CalcCTD::CReadFirstScanTimeStamp> m_pFirstScanTimeStamp;

  std::atomic<bool> m_bStop{false};
  std::unique_ptr<CalcCTD::CReadDataFileHeader> m_pHeader;
  std::unique_ptr<IPlaybackBottleSource> m_pBottles;
  std::unique_ptr<CalcCTD::CConvert267plusto264> m_pConverter;
  FILE* m_pFile = nullptr;
  bool m_bBinary = false;
  int m_nScanLength = 0;       // characters of a scan as sent
  int m_nScanBytes = 0;        // bytes of a binary scan
  int m_nInstrumentType = -1;
  bool m_bParse72Plus = false;
  bool m_bNormalPacing = true;
  // Sized for the configuration's scans: a binary scan longer than the
  // usual line takes a line of its own length.
  std::vector<char> m_line;
  std::vector<unsigned char> m_binary;

  // The pause gate (threads here cannot be suspended).
  mutable std::mutex m_gateLock;
  std::condition_variable m_gate;
  bool m_bPaused = false;

  std::atomic<int> m_nScansSent{0};
  std::atomic<UINT> m_nFinalStatus{IDS_PLAYBACK_COMPLETED};
  double m_dStartTime = 0.0;
  std::string m_strStartTimeSource;
};

}  // namespace CV2004
