/*
 * Runs the modal dialog in which the user edits the configuration of one instrument type. The
 * constructor builds the window once, and OK or Cancel hides it again for the next showing. Show
 * copies the stored record into the working record, CurConfig, after switching the instrument
 * object if another type was chosen, and SetForm paints the controls from it. The click handlers
 * change controls, the instrument object and in places the working record. OnOK checks the
 * entries, has CollectConfigInfo read the controls back and then stores and saves the record,
 * while OnCancel returns to the earlier type if the dialog had switched.
 */
#include "classic/portalk/config/frmConfig.h"

#include <algorithm>
#include <cctype>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/help/HtmlHelp.h"
#include "platform/os/Files.h"

namespace portalk {

// The range entry sends clicks on the ids from Opt1File to OptByCastRange to one handler, which
// takes the distance from Opt1File as the upload type. Renumbering these ids changes the types
// that are set.
BEGIN_MESSAGE_MAP(frmConfig, classic::CModalForm)
  ON_CBN_SELCHANGE(cbBaud, &frmConfig::OnBaudPicked)
  ON_CBN_SELCHANGE(cbUpBaud, &frmConfig::OnUpBaudPicked)
  ON_BN_CLICKED(chkBinary, &frmConfig::OnBinary)
  ON_BN_CLICKED(OptVerLess, &frmConfig::OnVerLess)
  ON_BN_CLICKED(OptVerGreat, &frmConfig::OnVerGreat)
  ON_BN_CLICKED(OptRS232, &frmConfig::OnRS232)
  ON_BN_CLICKED(OptRS485, &frmConfig::OnRS485)
  ON_BN_CLICKED(OptIM, &frmConfig::OnIM)
  ON_CONTROL_RANGE(BN_CLICKED, Opt1File, OptByCastRange, &frmConfig::OnUploadOption)
  ON_BN_CLICKED(cmdDefaults, &frmConfig::OnDefaults)
  ON_BN_CLICKED(cmdHelp, &frmConfig::OnHelp)
  ON_NOTIFY(TCN_SELCHANGE, tbsOptions, &frmConfig::OnTabChange)
END_MESSAGE_MAP()

namespace {

// Goes into the upload baud box for a TWL83IM with binary uploads chosen. RefuseEntries compares
// the entry with the box's list, so a rate missing here cannot be typed in either.
const std::vector<std::string> kBinaryRates = {"1200",  "2400",  "4800",  "9600",  "19200",
                                               "28800", "38400", "57600", "115200"};

// The controls of each tab's page; what is on none stays shown.
const std::vector<int> kPages[3] = {
    {frmConfig::fraComMode, frmConfig::OptRS232, frmConfig::OptRS485, frmConfig::OptIM, frmConfig::FraModemID,
     frmConfig::OptPromptID, frmConfig::OptAutoID, frmConfig::fraEPROM, frmConfig::OptVerLess,
     frmConfig::OptVerGreat, frmConfig::FraParity, frmConfig::OptParityE, frmConfig::optParityO,
     frmConfig::OptParityN, frmConfig::FraDatabits, frmConfig::OptData7, frmConfig::OptData8, frmConfig::lblCOM,
     frmConfig::cbCOM, frmConfig::lblBaud, frmConfig::cbBaud},
    {frmConfig::lblUpBaud, frmConfig::cbUpBaud, frmConfig::FraUpload, frmConfig::Opt1File,
     frmConfig::OptByScanRange, frmConfig::Opt1Cast, frmConfig::OptByCast, frmConfig::OptByCastRange,
     frmConfig::chkBinary, frmConfig::fraTCSensors, frmConfig::lblTSerial, frmConfig::txtTSerial,
     frmConfig::lblCSerial, frmConfig::txtCSerial},
    {frmConfig::fraHeader, frmConfig::OptHeaderPrompt, frmConfig::OptHeaderDefault, frmConfig::OptHeaderNo},
};

// The sensor controls lie on the upload page but have a second condition, sensorsVisible_.
// ShowPage asks here which ids that condition concerns, so a control added to the frame belongs in
// this test and in kPages.
bool InSensorFrame(int id) {
  return id == frmConfig::fraTCSensors || id == frmConfig::lblTSerial || id == frmConfig::txtTSerial ||
         id == frmConfig::lblCSerial || id == frmConfig::txtCSerial;
}

// Accepts one to nine digits and nothing else: no sign, blank or decimal point. Nine digits reach
// at most 999999999, which fits an int32_t, so RefuseEntries can cast a text that passed. The cast
// to unsigned char is needed because isdigit is undefined for negative char values.
bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string WithoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Joins the rates for a refusal message: 600 and 1200 become "600, 1200".
std::string RateList(const std::vector<std::string>& rates) {
  std::string list;
  for (std::size_t i = 0; i < rates.size(); ++i) list += (i == 0 ? "" : ", ") + rates[i];
  return list;
}

}  // namespace

// Describes the controls in a template in memory and creates the window from it at the end. The
// three pages occupy the same area inside the tab control, so their coordinates overlap; ShowPage
// decides which of them is seen. A control added for one page must also be listed in kPages, or it
// stays visible on all three.
frmConfig::frmConfig(frmMDI& main) : main_(main) {
  CBuildDlg b(8192, 4096);
  // Hidden until shown; centred on the screen when it is made.
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Configuration Options");
  // Automatic radio buttons clear the others of their group themselves. Windows takes a group to
  // run from one WS_GROUP control to the next, which is why the labels, boxes and buttons below
  // carry that style too: each ends the option group before it.
  const DWORD option = WS_VISIBLE | BS_AUTORADIOBUTTON;
  const DWORD group = WS_VISIBLE | BS_GROUPBOX | WS_GROUP;
  const DWORD label = WS_VISIBLE | SS_LEFT | WS_GROUP;
  // CBS_DROPDOWN lets the user type as well as pick, so the texts of these boxes can be anything
  // until RefuseEntries has checked them.
  const DWORD combo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | WS_GROUP;
  const auto at = [&b](UINT id, int x, int y) {
    b.SetX(x, id);
    b.SetY(y, id);
  };
  // Lays out one group of options from top to bottom, 13 units apart: a start at y 38 puts three
  // options at 38, 51 and 64. Only the first gets WS_GROUP and WS_TABSTOP, so Tab enters the group
  // once and the arrow keys move within it.
  const auto options = [&](std::initializer_list<std::pair<UINT, const char*>> items, int x, int y, int cx) {
    bool first = true;
    for (const auto& [id, text] : items) {
      b.SetControl(id, WC_BUTTON, option | (first ? WS_GROUP | WS_TABSTOP : 0), text, cx, 10);
      at(id, x, y);
      y += 13;
      first = false;
    }
  };
  b.SetControl(tbsOptions, WC_TABCONTROL, WS_VISIBLE | WS_TABSTOP | WS_GROUP, "", 284, 166);
  at(tbsOptions, 6, 6);
  // COM Settings
  b.SetControl(fraComMode, WC_BUTTON, group, "Mode", 120, 54);
  at(fraComMode, 14, 26);
  options({{OptRS232, "RS-232 (Full Duplex)"}, {OptRS485, "RS-485 (Half Duplex)"}, {OptIM, "Inductive Modem"}}, 20,
          38, 100);
  b.SetControl(FraModemID, WC_BUTTON, group, "Modem/RS485 ID", 120, 41);
  at(FraModemID, 14, 84);
  options({{OptPromptID, "Prompt ID"}, {OptAutoID, "Automatically get ID"}}, 20, 96, 100);
  b.SetControl(fraEPROM, WC_BUTTON, group, "Firmware Version", 120, 41);
  at(fraEPROM, 14, 127);
  options({{OptVerLess, "Less than Version 5.0"}, {OptVerGreat, "Version 5.0 or greater"}}, 20, 139, 104);
  b.SetControl(FraParity, WC_BUTTON, group, "Parity", 68, 54);
  at(FraParity, 142, 26);
  options({{OptParityE, "Even"}, {optParityO, "Odd"}, {OptParityN, "None"}}, 148, 38, 50);
  b.SetControl(FraDatabits, WC_BUTTON, group, "Data Bits", 68, 54);
  at(FraDatabits, 216, 26);
  options({{OptData7, "7 "}, {OptData8, "8"}}, 222, 38, 40);
  b.SetControl(lblCOM, WC_STATIC, label, "COMM Port", 50, 10);
  at(lblCOM, 142, 92);
  b.SetComboBox(cbCOM, combo, 60, 100);
  at(cbCOM, 196, 90);
  b.SetControl(lblBaud, WC_STATIC, label, "Baud Rate", 50, 10);
  at(lblBaud, 142, 110);
  b.SetComboBox(cbBaud, combo, 60, 100);
  at(cbBaud, 196, 108);
  // Upload Settings
  b.SetControl(lblUpBaud, WC_STATIC, label, "Upload Baud rate", 62, 10);
  at(lblUpBaud, 14, 30);
  b.SetComboBox(cbUpBaud, combo, 60, 100);
  at(cbUpBaud, 80, 28);
  b.SetControl(FraUpload, WC_BUTTON, group, "Upload data ...", 124, 80);
  at(FraUpload, 14, 46);
  options({{Opt1File, "All as a single file"},
           {OptByScanRange, "By scan number range"},
           {Opt1Cast, "From a single cast"},
           {OptByCast, "All separated by cast"},
           {OptByCastRange, "By cast number range"}},
          20, 58, 110);
  // An automatic check box has already toggled when its click arrives, so OnBinary reads the new
  // state.
  b.SetControl(chkBinary, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
               "Upload data in binary format", 124, 10);
  at(chkBinary, 14, 134);
  b.SetControl(fraTCSensors, WC_BUTTON, group, "TWL 7 / TWL 6", 136, 80);
  at(fraTCSensors, 146, 46);
  b.SetControl(lblTSerial, WC_STATIC, label, "TWL 7 Serial Number", 120, 10);
  at(lblTSerial, 152, 58);
  b.SetControl(txtTSerial, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, "", 80, 12);
  at(txtTSerial, 152, 70);
  b.SetControl(lblCSerial, WC_STATIC, label, "TWL 6 Serial Number", 120, 10);
  at(lblCSerial, 152, 88);
  b.SetControl(txtCSerial, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, "", 80, 12);
  at(txtCSerial, 152, 100);
  // Header Information
  b.SetControl(fraHeader, WC_BUTTON, group, "Header Information...", 268, 54);
  at(fraHeader, 14, 30);
  options({{OptHeaderPrompt, "Prompt for header information"},
           {OptHeaderDefault, "Include default header form in the upload file"},
           {OptHeaderNo, "Don't include default header form in the upload file"}},
          20, 42, 250);
  // The buttons below the tabs
  const DWORD button = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
  // The default push button, so Enter presses OK.
  b.SetControl(cmdOK, WC_BUTTON, button | BS_DEFPUSHBUTTON, "OK", 50, 14);
  at(cmdOK, 76, 180);
  b.SetControl(cmdCancel, WC_BUTTON, button, "Cancel", 50, 14);
  at(cmdCancel, 130, 180);
  b.SetControl(cmdDefaults, WC_BUTTON, button, "Default", 50, 14);
  at(cmdDefaults, 184, 180);
  b.SetControl(cmdHelp, WC_BUTTON, button, "Help", 50, 14);
  at(cmdHelp, 238, 180);
  b.SetMargins(8, 8);
  // Creating the window runs OnInitDialog before this call returns, so every control must be in
  // the template by now.
  CreateModelessDynDlg(b, &main);
}

frmConfig::~frmConfig() {
  // The window is destroyed while the object behind it still exists. It may already be gone, for
  // instance together with its owner, hence the test of the handle.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Sets up what stays the same for every instrument type: the tabs, the port list and the tooltips.
// What depends on the type is filled in by SetForm at each showing.
BOOL frmConfig::OnInitDialog() {
  CModalForm::OnInitDialog();
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(tbsOptions));
  tabs->InsertItem(0, "COM Settings");
  tabs->InsertItem(1, "Upload Settings");
  tabs->InsertItem(2, "Header Information");
  tabs->SetCurSel(0);
  // The list offers ports 1 to 10, but a higher one can be typed; RefuseEntries allows up to 255.
  for (int port = 1; port <= 10; ++port)
    static_cast<CComboBox*>(GetDlgItem(cbCOM))->AddString(std::to_string(port).c_str());
  FillList(cbUpBaud, std::vector<std::string>{"600", "9600", "19200", "38400"});
  // Chosen when the dialog is made.
  CheckDlgButton(OptVerLess, BST_CHECKED);
  // These first choices last only until SetForm shows a record.
  CheckDlgButton(OptParityE, BST_CHECKED);
  CheckDlgButton(OptData7, BST_CHECKED);
  tips_.Create(this);
  tips_.AddTool(GetDlgItem(cmdCancel), "close without saving");
  tips_.AddTool(GetDlgItem(cmdDefaults), "Use default settings for this instrument");
  tips_.AddTool(GetDlgItem(cmdOK), "close and save changes");
  ShowPage();
  return TRUE;
}

// ---- the controls

std::string frmConfig::Text(int id) const { return classic::ControlText(*this, id); }

void frmConfig::SetText(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

bool frmConfig::Selected(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

// A control that does not exist counts as disabled, and Enable passes over it in the same way.
bool frmConfig::Enabled(int id) const {
  const CWnd* control = GetDlgItem(id);
  return control && control->IsWindowEnabled();
}

void frmConfig::Enable(int id, bool enabled) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled);
}

// Shows one option of a record. An unselected option has just its own button cleared; a selected
// one goes through SelectOption with all the option groups. A record in which no option of a group
// is selected thus leaves that group without a choice.
void frmConfig::ShowOption(int id, bool enabled, bool selected) {
  Enable(id, enabled);
  if (!selected) {
    CheckDlgButton(id, BST_UNCHECKED);
    return;
  }
  classic::SelectOption(*this, {&mode_, &id_, &firmware_, &parity_, &databits_, &upload_, &header_}, id);
}

void frmConfig::FillList(int id, const std::vector<std::string>& items) { classic::FillList(*this, id, items); }

// The lists hold texts, and RefuseEntries later compares the typed text with them. The rates are
// therefore put in as plain digits, without blanks.
void frmConfig::FillList(int id, const std::vector<int32_t>& bauds) {
  std::vector<std::string> items;
  for (const int32_t baud : bauds) items.push_back(std::to_string(baud));
  FillList(id, items);
}

void frmConfig::FillBinaryRates() { FillList(cbUpBaud, kBinaryRates); }

// The index counts from 0. With no tab selected the control answers -1, which ShowPage clamps to
// the first page.
int frmConfig::SelectedTab() const {
  const auto* tabs = static_cast<const CTabCtrl*>(GetDlgItem(tbsOptions));
  return tabs ? tabs->GetCurSel() : 0;
}

// Shows the controls of the selected tab and hides those of the other two. The check box for
// binary uploads and the sensor frame need their own flag as well as their page. shownTab_ records
// the page for OnTabChange, so every change of page has to pass through here.
void frmConfig::ShowPage() {
  const int shown = std::clamp(SelectedTab(), 0, 2);
  shownTab_ = shown;
  for (int page = 0; page < 3; ++page)
    for (const int id : kPages[page]) {
      bool visible = page == shown;
      if (id == chkBinary) visible = visible && binaryVisible_;
      if (InSensorFrame(id)) visible = visible && sensorsVisible_;
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    }
}

// Selecting from code does not look at tabEnabled_; only a click by the user is held back, in
// OnTabChange.
void frmConfig::SelectTab(int index) {
  static_cast<CTabCtrl*>(GetDlgItem(tbsOptions))->SetCurSel(std::clamp(index, 0, 2));
  ShowPage();
}

// Only notes the state: the tab looks the same, and OnTabChange turns the user back.
void frmConfig::SetTabEnabled(int index, bool enabled) { tabEnabled_[static_cast<std::size_t>(index)] = enabled; }

// The wish is kept in a flag because the frame is also hidden whenever another page is open.
// CollectConfigInfo stores the flag, since asking the window would give false on the wrong page.
// SetBinaryVisible works the same way.
void frmConfig::SetSensorsVisible(bool visible) {
  sensorsVisible_ = visible;
  ShowPage();
}

void frmConfig::SetBinaryVisible(bool visible) {
  binaryVisible_ = visible;
  ShowPage();
}

void frmConfig::OnTabChange(NMHDR* /*header*/, LRESULT* result) {
  // A tab that is not enabled cannot be opened: the page shown stays.
  const int chosen = SelectedTab();
  // The notification comes after the control has moved its selection, so a refused tab is undone
  // by selecting shownTab_ again. SetCurSel sends no such notification, so this does not call
  // itself.
  if (chosen >= 0 && chosen < 3 && !tabEnabled_[static_cast<std::size_t>(chosen)])
    static_cast<CTabCtrl*>(GetDlgItem(tbsOptions))->SetCurSel(shownTab_);
  ShowPage();
  if (result) *result = 0;
}

// Asks the current object each time, so the answer follows a switch of type made by Show or
// OnCancel.
bool frmConfig::IsTWL83IM() { return main_.CurInstrument->InstrType() == "TWL83IM"; }
bool frmConfig::IsTWL72() { return main_.CurInstrument->InstrType() == "TWL72"; }

// ---- showing

INT_PTR frmConfig::Show() {
  // Prepares one showing and runs it. The instrument object is switched before the record is
  // fetched, because the record is looked up by the number of the current object.
  ModuleState& state = main_.State();
  state.CoeffText.clear();
  state.HeaderText.clear();
  state.UserCancel = false;
  if (main_.CurInstrument->InstNumber() != state.NewInstNumber) {
    // The old object is kept rather than dropped, so that OnCancel can put it back.
    oldInstrument_ = main_.CurInstrument.Replace(nullptr);
    SetCat(InstrumentTypeOf(state.NewInstNumber).typeName, main_.CurInstrument, main_);
  }
  ConfigInfo& record = main_.CurConfig();
  // This is a copy: edits to the working record reach the stored one only when OnOK copies it
  // back.
  record = main_.InstConfig()[static_cast<std::size_t>(main_.CurInstrument->InstNumber())];
  main_.SyncMode();
  SetForm();
  // A new object takes the record's binary choice whether or not showing
  // the record changed the check box.
  if (oldInstrument_) main_.CurInstrument->DumpBinary(record.chkBinaryValue == 1);
  // Overrides the tab SetForm took from the record, so a showing begins on the first tab. After
  // OnDefaults the record's StartTab decides instead.
  SelectTab(0);
  return RunModalOver(main_);
}

// Paints every control from the working record; CollectConfigInfo is its counterpart, so a new
// field needs a line in both. The lists are filled before the texts are set, since emptying a
// combo box also clears its text.
void frmConfig::SetForm() {
  ConfigInfo& r = main_.CurConfig();
  AllInstruments& instrument = *main_.CurInstrument;
  auto* baudList = static_cast<CComboBox*>(GetDlgItem(cbBaud));
  baudList->ResetContent();
  // What lasts from these branches is the contents of the two lists. The texts and enabled states
  // set here are set again from the record further down.
  if (!IsTWL83IM()) {
    FillList(cbBaud, instrument.ValidBauds());
    FillList(cbUpBaud, instrument.UploadBauds());
  } else if (r.OptRS232Value) {
    if (r.chkBinaryValue == 1) {
      FillBinaryRates();
      Enable(cbUpBaud, true);
    } else {
      Enable(cbUpBaud, false);
    }
    SetText(cbUpBaud, "9600");
    SetText(cbBaud, "9600");
    Enable(cbBaud, false);
  } else {
    FillList(cbBaud, instrument.ValidBauds());
    SetText(cbUpBaud, "9600");
    Enable(cbUpBaud, false);
  }
  SetText(cbBaud, std::to_string(r.Baud));
  // The record counts ports from 0 and the box from 1: a stored 2 is shown as "3", and
  // CollectConfigInfo subtracts the 1 again.
  SetText(cbCOM, std::to_string(r.ComPort + 1));
  SetWindowText(r.FormCaption.c_str());
  SelectTab(r.StartTab);
  ShowOption(OptVerLess, r.OptVerLessEnabled, r.OptVerLessValue);
  SetText(OptVerLess, r.OptVerLessCaption);
  ShowOption(OptVerGreat, r.OptVerGreatEnabled, r.OptVerGreatValue);
  SetText(OptVerGreat, r.OptVerGreatCaption);
  ShowOption(OptRS232, r.OptRS232Enabled, r.OptRS232Value);
  ShowOption(OptRS485, r.OptRS485Enabled, r.OptRS485Value);
  ShowOption(OptIM, r.OptIMEnabled, r.OptIMValue);
  ShowOption(OptPromptID, r.OptPromptIDEnabled, r.OptPromptIDValue);
  ShowOption(OptAutoID, r.OptAutoIDEnabled, r.OptAutoIDValue);
  Enable(cbBaud, r.cbBaudEnabled);
  SetText(cbBaud, std::to_string(r.Baud));
  ShowOption(OptData7, r.OptData7Enabled, r.OptData7Value);
  ShowOption(OptData8, r.OptData8Enabled, r.OptData8Value);
  ShowOption(OptParityE, r.OptParityEEnabled, r.OptParityEValue);
  ShowOption(optParityO, r.OptParityOEnabled, r.optParityOValue);
  ShowOption(OptParityN, r.OptParityNEnabled, r.OptParityNValue);
  SetTabEnabled(1, r.Tab2Enabled);
  Enable(cbUpBaud, r.cbUpBaudEnabled);
  // Shows the record's text and not its number, so the two must agree; reading the settings file
  // rebuilds the text for that reason.
  SetText(cbUpBaud, r.UpBaudText);
  ShowOption(OptByScanRange, r.OptByScanRangeEnabled, r.OptByScanRangeValue);
  ShowOption(Opt1File, r.Opt1FileEnabled, r.Opt1FileValue);
  ShowOption(Opt1Cast, r.Opt1CastEnabled, r.Opt1CastValue);
  ShowOption(OptByCast, r.OptByCastEnabled, r.OptByCastValue);
  ShowOption(OptByCastRange, r.OptByCastRangeEnabled, r.OptByCastRangeValue);
  SetSensorsVisible(r.fraTCSensorsVisible);
  SetBinaryVisible(r.chkBinaryVisible);
  classic::SetCheckFromCode(*this, chkBinary, r.chkBinaryValue == 1 ? BST_CHECKED : BST_UNCHECKED);
  SetTabEnabled(2, r.Tab3Enabled);
  ShowOption(OptHeaderPrompt, r.OptHeaderPromptEnabled, r.OptHeaderPromptValue);
  ShowOption(OptHeaderDefault, r.OptHeaderDefaultEnabled, r.OptHeaderDefaultValue);
  ShowOption(OptHeaderNo, r.OptHeaderNoEnabled, r.OptHeaderNoValue);
  SetText(txtTSerial, r.TempSerial);
  SetText(txtCSerial, r.CondSerial);
}

// Reads the controls back into the working record and then hands the upload rate, RS-485 and modem
// choices to the instrument object. It does no checking of its own: OnOK calls it after
// RefuseEntries has found nothing to refuse.
void frmConfig::CollectConfigInfo() {
  ConfigInfo& r = main_.CurConfig();
  r.Baud = static_cast<int32_t>(classic::Val(Text(cbBaud)));
  r.UpBaud = static_cast<int32_t>(classic::Val(Text(cbUpBaud)));
  // RefuseEntries has limited the port to 1 to 255, so the stored value is 0 to 254 and fits the
  // byte.
  r.ComPort = static_cast<uint8_t>(static_cast<int>(classic::Val(Text(cbCOM))) - 1);
  CString caption;
  GetWindowText(caption);
  r.FormCaption = caption.str();
  r.StartTab = static_cast<int16_t>(SelectedTab());
  r.OptVerLessEnabled = Enabled(OptVerLess);
  r.OptVerLessValue = Selected(OptVerLess);
  r.OptVerLessCaption = Text(OptVerLess);
  r.OptVerGreatEnabled = Enabled(OptVerGreat);
  r.OptVerGreatValue = Selected(OptVerGreat);
  r.OptVerGreatCaption = Text(OptVerGreat);
  r.OptRS232Enabled = Enabled(OptRS232);
  r.OptRS232Value = Selected(OptRS232);
  r.OptRS485Enabled = Enabled(OptRS485);
  r.OptRS485Value = Selected(OptRS485);
  r.OptIMEnabled = Enabled(OptIM);
  r.OptIMValue = Selected(OptIM);
  r.OptPromptIDEnabled = Enabled(OptPromptID);
  r.OptPromptIDValue = Selected(OptPromptID);
  r.OptAutoIDEnabled = Enabled(OptAutoID);
  r.OptAutoIDValue = Selected(OptAutoID);
  r.cbBaudEnabled = Enabled(cbBaud);
  r.BaudText = Text(cbBaud);
  r.OptData7Enabled = Enabled(OptData7);
  r.OptData7Value = Selected(OptData7);
  r.OptData8Enabled = Enabled(OptData8);
  r.OptData8Value = Selected(OptData8);
  // The settings for the line are derived from the options: 8 data bits unless 7 is chosen, and
  // below it parity "N" unless even or odd is chosen.
  r.Databits = r.OptData7Value ? 7 : 8;
  r.OptParityEEnabled = Enabled(OptParityE);
  r.OptParityEValue = Selected(OptParityE);
  r.OptParityOEnabled = Enabled(optParityO);
  r.optParityOValue = Selected(optParityO);
  r.OptParityNEnabled = Enabled(OptParityN);
  r.OptParityNValue = Selected(OptParityN);
  r.Parity = r.OptParityEValue ? "E" : r.optParityOValue ? "O" : "N";
  r.Tab2Enabled = TabEnabled(1);
  r.cbUpBaudEnabled = Enabled(cbUpBaud);
  r.UpBaudText = Text(cbUpBaud);
  r.OptByScanRangeEnabled = Enabled(OptByScanRange);
  r.OptByScanRangeValue = Selected(OptByScanRange);
  r.Opt1FileEnabled = Enabled(Opt1File);
  r.Opt1FileValue = Selected(Opt1File);
  r.Opt1CastEnabled = Enabled(Opt1Cast);
  r.Opt1CastValue = Selected(Opt1Cast);
  r.OptByCastEnabled = Enabled(OptByCast);
  r.OptByCastValue = Selected(OptByCast);
  r.OptByCastRangeEnabled = Enabled(OptByCastRange);
  r.OptByCastRangeValue = Selected(OptByCastRange);
  r.fraTCSensorsVisible = sensorsVisible_;
  r.chkBinaryVisible = binaryVisible_;
  r.chkBinaryValue = static_cast<int16_t>(IsDlgButtonChecked(chkBinary));
  r.Tab3Enabled = TabEnabled(2);
  r.OptHeaderPromptEnabled = Enabled(OptHeaderPrompt);
  r.OptHeaderPromptValue = Selected(OptHeaderPrompt);
  r.OptHeaderDefaultEnabled = Enabled(OptHeaderDefault);
  r.OptHeaderDefaultValue = Selected(OptHeaderDefault);
  r.OptHeaderNoEnabled = Enabled(OptHeaderNo);
  r.OptHeaderNoValue = Selected(OptHeaderNo);
  // Blanks are removed in the box itself, so "12 34" is stored as "1234". When nothing is left the
  // record gets "-9", and that is what the box shows the next time SetForm runs.
  SetText(txtTSerial, WithoutSpaces(Text(txtTSerial)));
  SetText(txtCSerial, WithoutSpaces(Text(txtCSerial)));
  r.TempSerial = Text(txtTSerial).empty() ? "-9" : Text(txtTSerial);
  r.CondSerial = Text(txtCSerial).empty() ? "-9" : Text(txtCSerial);
  main_.CurInstrument->UploadBaud(r.UpBaud);
  main_.CurInstrument->RS485(r.OptRS485Value);
  main_.CurInstrument->IModem(r.OptIMValue);
}

// ---- reactions

std::string frmConfig::Picked(int id) const {
  const auto* list = static_cast<const CComboBox*>(GetDlgItem(id));
  CString picked;
  // Reads the picked list entry, because while CBN_SELCHANGE is handled the edit part of the box
  // still shows the previous text. With nothing selected the result is empty.
  if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), picked);
  return picked.str();
}

