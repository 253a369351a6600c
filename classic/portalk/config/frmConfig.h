#pragma once
// The configuration dialog: the record of one instrument type on three tabs
// ("COM Settings", "Upload Settings", "Header Information"), which interface
// modes, rates, upload methods and header choices the type offers, and what
// the user picks told to the instrument at once. Made once, then shown
// modally by each Configure entry and hidden by OK and Cancel: every control
// keeps its state from one showing to the next, and what a showing does not
// set stays as the last one left it. Selecting an option or changing the
// check box from code runs its reaction at once, as a click does.
//
// Beyond the old program: OK refuses a port that is no whole number from 1
// to 255 and rates that are no numbers the lists offer, or that the class
// has no code for; Cancel goes back to the very instrument object that was
// current (with what it read from the instrument); a new object takes the
// record's binary choice; the upload list is refilled for every type shown.
#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/common/ControlGroups.h"
#include "classic/portalk/common/ModalForm.h"
#include "classic/portalk/instruments/AllInstruments.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/ExtendedControls.h"

namespace portalk {

class frmMDI;

class frmConfig : public classic::CModalForm {
 public:
  enum {
    tbsOptions = 1001,
    // tab 0
    fraComMode,
    OptRS232,
    OptRS485,
    OptIM,
    FraModemID,
    OptPromptID,
    OptAutoID,
    fraEPROM,
    OptVerLess,
    OptVerGreat,
    FraParity,
    OptParityE,
    optParityO,
    OptParityN,
    FraDatabits,
    OptData7,
    OptData8,
    lblCOM,
    cbCOM,
    lblBaud,
    cbBaud,
    // tab 1
    lblUpBaud,
    cbUpBaud,
    FraUpload,
    Opt1File,
    OptByScanRange,
    Opt1Cast,
    OptByCast,
    OptByCastRange,
    chkBinary,
    fraTCSensors,
    lblTSerial,
    txtTSerial,
    lblCSerial,
    txtCSerial,
    // tab 2
    fraHeader,
    OptHeaderPrompt,
    OptHeaderDefault,
    OptHeaderNo,
    // below the tabs
    cmdDefaults,
    cmdHelp,
    cmdOK = IDOK,
    cmdCancel = IDCANCEL,
  };

  explicit frmConfig(frmMDI& main);
  ~frmConfig() override;

  // Shows the dialog modally for the entry the Configure menu chose
  // (NewInstNumber, OldInstNumber): the opening steps, then the user's
  // turn. IDOK or IDCANCEL.
  INT_PTR Show();

  void SetForm();
  void CollectConfigInfo();

  // What the tabs and frames show, beyond the windows' own states.
  bool TabEnabled(int index) const { return tabEnabled_[static_cast<std::size_t>(index)]; }
  int SelectedTab() const;
  bool SensorsVisible() const { return sensorsVisible_; }
  bool BinaryVisible() const { return binaryVisible_; }
  // The instrument object the dialog switched away from (empty when none).
  const AllInstruments* OldInstrument() const { return oldInstrument_.get(); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string Text(int id) const;
  // The item picked in the list `id` (a pick's text, before the box shows it).
  std::string Picked(int id) const;
  void SetText(int id, const std::string& text);
  bool Selected(int id) const;
  bool Enabled(int id) const;
  void Enable(int id, bool enabled);
  // An option from a record: enabled, then selected (its reaction running
  // when that selects it) or deselected.
  void ShowOption(int id, bool enabled, bool selected);
  void FillList(int id, const std::vector<std::string>& items);
  void FillList(int id, const std::vector<int32_t>& bauds);
  void FillBinaryRates();
  // The page of the selected tab shown, and the logically visible controls on it.
  void ShowPage();
  void SelectTab(int index);
  void SetTabEnabled(int index, bool enabled);
  void SetSensorsVisible(bool visible);
  void SetBinaryVisible(bool visible);
  // The port and rate texts checked at OK; the message of the first fault, empty when they hold.
  std::string RefuseEntries() const;
  bool IsTWL83IM();
  bool IsTWL72();

  // reactions
  void OnBaudPicked();
  void OnUpBaudPicked();
  void OnBinary();
  void OnVerLess();
  void OnVerGreat();
  void OnRS232();
  void OnRS485();
  void OnIM();
  void OnUploadOption(UINT id);
  void OnDefaults();
  void OnHelp();
  void OnClose() override;
  void OnTabChange(NMHDR* header, LRESULT* result);

  frmMDI& main_;
  std::unique_ptr<AllInstruments> oldInstrument_;
  std::array<bool, 3> tabEnabled_{true, true, true};
  int shownTab_ = 0;
  bool sensorsVisible_ = true;
  bool binaryVisible_ = true;
  CToolTipCtrl tips_;
  const classic::COptionGroup mode_{OptRS232, OptRS485, OptIM};
  const classic::COptionGroup id_{OptPromptID, OptAutoID};
  const classic::COptionGroup firmware_{OptVerLess, OptVerGreat};
  const classic::COptionGroup parity_{OptParityE, optParityO, OptParityN};
  const classic::COptionGroup databits_{OptData7, OptData8};
  const classic::COptionGroup upload_{Opt1File, OptByScanRange, Opt1Cast, OptByCast, OptByCastRange};
  const classic::COptionGroup header_{OptHeaderPrompt, OptHeaderDefault, OptHeaderNo};
  DECLARE_MESSAGE_MAP()
};

}  // namespace portalk
