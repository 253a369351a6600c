/*
 * Starts and ends the Convert95 program. InitInstance reads the command line, names the settings
 * file, opens the log from its settings and builds the tag map, in that order, as later steps rely
 * on earlier ones. It then either runs the dialog or, with no user at the screen, converts the
 * named upload directly and keeps the result as exit code. ExitInstance closes the log and
 * destroys the tag map.
 */
#include "tools/converters/convert95/Convert95App.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mfc/Renderer.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/converters/convert95/Convert95Dlg.h"
#include "tools/converters/convert95/Convert95data.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

using TWUtility::CDiagnostics;

constexpr unsigned kConvert95Row = 4;

}  // namespace

void CConvert95CommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
  // The first plain word is the upload; switches are the shared ones.
  if (!flag && m_strFileName.IsEmpty() && param) m_strFileName = param;
  // The base sees every parameter, the file name included. Only the first plain word is kept as
  // the upload; later ones do not replace it.
  ParseParamBase(param, flag, last);
}

// Sets only the fixed fields; log path, keep-a-log and level come from the settings file in
// InitInstance.
CConvert95App::CConvert95App() : CWinApp("Convert95") {
  m_diagnostics.programName = "Convert95";
  m_diagnostics.helpTopic = 10;
  m_diagnostics.showHelp = 1;
}

BOOL CConvert95App::InitInstance() {
  TWTerminal::SetApplication(kConvert95Row);
  ParseCommandLine(m_commandLine);
  const std::string iniName =
      m_commandLine.m_bIniFileTitleValid ? std::string(m_commandLine.m_strIniFileTitle.GetString()) + ".ini"
                                         : std::string("PortalkV2.ini");
  TWUtility::CheckOldIniPath(iniName.c_str());
  // Has to precede the reads below, which take their values from the settings file named here.
  TWTerminal::SetIniFileName(iniName.c_str());
  TWUtility::CHelp::InitializeHtmlHelpPath("Portalk232.chm");

  static const char kPathNotFound[] = "<path not found>";
  char value[260] = {};
  // The marker is returned when the key is missing. A missing key and an empty value both lead to
  // the default log path.
  if (TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, kPathNotFound, value, sizeof value) > 0 &&
      std::strcmp(value, kPathNotFound) != 0)
    m_diagnostics.logPath = value;
  else
    m_diagnostics.logPath = TWTerminal::GetDefaultErrorLogPath();
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, "1", value, sizeof value);
  // atoi gives 0 for text that is no number, so such a value turns the log off.
  m_diagnostics.keepLog = std::atoi(value) != 0 ? 1 : 0;
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "2", value, sizeof value);
  m_diagnostics.level = std::atoi(value);
  if (m_diagnostics.keepLog) {
    CDiagnostics::Initialize(m_diagnostics.logPath.GetString(), m_diagnostics.level, 0);
    CDiagnostics::Log("Convert95 is starting up.", CDiagnostics::LOG_ERRORS);
  }
  // The default name was already chosen above; the message waits until the log has been set up.
  if (!m_commandLine.m_bIniFileTitleValid) {
    const std::string line = "Invalid title for .ini file specified on the command line - " +
                             std::string(m_commandLine.m_strIniFileTitle.GetString()) +
                             ".  Defaulting to PortalkV2.ini.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  }
  // Needed by both ways of converting below, and undone in ExitInstance.
  CConvert95data::InitializeTagMap();

  const std::string file = m_commandLine.m_strFileName.GetString();
  // A name that IsFile rejects is treated as if none had been given.
  const bool fileGiven = !file.empty() && IsFile(file.c_str()) != 0;
  if (fileGiven) TWTerminal::CConvert::SaveFolderToIniFile(file.c_str(), 1);
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    m_nExitCode = ConvertWithoutUser(fileGiven ? file.c_str() : nullptr);
    return FALSE;
  }
  CConvert95Dlg dialog(m_diagnostics);
  // Set before DoModal, because OnInitDialog derives the two output names from it.
  if (fileGiven) dialog.SetInputPath(file);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local object, so the pointer must not outlive this function.
  m_pMainWnd = nullptr;
  return FALSE;
}

// Converts on the calling thread with OpenFiles and Convert, where the dialog uses
// BeginDataConversion and a thread. Formats and columns keep the defaults of the parameter
// structure.
int CConvert95App::ConvertWithoutUser(const char* path) {
  if (!path) {
    std::fprintf(stderr, "Convert95: there is no screen, and no upload to convert was named on the command line.\n");
    return 1;
  }
  CBeginDataConversionParams params;
  std::strncpy(params.m_szInputPath, path, sizeof params.m_szInputPath - 1);
  const CString pressure = TWTerminal::CConvert::ConstructOutputPathFromInputPath(path, ".txt", "_press");
  const CString reference = TWTerminal::CConvert::ConstructOutputPathFromInputPath(path, ".txt", "_ref");
  std::strncpy(params.m_szPressurePath, pressure.GetString(), sizeof params.m_szPressurePath - 1);
  std::strncpy(params.m_szReferencePath, reference.GetString(), sizeof params.m_szReferencePath - 1);
  // Stays 0, as nobody can cancel here. Declared before the converter, which holds its address, so
  // it is destroyed after it.
  std::atomic<int> cancel{0};
  CConvert95data converter(&cancel);
  const int started = converter.OpenFiles(params);
  if (started != START_OK) {
    std::fprintf(stderr, "Convert95: the conversion of %s could not start (error %d).\n", path, started);
    return 1;
  }
  const int code = converter.Convert();
  std::fprintf(stderr, "Convert95: %s %s\n", path, CConvert95Dlg::EndCodeText(code));
  // Running out of data and an invalid page also count as success for the exit code; every other
  // end code gives 1.
  return code == END_SUCCESS || code == END_NO_MORE_DATA || code == END_INVALID_PAGE ? 0 : 1;
}

int CConvert95App::ExitInstance() {
  // Logged before Cleanup. The dialog was destroyed when InitInstance returned, and its destructor
  // waits for the thread, so no window's conversion still uses the tag map.
  CDiagnostics::Log("Convert95 is shutting down.", CDiagnostics::LOG_ERRORS);
  CDiagnostics::Cleanup();
  CConvert95data::DestroyTagMap();
  return CWinApp::ExitInstance();
}

}  // namespace PT95