// Lets the upload rate follow the baud rate when the instrument does not switch rates for uploads,
// or when the older firmware is chosen. Setting the text raises no selection message, so
// OnUpBaudPicked does not run; the instrument gets the rate from CollectConfigInfo.
void frmConfig::OnBaudPicked() {
  const std::string text = Picked(cbBaud);
  // On a TWL72 this choice leaves the upload box as it is.
  if (IsTWL72() && text == "4800") return;
  if (!main_.CurInstrument->SwitchBaud() || Selected(OptVerLess)) SetText(cbUpBaud, text);
}

void frmConfig::OnUpBaudPicked() {
  main_.CurInstrument->UploadBaud(static_cast<int32_t>(classic::Val(Picked(cbUpBaud))));
}

// Tells the instrument object at once, without waiting for OK. Only a TWL83IM goes on to change
// its upload box: binary opens the wider list, otherwise the rate is fixed at 9600.
void frmConfig::OnBinary() {
  const bool checked = IsDlgButtonChecked(chkBinary) == BST_CHECKED;
  main_.CurInstrument->DumpBinary(checked);
  if (!IsTWL83IM()) return;
  if (checked) {
    FillBinaryRates();
    SetText(cbUpBaud, main_.CurConfig().UpBaudText);
    Enable(cbUpBaud, true);
  } else {
    static_cast<CComboBox*>(GetDlgItem(cbUpBaud))->ResetContent();
    SetText(cbUpBaud, "9600");
    Enable(cbUpBaud, false);
  }
}

