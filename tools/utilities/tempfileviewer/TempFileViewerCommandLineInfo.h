#pragma once
// The viewer's command line: everything it needs comes as switches
// "/Name=value" (names in any case of their letters); plain words are ignored.
#include "platform/mfc/Afx.h"

inline constexpr const char* kParameterMissing = "<<PARAMETER_MISSING>>";

class CTempFileViewerCommandLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  // A word is a switch when one of the viewer's switch names follows its
  // '/' or '-', so a path (with its own slashes) after "/Path=" stays whole.
  BOOL IsSwitch(const char* word) const override;

  static bool IsGiven(const CString& value) { return value != kParameterMissing; }

  CString m_strPath = kParameterMissing;         // the file shown (and deleted)
  CString m_strIniFile = kParameterMissing;      // the settings file remembering the save folder
  CString m_strSection = kParameterMissing;      // its section
  CString m_strKey = kParameterMissing;          // its key
  CString m_strWindowTitle = kParameterMissing;  // the caption of the window and its message boxes
  CString m_strSaveFileName = kParameterMissing;  // the name proposed when saving
  int m_nDelete = 0;                             // non-zero: delete the file at the end
};
