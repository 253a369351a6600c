#pragma once
// The NMEA manager: a fixed consumer of the hub that keeps the latest NMEA
// position, time and scan count of a real-time cast and, when the operator
// asks, appends them as one line to the cast's navigation file (.nav)
// beside the data file. One per process. The acquisition link gives it the
// cast's NMEA time base (status 24) and the archive's start (status 26); its
// dialog shows the position and time as they come.
#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "castview/hub/ControlWindowPosition.h"
#include "castview/hub/queue/CalcArrayInterface.h"
#include "castview/hub/queue/Client.h"
#include "castview/hub/queue/ClientQueue.h"
#include "platform/utility/CastviewArchive.h"

class CCalc;

namespace CV2004 {

class CNmeaDataDialog;

// Seconds from 1 January 1970 to 1 January 1988.
inline constexpr double kSeconds1970To1988 = 567993600.0;

class CNmeaDataManager : public CClient, public CCalcArrayInterface {
 public:
  static constexpr int kQueueLimit = 10;
  static constexpr int kCalcCount = 5;

  CNmeaDataManager();
  ~CNmeaDataManager() override;
  CNmeaDataManager(const CNmeaDataManager&) = delete;
  CNmeaDataManager& operator=(const CNmeaDataManager&) = delete;

  // Creates and starts the queue thread; 0 (no thread) when it cannot.
  int StartQueueThread();
  void StopThread();

  // CCalcArrayInterface: 0 scan count, 1 latitude, 2 longitude, 3 time,
  // 4 the fifth value (a pressure or temperature); a place may be empty.
  int GetCalcCount() override { return kCalcCount; }
  CCalc* GetCalc(int index) override;

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override;
  void EndOfCast() override;
  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int scanNumber) override;
  void QueueProcessedData(CProcessedData* data) override;
  CCalcArrayInterface* GetCalcArray() override { return this; }
  void InitializeAllCalcObjects(CCTD* configuration) override;

  // One line of the latest values to the cast's .nav file; 1 when written.
  int AddToNavFile();
  // Whether AddToNavFile would write now.
  static bool MayAddToNavFile();

  // The acquisition link's statuses, on the user-interface thread.
  // Status 24: the NMEA time base becomes that calendar time.
  void SetNmeaTime(const struct tm& time);
  // Status 24's payload: "Mar 5 2013 14:07:59" or "03/05/13 14:07:59"; a
  // date that is refused changes nothing. True when taken.
  bool OnNmeaTimeStatus(const char* payload);
  // Status 26: the archive began `scanCount` scans into the cast.
  void SetArchiveStart(unsigned long scanCount);
  // Status 26's payload, its first field a hexadecimal scan count; a field
  // that is no such number changes nothing. True when taken.
  bool OnArchiveStartStatus(const char* payload);
  // The first field of a payload as a hexadecimal number.
  static bool ParseHexScanCount(const char* payload, unsigned long* count);

  // The dialog (resource 139): open or close it; place it at the hub's top
  // left corner (its width, 0 when NMEA is off); make it anew after a
  // configuration change; bring it to the top.
  void ToggleNmeaDialog();
  int PlaceNmeaDialog();
  void RebuildNmeaDialog();
  void RaiseNmeaDialog();
  CNmeaDataDialog* GetDialog() const { return m_pDialog; }
  // The dialog's own calls as it opens and closes.
  void OnDialogDestroyed();

  // The dialog's place in the program setup ("NMEA_DialogPosition"),
  // read, applied and written by the hub, restored by the real-time link.
  static CControlWindowPosition& Place();

  bool IsNmeaEnabled() const { return m_bNmeaEnabled.load() != 0; }
  bool IsTimeInstrumentClock() const { return m_bTimeIsInstrumentClock.load() != 0; }
  double GetNmeaTimeBase() const { return m_dNmeaTimeBase.load(); }
  double GetArchiveStartOffset() const { return m_dArchiveStartOffset.load(); }
  int GetEntryCount() const { return m_nEntries; }
  // The .nav file of this cast, empty before its first entry.
  std::string GetNavFilePath() const;
  int GetUpdateInterval() const { return m_nUpdateInterval.load(); }

  // The entry line of these values, without its line end.
  std::string FormatEntry(double time, double latitude, double longitude, double fifth, double scanCount) const;
  // The time as the .nav file writes it.
  std::string FormatTime(double time) const;

 private:
  class CReceiver : public CQueueThreadOwner {
   public:
    explicit CReceiver(CNmeaDataManager* owner) : m_pOwner(owner) {}
    void OnProcessedData(CProcessedData* data) override { m_pOwner->TakeRecord(data); }

   private:
    CNmeaDataManager* m_pOwner;
  };
  void TakeRecord(CProcessedData* data);
  void DeleteCalcs();
  CCalc* TryCalc(int calcID);
  void CloseDialog();
  bool CreateDialog();
  void UpdateDialogAddButton();
  int WriteNav(const std::string& text, const char* failure);

  // The user-interface thread's: the .nav file and its flags, the dialog.
  int m_bWriteErrorLogged = 0;
  CNmeaDataDialog* m_pDialog = nullptr;
  // The queue thread sends the dialog its records by this handle.
  std::atomic<HWND> m_hDialog{nullptr};
  // Read by the queue thread and the hub while the user-interface thread
  // sets them.
  std::atomic<int> m_bNmeaEnabled{0};
  std::atomic<int> m_bFifthValueAvailable{0};
  std::unique_ptr<CCalc> m_calcs[kCalcCount];
  // The latest values: written by the queue thread, read by the
  // user-interface thread.
  std::atomic<double> m_dScanCount{0.0};
  std::atomic<double> m_dTime{0.0};
  std::atomic<double> m_dLatitude{0.0};
  std::atomic<double> m_dLongitude{0.0};
  std::atomic<double> m_dFifthValue{0.0};
  std::atomic<double> m_dNmeaTimeBase{0.0};
  std::atomic<double> m_dArchiveStartOffset{0.0};
  std::atomic<int> m_nUpdateInterval{1};
  double m_dScanInterval = 1.0;
  CClientQueue m_queue;
  int m_bNavCreated = 0;
  std::unique_ptr<TWUtility::CCastviewArchive> m_pNavFile;
  std::atomic<int> m_bTimeIs1970{0};
  std::atomic<int> m_bTimeIsInstrumentClock{0};
  int m_nEntries = 0;
  CReceiver m_receiver{this};
};

// The process's NMEA manager, made and started on first use; null when its
// queue thread cannot start.
CNmeaDataManager* GetNmeaDataManager();
// The manager when one exists; never makes one.
CNmeaDataManager* FindNmeaDataManager();
// At program exit.
void DeleteNmeaDataManager();

}  // namespace CV2004