// Takes the instrument's old rate for both boxes and writes it to the working record immediately.
// The upload box is disabled, and RefuseEntries does not check a disabled box.
void frmConfig::OnVerLess() {
  Enable(cbUpBaud, false);
  main_.CurConfig().Baud = main_.CurInstrument->OldBaud();
  SetText(cbBaud, std::to_string(main_.CurConfig().Baud));
  SetText(cbUpBaud, std::to_string(main_.CurConfig().Baud));
}

void frmConfig::OnVerGreat() {
  CheckDlgButton(OptVerLess, BST_UNCHECKED);
  CheckDlgButton(OptVerGreat, BST_CHECKED);
  Enable(cbUpBaud, true);
}

// Goes back to a direct line, where the two ID options are disabled and cleared. Most types get
// their lists and rates back from the record; a TWL83IM is held at 9600, and its upload rate can
// be changed only with binary uploads.
void frmConfig::OnRS232() {
  const ConfigInfo& r = main_.CurConfig();
  AllInstruments& instrument = *main_.CurInstrument;
  if (!IsTWL83IM()) {
    // Enables all eight baud items of the main window's menu again, which OnIM had narrowed to
    // four.
    for (int i = 0; i < 8; ++i) main_.EnableBaudMenuItem(i, true);
    static_cast<CComboBox*>(GetDlgItem(cbBaud))->ResetContent();
    FillList(cbBaud, instrument.ValidBauds());
    SetText(cbBaud, std::to_string(r.Baud));
    SetText(cbUpBaud, std::to_string(r.UpBaud));
    Enable(cbBaud, r.cbBaudEnabled);
    Enable(cbUpBaud, r.cbUpBaudEnabled);
    instrument.RS485(false);
  } else {
    static_cast<CComboBox*>(GetDlgItem(cbBaud))->ResetContent();
    SetText(cbBaud, "9600");
    Enable(cbBaud, false);
    SetBinaryVisible(true);
    if (IsDlgButtonChecked(chkBinary) == BST_CHECKED) {
      FillBinaryRates();
      SetText(cbUpBaud, r.UpBaudText);
      Enable(cbUpBaud, true);
    } else {
      static_cast<CComboBox*>(GetDlgItem(cbUpBaud))->ResetContent();
      SetText(cbUpBaud, "9600");
      Enable(cbUpBaud, false);
    }
  }
  Enable(OptPromptID, false);
  Enable(OptAutoID, false);
  id_.Clear(*this);
  instrument.HalfDuplexID(-9);
  instrument.IModem(false);
}

