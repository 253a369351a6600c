#pragma once
// The shared-file-to-spreadsheet converter: reads a shared output file in XML
// form with the quick parser on a thread of its own and writes a
// tab-delimited table as it goes (a header row of the full names of each
// settings document, then a row per scan, each ending with LF). It tells its
// window of its start, progress and end by posted messages 1371, 1372, 1370.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/ThreadBase.h"

namespace CV2004 {

inline constexpr UINT WM_SFO_CONVERSION_DONE = 1370;      // wParam settings seen, lParam scans
inline constexpr UINT WM_SFO_CONVERSION_STARTED = 1371;
inline constexpr UINT WM_SFO_CONVERSION_PROGRESS = 1372;  // wParam percent

// What the parser may hold of a shared file: its texts are numbers and
// variable names, its elements three levels deep, so a file that is not one
// (or is damaged) ends the conversion instead of filling memory.
TWUtility::CQDParserLimits SharedFileParserLimits();

class CConvertSFO2Spreadsheet : public TWUtility::CQDParserDataSource,
                                public TWUtility::CQDParserEventHandler,
                                public TWUtility::CThreadBase {
 public:
  CConvertSFO2Spreadsheet();
  ~CConvertSFO2Spreadsheet() override;

  // 0, 1 (the input cannot be had) or 2 (the output cannot be made).
  int Initialize(HWND window, const char* inputPath, const char* outputPath);
  // Asks the run to end; the thread sees it at its next character. The
  // files are closed by the thread itself, which alone reads and writes them.
  void Stop();
  // Waits until the last run's thread has ended altogether (its last act,
  // the end message, included), so that the next run can start.
  void WaitForEnd();

  int Read() override;
  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void text(const std::string& text) override;
  void endElement(const std::string& name) override;

  int GetSettingsSeen() const { return m_nSettingsSeen; }
  int GetScanCount() const { return m_nScanCount; }

 protected:
  DWORD ThreadFunction() override;

 private:
  enum class EAction { kEndSettings, kEndScan, kColumn, kNothing };
  void UpdateProgress();
  void EndRow();
  void WriteColumn();
  void CloseFiles();
  // Ends the run from the thread (an error in the input).
  void StopHere();

  std::atomic<int> m_nStop{-1};
  std::vector<std::string> m_elementStack;
  std::string m_strCurrentText;
  std::unordered_map<std::string, EAction> m_tagTable;
  FILE* m_pInput = nullptr;
  FILE* m_pOutput = nullptr;
  bool m_bInputFailed = false;
  HWND m_hWindow = nullptr;
  int m_nSettingsSeen = 0;
  int m_nColumnCount = 0;
  int m_nScanCount = 0;
  uint64_t m_nCharactersRead = 0;
  uint64_t m_nInputSize = 0;
  int m_nLastPercentage = 0;
  std::string m_strInputPath;
  std::string m_strOutputPath;
};

}  // namespace CV2004
