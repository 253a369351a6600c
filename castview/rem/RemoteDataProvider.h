#pragma once
// CastviewRem's data provider, the part that produces scans: its TCP and
// shared-file partitions, the table of transmitted variables that every
// complete scan fills, and the hand-over of each scan to the client hub,
// which builds the display windows' records from the table. Nothing is
// computed here: a display variable shows what Castview sent for it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "castview/rem/DataProviderPartitionRemoteData.h"
#include "castview/rem/DataProviderPartitionXMLFiles.h"
#include "castview/rem/TransmittedVariableTable.h"

class CCalc;

namespace CVRem {

// What the provider needs of the client hub (CastviewRem's form of
// Castview's client manager). The scan-processing lock guards the table.
class CRemoteHub {
 public:
  virtual ~CRemoteHub() = default;
  virtual void LockScanProcessing() = 0;
  virtual void UnlockScanProcessing() = 0;
  // The displays bind their variables again (the variable list changed).
  virtual void InitializeAllCalcObjects() = 0;
  // Hands the scan now in the table to the displays, on the user-interface
  // thread; returns when they have it (the synchronous message 1371).
  virtual void HandOverScan() = 0;
  virtual BOOL AreDisplayQueuesClear() = 0;
  // The Erase All Plots command, at each Connect unless the setup says not to.
  virtual void EraseAllPlots() {}
};

// Where the data comes from, as the program setup says.
struct SRemoteSourceSettings {
  int32_t m_nCastviewAddress = 0x7F000001;
  int m_nProcessedDataPort = 49161;
  std::string m_strSharedFilePath;
  int m_bUseSharedFile = 0;
  // The check box "Do not update displays while catching up to real-time."
  int m_bUpdateDisplaysWhileCatchingUp = 0;
  // The command line's QueueTest: never wait for the displays.
  int m_bQueueTest = 0;
  int m_bDoNotErasePlotsOnConnect = 0;
};

class CRemoteDataProvider : public CProcessedScanSink, public CDisplayModeHost {
 public:
  explicit CRemoteDataProvider(CRemoteHub* hub);
  ~CRemoteDataProvider() override;
  CRemoteDataProvider(const CRemoteDataProvider&) = delete;
  CRemoteDataProvider& operator=(const CRemoteDataProvider&) = delete;

  // Makes the partitions and starts their quick-parser threads; FALSE when
  // one cannot be made.
  BOOL Initialize();
  void SetSourceSettings(const SRemoteSourceSettings& settings) { m_settings = settings; }
  const SRemoteSourceSettings& GetSourceSettings() const { return m_settings; }

  // The Connect and Disconnect commands and their enabled states.
  BOOL Connect();
  void Disconnect();
  BOOL CanConnect() const { return IsStopped(); }
  BOOL CanDisconnect() const;
  // Neither data partition is active.
  BOOL IsStopped() const;

  void SetDisplayUpdateMode(BOOL caughtUp) override;
  bool GetDisplayUpdates() const { return m_bDisplayUpdates.load(); }
  bool GetWaitForDisplays() const { return m_bWaitForDisplays.load(); }

  // The table, under the hub's scan-processing lock.
  double GetTransmittedValue(const CCalc* calc);
  BOOL IsTransmittedVariable(const CCalc* calc);
  int GetTransmittedDigits(const CCalc* calc);
  BOOL HaveVariableList();
  // The stream's seconds between updates, from the partition whose
  // settings were read; 0 when neither has any.
  double GetSecondsBetweenUpdates();
  double GetLatestPressure();
  BOOL HasPressureField();
  CTransmittedVariableTable& GetTable() { return m_table; }
  // Fills the table from the variable list of a Castview program setup's
  // shared-file or TCP output (at most 15); FALSE, with the table as it
  // was, when the file is no such setup.
  BOOL ReadVariableListFromCastviewFile(const std::string& path, BOOL fromSharedFile);

  CRemoteHub* GetHub() const { return m_pHub; }
  CDataProviderPartitionRemoteData* GetTCPPartition() { return m_pTCP.get(); }
  CDataProviderPartitionXMLFiles* GetSharedFilePartition() { return m_pSharedFile.get(); }

 private:
  void OnPartitionStart() override;
  void OnSettingsBegin(CProcessedDataParser& parser) override;
  void OnSettingsReady(CProcessedDataParser& parser) override;
  void OnProcessedScan(CProcessedDataParser& parser) override;

  class CScanLock;

  CRemoteHub* m_pHub;
  SRemoteSourceSettings m_settings;
  std::atomic<bool> m_bDisplayUpdates{true};
  std::atomic<bool> m_bWaitForDisplays{false};
  CTransmittedVariableTable m_table;
  std::unique_ptr<CDataProviderPartitionRemoteData> m_pTCP;
  std::unique_ptr<CDataProviderPartitionXMLFiles> m_pSharedFile;
};

}  // namespace CVRem