// Half duplex needs an ID, so both ID options become available, with the automatic one selected to
// begin with.
void frmConfig::OnRS485() {
  AllInstruments& instrument = *main_.CurInstrument;
  instrument.HalfDuplexID(-9);
  instrument.RS485(true);
  Enable(cbBaud, true);
  Enable(OptPromptID, true);
  Enable(OptAutoID, true);
  id_.Select(*this, OptAutoID);
}

void frmConfig::OnIM() {
  AllInstruments& instrument = *main_.CurInstrument;
  SetText(cbBaud, "9600");
  SetText(cbUpBaud, "9600");
  // Behind the modem the line runs at 1200 to 9600 baud only.
  for (int i = 0; i < 8; ++i) main_.EnableBaudMenuItem(i, false);
  for (int i = 2; i <= 5; ++i) main_.EnableBaudMenuItem(i, true);
  instrument.HalfDuplexID(-9);
  instrument.IModem(true);
  // Emptying the list clears the text as well, so 9600 is set again once the list is filled. The
  // rates are asked for after IModem(true), when the object already knows its mode.
  static_cast<CComboBox*>(GetDlgItem(cbBaud))->ResetContent();
  FillList(cbBaud, instrument.ValidBauds());
  Enable(cbBaud, true);
  Enable(cbUpBaud, false);
  SetText(cbBaud, "9600");
  SetText(cbUpBaud, "9600");
  Enable(OptPromptID, true);
  Enable(OptAutoID, true);
  id_.Select(*this, OptAutoID);
  // Binary uploads are not offered through the modem: the check box is hidden and also cleared,
  // since a hidden box would still be read by CollectConfigInfo.
  SetBinaryVisible(false);
  classic::SetCheckFromCode(*this, chkBinary, BST_UNCHECKED);
}

