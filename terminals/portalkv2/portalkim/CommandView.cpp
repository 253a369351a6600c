/*
 * Loads the command files that belong to a finished connect, and lets the user load one by hand.
 * WindowProc catches WM_LOAD_COMMAND_SET before the base view and passes its lParam to
 * OnLoadCommandSets, which reads the controller's records. The connect must therefore have filled
 * the records and settled the ID before the message is posted. Missing files and failed loads are
 * gathered during the loop and told afterwards, in one box for each kind.
 */
#include "terminals/portalkv2/portalkim/CommandView.h"

#include <string>
#include <vector>

#include "terminal/link/Application.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/LoadCommandFileDialog.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace pt66im {

using TWUtility::CDiagnostics;

namespace {

constexpr int kApplicationRow = 3;

// "Missing command file(s):" and the paths, as shown (the log has it on one line).
std::string MissingFilesText(const std::vector<std::string>& paths) {
  std::string text = "Missing command file";
  if (paths.size() > 1) text += "s";
  text += ":\n\n";
  for (const std::string& path : paths) text += path + "\n";
  text += "\nPlease contact Tarnwell Electronics to obtain ";
  text += paths.size() > 1 ? "these files." : "this file.";
  text += "\nNote: You can still use the program by typing commands.\nSee instrument manual for command list.";
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommandView, PT95::CCommandView)
  ON_COMMAND(PT95::ID_FILE_LOAD_COMMAND_FILE, &CCommandView::OnLoadCommandFileByHandIM)
END_MESSAGE_MAP()

void CCommandView::SetController(PT95::IShellController* controller) {
  PT95::CCommandView::SetController(controller);
  // Null when the controller is of another class; the methods below test for that before they use
  // it.
  m_pImController = dynamic_cast<CAlgorithm*>(controller);
}

LRESULT CCommandView::OnLoadCommandSets(LPARAM lParam) {
  // Zero asks for an unload; a successful connect posts its result, which is 1.
  if (lParam == 0) {
    UnloadCommandFile();
    return 1;
  }
  if (!m_pImController || !m_pImController->IdAvailable()) {
    CDiagnostics::Log("Cannot load command file without ID!", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  // The ID is set before the files are loaded, and it is the fixed or the detected one, as the
  // controller's settings say.
  SetID(m_pImController->IdInUse());
  std::vector<std::string> missing;
  bool failed = false;
  for (int index = 0; index < kRecords; ++index) {
    const CHardwareData& record = m_pImController->Record(index);
    record.DebugDump();
    if (record.m_bFileExists) {
      TWTerminal::SCommandFileParams params;
      params.m_chPrefix = record.m_chPrefix;
      TWTerminal::CopyToFixed(params.m_szFullPath, record.m_szCommandFilePath);
      TWTerminal::CopyToFixed(params.m_szFileName, record.m_szFileName);
      TWTerminal::CopyToFixed(params.m_szAlias, record.m_szAlias);
      TWTerminal::CopyToFixed(params.m_szFirmwareVersion, record.m_szFirmwareVersion);
      TWTerminal::CopyToFixed(params.m_szCommandSetVersion, record.m_szCommandSetVersion);
      // A file that fails to load does not stop the loop, so the other records still get their
      // commands.
      if (!LoadCommandFile(params)) failed = true;
    } else if (record.m_szCommandFilePath[0]) {
      // The record names a file that is not on the disk; an entirely empty record has no path and
      // does not come here.
      missing.push_back(record.m_szCommandFilePath);
    } else if (index == kRecordRemoteModem) {
      // Only the remote modem is reported when its record has no path; an empty local modem or
      // instrument record is passed over in silence.
      static constexpr char kUnknownRemote[] =
          "Failed to determine remote modem type - command file for remote modem cannot be loaded.";
      CDiagnostics::Log(kUnknownRemote, CDiagnostics::LOG_WARNINGS);
      if (!m_bToldUnknownRemoteModem) TWTerminal::PortalkMessageBox(kUnknownRemote, MB_ICONINFORMATION);
      m_bToldUnknownRemoteModem = true;
    }
  }
  if (!missing.empty()) {
    const std::string text = MissingFilesText(missing);
    std::string logged = text;
    for (char& c : logged)
      if (c == '\n') c = ' ';
    CDiagnostics::Log(logged.c_str(), CDiagnostics::LOG_ERRORS);
    TWTerminal::PortalkMessageBox(text.c_str(), MB_ICONINFORMATION);
  }
  if (failed) TWTerminal::PortalkMessageBox("Error loading command files - see log for details.", MB_OK);
  return 1;
}

void CCommandView::OnLoadCommandFileByHandIM() {
  TWTerminal::SCommandFileParams params;
  params.ReadIniFile();
  // Set after the stored parameters are read, so that this program's row and the ID in use replace
  // whatever was read.
  params.m_nApplication = kApplicationRow;
  params.m_nInstrumentID = m_pImController ? m_pImController->IdInUse() : 0;
  if (TWTerminal::CLoadCommandFileDialog::DisplayLoadCommandFileDialog(params, PT95::GetMainFrame()) != IDOK) return;
  // The stored choice changes only when the file loaded.
  if (LoadCommandFile(params)) params.WriteIniFile();
}

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PT95::WM_LOAD_COMMAND_SET) return OnLoadCommandSets(lParam);
  return PT95::CCommandView::WindowProc(message, wParam, lParam);
}

}  // namespace pt66im
