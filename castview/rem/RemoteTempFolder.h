#pragma once
// CastviewRem's folder for temporary files, apart from Castview's: both
// programs make their files with the same prefixes, and a CastviewRem that
// starts on a computer where Castview runs must never take Castview's live
// files for leftovers. The clean-up at start-up touches only this folder, and
// only while no other CastviewRem uses it.
#include <memory>
#include <string>

#include "castview/hub/program/TempFolderInstances.h"

namespace CVRem {

class CRemoteTempFolder {
 public:
  CRemoteTempFolder();
  ~CRemoteTempFolder();
  CRemoteTempFolder(const CRemoteTempFolder&) = delete;
  CRemoteTempFolder& operator=(const CRemoteTempFolder&) = delete;

  // Finds or makes <temporary files>/Tarnwell/CastviewRem/ and takes this
  // program's place in it; FALSE (logged) when the folder cannot be made.
  BOOL Prepare();
  // Deletes the leftover temporary files of the folder unless another
  // CastviewRem runs; the number of other CastviewRems.
  int CleanUp();
  // With the separator at its end.
  const std::string& GetFolder() const { return m_strFolder; }

 private:
  std::string m_strFolder;
  std::unique_ptr<CV2004::CTempFolderInstances> m_pUsers;
};

}  // namespace CVRem
