#pragma once
// PortalkAF's first-run setup ("PortalkAF Setup"): asked when the settings
// file could not be read, for the instrument pair and the COM port. Only OK
// closes it; the close box and Escape are refused.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace portalkaf {

class frmPortalkSetup : public CDynDlg {
 public:
  enum { lblCaption = 1001, lblSetup0 = 1002, cbSetup0 = 1003, lblSetup1 = 1004, cbSetup1 = 1005 };
  explicit frmPortalkSetup(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  void OnClose() override {}
  // The texts of the two boxes as they stood at OK.
  const std::string& ChosenPair() const { return pair_; }
  const std::string& ChosenPort() const { return port_; }

  static const char* const kCaption;

 private:
  CFont bold_;
  std::string pair_, port_;
};

}  // namespace portalkaf
