#pragma once
// "Convert - Input and Output files": a text upload (.asc) of a TWL 81,
// TWL 83 or TWL 83-IM converted into a .cnv file by the conversion library,
// bound by name at the first conversion. Beyond the old program: another
// instrument type is told that conversion is for those three, and a library
// that cannot be loaded is named with the reason while the dialog stays open.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace portalk {

class frmMDI;

class frmConvert : public CDynDlg {
 public:
  enum {
    lblInput = 1001,
    txtInput = 1002,
    cmdBrowse = 1003,
    lblOutput = 1004,
    txtOutput = 1005,
    chkPressOrDepth = 1006,
    lblValue = 1007,
    txtUserPressure = 1008,
    chkJulian = 1009,
  };
  frmConvert(frmMDI& main, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The last conversion's result (the scans converted, or -1 to -4), and
  // whether the library was called.
  int32_t Result() const { return result_; }
  bool Called() const { return called_; }

 private:
  void OnBrowse();
  void OnCheck();
  void OnInputChange();
  std::string Text(int id) const;
  bool Checked(int id) const;
  void Show(int id, bool shown);

  frmMDI& main_;
  std::string type_;
  int32_t result_ = 0;
  bool called_ = false;
  bool browsing_ = false;
  DECLARE_MESSAGE_MAP()
};

}  // namespace portalk
