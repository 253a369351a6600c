#pragma once
// CastviewAcq's side of the conversation with Castview: the commands it
// takes, the statuses it answers with, the scan stream and the archive.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/acq/AcqCommandLine.h"
#include "platform/acq/AcqOutput.h"
#include "platform/acq/AcqProgramSetup.h"
#include "platform/acq/AcqSettings.h"
#include "platform/os/Handles.h"
#include "platform/utility/CastviewArchive.h"

class CCTD;

namespace CastviewAcq {
struct SFrame;
}

namespace tw::acq {

class IScanSource;

class CAcqSession {
 public:
  CAcqSession(const SAcqCommandLine& commandLine, const SAcqSettings& settings, CAcqOutput& output);
  ~CAcqSession();
  CAcqSession(const CAcqSession&) = delete;
  CAcqSession& operator=(const CAcqSession&) = delete;

  // Confirms the start (status 1).
  void Start();
  // One command frame (its text without the NUL); false when the program is
  // to end (the shutdown command).
  bool OnFrame(const std::string& text);
  // A frame that grew beyond the longest taken.
  void OnOversizedFrame(std::size_t bytes);
  // Standard input has ended: Castview has gone. Stops everything within a
  // second (a stream blocked on a full pipe is left behind).
  void OnInputEnded();

 private:
  void OnProgramSetup(const std::string& path);
  void OnHeader(const std::string& path);
  void OnStartAcquisition(const CastviewAcq::SFrame& frame);
  void OnStartArchiving();
  void OnStopAcquisition();
  void OnFireBottle(const CastviewAcq::SFrame& frame);
  void Acknowledge(const CastviewAcq::SFrame& frame);

  // Opens the archive, writes its header and the .hdr, and sends status 26.
  bool OpenArchive();
  // Counts the scan and writes it to the archive when one is open.
  void WriteToArchive(const std::string& scan);
  void CloseArchive();
  std::string ArchiveHeader() const;

  void StartThreads();
  // Asks the threads to end; waits for them unless `leaveBlocked` and they
  // do not end within about half a second.
  void StopThreads(bool leaveBlocked);
  void StreamScans();
  void SendNmeaTimes();
  // Waits until the tick `due` (milliseconds) or the stop; false on stop.
  bool WaitUntilTick(double due);
  // Waits while the source gives no scan, for `stallMs` (kNoDeadline: until
  // a Retry), telling the time-out between scans (status 25) once it has
  // passed. False on stop; true when the stall is over or Retry came.
  bool WaitOutStall(uint64_t stallMs);
  void ApplyScanFaults(long long sent, std::string* scan);

  bool Send(unsigned id, const std::string& payload);
  static void Log(const std::string& text, int level);

  SAcqCommandLine m_commandLine;
  SAcqSettings m_settings;
  CAcqOutput& m_output;

  SAcqProgramSetup m_setup;
  bool m_bSetupRead = false;
  std::unique_ptr<CCTD> m_configuration;
  std::string m_dataPathOverride;  // command 36
  std::string m_userHeader;        // command 4
  std::unique_ptr<IScanSource> m_source;

  enum class EState { kWaiting, kAcquiring, kStopped };
  std::atomic<EState> m_state{EState::kWaiting};
  std::atomic<long long> m_nScansSent{0};
  int m_nBottlesFired = 0;
  // Late sampler answers waiting for their scan (the streamer sends them).
  struct SLateAnswer {
    long long dueScan;
    unsigned id;
    std::string payload;
  };
  std::mutex m_lateLock;
  std::vector<SLateAnswer> m_lateAnswers;
  void AnswerFiring(unsigned id, const std::string& payload);
  void SendDueAnswers(long long scansSent);
  uint64_t m_startTicks = 0;

  std::mutex m_archiveLock;
  TWUtility::CCastviewArchive m_archive;
  bool m_bArchiveWriteFailed = false;
  long long m_nArchiveStartScan = 0;

  HANDLE m_hStop = nullptr;    // manual reset: the threads end
  HANDLE m_hResume = nullptr;  // auto reset: a stalled stream goes on
  std::thread m_streamer;
  std::thread m_nmeaTicker;
  std::atomic<bool> m_bStreamerDone{true};
  std::atomic<bool> m_bTickerDone{true};
};

}  // namespace tw::acq
