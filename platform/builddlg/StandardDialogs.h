#pragma once
// The dialog builder library's ready-made dialogs: the about box, the
// diagnostics-log settings and the list of messages with a question.
#include "platform/builddlg/DynDlg.h"

namespace TWBuildDlg {

class CAboutDlg : public CDynDlg {
 public:
  // "About <name>" with the icon resource, the name, "Version <version>" and
  // "Copyright (C) <year>", and OK.
  static INT_PTR DisplayAboutDialog(UINT iconId, LPCTSTR name, LPCTSTR version, int year, CWnd* parent = nullptr);
  CAboutDlg(UINT iconId, LPCTSTR name, LPCTSTR version, int year, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  enum { kIcon = 1000, kName = 1001, kVersion = 1002, kCopyright = 1003 };

 private:
  UINT iconId_;
};

// The settings of a program's diagnostics log that the dialog edits.
struct SDiagnosticsDlgParamaters {
  virtual ~SDiagnosticsDlgParamaters() = default;
  CString programName;
  CString logPath;
  int keepLog = 1;     // keep a log at all
  int level = 0;       // 0 errors, 1 warnings, 2 information (3, developer debugging, is kept as it is)
  int helpTopic = -1;  // none
  int showHelp = 0;    // the Help button is shown when above 0
  bool operator==(const SDiagnosticsDlgParamaters& o) const {
    return programName == o.programName && logPath == o.logPath && keepLog == o.keepLog && level == o.level &&
           helpTopic == o.helpTopic && showHelp == o.showHelp;
  }
  bool operator!=(const SDiagnosticsDlgParamaters& o) const { return !(*this == o); }
};

class CDiagnosticsDlg : public CDynDlg {
 public:
  // Shows the settings; on OK the keep flag, path and level go back into
  // `params`. Returns the dialog's result (IDOK when accepted).
  static INT_PTR DisplayDialog(SDiagnosticsDlgParamaters& params, CWnd* parent = nullptr);
  explicit CDiagnosticsDlg(const SDiagnosticsDlgParamaters& params, CWnd* parent = nullptr);

  enum {
    kSelectPath = 1001,
    kPath = 1002,
    kDisplayLog = 1003,
    kEraseLog = 1004,
    kLevel = 1005,
    kHelp = 1006,
    kKeepLog = 1007,
    kPathLabel = 1008,
    kLevelLabel = 1009,
  };

  BOOL OnInitDialog() override;
  void OnOK() override;
  const SDiagnosticsDlgParamaters& Result() const { return params_; }

 private:
  void OnKeepLog();
  void OnSelectPath();
  void OnDisplayLog();
  void OnEraseLog();
  void OnHelpButton();
  void ReadControls();
  void EnableControls();

  SDiagnosticsDlgParamaters params_;
  DECLARE_MESSAGE_MAP()
};

class CMultipleMessagesDlg : public CDynDlg {
 public:
  enum Buttons { kOk = 0, kYesNo = 1, kOkCancel = 2 };
  // The heading above a list of the lines, with the buttons of `buttons`.
  // OK and Yes give IDOK, No gives IDNO, Cancel (or closing) IDCANCEL.
  static INT_PTR DisplayDialog(const CStringArray& lines, LPCTSTR heading, LPCTSTR caption, int buttons = kOk,
                               CWnd* parent = nullptr);
  CMultipleMessagesDlg(const CStringArray& lines, LPCTSTR heading, LPCTSTR caption, int buttons = kOk,
                       CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  enum { kHeading = 1000, kList = 1001 };

 private:
  CStringArray lines_;
};

}  // namespace TWBuildDlg
