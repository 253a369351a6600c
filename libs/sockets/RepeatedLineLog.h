#pragma once
// Keeps lines that a peer can make the servers write over and over (refused
// connections, failed sends, bad commands) from flooding the diagnostics
// log. Of each kind, the first few lines within a minute of the suite clock
// are written; later ones are only counted, and the count is written with the
// next line of that kind after the minute, or when the log is flushed.
#include <cstdint>
#include <mutex>
#include <string>

namespace TWSockets {

class CRepeatedLineLog {
 public:
  static constexpr int LINES_PER_PERIOD = 10;
  static constexpr uint32_t PERIOD_MS = 60000;

  // `kind` begins the line that gives the count, e.g. "Remote bottle fire
  // server command errors".
  explicit CRepeatedLineLog(const char* kind);
  ~CRepeatedLineLog();
  CRepeatedLineLog(const CRepeatedLineLog&) = delete;
  CRepeatedLineLog& operator=(const CRepeatedLineLog&) = delete;

  // Writes the line at the level, or counts it; true when it was written.
  bool Log(const std::string& line, int level);
  // Writes the count of the lines not written, if any.
  void Flush();

 private:
  void WriteCountLocked();

  std::string m_strKind;
  std::mutex m_mutex;
  uint64_t m_periodStart = 0;
  bool m_bStarted = false;
  int m_nWritten = 0;
  int64_t m_nNotWritten = 0;
  int m_nLevel = 0;  // of the lines counted
};

}  // namespace TWSockets
