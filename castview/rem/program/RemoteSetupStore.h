#pragma once
// CastviewRem's program setup as the program keeps it: the current setup,
// the saved copy it is compared with, and where it is stored. At start-up it
// opens the command line's setup, else the one CastviewRem.ini names, else
// the default CastviewRem.psa of the program's own folder under the local
// application data (copied first from the program's folder).
#include <string>

#include "castview/rem/RemoteProgramSetupData.h"

namespace CVRem {

inline constexpr const char* kRemoteDisplayName = "Castview Remote";

class CRemoteSetupStore {
 public:
  CRemoteSetupStore(std::string iniFilePath, std::string programFolder);

  // True when a setup file was read; otherwise the defaults stay (logged).
  // `commandLineNamesSetup`: the command line gave a setup (possibly one
  // whose path was too long, and so is empty).
  bool OnStartup(const std::string& commandLinePsaPath, bool commandLineNamesSetup);
  // Reads `path` and makes it the current and the saved setup and the one
  // CastviewRem.ini names. False when it could not be read (the user was
  // told why); the current setup then stays as it was.
  bool OpenFile(const std::string& path);
  // Writes the current setup to `path` and, on success, makes it the saved
  // copy and the one CastviewRem.ini names. False (shown and logged) on failure.
  bool SaveAs(const std::string& path);
  // Back to the setup as last opened or saved.
  void Restore() {
    m_current = m_saved;
    m_bModified = false;
  }
  const std::string& GetIniFilePath() const { return m_strIniFilePath; }
  bool Save() { return SaveAs(m_current.m_strSetupFilePath); }
  bool NamesFile() const { return m_current.m_strSetupFilePath != kUntitledSetup && !m_current.m_strSetupFilePath.empty(); }
  bool IsModified() const { return m_bModified || m_current != m_saved; }
  void ClearModified() {
    m_saved = m_current;
    m_bModified = false;
  }
  // A change outside the settings record (the display windows).
  void SetModified() { m_bModified = true; }
  // The display windows' part of the file ("Clients"), or null.
  void SetClients(TWLXML::IDocObj* clients) { m_pClients = clients; }

  CRemoteProgramSetupData& Current() { return m_current; }
  const std::string& GetSetupFilePath() const { return m_current.m_strSetupFilePath; }
  // "Castview Remote - <path>[*] ", with the star while changes are unsaved.
  std::string Title() const;

 private:
  std::string DefaultSetupPath() const;
  void RecordSetupFilePath();

  std::string m_strIniFilePath;
  std::string m_strProgramFolder;
  CRemoteProgramSetupData m_current;
  CRemoteProgramSetupData m_saved;
  TWLXML::IDocObj* m_pClients = nullptr;
  bool m_bModified = false;
};

}  // namespace CVRem
