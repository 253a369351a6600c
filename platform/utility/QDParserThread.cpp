/*
 * Runs parse after parse on one thread until a stop is asked for. The loop looks at the stop flag
 * only between parses, so a Read that blocks holds up both the stop and the destructor's join.
 * Flags and exit code are atomics shared with the owner, while the mutex guards starting and
 * joining.
 */
#include "platform/utility/QDParserThread.h"

namespace TWUtility {

namespace {

// Counts what the parse takes, so that a source that is only at its end
// again and again does not keep a processor busy.
class CountingSource : public CQDParserDataSource {
 public:
  explicit CountingSource(CQDParserDataSource* source) : source_(source) {}
  int Read() override {
    int c = source_->Read();
    if (c >= 0) ++count_;
    return c;
  }
  std::size_t count_ = 0;

 private:
  CQDParserDataSource* source_;
};

}  // namespace

CQDParserThread::CQDParserThread(CQDParserEventHandler* handler, CQDParserDataSource* source)
    : m_pHandler(handler), m_pSource(source) {}

CQDParserThread::~CQDParserThread() {
  StopThread();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_thread.joinable()) m_thread.join();
}

int CQDParserThread::StartThread() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_pHandler || !m_pSource || m_bRunning) return 0;
  // A thread that has ended still has to be joined: assigning to a joinable std::thread would
  // terminate the program.
  if (m_thread.joinable()) m_thread.join();
  m_bStop = false;
  // Set before the thread exists, so a run that ends at once cannot have its own false
  // overwritten.
  m_bRunning = true;
  m_dwExitCode = STILL_ACTIVE;
  try {
    m_thread = std::thread([this] {
      // The code is stored before m_bRunning drops, so whoever sees the thread ended reads its
      // final code.
      m_dwExitCode = ThreadFunction();
      m_bRunning = false;
    });
  } catch (const std::system_error&) {
    m_bRunning = false;
    m_dwExitCode = 0;
    return 0;
  }
  m_bStarted = true;
  return 1;
}

void CQDParserThread::StopThread() { m_bStop = true; }

BOOL CQDParserThread::GetExitCode(DWORD* code) {
  if (!code || !m_bStarted) return FALSE;
  *code = m_bRunning ? STILL_ACTIVE : m_dwExitCode.load();
  return TRUE;
}

DWORD CQDParserThread::ThreadFunction() {
  CountingSource source(m_pSource);
  while (!m_bStop) {
    std::size_t before = source.count_;
    bool broken = false;
    try {
      CQDParser::Parse(m_pHandler, &source, m_limits);
    } catch (CQDParserException* e) {
      e->Delete();
      broken = true;
    } catch (CQDParserEventHandlerException* e) {
      e->Delete();
      broken = true;
    } catch (CQDParserDataSourceException* e) {
      e->Delete();
      broken = true;
    } catch (...) {
      return 1;
    }
    if (broken) m_pHandler->resetDocument();
    else if (source.count_ == before) std::this_thread::yield();
  }
  return 0;
}

}  // namespace TWUtility
