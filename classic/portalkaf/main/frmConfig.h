#pragma once
// The configuration dialog: one instrument set-up on five tabs (the CTD's
// communication settings, the TWL 67plus V2's closure logic, the auto-fire
// unit's closure logic, the bottles' pressures and times, the auto-fire
// unit's communication settings). Made once with the main window and shown
// modally by each Configure entry; OK, Save As and Cancel only hide it, so
// every control keeps its state from one showing to the next. Choosing an
// option or changing a check box from code runs its reaction at once, as a
// click does.
//
// The design values of the controls are taken once when it is made, the
// values in force each time it is shown, both over one fixed order of the
// controls: Default brings back the first, Cancel the second.
//
// Beyond the old program: a double quote, which the configuration file
// cannot keep, is refused as it is typed into a text box, with a message.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/common/ControlGroups.h"
#include "classic/portalk/common/ModalForm.h"
#include "classic/portalk/common/QuoteRefusal.h"
#include "classic/portalkaf/main/ClosureLogic.h"
#include "classic/portalkaf/main/ConfigForm.h"
#include "classic/portalkaf/main/InstrumentConfigFile.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/ExtendedControls.h"

namespace portalkaf {

class frmMDI;

class frmConfig : public classic::CModalForm, public IConfigForm {
 public:
  enum : int {
    tbsOptions = 3000,
    // page 0
    lblCOM0, cbCOM0, lblBaud, cbBaud,
    FraUpload, lblUpBaud, cbUpBaud, Opt1File, OptByScanRange, Opt1Cast, OptByCast, OptByCastRange,
    FraDatabits, OptData7, OptData8,
    FraParity, optParityO, OptParityN, OptParityE,
    fraEPROM, OptVerGreat, OptVerLess,
    fraTCSensors, lblTemp, txtTSerial, lblCond, txtCSerial,
    frBattType0, optNimh, optAlkaline0, optNiCad0,
    Frame10, OptHeaderDefault0, OptHeaderNo0, OptHeaderPrompt0,
    // page 1: the TWL 2plus configuration file and its coefficients
    fr2ConFile = 3060, txtConFile0, cmdBrowse0, fr2PressCoeff,
    lblCoefficient0 = 3070,  // to 3079
    txtCoefficient0 = 3080,  // to 3089
    // page 4
    lblCOM1 = 3100, cbCOM1, lblAfmBaud, lblAfmUpBaud, lblAfmDataBits, lblAfmParity,
    frBattType1, optNiCad1, optAlkaline1,
    Frame11, OptHeaderDefault1, OptHeaderNo1, OptHeaderPrompt1,
    // below the tabs
    cmdHelp = 3130, cmdDefaults, cmdSaveAs,
    cmdOK = IDOK,
    cmdCancel = IDCANCEL,
  };
  static constexpr int kPages = 5;
  static constexpr int kCoefficientBoxes = 10;

  explicit frmConfig(frmMDI& main);
  ~frmConfig() override;

  // IConfigForm
  void ClassChosen(const SClassChoice& choice) override;
  void DefaultConfigForm(bool doReset) override;
  void RetrieveConfig(bool doSetCat) override;
  void SaveConfig() override;
  void ApplyConfigInfo() override;
  void ShowFor(int16_t index) override;
  void SaveAs() override { cmdSaveAs_Click(); }
  void SetCaption(const std::string& caption) override { SetWindowText(caption.c_str()); }
  void SetPairPages(const std::string& closurePage, const std::string& communicationPage,
                    bool communicationAvailable) override;
  void ShowBaud(int32_t baud) override { SetText(cbBaud, std::to_string(baud)); }
  void SelectParity(char letter) override;
  void SelectDataBits(int16_t dataBits) override;
  int16_t DataBitsOption() const override;
  std::string UploadStyleTag() const override;
  void CastOptionsForMode(bool moored) override;
  SClosureSettings ClosureSettings() const override;
  std::string TemperatureSerial() const override { return Text(txtTSerial); }
  std::string ConductivitySerial() const override { return Text(txtCSerial); }
  int HeaderOption() const override;
  const std::array<std::string, 12>& HeaderPrompts() const override { return headerPrompts_; }
  void SetHeaderPrompts(const std::array<std::string, 12>& prompts) override { headerPrompts_ = prompts; }
  void Unload() override {
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  }

