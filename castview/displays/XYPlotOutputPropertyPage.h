#pragma once
// The output option pages of the plot setup sheet: their base (number
// fields, combo boxes that enable other controls, unit changes, the refusal
// of a field that holds no number) and the print options page.
#include <cstdint>
#include <vector>

#include "castview/displays/XYPlotSetupData.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

// The plot setup sheet keeps the kind of the page shown last (0 the setup
// page, 1 print, 2 file, 3 clipboard, 4 + i axis i), to reopen on it.
class CXYPlotPageKindListener {
 public:
  virtual ~CXYPlotPageKindListener() = default;
  virtual void SetCurrentPageKind(int kind) = 0;
};

inline constexpr int kPageKindPrint = 1;
inline constexpr int kPageKindFile = 2;
inline constexpr int kPageKindClipboard = 3;

class CXYPlotOutputPropertyPage : public CDynPropertyPage {
 public:
  // A combo box, the option it edits and the controls it enables (a size
  // mode group enables them exactly while "Values entered below" is chosen).
  struct SComboGroup {
    UINT id = 0;
    int32_t* option = nullptr;
    const TWUtility::SComboItem* items = nullptr;
    int count = 0;
    std::vector<UINT> controlled;
  };

  CXYPlotOutputPropertyPage(const DLGTEMPLATE& dialogTemplate, CXYPlotSetupData* settings);

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  virtual int GetPageKind() const = 0;
  // 1 when a field holds no number (its id is kept for OnKillActive).
  virtual int ValidatePage() = 0;
  // The field the last validation found without a number (0 when none), for
  // the sheet to focus; forgetting it lets the next validation name its own.
  UINT GetInvalidControl() const { return m_nInvalidId; }
  void ForgetInvalidControl() { m_nInvalidId = 0; }

  static const TWUtility::SComboItem kUnits[3];
  static const TWUtility::SComboItem kFileFormats[3];
  static const TWUtility::SComboItem kSizeModes[2];

 protected:
  // 0 and the value stored, or 1 with the field remembered as invalid.
  int ReadNumberField(UINT id, double* value);
  void ShowNumberField(UINT id, double value);
  int ReadIntegerField(UINT id, int32_t* value);
  void ShowIntegerField(UINT id, int32_t value);
  void FillComboGroup(const SComboGroup& group);
  void ReadCombo(const SComboGroup& group);
  void ApplySizeMode(const SComboGroup& group);
  // Width and height converted from the units before to the units chosen now.
  void ChangeUnits(const SComboGroup& units, UINT widthId, double* width, UINT heightId, double* height);

  CXYPlotSetupData* m_pSettings;
  CXYPlotOutputOptions* m_pOptions;
  UINT m_nInvalidId = 0;
};

class CXYPlotPrintOptionsPropertyPage : public CXYPlotOutputPropertyPage {
 public:
  explicit CXYPlotPrintOptionsPropertyPage(CXYPlotSetupData* settings);
  static DLGTEMPLATE BuildTemplate();

  int GetPageKind() const override { return kPageKindPrint; }
  int ValidatePage() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ApplyFullPage();

  SComboGroup m_orientation;
  SComboGroup m_units;
  SComboGroup m_sizeMode;
  int m_bInitialized = 0;
};

}  // namespace CV2004
