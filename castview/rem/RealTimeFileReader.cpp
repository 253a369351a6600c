/*
 * Feeds a growing file to the byte queue from its own thread. ReadChar fetches one byte and waits
 * at the end of the file for more, TakeChar gathers the bytes in m_line, and HandOver puts them in
 * the queue. When the file shrinks or is replaced, ReadChar returns kRestart and Restart begins
 * again at the first byte. Open and Close stop the thread before they touch the file, since both
 * sides use the same file members without a lock.
 */
#include "castview/rem/RealTimeFileReader.h"

#include <sys/stat.h>

#include <cstring>

#include "castview/rem/DataProviderPartition.h"
#include "platform/os/Clock.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

CRealTimeFileReader::CRealTimeFileReader(CDataProviderPartition* partition, CSocketDataSource* queue,
                                         CFollowerHost* host)
    : CVAcq::CThread("CRealTimeFileReader"), m_pPartition(partition), m_pQueue(queue), m_pHost(host) {
  // An auto-reset event: one signal ends one wait. The loops end because of m_bStopRequest, which
  // WakeThread sets before it signals.
  m_hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

CRealTimeFileReader::~CRealTimeFileReader() {
  WakeThread();
  Stop();
  CloseFile();
  if (m_hWake) CloseHandle(m_hWake);
}

void CRealTimeFileReader::WakeThread() {
  m_bStopRequest = 1;
  if (m_hWake) SetEvent(m_hWake);
}

void CRealTimeFileReader::WaitAPoll() {
  if (m_hWake) WaitForSingleObject(m_hWake, kPollMs);
  else Sleep(kPollMs);
}

std::string CRealTimeFileReader::MakeStatusText(int kind) const {
  static const char* const kForms[] = {"%s not connected.", "%s [catching up] %s", "%s [reading in real-time] %s",
                                       "%s [not updating] %s"};
  if (kind < 0 || kind > 3) kind = 0;
  char text[600];
  // The first form has one placeholder, so the path is ignored there. A path too long for the
  // buffer is cut off.
  std::snprintf(text, sizeof text, kForms[kind], "Data Source: ", m_strPath.c_str());
  return text;
}

void CRealTimeFileReader::UpdateStatusText(int kind) {
  if (m_pPartition) m_pPartition->SetStatusText(MakeStatusText(kind));
}

bool CRealTimeFileReader::OpenFile() {
  // Reading only: Castview goes on appending to the file meanwhile.
  m_pFile = std::fopen(m_strPath.c_str(), "rb");
  m_nPosition = 0;
  if (!m_pFile) return false;
  struct stat info {};
  if (fstat(fileno(m_pFile), &info) == 0) {
    m_device = info.st_dev;
    m_inode = info.st_ino;
  }
  return true;
}

void CRealTimeFileReader::CloseFile() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

BOOL CRealTimeFileReader::Open(const std::string& path) {
  Stop();
  m_bStopRequest = 0;
  // A signal left from the last stop would cut the first poll short.
  if (m_hWake) ResetEvent(m_hWake);
  CloseFile();
  m_strPath = path;
  if (m_pPartition) m_pPartition->SetStatusText("Data Source: connecting...");
  m_nLineLength = 0;
  m_bReachedEnd = 0;
  m_bInRealTime = 0;
  m_nEmptyPolls = 0;
  if (OpenFile() && StartStoppableThread()) return TRUE;
  CloseFile();
  UpdateStatusText(0);
  return FALSE;
}

void CRealTimeFileReader::Close() {
  WakeThread();
  Stop();
  m_bStopRequest = 0;
  CloseFile();
  UpdateStatusText(0);
}

DWORD CRealTimeFileReader::ThreadFunction() {
  if (m_pPartition) m_pPartition->SetState(kStateReceiving);
  UpdateStatusText(1);
  while (!Stopping()) {
    const int c = ReadChar();
    if (c == kRestart) Restart();
    else TakeChar(c);
  }
  HandOver();
  // This file's bytes end here: the next connection parses from a fresh start.
  if (m_pQueue) m_pQueue->EndOfClient();
  if (m_pPartition) m_pPartition->SetState(0);
  m_bStopRequest = 0;
  CloseFile();
  UpdateStatusText(0);
  return 0;
}

void CRealTimeFileReader::HandOver() {
  if (m_nLineLength > 0 && m_pQueue) m_pQueue->Put(m_line, m_nLineLength);
  m_nLineLength = 0;
}

void CRealTimeFileReader::TakeChar(int c) {
  // ReadChar gives EOF only on a stop or while the file is missing. At the end of the file an
  // unfinished line stays held until more is appended.
  if (c == EOF) {
    HandOver();
    return;
  }
  m_line[m_nLineLength++] = static_cast<char>(c);
  // A line of 300 bytes with its newline goes over in pieces of 128, 128 and 44.
  if (c == '\n' || m_nLineLength >= kLineLength) HandOver();
}

bool CRealTimeFileReader::WasCutShortOrReplaced(off_t position) {
  struct stat open {};
  // With 5000 bytes read, a size of 1200 means the file was cut short, while 5000 only means
  // nothing new has come.
  if (fstat(fileno(m_pFile), &open) == 0 && open.st_size < position) return true;
  struct stat named {};
  // A path that names nothing for the moment is waited for, as Castview may
  // be about to create the file again.
  return stat(m_strPath.c_str(), &named) == 0 && (named.st_dev != m_device || named.st_ino != m_inode);
}

void CRealTimeFileReader::Restart() {
  const std::string line = m_strPath + " was cut short or replaced - reading it again from its beginning.";
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_WARNINGS);
  // What is held of a line belonged to the old content.
  m_nLineLength = 0;
  if (m_pQueue) m_pQueue->EndOfClient();
  CloseFile();
  // With this cleared, the content read again counts as catching up until its end is reached.
  m_bReachedEnd = 0;
  m_bInRealTime = 0;
  if (m_pHost) m_pHost->OnFollowerRestart();
  UpdateStatusText(1);
  if (!OpenFile()) UpdateStatusText(0);
}