// The option at Opt1File gives type 0, the next id 1 and so on. A TWL72 lets the upload rate be
// changed from type 2 upwards; with 0 or 1 the box is disabled and its rate goes unchecked.
void frmConfig::OnUploadOption(UINT id) {
  const int16_t type = static_cast<int16_t>(id - Opt1File);
  main_.State().UploadType = type;
  if (IsTWL72()) Enable(cbUpBaud, type >= 2);
}

// ---- the buttons

std::string frmConfig::RefuseEntries() const {
  // Returns the text of the first objection, or an empty text when all entries may be taken. It
  // changes nothing, so OnOK can leave the dialog open and the user can correct the entry.
  const std::string port = Text(cbCOM);
  if (!IsWholeNumber(port) || classic::Val(port) < 1 || classic::Val(port) > 255)
    return "The COMM port \"" + port + "\" is not a port number from 1 to 255.";
  const auto items = [this](int id) {
    std::vector<std::string> texts;
    const auto* list = static_cast<const CComboBox*>(GetDlgItem(id));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      texts.push_back(text.str());
    }
    return texts;
  };
  // A rate the user can change must be a number, one of its list's, and
  // for the upload one the instrument's commands can name; what a box
  // that cannot be changed shows, the program put there.
  const auto refuseRate = [&](int id, const char* what) -> std::string {
    if (!Enabled(id)) return {};
    const std::string text = Text(id);
    const std::vector<std::string> offered = items(id);
    if (!IsWholeNumber(text)) return std::string("The ") + what + " \"" + text + "\" is not a number.";
    // With an empty list any whole number passes. Otherwise the text must match an entry exactly:
    // with 600 and 1200 offered, "01200" is refused.
    if (!offered.empty() && std::find(offered.begin(), offered.end(), text) == offered.end())
      return std::string("The ") + what + " " + text + " is not one of the rates " + RateList(offered) + ".";
    return {};
  };
  if (std::string refusal = refuseRate(cbBaud, "baud rate"); !refusal.empty()) return refusal;
  if (!Enabled(cbUpBaud)) return {};
  const std::string upload = Text(cbUpBaud);
  // Tested here before the text is converted for the instrument; refuseRate would repeat the test
  // too late for that.
  if (!IsWholeNumber(upload)) return "The upload baud rate \"" + upload + "\" is not a number.";
  const int selected = upload_.Selected(*this);
  // With no upload option selected the type last set in the shared state is used; otherwise it is
  // the distance from Opt1File, as in OnUploadOption.
  const int16_t code = static_cast<int16_t>(selected == 0 ? main_.State().UploadType : selected - Opt1File);
  // The instrument is asked before the list is searched, so its more specific message comes first.
  if (std::string refusal =
          main_.CurInstrument.Get().RefuseUploadRate(code, static_cast<int32_t>(classic::Val(upload)));
      !refusal.empty())
    return refusal;
  return refuseRate(cbUpBaud, "upload baud rate");
}

