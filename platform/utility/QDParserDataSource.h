#pragma once
// Where the quick XML parser takes its characters from, one at a time.
#include <atomic>
#include <cstdio>
#include <string>

namespace TWUtility {

class CQDParserDataSource {
 public:
  virtual ~CQDParserDataSource();
  // The next character (0 to 255), or -1 at the end of the data. A source
  // may block here until data arrives.
  virtual int Read() = 0;
};

// Characters of a file, byte by byte.
class CQDParserFileDataSource : public CQDParserDataSource {
 public:
  CQDParserFileDataSource();
  ~CQDParserFileDataSource() override;
  CQDParserFileDataSource(const CQDParserFileDataSource&) = delete;
  CQDParserFileDataSource& operator=(const CQDParserFileDataSource&) = delete;

  // Opens the file (closing one opened before); non-zero when it is open.
  int Initialize(const std::string& path);
  void Cleanup();
  // Every later Read gives -1, so a parse running on the file ends there.
  // May be called from any thread.
  void ForceEndOfFile();
  int Read() override;

  // Where the next character stands: line from 1, column counted from 0 in
  // the line (the number of characters read on it so far).
  int m_nLine = 1;
  int m_nColumn = 0;

 private:
  std::FILE* m_pFile = nullptr;
  std::atomic<bool> m_bForcedEnd{false};
};

}  // namespace TWUtility
