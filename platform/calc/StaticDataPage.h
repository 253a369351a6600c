#pragma once
// The page that edits the library's static calculation settings
// ("Miscellaneous"): its template, the binding of its controls to a
// SCalcStaticData record, and the page itself over the library's settings.
#include "platform/builddlg/DynDlg.h"
#include "platform/calc/StaticData.h"

namespace CalcCTD {

// The page's controls.
enum : UINT {
  IDC_LATITUDE = 13172,
  IDC_DESCENT_WINDOW = 13176,
  IDC_OXYGEN_WINDOW = 13179,
  IDC_AVGSV_MIN_PRESSURE = 13182,
  IDC_AVGSV_MIN_SALINITY = 13184,
  IDC_AVGSV_PRESSURE_WINDOW = 13186,
  IDC_AVGSV_TIME_WINDOW = 13188,
  IDC_PLUME_THETA_B = 13191,
  IDC_PLUME_SALINITY_B = 13193,
  IDC_PLUME_RATIO = 13195,
  IDC_PLUME_REFERENCE_PRESSURE = 13197,
  IDC_PTA_A0 = 13200,
  IDC_PTA_A1 = 13202,
  IDC_PTA_MULTIPLIER = 13204,
  IDC_STATIC_DEFAULTS = 13205,
  IDC_APPLY_HYSTERESIS = 13206,
  IDC_APPLY_TAU = 13207,
};

// Lays out the page (kind 0 the acquisition program's tab, 1 data
// conversion, 2 the derive module: the same controls, the page caption
// "Miscellaneous"); FALSE when the builder is null.
BOOL BuildMiscellaneousTabTemplate(CBuildDlg* builder, int kind);

// The label of a number's edit (and of the multiplier choice); null for
// another identifier.
const char* StaticDataFieldLabel(UINT id);

// Fills the page's controls from the record (numbers as "%g"; the choice
// of A1's multiplier gets its two items when it has none).
void StaticDataToPage(CWnd* page, const SCalcStaticData& data);
// Both leave out the fields whose controls the window lacks.
// Reads the controls back into the record in the page's order. The first
// number that cannot be read, or a window size that is not above 0, is told
// in a message box, focused, and stops the reading: FALSE, the record keeps
// what was read before it.
BOOL PageToStaticData(CWnd* page, SCalcStaticData& data);

// The page over the library's settings: it shows them when it opens,
// checks them when it is left, and gives them to the library at OK.
class CCalcStaticDataPropertyPage : public CDynPropertyPage {
 public:
  explicit CCalcStaticDataPropertyPage(CBuildDlg& builder, LPCTSTR caption = nullptr);

  // Reads the page into the library's settings; FALSE (nothing given) when
  // a field is wrong or the page was never shown.
  BOOL PropertyPage2CalcObjects();
  // Shows the library's settings again (a setup was read or restored).
  void CalcObjects2PropertyPage();
  const SCalcStaticData& GetData() const { return m_data; }
  // A run reads the library's settings without a lock: from its start until
  // it finished the page takes no changes.
  void OnProcessingStarted();
  void OnProcessingFinished();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableFields();

  SCalcStaticData m_data;
  bool m_shown = false;
  bool m_processing = false;
};

}  // namespace CalcCTD
