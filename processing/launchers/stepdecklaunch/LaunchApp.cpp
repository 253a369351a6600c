/*
 * Starts the launcher and stays inside InitInstance for the program's whole life. The first
 * command-line argument is sorted by file extension, a setup file is also looked into for the
 * module it names, and the result is handed to a modal dialog that does the rest. InitInstance
 * returns FALSE on each path, so the framework starts no message loop of its own after the dialog
 * has closed.
 */
#include "processing/launchers/stepdecklaunch/LaunchApp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/com/Com.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Profile.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "processing/launchers/folders/Folders.h"
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"

namespace Stepdeck {

SLaunchArgument ReadLaunchArgument(const std::vector<std::string>& arguments) {
  SLaunchArgument found;
  if (arguments.empty() || arguments.front().empty()) return found;
  std::string path = arguments.front();
  if (path.size() >= 2 && path.front() == '"') path = path.substr(1, path.size() - 2);
  const size_t dot = path.find_last_of('.');
  const size_t separator = path.find_last_of("/\\");
  // The dot has to come after the last separator. In "C:\run.con\data" the dot is at 6 and the
  // separator at 10, so the name has no extension and the argument is ignored.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return found;
  std::string extension = path.substr(dot + 1);
  // Upper case makes ".psu" and ".PSU" alike. The parameter is an unsigned char because toupper is
  // undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (extension == "PSU") {
    const int kind = FindSetupFileKind(path);
    // A setup file that names no known module leaves the result at its defaults, and the launcher
    // then opens as if it had no argument.
    if (kind >= 0) {
      found.setupPath = path;
      found.setupKind = kind;
    }
  } else if (extension == "CON") {
    found.configurationPath = path;
  }
  return found;
}

int ReadVistaStyleOption() {
  std::string folder;
  if (!TWUtility::GetIniFilesFolder(folder)) return 0;
  char value[64] = {};
  GetPrivateProfileString("Options", "VistaStyleFileDialogs", "<<NOT FOUND>>", value, sizeof value,
                          (folder + "StepdeckSuite.ini").c_str());
  // atoi gives 0 for text that does not start with a number, so the "<<NOT FOUND>>" default also
  // ends as 0.
  return std::atoi(value);
}

}  // namespace Stepdeck

CStepdeckLaunchApp::CStepdeckLaunchApp() : CWinApp(Stepdeck::kLaunchTitle) {}

BOOL CStepdeckLaunchApp::InitInstance() {
  if (FAILED(CoInitialize(nullptr))) {
    AfxMessageBox("AfxOleInit() failed.");
    return FALSE;
  }
  TWUtility::CheckOldIniPath("StepdeckSuite.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  m_argument = Stepdeck::ReadLaunchArgument(m_arguments);
  m_pszHelpFilePath = "TWLZezuDozuessing.chm";
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(Stepdeck::ReadVistaStyleOption());

  CStepdeckLaunchDlg dialog;
  dialog.m_nCommandLineKind = m_argument.setupKind;
  dialog.m_setupPath = m_argument.setupPath;
  dialog.m_configurationPath = m_argument.configurationPath;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local variable, so the pointer must not outlive this function.
  m_pMainWnd = nullptr;
  // With nobody at the screen the launcher closes as soon as it opened: no
  // module processed anything, and the exit code says so.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "%s: nobody is at the screen, so the launcher closed without processing.\n",
                 Stepdeck::kLaunchTitle);
    m_nExitCode = 1;
  }
  return FALSE;
}
