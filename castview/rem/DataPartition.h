#pragma once
// The part that the TCP and shared-file partitions share: the byte queue,
// the converted-data parser of this partition's streams and the quick-parser
// thread that feeds it, living from construction to destruction, and the
// relay of every complete scan and settings document to the data provider.
//
// Each partition parses its own streams with its own parser: two quick-parser
// threads must never work on one parse state.
#include <atomic>
#include <memory>

#include "castview/rem/DataProviderPartition.h"
#include "castview/rem/ProcessedDataParser.h"
#include "castview/rem/SocketDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/QDParserThread.h"

namespace CVRem {

// A partition's quick-parser thread. Its handler may be sending a scan to
// the user-interface thread when the owner stops it there, so Finish waits
// for its end handling the messages sent meanwhile, and only then joins it.
class CPartitionParserThread : public TWUtility::CQDParserThread {
 public:
  CPartitionParserThread(TWUtility::CQDParserEventHandler* handler, CSocketDataSource* queue);
  ~CPartitionParserThread() override;
  // Ends the parse (the queue's end comes first) and waits for the thread.
  void Finish();

 protected:
  DWORD ThreadFunction() override;

 private:
  CSocketDataSource* m_pQueue;
  HANDLE m_hEnded = nullptr;
};

// Bounds that fit the converted-data stream and the bottle-fire status texts:
// short names, tags with one attribute, texts of a few KB, three levels.
TWUtility::CQDParserLimits ConvertedStreamLimits();

// A quick-parser thread started on the queue with those bounds; null when it
// cannot start.
std::unique_ptr<CPartitionParserThread> StartQuickParser(TWUtility::CQDParserEventHandler* handler,
                                                         CSocketDataSource* queue);

// What the partitions tell the data provider, on their quick-parser threads.
class CProcessedScanSink {
 public:
  virtual ~CProcessedScanSink() = default;
  // A data partition starts connecting: what was received before is void.
  virtual void OnPartitionStart() = 0;
  virtual void OnSettingsBegin(CProcessedDataParser& parser) = 0;
  virtual void OnSettingsReady(CProcessedDataParser& parser) = 0;
  virtual void OnProcessedScan(CProcessedDataParser& parser) = 0;
};

class CDataPartition : public CDataProviderPartition,
                       public TWUtility::CQDParserEventHandler,
                       private CProcessedDataParserListener {
 public:
  explicit CDataPartition(CProcessedScanSink* sink);
  ~CDataPartition() override;

  // Starts the quick-parser thread; FALSE when it cannot.
  BOOL CreateThreads();
  CSocketDataSource& GetQueue() { return m_queue; }
  CProcessedDataParser& GetParser() { return m_parser; }
  // Whether the stream (a queue stream number) brought a complete settings
  // document; stays true after the stream ended.
  bool GotSettings(unsigned stream) const { return m_nReadyStream.load() == static_cast<long long>(stream); }

  // The quick parser's events.
  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override;
  void text(const std::string& text) override;
  void resetDocument() override;

 protected:
  // Ends the quick-parser thread; the derived partition has ended its source.
  void StopParserThread();

  CProcessedScanSink* m_pSink;

 private:
  void OnSettingsBegin() override;
  void OnSettingsReady() override;

  CSocketDataSource m_queue;
  CProcessedDataParser m_parser{this};
  std::unique_ptr<CPartitionParserThread> m_pParserThread;
  std::atomic<long long> m_nReadyStream{-1};
};

}  // namespace CVRem
