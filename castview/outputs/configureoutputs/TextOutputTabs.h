#pragma once
// Configure Outputs' text-output tabs: Serial Data Out, Shared File Out and
// TCP/IP Out (each an output of converted data with its own variables), and
// Mark Variables (the variables stored with each mark). The variable lists
// are edited in the caller's copies as soon as Select Variables is
// accepted; the other controls are stored only on the sheet's OK path and
// only when the tab was shown. A seconds edit that holds no number, or a
// negative one, is refused naming the field, and the tab stays open.
#include <memory>

#include "castview/outputs/GridOnPropertyPage.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/builddlg/DynDlg.h"

class CConfigCTD;

namespace CV2004 {

enum ETextOutputTabControl : UINT {
  IDC_TEXT_OUT_NOTE = 13270,
  IDC_TEXT_OUT_ENABLE,
  IDC_TEXT_OUT_XML,
  IDC_TEXT_OUT_SECONDS_LABEL,
  IDC_TEXT_OUT_SECONDS,
  IDC_TEXT_OUT_FILE_LABEL,
  IDC_TEXT_OUT_FILE,
  IDC_TEXT_OUT_SELECT_FILE,
  IDC_TEXT_OUT_RAW_GROUP,
  IDC_TEXT_OUT_RAW_ENABLE,
  IDC_TEXT_OUT_RAW_XML,
  IDC_TEXT_OUT_RAW_SECONDS_LABEL,
  IDC_TEXT_OUT_RAW_SECONDS,
  IDC_TEXT_OUT_CONVERTED_GROUP,
  IDC_TEXT_OUT_SELECT_VARIABLES,
  IDC_TEXT_OUT_GRID_BEFORE,
  IDC_TEXT_OUT_GRID,
  IDC_TEXT_OUT_GRID_AFTER,
};

inline constexpr UINT kSerialDataOutHelpContext = 3072;
inline constexpr UINT kSharedFileOutHelpContext = 3073;
inline constexpr UINT kMarkVariablesHelpContext = 3074;
inline constexpr UINT kTcpIpOutHelpContext = 3075;

void BuildSerialDataOutTemplate(CBuildDlg& builder);
void BuildSharedFileOutTemplate(CBuildDlg& builder);
void BuildTcpIpOutTemplate(CBuildDlg& builder);
void BuildMarkVariablesTemplate(CBuildDlg& builder);

class CConfigureOutputsTextexport;

// The variables of a tab: "Variable Name [unit]" and "Digits", one row per
// place of the list. A double click or a right click asks to select them.
class CConfigureOutputsTextexportGrid : public CGridOnPropertyPage {
 public:
  explicit CConfigureOutputsTextexportGrid(CWnd& page) : m_page(page) {}
  void OnSetup() override;
  void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed) override;
  void OnRClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed) override;

 private:
  CWnd& m_page;
};

// The page of a variable list: its grid and its Select Variables button.
class CConfigureOutputsTextexport : public CDynPropertyPage {
 public:
  CConfigureOutputsTextexport(BOOL running, CBuildDlg& builder, CConfigCTD& holder, UINT helpContext);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool WasShown() const { return m_bInitialized; }

  virtual int GetMaxVariables() const { return 15; }
  virtual CTextexportData& GetVariables() = 0;
  virtual const char* GetTabTitle() const = 0;
  virtual bool IsSelectAllowed() const = 0;
  // Runs the selection dialog on a copy of the list and takes the choice when accepted.
  void OnSelectVariables();
  // Whether the grid shows the variables now (the output is enabled).
  virtual bool ShowsVariables() const { return true; }
  // Every row cleared, then the variables shown when the page shows them.
  void FillGrid();
  CConfigureOutputsTextexportGrid* GetGrid() const { return m_pGrid.get(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Enable(UINT id, BOOL enable);
  bool Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  CConfigCTD& m_holder;
  BOOL m_bRunning;
  bool m_bInitialized = false;
  UINT m_nHelpContext;
  std::unique_ptr<CConfigureOutputsTextexportGrid> m_pGrid;
  CGridFocusButton m_focusBefore{IDC_TEXT_OUT_GRID, 1};
  CGridFocusButton m_focusAfter{IDC_TEXT_OUT_GRID, 0};
};

// A converted-data output: its enable box, XML box and seconds edit.
class CConfigureOutputsTextexportEx : public CConfigureOutputsTextexport {
 public:
  CConfigureOutputsTextexportEx(BOOL running, CBuildDlg& builder, CConfigCTD& holder, UINT helpContext,
                                CTextexportDataEx& output);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnKillActive() override;
  CTextexportData& GetVariables() override { return m_output; }
  bool IsSelectAllowed() const override { return Checked(IDC_TEXT_OUT_ENABLE); }
  bool ShowsVariables() const override { return Checked(IDC_TEXT_OUT_ENABLE); }
  // 0 when the tab was never shown or (with a message naming the field) a
  // seconds edit holds no number or a negative one; else stored, 1.
  virtual int SaveAndValidate();

 protected:
  // Whether every edit holds what it may (the user told of the first that does not).
  virtual bool Validate();
  virtual void OnEnableChange();
  // The seconds edit's number, not negative; false after telling the user.
  bool ReadSeconds(UINT id, const char* name, double& seconds);

  CTextexportDataEx& m_output;
};

class CConfigureOutputsSerialOut : public CConfigureOutputsTextexportEx {
 public:
  CConfigureOutputsSerialOut(BOOL running, CBuildDlg& builder, CConfigCTD& holder, CSerialPortOutputData& output)
      : CConfigureOutputsTextexportEx(running, builder, holder, kSerialDataOutHelpContext, output) {}
  const char* GetTabTitle() const override { return "Serial Data Out"; }
};

class CConfigureOutputsSharedFile : public CConfigureOutputsTextexportEx {
 public:
  CConfigureOutputsSharedFile(BOOL running, CBuildDlg& builder, CConfigCTD& holder, CSharedFileOutputData& output);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const char* GetTabTitle() const override { return "Shared File Out"; }
  int SaveAndValidate() override;
  void OnSelectFile();

 protected:
  void OnEnableChange() override;

 private:
  CSharedFileOutputData& m_file;
};

class CConfigureOutputsWindowsSockets : public CConfigureOutputsTextexportEx {
 public:
  CConfigureOutputsWindowsSockets(BOOL running, CBuildDlg& builder, CConfigCTD& holder,
                                  CWindowsSocketOutputData& output);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const char* GetTabTitle() const override { return "TCP/IP Out"; }
  int SaveAndValidate() override;

 protected:
  bool Validate() override;

 private:
  void OnRawChange();
  CWindowsSocketOutputData& m_socket;
};

class CConfigureOutputsMarkVariables : public CConfigureOutputsTextexport {
 public:
  CConfigureOutputsMarkVariables(BOOL running, CBuildDlg& builder, CConfigCTD& holder,
                                 CMarkVariablesOutputData& marks)
      : CConfigureOutputsTextexport(running, builder, holder, kMarkVariablesHelpContext), m_marks(marks) {}
  BOOL OnInitDialog() override;
  int GetMaxVariables() const override { return 16; }
  CTextexportData& GetVariables() override { return m_marks; }
  const char* GetTabTitle() const override { return "Mark Variables"; }
  bool IsSelectAllowed() const override { return !m_bRunning; }

 private:
  CMarkVariablesOutputData& m_marks;
};

}  // namespace CV2004
