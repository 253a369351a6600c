#pragma once
// The mark writer: a fixed consumer of the hub that keeps the latest values
// of the mark variables and, when the operator marks a scan, appends the
// mark to the cast's mark file (.mrk) beside the data file. The file is
// opened and closed at every mark, so what was marked before a crash stays.
#include <memory>
#include <mutex>
#include <string>

#include "castview/hub/queue/Client.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/hub/queue/ClientQueue.h"
#include "platform/utility/CastviewArchive.h"

namespace CV2004 {

class CMarkVariablesOutputData;

// Sent to the data provider's window at a new cast (it refreshes the mark
// dialog's count).
inline constexpr UINT WM_REFRESH_MARK_COUNT = 1340;

class CStoreMarkData : public CClient {
 public:
  // More records than this waiting make the hub skip the mark writer.
  static constexpr int kQueueLimit = 10;

  // The mark variables are the output settings' (not owned).
  explicit CStoreMarkData(CMarkVariablesOutputData* markVariables);
  ~CStoreMarkData() override;
  CStoreMarkData(const CStoreMarkData&) = delete;
  CStoreMarkData& operator=(const CStoreMarkData&) = delete;

  // Creates and starts the queue thread; 0 (no thread) when it cannot.
  int StartQueueThread();
  // Takes the queue thread out, stops it and waits for it to end.
  void StopThread();
  // Mark `number` of the cast into the mark file; 1 when written.
  int WriteMark(int number);

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override;
  void EndOfCast() override {}
  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override;
  CCalcArrayInterface* GetCalcArray() override;
  void InitializeAllCalcObjects(CCTD* configuration) override;

  // The mark file of this cast, empty before its first mark.
  std::string GetMarkFilePath() const;

 private:
  class CReceiver : public CQueueThreadOwner {
   public:
    explicit CReceiver(CStoreMarkData* owner) : m_pOwner(owner) {}
    void OnProcessedData(CProcessedData* data) override { m_pOwner->KeepLatest(data); }

   private:
    CStoreMarkData* m_pOwner;
  };
  void KeepLatest(CProcessedData* data);
  int VariableCount() const;
  // Creates the file and writes its head; 0 after logging why not.
  int CreateMarkFile();
  // Writes the text; a failure is logged once per cast.
  int WriteText(const std::string& text, const char* failure);

  // The user-interface thread's: the mark file and its flag.
  int m_bWriteErrorLogged = 0;
  // Written by the queue thread, read by WriteMark: under the lock.
  std::unique_ptr<CProcessedData> m_pLatest;
  std::unique_ptr<TWUtility::CCastviewArchive> m_pMarkFile;
  CMarkVariablesOutputData* m_pMarkVariables;
  CClientQueue m_queue;
  std::mutex m_lock;
  CReceiver m_receiver{this};
};

}  // namespace CV2004
