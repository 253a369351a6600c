#pragma once
// The bottle-fire link to Castview's remote bottle-fire server: a command
// connection on which CastviewRem sends fire commands and a status
// connection on which Castview sends a status after every change and a
// reply after every firing. The status parser runs on the partition's own
// quick-parser thread; what a status changes reaches the user-interface
// thread through the host, never by writing the program setup from here.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "castview/rem/BottleFireStatus.h"
#include "castview/rem/DataPartition.h"
#include "castview/rem/DataProviderPartition.h"
#include "castview/rem/ReceiverThread.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/QDParserThread.h"

namespace CVRem {

// What the partition tells the program, on its threads: the program posts
// each to its user-interface thread.
class CBottleFireHost {
 public:
  virtual ~CBottleFireHost() = default;
  // A complete status; `firedBottle` is the bottle of a fired reply that
  // came before it (-1 without one).
  virtual void OnStatusApplied(const CBottleFireStatus& status, bool sequenceChanged, int firedBottle) = 0;
  // A BottleFired (kind 1) or NextBottleFired (kind 0, bottle 0) reply.
  virtual void OnBottleFiredReply(int kind, int bottle) = 0;
  // The connection's state changed (the dialog's buttons).
  virtual void OnConnectionChanged() = 0;
};

class CDataProviderPartitionBottleFire;

class CBottleFireStatusReceiverThread : public CReceiverThread {
 public:
  CBottleFireStatusReceiverThread(CDataProviderPartitionBottleFire* partition, CSocketDataSource* queue);
  ~CBottleFireStatusReceiverThread() override;

  BOOL Connect(int statusPort, int commandPort);
  void Cleanup();
  // The bytes sent, or 0 when the send failed (the command connection is
  // then closed).
  int Send(const char* bytes, int length);
  // 2 with the command connection, plus 1 with the status connection.
  int GetConnectionState();
  std::string MakeStatusText();

 protected:
  DWORD ThreadFunction() override;

 private:
  void UpdateStatusText();

  CDataProviderPartitionBottleFire* m_pBottleFire;
  int m_nCommandPort = 0;
  std::unique_ptr<TWSockets::CSocketSlot> m_pCommand;
  // Logged once per connection: a failure of a later connection is news.
  std::atomic<bool> m_bSendFailureLogged{false};
};

class CDataProviderPartitionBottleFire : public CDataProviderPartition, public TWUtility::CQDParserEventHandler {
 public:
  explicit CDataProviderPartitionBottleFire(CBottleFireHost* host);
  ~CDataProviderPartitionBottleFire() override;

  BOOL CreateThreads();
  void SetSource(int32_t address, int statusPort, int commandPort);
  BOOL OnStart() override;
  void OnStop() override;

  // Mode 0 the next bottle, 1 the given bottle, 2 the table's next position;
  // a bottle of 0 sends nothing.
  void SendFireCommand(int mode, int bottle, const SWaterSamplerData& setup);
  BOOL CanFireBottle(const SWaterSamplerData& setup);
  int GetNextTableDrivenPosition(const SWaterSamplerData& setup);
  CBottleFireStatus GetStatus();
  bool HasStatus() const { return m_bStatusReceived.load(); }
  CBottleFireStatusReceiverThread& GetReceiver() { return m_receiver; }
  CBottleFireHost* GetHost() const { return m_pHost; }

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void text(const std::string& text) override;
  void resetDocument() override;

 protected:
  DWORD ThreadFunction() override;

 private:
  void ApplyStatus();
  // An Error or ParseError reply: Castview did not fire what was asked.
  void ReportRefusal(const std::string& reply);

  CBottleFireHost* m_pHost;
  CSocketDataSource m_queue;
  CBottleFireStatusReceiverThread m_receiver;
  std::unique_ptr<CPartitionParserThread> m_pParserThread;
  int32_t m_nAddress = 0x7F000001;
  int m_nStatusPort = 49168;
  int m_nCommandPort = 49167;

  // The status parser's state (its quick-parser thread only).
  int m_bFiredReplyPending = 0;
  int m_nFiredBottle = 0;
  int m_bCapturing = 0;
  int m_received[5] = {};
  std::string m_strElementText;
  CBottleFireStatus m_newStatus;

  std::mutex m_statusLock;
  CBottleFireStatus m_status;
  std::atomic<bool> m_bStatusReceived{false};
  // The bottle of the last fire command (0 for the next bottle, -1 before any).
  int m_nLastBottleAsked = -1;
};

}  // namespace CVRem