  void cmdSaveAs_Click();
  void SaveAndClose();

  // The configuration as the file keeps it, from the controls.
  SInstrumentConfiguration Configuration() const;
  int16_t UploadMethod() const { return uploadMethod_; }
  // The tab titles, the page in front and which pages can be opened.
  std::string PageCaption(int page) const;
  int SelectedPage() const;
  bool PageAvailable(int page) const { return available_[static_cast<std::size_t>(page)]; }
  void SelectPage(int page);
  // Whether a frame that a rule shows or hides (the sensors, the batteries) is shown.
  bool FrameShown(int frame) const {
    return frame == fraTCSensors ? sensorsShown_ : frame == frBattType0 ? battery0Shown_ : battery1Shown_;
  }
  // The control order of the snapshots, and the snapshots themselves.
  const std::vector<int>& ControlOrder() const { return order_; }
  const std::vector<std::string>& LoadSnapshot() const { return loadSnapshot_; }
  const std::vector<std::string>& EntrySnapshot() const { return entrySnapshot_; }
  // The help context of the page in front; false when there is none to give.
  bool HelpContext(uint16_t* context);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void PostNcDestroy() override {}

 private:
  enum class EKind { kOption, kCombo, kText, kLabel, kCheck, kOther };
  EKind KindOf(int id) const;
  std::string ValueOf(int id) const;
  void Restore(int id, const std::string& value);

  std::string Text(int id) const;
  void SetText(int id, const std::string& text);
  bool Selected(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Enable(int id, bool enabled);
  // An option set from code: chosen (its group's reaction running) or cleared.
  void SetOption(int id, bool value);
  void FillList(int id, const std::vector<std::string>& items);
  void SetFrameShown(int frame, bool shown);
  void ShowPage();
  void SetPageCaption(int page, const std::string& caption);
  void ShowConfiguration(const SInstrumentConfiguration& configuration);
  // The settings table's entries 3 to 53 that are no values (enabled flags,
  // captions, page flags).
  void ApplySettingsTable();
  bool IsLogger() const;
  std::vector<std::string> InstrumentTypes() const;
  // A new instrument of Configure entry `index` with its defaults.
  void TakePair(int16_t index);
  void Activate();
  void RestoreEntrySnapshot();

  // reactions
  void OnComChanged(int id);
  void OnBaudPicked();
  void OnUpBaudChanged();
  void OnUploadOption(int id);
  void optverless_Click();
  void optvergreat_Click();
  void OnBrowse(int set);
  void cmdHelp_Click();
  void cmdDefaults_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  frmMDI& main_;
  CClosureLogic closure_;
  CToolTipCtrl tips_;
  std::vector<int> order_;
  std::vector<std::string> loadSnapshot_, entrySnapshot_;
  std::array<std::string, 12> headerPrompts_;
  std::array<bool, kPages> available_{true, true, true, true, true};
  // Frames a rule hides beyond the page that holds them.
  bool sensorsShown_ = true, battery0Shown_ = true, battery1Shown_ = true;
  int shownPage_ = 0;
  int16_t uploadMethod_ = 0;
  int16_t entryIndex_ = -9;  // the Configure entry in force when the dialog was shown
  classic::CQuoteRefusal quotes_;
  bool settingText_ = false;
  const classic::COptionGroup upload_{Opt1File, OptByScanRange, Opt1Cast, OptByCast, OptByCastRange};
  const classic::COptionGroup version_{OptVerLess, OptVerGreat};
  const classic::COptionGroup parity_{OptParityE, optParityO, OptParityN};
  const classic::COptionGroup dataBits_{OptData7, OptData8};
  const classic::COptionGroup header0_{OptHeaderDefault0, OptHeaderNo0, OptHeaderPrompt0};
  const classic::COptionGroup header1_{OptHeaderDefault1, OptHeaderNo1, OptHeaderPrompt1};
  const classic::COptionGroup battery0_{optAlkaline0, optNiCad0, optNimh};
  const classic::COptionGroup battery1_{optAlkaline1, optNiCad1};
};

}  // namespace portalkaf