void frmConfig::OnOK() {
  // The entries are checked before anything is taken from them: the dialog stays open.
  if (const std::string refusal = RefuseEntries(); !refusal.empty()) {
    AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ModuleState& state = main_.State();
  // This is a warning only: after it the dialog goes on to save.
  if (sensorsVisible_ && (Text(txtTSerial).empty() || Text(txtCSerial).empty()))
    AfxMessageBox("Temperature or conductivity sensor serial number not entered!", MB_OK | MB_ICONEXCLAMATION);
  main_.Program().LastInstType = main_.CurInstrument->InstrType();
  // Taken before CollectConfigInfo overwrites ComPort, so it is the port from before this edit.
  state.OpenComPort = main_.CurConfig().ComPort;
  CollectConfigInfo();
  // The index is clamped so that a number outside the types cannot write past the array. The save
  // below takes in this record, so the copy must come first.
  main_.InstConfig()[static_cast<std::size_t>(std::clamp<int>(state.NewInstNumber, 0, kInstrumentTypeCount - 1))] =
      main_.CurConfig();
  main_.SaveIniFile();
  // The new choice is final now, so the object kept for Cancel is released.
  oldInstrument_.reset();
  main_.UpdateStatusBar();
  main_.EnableButtons();
  main_.UpdateMenus();
  state.PortOpen = 1;
  // The terminal may not exist yet. Its port is set up after the record has been collected and
  // stored.
  if (main_.Terminal()) main_.Terminal()->SetupSuperCom();
  // The window is hidden, not destroyed, because the same one serves the next showing.
  ShowWindow(SW_HIDE);
  EndModalLoop(IDOK);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
}

// Leaves without saving. If Show had switched types, the old type's stored record and its
// instrument object come back; the range test on the old number protects the lookups by it.
void frmConfig::OnCancel() {
  ModuleState& state = main_.State();
  const int old = state.OldInstNumber;
  if (main_.CurInstrument->InstNumber() != old && old >= 0 && old < kInstrumentTypeCount) {
    main_.CurConfig() = main_.InstConfig()[static_cast<std::size_t>(old)];
    // The object the dialog switched away from comes back with what it read
    // from the instrument; a new one would start from its class's defaults.
    if (oldInstrument_ && oldInstrument_->InstNumber() == old)
      main_.CurInstrument.Replace(std::move(oldInstrument_));
    else
      SetCat(InstrumentTypeOf(old).typeName, main_.CurInstrument, main_);
    main_.Program().LastInstType = main_.CurInstrument->InstrType();
  }
  // Empty already if the object was put back above; otherwise the kept object is released here.
  oldInstrument_.reset();
  // Show compares this number with the current object. Left at the cancelled type, it would make
  // the next showing switch again.
  state.NewInstNumber = static_cast<int16_t>(old);
  main_.UpdateMenus();
  ShowWindow(SW_HIDE);
  EndModalLoop(IDCANCEL);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
}

void frmConfig::OnClose() {
  // The close box cancels; the dialog itself stays for the next showing.
  OnCancel();
}

// Asks first, then puts the type's default record into the working record and repaints. The stored
// record is unchanged until OK.
void frmConfig::OnDefaults() {
  ModuleState& state = main_.State();
  state.MsgAnswer = AfxMessageBox(("Revert to the " + main_.CurInstrument->InstrType() + " default settings?").c_str(),
                                  MB_OKCANCEL);
  if (state.MsgAnswer != IDOK) return;
  // The clamp to 0 to 21 matches the 22 records held for the types.
  main_.CurConfig() =
      main_.DefaultInstConfig()[static_cast<std::size_t>(std::clamp<int>(main_.CurInstrument->InstNumber(), 0, 21))];
  SetForm();
  main_.UpdateMenus();
}

void frmConfig::OnHelp() {
  // Each tab has its own topic, counted on from the instrument's base: a base of 100 with the
  // second tab open gives 102.
  const int32_t topic = main_.CurInstrument->HelpFileBaseContext() + SelectedTab() + 1;
  if (topic > 32767) {
    AfxMessageBox("Help is not yet available for this instrument", MB_OK);
    return;
  }
  const std::string path = tw::os::JoinPath(main_.ProgramFolder(), "Portalk.chm");
  HtmlHelpA(m_hWnd, path.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(topic));
}

}  // namespace portalk
