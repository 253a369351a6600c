#pragma once
// Asks, after an upload, whether to convert the raw data in the processing
// suite's Data Conversion module now, with a box to stop asking.
#include "platform/builddlg/DynDlg.h"

namespace TWTerminal {

class COptionUnitizeDialog : public CDynDlg {
 public:
  static constexpr UINT kDoNotShowId = 30001;
  static constexpr UINT kLine1Id = 30002;
  static constexpr UINT kLine2Id = 30003;
  static constexpr UINT kLine3Id = 30004;

  COptionUnitizeDialog();
  // IDYES (6) or IDNO (7); a ticked box turns the question off either way.
  int DisplayDialog();
  // Device types with an optical oxygen sensor need a later processing suite.
  static void SetDeviceType(const CString& deviceType);
  static bool NeedsVersion721i();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  void End(int button);

  int m_bDoNotShow = 0;
};

}  // namespace TWTerminal
