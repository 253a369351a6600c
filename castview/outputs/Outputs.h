#pragma once
// The fixed consumers the hub creates, as stand-ins: each constructs, starts
// its queue thread, takes its records and drops them, and accepts its
// settings.
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/QueuedClient.h"

class CWnd;

namespace CV2004 {

// The base of the three text outputs.
class CTextexport : public CQueuedClient {
 protected:
  explicit CTextexport(const char* nickname) : CQueuedClient(nickname, 10) {}
};

class CTextexportSharedFile : public CTextexport {
 public:
  CTextexportSharedFile() : CTextexport("CTextexportSharedFile") {}
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings);
  void ClearSkipCount() {}
};

class CTextexportSerialPort : public CTextexport {
 public:
  CTextexportSerialPort() : CTextexport("CTextexportSerialPort") {}
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings, BOOL reopen);
  void ClearSkipCount() {}
};

class CTextexportWinsock : public CTextexport {
 public:
  CTextexportWinsock() : CTextexport("CTextexportWinsock") {}
  // The owner frame would own the publisher's notification window.
  BOOL FinalConstruct(CWnd* owner);
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings);
  void ShutdownPublisher() {}
};

class CTWL65RemoteDisplay : public CQueuedClient {
 public:
  CTWL65RemoteDisplay() : CQueuedClient("CTWL65RemoteDisplay", 10) {}
  // 0 for none; otherwise empties the queue and returns 1.
  int OnSettingsChange(CTWL65RemoteDisplaySettings* settings);
};

class CAlarmManager : public CQueuedClient {
 public:
  CAlarmManager() : CQueuedClient("CAlarmManager", 10) {}
  int OnSettingsChange(SAlarmSettings* deckUnit, CTWL65RemoteDisplaySettings* remote, SAlarmSettingsPC* pc);
};

class CFireBottleClient : public CQueuedClient {
 public:
  CFireBottleClient() : CQueuedClient("CFireBottleClient", 20) {}
};

// The mark writer (.mrk).
class CStoreMarkData : public CQueuedClient {
 public:
  CStoreMarkData() : CQueuedClient("CStoreMarkData", 10) {}
  // Stores mark number n; 1 (the stand-in writes nothing).
  int StoreMark(int) { return 1; }
};

// The NMEA manager (.nav): one per process, made on first use.
class CNmeaDataManager : public CQueuedClient {
 public:
  // The process-wide instance, made and started when missing; null when it
  // cannot be made.
  static CNmeaDataManager* GetInstance();
  static void DeleteInstance();

 private:
  CNmeaDataManager() : CQueuedClient("CNmeaDataManager", 10) {}
};

}  // namespace CV2004
