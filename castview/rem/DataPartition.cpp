/*
 * Feeds the bytes of a partition's queue through a quick-parser thread into the converted-data
 * parser and relays settings and complete scans to the sink. The quick parser's events arrive on
 * its own thread, go into m_parser, and come back through the listener methods or as the
 * scanComplete flag. The stream number ties it together: it decides when the parse state is reset
 * and which stream counts as having brought its settings. Stopping ends and joins the thread
 * before the queue is cleaned up.
 */
#include "castview/rem/DataPartition.h"

#include "platform/os/Messages.h"
#include "platform/os/Sync.h"

namespace CVRem {

TWUtility::CQDParserLimits ConvertedStreamLimits() {
  TWUtility::CQDParserLimits limits;
  limits.m_nMaxNameLength = 260;
  limits.m_nMaxTagLength = 1024;
  limits.m_nMaxTextLength = 4096;
  limits.m_nMaxDepth = 8;
  return limits;
}

CPartitionParserThread::CPartitionParserThread(TWUtility::CQDParserEventHandler* handler, CSocketDataSource* queue)
    : CQDParserThread(handler, queue), m_pQueue(queue) {
  // A manual-reset event stays set once the thread has ended, so a second Finish, such as the
  // destructor's after StopParserThread, does not block on it.
  m_hEnded = CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CPartitionParserThread::~CPartitionParserThread() {
  Finish();
  if (m_hEnded) CloseHandle(m_hEnded);
}

DWORD CPartitionParserThread::ThreadFunction() {
  const DWORD result = CQDParserThread::ThreadFunction();
  // Signalled after the base function has returned, when no more handler calls come from this
  // thread.
  if (m_hEnded) SetEvent(m_hEnded);
  return result;
}

// The end of file is forced so that a parser waiting for bytes in the queue wakes and sees the
// stop. The wait is skipped when the thread has already ended.
void CPartitionParserThread::Finish() {
  StopThread();
  m_pQueue->ForceEndOfFile();
  DWORD code = 0;
  if (m_hEnded && GetExitCode(&code) && code == STILL_ACTIVE)
    tw::os::WaitHandlingSentMessages(m_hEnded, [] { return false; });
}

std::unique_ptr<CPartitionParserThread> StartQuickParser(TWUtility::CQDParserEventHandler* handler,
                                                         CSocketDataSource* queue) {
  auto thread = std::make_unique<CPartitionParserThread>(handler, queue);
  thread->SetLimits(ConvertedStreamLimits());
  if (!thread->StartThread()) thread.reset();
  return thread;
}

CDataPartition::CDataPartition(CProcessedScanSink* sink) : m_pSink(sink) {}

CDataPartition::~CDataPartition() { StopParserThread(); }

BOOL CDataPartition::CreateThreads() {
  if (!m_pParserThread) m_pParserThread = StartQuickParser(this, &m_queue);
  return m_pParserThread ? TRUE : FALSE;
}

// The order matters: the queue is cleaned up after the join, when the parser thread can no longer
// be reading from it. A call without a thread does nothing, so the destructor may repeat it.
void CDataPartition::StopParserThread() {
  if (!m_pParserThread) return;
  m_pParserThread->Finish();
  m_pParserThread.reset();  // joins
  m_queue.Cleanup();
}

void CDataPartition::startDocument() {
  // A parse begins after the end of a stream or after input that did not
  // parse; only a new stream starts the parser afresh.
  const unsigned stream = m_queue.StreamBeingRead();
  if (stream != m_parser.GetStream()) m_parser.Reset(stream);
}

void CDataPartition::resetDocument() { m_parser.AbandonElement(); }

void CDataPartition::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  m_parser.StartElement(name, attributes);
}

void CDataPartition::text(const std::string& text) { m_parser.SetElementText(text); }

void CDataPartition::endElement(const std::string& name) {
  int scanComplete = 0;
  m_parser.EndElement(name, scanComplete);
  // A scan before the settings of its stream is dropped.
  if (scanComplete && m_parser.IsReady() && m_pSink) m_pSink->OnProcessedScan(m_parser);
}

void CDataPartition::OnSettingsBegin() {
  if (m_pSink) m_pSink->OnSettingsBegin(m_parser);
}

void CDataPartition::OnSettingsReady() {
  // Recorded before the sink is told, so GotSettings already answers true for this stream while
  // the sink handles the call.
  m_nReadyStream = m_parser.GetStream();
  if (m_pSink) m_pSink->OnSettingsReady(m_parser);
}

}  // namespace CVRem
