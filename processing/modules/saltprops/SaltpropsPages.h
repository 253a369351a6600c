#pragma once
// The TEOS-10 derive module's pages: File Setup, whose first input file
// decides which sensor pairs the variables can be computed for, and Data
// Setup with the instrument type, the sources of position and pressure and
// the button of the variable dialog.
#include "platform/calc/CalcDlg.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/derivesupport/DerivableInput.h"
#include "processing/modules/saltprops/SaltpropsPsu.h"

class CSaltprops;

class CSaltprops_FilePropPage : public CDeriveFilePropPageOf<CSaltpropsPsu> {
 public:
  explicit CSaltprops_FilePropPage(CSaltprops* module);

  int CheckInputFile(const std::string& path) override;
  int CanStartProcessing() override;

  bool m_bPressurePresent = true;
  bool m_bPrimaryUsable = true;
  bool m_bSecondaryUsable = true;
};

// The TEOS-10 variables of the library's selection table, for each usable sensor pair.
class CSaltpropsCalcDlg : public CalcCTD::CCalcDlg {
 public:
  CSaltpropsCalcDlg(CCalcArray* list, bool primary, bool secondary, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void FillTree() override;

 private:
  bool m_bUsable[2];
};

class CSaltprops_DataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_TYPE_LABEL = 301, IDC_TYPE = 302,
    IDC_POSITION_TEXT = 401, IDC_POSITION_ENTERED = 402, IDC_POSITION_FILE = 403, IDC_LATITUDE_LABEL = 404,
    IDC_LATITUDE = 405, IDC_LONGITUDE_LABEL = 406, IDC_LONGITUDE = 407, IDC_TXT_NOTE = 408,
    IDC_PRESSURE_TEXT = 501, IDC_PRESSURE_ENTERED = 502, IDC_PRESSURE_FILE = 503, IDC_PRESSURE_LABEL = 504,
    IDC_PRESSURE = 505,
    IDC_SELECT_TEOS10 = 601,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CSaltprops_DataPage(CBuildDlg& builder, CSaltpropsPsu* setup, CSaltprops_FilePropPage* filePage);

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The radio buttons and edits of one source as the setup holds it.
  void ShowSource(UINT entered, UINT file, std::initializer_list<std::pair<UINT, double>> edits, int source);
  // The pressure group only for "Other".
  void ShowPressureGroup();

  CSaltpropsPsu* m_pSetup;
  CSaltprops_FilePropPage* m_pSaltFilePage;
};