int CRealTimeFileReader::ReadChar() {
  m_nEmptyPolls = 0;
  if (!m_pFile || Stopping()) {
    // A file that vanished on a restart is looked for again at each poll.
    if (!m_pFile && !Stopping()) {
      WaitAPoll();
      if (OpenFile()) UpdateStatusText(1);
      return EOF;
    }
    UpdateStatusText(0);
    return EOF;
  }
  // Counted here rather than asked of the stream for every character.
  const off_t position = m_nPosition;
  int c = std::getc(m_pFile);
  // The byte that ends a wait leaves through the loop below. Real time is announced at the next
  // byte that can be read without waiting.
  if (c != EOF && m_bReachedEnd && !m_bInRealTime) {
    if (m_pHost) m_pHost->OnFollowerRealTime();
    m_bInRealTime = 1;
    UpdateStatusText(2);
  }
  bool saidNotUpdating = false;
  while (m_pFile && !Stopping() && c == EOF) {
    m_bReachedEnd = 1;
    ++m_nEmptyPolls;
    if (WasCutShortOrReplaced(position)) return kRestart;
    WaitAPoll();
    // getc may go on returning EOF while the end-of-file indicator is set, so it is cleared and
    // the position set again before the next try.
    std::clearerr(m_pFile);
    fseeko(m_pFile, position, SEEK_SET);
    c = std::getc(m_pFile);
    // The 17th empty poll is the first above the threshold, after about 2.1 s. Clearing
    // m_bInRealTime lets real time be announced again when the file grows.
    if (!saidNotUpdating && m_nEmptyPolls > kNotUpdatingThreshold) {
      saidNotUpdating = true;
      m_bInRealTime = 0;
      UpdateStatusText(3);
    }
  }
  if (c != EOF) m_nPosition = position + 1;
  return c;
}

}  // namespace CVRem
