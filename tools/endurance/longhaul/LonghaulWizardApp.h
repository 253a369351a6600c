#pragma once
// The endurance wizard's application: its command line and the wizard it runs.
#include "platform/mfc/Afx.h"

class CLonghaulWizardCommandLineInfo : public CCommandLineInfo {
 public:
  // Only the two switches count, in any case of their letters.
  void ParseParam(const char* param, BOOL flag, BOOL last) override;

  BYTE m_b485Minnows = 0;    // "485Minnows": RS-485 for the TWL 81 without and with pump
  BYTE m_bInternalTest = 0;  // "TWLInternalTest": the Finish page saves test scripts
};

class CLonghaulWizardApp : public CWinApp {
 public:
  CLonghaulWizardApp();
  BOOL InitInstance() override;
  // Every help request shows the help file's contents.
  void WinHelp(DWORD_PTR data, UINT command = 0) override;

  CLonghaulWizardCommandLineInfo m_cmdInfo;
};

// The switches of the running wizard (none when another program runs it).
const CLonghaulWizardCommandLineInfo& LonghaulCommandLine();
