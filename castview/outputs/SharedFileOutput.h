#pragma once
// The converted-data stream into one file per cast that other programs
// read while it grows.
#include <cstdio>
#include <mutex>
#include <string>

#include "castview/outputs/Textexport.h"

namespace CV2004 {

class CTextexportSharedFile : public CTextexport {
 public:
  CTextexportSharedFile();
  ~CTextexportSharedFile() override;

  using CTextexport::FinalConstruct;
  int OnChangeSettings(CCTD* configuration, CSharedFileOutputData* settings);
  // The hub hands its whole text-output record; this output takes its part.
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings) {
    return OnChangeSettings(configuration, settings ? &settings->m_SharedFileOutputData : nullptr);
  }
  void ClearSkipCount();

  // 1 when the file was created (and its head written).
  int DoCreateFile();
  void DoCloseFile();
  // This output's settings document to the end of the file; 1 when whole.
  int WriteSettingsToFile();
  int WriteString(const std::string& text);
  // The "#" header closed by "*END*" of a run with the CalcTest switch.
  int WriteCnvHeader();

  void OnProcessedData(CProcessedData* data) override;
  int BeginNewCast() override;
  void EndOfCast() override;

  bool IsFileOpen();

 private:
  int WriteBytes(const char* bytes, std::size_t size);

  std::FILE* m_file = nullptr;
  int m_nSkipCount = 0;
  CSharedFileOutputData* m_pSharedSettings = nullptr;
  std::string m_strCurrentPath;
  // The settings last applied, to tell whether a change changed anything.
  CSharedFileOutputData m_lastApplied;
  // A failed write is logged once per file.
  int m_bWriteFailureLogged = 0;
  std::recursive_mutex m_lock;
};

}  // namespace CV2004
