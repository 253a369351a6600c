#pragma once
// The modal Configure Bottle Firing dialog: the firing sequence, the number of
// bottles (Castview's, once a status came) and, for table-driven firing, the
// bottle position of each fire order in Castview's own positions dialog. It
// works on a copy of the program setup's water-sampler record; the setup
// takes the copy only at OK, and then the Remote Bottle Fire dialog reopens
// in its new form.
#include <string>

#include "castview/rem/BottleFireStatus.h"
#include "platform/mfc/Afx.h"

namespace CVRem {

inline constexpr UINT IDD_CONFIGURE_BOTTLE_FIRE = 209;
inline constexpr int IDC_FIRING_SEQUENCE = 1139;
inline constexpr int IDC_TABLE_POSITIONS = 1140;
inline constexpr int IDC_NUMBER_OF_BOTTLES = 1161;
inline constexpr int IDC_SAMPLER_ADVICE = 1170;
inline constexpr int IDC_CONFIGURE_BOTTLE_FIRE_HELP = 1004;

class CConfigureBottleFire : public CDialog {
 public:
  // `status`: Castview's last status, null when none came.
  CConfigureBottleFire(CWnd* parent, BOOL reconfigure, const CBottleFireStatus* status, const SWaterSamplerData& setup);
  INT_PTR DoModal() override;
  const SWaterSamplerData& GetWaterSampler() const { return m_waterSampler; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillSequences();
  void UpdatePositionsButton();
  void OnNumberOfBottlesChanged();
  void RunPositionsDialog();

  int m_bReconfigure;
  const CBottleFireStatus* m_pStatus;
  int m_bSequentialOnly = 0;
  SWaterSamplerData m_waterSampler;
  int m_nNumberOfBottles = 0;
  std::string m_strLabel;
  bool m_bSettingText = false;
};

// The Configure bottle firing command: the dialog on the host's setup, after
// the question to reconfigure when `reconfigure`. The dialog's result.
INT_PTR RunConfigureBottleFireDialog(BOOL reconfigure);
// The first NumberOfWaterBottles positions each lie in 1 to the largest
// position of the record's sampler type and occur once; the first fault is
// told in a message box owned by `dialog`.
BOOL ValidateTableDrivenPositions(CWnd* dialog, const SWaterSamplerData& settings);

}  // namespace CVRem
