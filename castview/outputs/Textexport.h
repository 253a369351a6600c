#pragma once
// The base of the converted-data text outputs (TCP, shared file, serial
// port): when a scan is due, the output's queue thread, its settings
// document file, and one converted scan as a line of text, plain or XML.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "castview/hub/queue/Client.h"
#include "castview/hub/queue/QueueThread.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/os/StagedNames.h"

class CCTD;

namespace CV2004 {

class CTextexport : public CClient {
 public:
  // More records than this waiting make the hub skip the output.
  static constexpr int kQueueLimit = 10;

  ~CTextexport() override;
  CTextexport(const CTextexport&) = delete;
  CTextexport& operator=(const CTextexport&) = delete;

  // Starts the queue thread under the output's name; FALSE when it cannot.
  BOOL FinalConstruct();
  // Stops the queue thread and waits for it to end (what waits is dropped).
  void StopThread();
  // Lets the queue thread hand on what waits, then end; waits for that.
  void FinishThread();

  // Takes the record, rebuilds the variables for the configuration and the
  // interval; 0 (nothing changed) without a configuration or a record.
  int OnChangeSettings_Base(CCTD* configuration, CTextexportDataEx* settings);

  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int scanNumber) override;
  void QueueProcessedData(CProcessedData* data) override;
  CCalcArrayInterface* GetCalcArray() override { return m_pSettings; }
  void InitializeAllCalcObjects(CCTD* configuration) override;

  // Drops every waiting record.
  void EmptyQueue();
  // Until every queued record has been handled, the one in hand too.
  void WaitForEmptyQueue();
  // Records queued and not yet handled, the one in hand included.
  bool HasRecordsInHand() const { return m_nHandled.load() < m_nQueued.load(); }
  // Scan index 0, and whether the output is on for the new cast.
  void ResetForNewCast();
  void Disable() { m_bEnabled = 0; }
  // One scan line without its line end.
  std::string MakeOutputString(const CProcessedData& data);
  const char* GetSettingsFilePath() const { return m_szSettingsFile; }
  int GetInterval() const { return m_nInterval; }
  int IsEnabled() const { return m_bEnabled; }
  const char* GetName() const { return m_pszName; }
  // Whether the caller is this output's queue thread (the hub hands records
  // over directly during playback).
  bool IsOnQueueThread() const;

 protected:
  explicit CTextexport(const char* name);
  // The output is on when the data provider enables outputs and the
  // settings switch this one on.
  void UpdateEnabled();

  const char* m_pszName;
  CTextexportDataEx* m_pSettings = nullptr;
  std::atomic<int> m_bEnabled{0};
  int m_nInterval = 1;
  char m_szSettingsFile[260] = {};
  tw::os::RemovedAtStopSignal m_settingsFileRemoval;
  int m_bCalcTest = 0;
  int m_nScanIndex = 0;

 private:
  // The queue thread's owner: counts each record it hands over, so that the
  // output knows when the last one queued has been handled.
  class CReceiver : public CQueueThreadOwner {
   public:
    explicit CReceiver(CTextexport* output) : m_pOutput(output) {}
    void OnProcessedData(CProcessedData* data) override;

   private:
    CTextexport* m_pOutput;
  };

  // What a scan line is made of, copied from the settings whenever they are
  // applied: the hub replaces its records while this output's thread may
  // be formatting a scan.
  struct SLineField {
    bool present = false;
    int calcID = 0, unitID = 0;
    std::string format;
  };
  void TakeLineFormat();

  std::mutex m_formatLock;
  std::vector<SLineField> m_fields;
  bool m_bXml = false;
  std::unique_ptr<CQueueThread> m_pQueueThread;
  // Kept apart from the thread's object, which StopThread takes away while
  // the thread may still ask whether it is itself.
  std::atomic<DWORD> m_dwQueueThreadId{0};
  CReceiver m_receiver{this};
  std::atomic<long> m_nQueued{0};
  std::atomic<long> m_nHandled{0};
};

}  // namespace CV2004
