#pragma once
// The command line every terminal program shares. Programs derive their own
// from it and hand it the switches they do not handle themselves.
//
// A word that begins with '/' is a switch only when its next letters name one
// of the switches here (or of the program's), so an absolute path stays a
// path; a word that begins with '-' is always a switch.
#include "platform/mfc/App.h"

namespace TWTerminal {

class CTerminalCommandLineInfo : public CCommandLineInfo {
 public:
  CTerminalCommandLineInfo() = default;
  ~CTerminalCommandLineInfo() override = default;

  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  // One word: nothing for a word that is not a switch; a switch (the text
  // after its '/' or '-') is tested against every switch in turn.
  void ParseParamBase(const char* param, BOOL flag, BOOL last);

  // The command line registered for the launcher of the logger software.
  static CTerminalCommandLineInfo* GetGlobalInstance() { return m_pGlobalInstance; }
  static void SetGlobalInstance(CTerminalCommandLineInfo* instance) { m_pGlobalInstance = instance; }

  CString m_strIniFileTitle = "PortalkV2";
  int m_bIniFileTitleValid = 1;
  int m_bLoop = 0;
  int m_bCal = 0;
  int m_bDebug = 0;
  CString m_strTimeZoneOption;
  CString m_strJavaInitialHeapOption;
  CString m_strJavaMaximumHeapOption;
  int m_bHasTimeZoneOption = 0;
  int m_bHasJavaInitialHeapOption = 0;
  int m_bHasJavaMaximumHeapOption = 0;
  int m_bConnectAtStartup = 1;

 protected:
  // Whether `name` (a word without its '/' or '-') is a switch of this class.
  static bool IsTerminalSwitch(const char* name);

 private:
  static CTerminalCommandLineInfo* m_pGlobalInstance;
};

}  // namespace TWTerminal
