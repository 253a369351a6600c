/*
 * Runs the data conversion on a launcher thread that the controller owns through m_pLaunchUnitize.
 * Both entry points refuse while a launcher is held, ask the user, then hand three paths to
 * StartLaunchUnitize. The ending thread only raises an atomic flag; the next
 * IsLaunchUnitizeRunning call or the destructor then joins and frees it.
 */
#include "terminal/link/Algorithm.h"

#include "platform/os/Handles.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/LaunchUnitize.h"
#include "terminal/link/OptionUnitizeDialog.h"
#include "terminal/link/Settings.h"
#include "terminal/link/UploadParameters.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

CAlgorithm::CAlgorithm() = default;

CAlgorithm::~CAlgorithm() { WaitForLaunchUnitize(); }

void CAlgorithm::OnRxChars(std::span<const char> chars) {
  for (char c : chars) OnRxChar(c);
}

// Called on the launcher thread itself, so it may only set the flag: waiting or freeing here would
// make the thread wait for its own end.
void CAlgorithm::OnLaunchUnitizeThreadExit() { m_bLaunchUnitizeEnded = true; }

bool CAlgorithm::IsLaunchUnitizeRunning() {
  ReapFinishedLauncher();
  return m_pLaunchUnitize != nullptr;
}

int CAlgorithm::WaitForLaunchUnitize() {
  if (!m_pLaunchUnitize) return -1;
  m_pLaunchUnitize->WaitForThread();
  // The exit code is read after the thread has ended and before reset() destroys the object that
  // holds it.
  const int code = m_pLaunchUnitize->GetExitCode();
  m_pLaunchUnitize.reset();
  m_bLaunchUnitizeEnded = false;
  return code;
}

void CAlgorithm::ReapFinishedLauncher() {
  if (m_pLaunchUnitize && m_bLaunchUnitizeEnded) WaitForLaunchUnitize();
}

void CAlgorithm::SetLaunchUnitizeFolder(const char* folder) { m_strLaunchUnitizeFolder = folder; }

void CAlgorithm::MessageUseTWLZezuDozu(CUploadParameters& upload) {
  if (!GetOption_PromptLaunchUnitize()) return;
  if (CConvert::GetConvertType(upload.GetDeviceType(), 1) != CONVERT_MINNOW) return;
  if (IsLaunchUnitizeRunning()) return;
  COptionUnitizeDialog dialog;
  if (dialog.DisplayDialog() != IDYES) return;
  const CString path = upload.GetOutputPath();
  StartLaunchUnitize(upload.GetOutputPath(path, 1), upload.GetOutputPath(path, 2), upload.GetOutputPath(path, 0));
}

void CAlgorithm::LaunchUnitizeFromToolsMenu(CString configuration, CString input, CString output) {
  if (IsLaunchUnitizeRunning()) return;
  COptionUnitizeDialog dialog;
  if (dialog.DisplayDialog() != IDYES) return;
  StartLaunchUnitize(configuration, input, output);
}

void CAlgorithm::StartLaunchUnitize(CString configuration, CString input, CString output) {
  // Cleared before the thread starts; cleared afterwards, it could wipe out the signal of a
  // launcher that ends at once.
  m_bLaunchUnitizeEnded = false;
  m_pLaunchUnitize = std::make_unique<CLaunchUnitize>(this, configuration.GetString(), input.GetString(),
                                                      output.GetString());
  if (!m_strLaunchUnitizeFolder.IsEmpty()) m_pLaunchUnitize->SetProgramFolder(m_strLaunchUnitizeFolder.GetString());
  if (!m_pLaunchUnitize->StartThread()) {
    // Read before reset(), whose clean-up calls could replace the thread's last error.
    const DWORD error = GetLastError();
    m_pLaunchUnitize.reset();
    TWUtility::CDiagnostics::LogError("Failed to start thread for launching Data Conversion.", error,
                                      TWUtility::CDiagnostics::LOG_ERRORS);
  }
}

}  // namespace TWTerminal
