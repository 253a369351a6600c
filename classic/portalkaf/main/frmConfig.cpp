/*
 * Builds the configuration dialog in code and carries one set of settings between its controls,
 * the connected instrument, the program's state and the set-up file. The window is made once in
 * the constructor, and ShowFor then runs it modally for each showing. Activate first records the
 * values in force; OK hands the controls to the instrument and writes the file, while Cancel plays
 * the record back. Both snapshots are plain lists without ids, so whatever writes one and whatever
 * reads it must walk order_ with the same filter. Texts set from code go through SetText, which
 * holds off the change notifications and runs the box's reaction itself.
 */
#include "classic/portalkaf/main/frmConfig.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/main/ConCoefficients.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/help/HtmlHelp.h"
#include "platform/os/Files.h"

namespace portalkaf {

namespace {

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kOption = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
// CBS_DROPDOWN lets the user type a value that is not in the list. This is why OnCommand listens
// to CBN_EDITCHANGE as well as CBN_SELCHANGE, and why typed rates and ports are checked before
// use.
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The captions the tabs start with, by page number. SetPairPages and ClassChosen put others in
// their place, so a page is known by its index and never by its caption.
const char* const kDesignPages[frmConfig::kPages] = {"CTD Communication Settings", "TWL67plus Bottle Closure Logic",
                                                     "AFM Bottle Closure Logic", "Bottle Closure  Pressures/Times",
                                                     "AFM Communication Settings"};
const std::vector<std::string> kBauds = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
const char* const kCoefficientNames[frmConfig::kCoefficientBoxes] = {"T1 =", "T2 =", "T3 =", "T4 =",  "C1 =",
                                                                     "C2 =", "C3 =", "D =",  "ADm =", "ADb ="};
// Upload method codes by option, and the options in the order of the file's lines 6 to 10.
const std::pair<int, int16_t> kUploadCodes[5] = {{frmConfig::Opt1File, 0},
                                                 {frmConfig::OptByScanRange, 1},
                                                 {frmConfig::Opt1Cast, 2},
                                                 {frmConfig::OptByCast, 3},
                                                 {frmConfig::OptByCastRange, 4}};
// This order is the index into uploadMethods of SInstrumentConfiguration and differs from the
// order of the method codes. Index 3, for example, is OptByScanRange, whose code is 1.
const int kUploadLines[5] = {frmConfig::Opt1Cast, frmConfig::Opt1File, frmConfig::OptByCast,
                             frmConfig::OptByScanRange, frmConfig::OptByCastRange};

// The header options in the order of the file's lines 18 to 23.
const int kHeaderLines[6] = {frmConfig::OptHeaderDefault0, frmConfig::OptHeaderNo0, frmConfig::OptHeaderPrompt0,
                             frmConfig::OptHeaderDefault1, frmConfig::OptHeaderNo1, frmConfig::OptHeaderPrompt1};

// The page of each control; a control on none (the tabs, the buttons) is always shown.
int PageOf(int id) {
  // The page follows from the order of the control ids alone, so a new id must be put inside the
  // run of its page. The tests run from top to bottom and the first match decides.
  if (id > frmConfig::tbsOptions && id < frmConfig::fr2ConFile) return 0;
  if (id >= frmConfig::fr2ConFile && id < frmConfig::lblCOM1) return 1;
  if (id >= frmConfig::lblCOM1 && id < frmConfig::cmdHelp) return 4;
  // These controls come in pairs, the first set's id directly followed by the second's. An even
  // distance from frBottleParm0 is the set on page 1, an odd one the set on page 2. The same
  // layout lets other methods write txtEnablePress0 + k.
  if (id >= frBottleParm0 && id <= txtBottomTime1) return (id - frBottleParm0) % 2 == 0 ? 1 : 2;
  if (id >= optBottleClosureLogic0 && id < lblNtoFire) return 2;
  if (id >= lblRealTimeBaud && id <= txtA2) return 2;
  if (id >= lblNtoFire && id < txtClosureParm0 + kGridRows) return 3;
  return -1;
}

}  // namespace

// The closure logic gets a function instead of a list of types, because the connected instrument
// and the saved CTD change during the life of the dialog and have to be asked for at the time of
// use.
frmConfig::frmConfig(frmMDI& main) : main_(main), closure_(*this, [this] { return InstrumentTypes(); }) {
  CBuildDlg b(8192, 4096);
  // The style has no WS_VISIBLE: making the window at the end of the constructor is not meant to
  // show it.
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Configuration Options");
  const auto at = [&b](int id, int x, int y) {
    b.SetX(x, static_cast<UINT>(id));
    b.SetY(y, static_cast<UINT>(id));
  };
  const auto label = [&](int id, const char* text, int x, int y) {
    b.SetControl(id, WC_STATIC, kLabel, text, b.FindExtent(text) + 4, 10);
    at(id, x, y);
  };
  // Options one under the other in a frame; returns the y below them.
  const auto options = [&](int frame, const char* caption, std::initializer_list<std::pair<int, const char*>> items,
                           int x, int y) {
    // The frame is made before its options, without a size, because its extent is known only when
    // the last option stands; DrawBox then fits it around them.
    b.SetControl(frame, WC_BUTTON, kGroup, caption, 0, 0);
    bool first = true;
    int width = b.FindExtent(caption);
    for (const auto& [id, text] : items) width = std::max(width, b.FindExtent(text) + 16);
    int last = 0;
    for (const auto& [id, text] : items) {
      // WS_GROUP on the first option starts a new radio group. Without it a click here would also
      // clear the automatic radio buttons of the frame before.
      b.SetControl(id, WC_BUTTON, kOption | (first ? WS_GROUP : 0), text, width, 10);
      at(id, x + 6, y + 12);
      y += 12;
      first = false;
      last = id;
    }
    b.DrawBox(frame, items.begin()->first, last, 6, 6, 12);
    return b.GetY(frame) + b.GetHeight(frame) + 6;
  };
  constexpr int left = 14, top = 26;
  b.SetControl(tbsOptions, WC_TABCONTROL, WS_VISIBLE | WS_TABSTOP | WS_GROUP, "", 0, 0);
  at(tbsOptions, 6, 6);

  // Page 0: the CTD's line, the upload, the version, the sensors, the battery and the header.
  label(lblCOM0, "COMM Port", left, top + 2);
  b.SetComboBox(cbCOM0, kCombo, 50, 100);
  at(cbCOM0, left + 56, top);
  label(lblBaud, "Baud Rate", left, top + 20);
  b.SetComboBox(cbBaud, kCombo, 50, 100);
  at(cbBaud, left + 56, top + 18);
  b.SetControl(FraUpload, WC_BUTTON, kGroup, "Upload data ...", 0, 0);
  label(lblUpBaud, "Upload Baud rate", left + 6, top + 50);
  b.SetComboBox(cbUpBaud, kCombo, 50, 100);
  b.PosRight(cbUpBaud, lblUpBaud, 4, CBuildDlg::kAlignMiddle);
  {
    const std::pair<int, const char*> styles[5] = {{Opt1File, "All as a single file"},
                                                   {OptByScanRange, "By scan number range"},
                                                   {Opt1Cast, "From a single cast"},
                                                   {OptByCast, "All separated by cast"},
                                                   {OptByCastRange, "By cast number range"}};
    int y = top + 66;
    for (const auto& [id, text] : styles) {
      // The five upload styles form one radio group that starts at Opt1File, so the order of the
      // array matters: the option with WS_GROUP has to be made first.
      b.SetControl(id, WC_BUTTON, kOption | (id == Opt1File ? WS_GROUP : 0), text, b.FindExtent(text) + 16, 10);
      at(id, left + 6, y);
      y += 12;
    }
    b.DrawBox(FraUpload, lblUpBaud, OptByCastRange, 6, 6, 12);
  }
  const int column2 = left + std::max(b.GetWidth(FraUpload), 110) + 10;
  int y2 = options(FraDatabits, "Data Bits", {{OptData7, "7"}, {OptData8, "8"}}, column2, top);
  y2 = options(FraParity, "Parity", {{optParityO, "Odd"}, {OptParityN, "None"}, {OptParityE, "Even"}}, column2, y2);
  y2 = options(fraEPROM, "EPROM Version",
               {{OptVerGreat, "Version 5.0 or greater"}, {OptVerLess, "Less than Version 5.0"}}, column2, y2);
  // Room for the per-instrument captions of the version options.
  const int versionWidth = std::max(b.GetWidth(OptVerGreat), b.FindExtent("Version less than 3.0 or greater") + 16);
  b.SetSize(OptVerGreat, versionWidth, 10);
  b.SetSize(OptVerLess, versionWidth, 10);
  // The options have just been widened, so the frame is fitted a second time. The third column is
  // placed by this frame's width and would otherwise overlap the longer captions.
  b.DrawBox(fraEPROM, OptVerGreat, OptVerLess, 6, 6, 12);
  const int column3 = column2 + b.GetWidth(fraEPROM) + 10;
  b.SetControl(fraTCSensors, WC_BUTTON, kGroup, "TWL 7 / TWL 6", 0, 0);
  label(lblTemp, "TWL 7 Serial Number", column3 + 6, top + 12);
  b.SetControl(txtTSerial, WC_EDIT, kEdit, "", 70, 12);
  b.PosBelow(txtTSerial, lblTemp, 2);
  label(lblCond, "TWL 6 Serial Number", column3 + 6, top + 42);
  b.SetControl(txtCSerial, WC_EDIT, kEdit, "", 70, 12);
  b.PosBelow(txtCSerial, lblCond, 2);
  b.DrawBox(fraTCSensors, lblTemp, txtCSerial, 6, 6, 12);
  const int y3 = b.GetY(fraTCSensors) + b.GetHeight(fraTCSensors) + 6;
  options(frBattType0, "Battery Type", {{optNimh, "NiMH"}, {optAlkaline0, "Alkaline"}, {optNiCad0, "NiCad"}}, column3,
          y3);
  options(Frame10, "Header options",
          {{OptHeaderDefault0, "Include default header form in the upload file"},
           {OptHeaderNo0, "Don't include default header form in the upload file"},
           {OptHeaderPrompt0, "Prompt for header information"}},
          left, std::max(b.GetY(FraUpload) + b.GetHeight(FraUpload), y2) + 4);

  // Page 1: the TWL 67plus V2's closure parameters, its TWL 2plus file and coefficients.
  AddBottomBottleControls(b, 0, left, top);
  const int fileLeft = left + b.GetWidth(frBottleParm0) + 10;
  b.SetControl(fr2ConFile, WC_BUTTON, kGroup, "TWL 2plus Configuration File", 0, 0);
  b.SetControl(txtConFile0, WC_EDIT, kEdit, "", 140, 12);
  at(txtConFile0, fileLeft + 6, top + 12);
  b.SetControl(cmdBrowse0, WC_BUTTON, kButton, "Browse", 50, 14);
  b.PosRight(cmdBrowse0, txtConFile0, 4, CBuildDlg::kAlignMiddle);
  b.DrawBox(fr2ConFile, txtConFile0, cmdBrowse0, 6, 6, 12);
  b.SetControl(fr2PressCoeff, WC_BUTTON, kGroup, "Pressure sensor coefficients", 0, 0);
  for (int i = 0; i < kCoefficientBoxes; ++i) {
    // Two columns of five rows, filled downwards. Box 7 has 7 / 5 = 1 and 7 % 5 = 2, so it stands
    // 104 units to the right of the first column and 32 units below the first row.
    const int x = fileLeft + 6 + (i / 5) * 104, y = b.GetY(fr2ConFile) + b.GetHeight(fr2ConFile) + 18 + (i % 5) * 16;
    label(lblCoefficient0 + i, kCoefficientNames[i], x, y + 1);
    b.SetSize(lblCoefficient0 + i, 26, 10);
    b.SetControl(txtCoefficient0 + i, WC_EDIT, kEdit, "", 70, 12);
    at(txtCoefficient0 + i, x + 28, y);
  }
  b.DrawBox(fr2PressCoeff, lblCoefficient0, txtCoefficient0 + kCoefficientBoxes - 1, 6, 6, 12);

  // Pages 2 and 3: the auto-fire unit's closure logic; the bottles.
  AddClosureModeControls(b, left, top);
  AddClosureGridControls(b, left, top);

  // Page 4: the auto-fire unit's line, battery and header.
  label(lblCOM1, "COMM Port", left, top + 2);
  b.SetComboBox(cbCOM1, kCombo, 50, 100);
  at(cbCOM1, left + 56, top);
  label(lblAfmBaud, "Baud rate: 4800", left, top + 22);
  label(lblAfmUpBaud, "Upload baud rate: 4800", left, top + 36);
  label(lblAfmDataBits, "Data bits: 7", left, top + 50);
  label(lblAfmParity, "Parity: Even", left, top + 64);
  const int y4 = options(frBattType1, "Battery Type", {{optNiCad1, "NiCad"}, {optAlkaline1, "Alkaline"}}, left, top + 82);
  options(Frame11, "Header options",
          {{OptHeaderDefault1, "Include default header form in the upload file"},
           {OptHeaderNo1, "Don't include default header form in the upload file"},
           {OptHeaderPrompt1, "Prompt for header information"}},
          left, y4);

  // The tabs around the widest and tallest page; the buttons below them.
  int right = 0, bottom = 0;
  for (const DLGITEMTEMPLATE& item : b.Template().items) {
    if (item.id == tbsOptions) continue;
    right = std::max(right, item.x + item.cx);
    // A combo box's height in the template includes its dropped list. These two count with the 12
    // units of the closed box, so that their lists do not push the buttons further down.
    bottom = std::max(bottom, item.y + (item.id == cbRealTimeBaud || item.id == cmbNtoFire ? 12 : item.cy));
  }
  // The row of tabs as wide as the longest titles the pairs give them.
  int tabRow = 4;
  for (const std::initializer_list<LPCSTR> titles :
       {std::initializer_list<LPCSTR>{"TWL67plus Communications", "TWL91 Communications", "CTD Communications"},
        {kDesignPages[1]},
        {"TWL 96 Bottle Closure Logic", kDesignPages[2]},
        {kDesignPages[3]},
        {"TWL 96 Communication Settings", kDesignPages[4]}})
    tabRow += b.FindMaxExtent(titles) + 14;
  // The tabs must hold the longest titles any pair gives them, since captions change while the
  // window keeps its size. If the row decides, right becomes tabRow - 2, and the next line makes
  // the tab control right + 2 wide, which is tabRow again.
  right = std::max(right, 6 + tabRow - 8);
  b.SetSize(tbsOptions, right + 8 - 6, bottom + 8 - 6);
  const int buttonsTop = bottom + 12;
  const std::pair<int, const char*> buttons[] = {
      {cmdHelp, "Help"}, {cmdDefaults, "Default"}, {cmdOK, "OK"}, {cmdCancel, "Cancel"}, {cmdSaveAs, "Save As"}};
  // Five buttons of 50 units with gaps of 6 take 5 * 56 - 6 = 274 units, so the last button ends
  // exactly at right.
  int x = right - 5 * 56 + 6;
  for (const auto& [id, text] : buttons) {
    b.SetControl(id, WC_BUTTON, kButton | (id == cmdOK ? BS_DEFPUSHBUTTON : 0), text, 50, 14);
    at(id, x, buttonsTop);
    x += 56;
  }
  b.SetMargins(8, 8);
  // The template must be complete by now, because OnInitDialog runs while the window is being
  // made. It sets the upload rate, which goes on to main_.CurrentInstrument, so the main window
  // needs its instrument before it makes this dialog.
  CreateModelessDynDlg(b, &main);
}

frmConfig::~frmConfig() {
  // The main window owns this one and may already have destroyed it, so the handle is tested
  // before it is used.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// ---- load

BOOL frmConfig::OnInitDialog() {
  CModalForm::OnInitDialog();
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(tbsOptions));
  for (int page = 0; page < kPages; ++page) tabs->InsertItem(page, kDesignPages[page]);
  tabs->SetCurSel(0);
  tips_.Create(this);
  tips_.AddTool(GetDlgItem(cmdDefaults), "Use default settings for this instrument");
  tips_.AddTool(GetDlgItem(cmdOK), "close and save changes");
  tips_.AddTool(GetDlgItem(cmdCancel), "close without saving");
  tips_.AddTool(GetDlgItem(cmdSaveAs), "Save custom settings");
  FillList(cbRealTimeBaud, {"600", "1200", "4800", "9600"});
  static_cast<CComboBox*>(GetDlgItem(cbRealTimeBaud))->SelectString(-1, "9600");
  SetText(cbCOM0, "1");
  SetText(cbCOM1, "1");
  SetText(cbBaud, "600");
  // Through SetText this also gives the instrument an upload rate of 9600; the COMM port texts
  // above likewise copy themselves into each other's box.
  SetText(cbUpBaud, "9600");
  std::vector<std::string> bottles;
  for (int n = 1; n <= kGridRows; ++n) bottles.push_back(std::to_string(n));
  FillList(cmbNtoFire, bottles);
  SetText(cmbNtoFire, "24");
  // The TWL 67plus V2's closure set as it is first shown.
  SetText(lblEnablePress0, "Pressure to Enable Bottom Bottle (db)");
  SetText(lblPressChng0, "Pressure Change to Enable Upcast Logic (db)");
  SetText(lblClosureParm0, "Closure Pressure (db)");
  SetText(lblClosureParm1, "Closure Pressure (db)");
  for (const int id : {lblEnablePress0, txtEnablePress0, lblPressChng0, txtPressChng0, chkBottomB0, lblClosureParm0,
                       lblClosureParm1})
    Enable(id, true);
  // The time and window boxes of the bottom bottle follow its check box; the other controls of the
  // set are available either way.
  const bool bottom = Selected(chkBottomB0);
  for (const int id : {lblBottomTime0, txtBottomTime0, lblBottomWin0, txtBottomWin0}) Enable(id, bottom);
  closure_.NumberOfBottlesChosen();
  SetText(lblBN0, "Bottom Bottle");
  std::vector<std::string> ports;
  for (int port = 1; port <= 10; ++port) ports.push_back(std::to_string(port));
  FillList(cbCOM0, ports);
  FillList(cbCOM1, ports);
  // The control order: the dialog's children as made.
  for (CWnd* child = GetTopWindow(); child; child = child->GetNextWindow()) order_.push_back(child->GetDlgCtrlID());
  for (const int id : order_) {
    const EKind kind = KindOf(id);
    // The texts set above are part of this snapshot, which cmdDefaults_Click plays back. Frames,
    // push buttons and the tabs have no value and get no entry, so the reader must skip them too
    // or every later value would land in the wrong control.
    if (kind != EKind::kOther) loadSnapshot_.push_back(ValueOf(id));
    if (kind == EKind::kText) quotes_.Watch(*this, id);
  }
  // Has to come after order_ is filled, since ShowPage shows and hides only what is listed there.
  ShowPage();
  return TRUE;
}

// ---- the controls

std::string frmConfig::Text(int id) const { return classic::ControlText(*this, id); }

void frmConfig::SetText(int id, const std::string& text) {
  // While the flag is set, OnCommand passes over the change notifications of the port, upload rate
  // and text boxes. The reactions are called below instead, so each runs once, whether or not
  // Windows sends a notification for the change.
  settingText_ = true;
  SetDlgItemText(id, text.c_str());
  settingText_ = false;
  if (KindOf(id) == EKind::kText) quotes_.Watch(*this, id);
  // A text set from code runs the box's own reaction, as the user's typing does.
  if (id == cbUpBaud) OnUpBaudChanged();
  if (id == cbCOM0 || id == cbCOM1) OnComChanged(id);
}

void frmConfig::Enable(int id, bool enabled) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled);
}

void frmConfig::SetOption(int id, bool value) {
  // Clearing touches this one button only and can leave a group with nothing chosen; choosing
  // hands over the groups, because CheckDlgButton by itself does not clear the neighbours as a
  // click does.
  if (!value) {
    CheckDlgButton(id, BST_UNCHECKED);
    return;
  }
  classic::SelectOption(
      *this, {&upload_, &version_, &parity_, &dataBits_, &header0_, &header1_, &battery0_, &battery1_, &CClosureLogic::Modes()},
      id);
}

void frmConfig::FillList(int id, const std::vector<std::string>& items) { classic::FillList(*this, id, items); }

frmConfig::EKind frmConfig::KindOf(int id) const {
  const CWnd* control = GetDlgItem(id);
  if (!control) return EKind::kOther;
  // The kind is read from the window class, and for buttons from the type in the low four bits of
  // the style. Group boxes and push buttons match neither type test and come out as kOther, like
  // the tab control.
  char name[64] = {};
  ::GetClassName(control->m_hWnd, name, sizeof name);
  const DWORD style = control->GetStyle();
  if (std::strcmp(name, WC_EDIT) == 0) return EKind::kText;
  if (std::strcmp(name, WC_COMBOBOX) == 0) return EKind::kCombo;
  if (std::strcmp(name, WC_STATIC) == 0) return EKind::kLabel;
  if (std::strcmp(name, WC_BUTTON) == 0) {
    const DWORD type = style & 0x0F;
    if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) return EKind::kOption;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) return EKind::kCheck;
  }
  return EKind::kOther;
}

std::string frmConfig::ValueOf(int id) const {
  const EKind kind = KindOf(id);
  // Buttons are kept as "1" or "0" and everything else as its text, the form Restore takes back.
  if (kind == EKind::kOption || kind == EKind::kCheck) return Selected(id) ? "1" : "0";
  return Text(id);
}

void frmConfig::Restore(int id, const std::string& value) {
  const EKind kind = KindOf(id);
  // Values go back through SetOption and SetText, so the reactions run as well: a restored upload
  // rate reaches the instrument again. Callers that also restore the instrument must do so
  // afterwards.
  if (kind == EKind::kOption) {
    SetOption(id, value == "1");
  } else if (kind == EKind::kCheck) {
    classic::SetCheckFromCode(*this, id, value == "1" ? BST_CHECKED : BST_UNCHECKED);
  } else if (kind == EKind::kCombo || kind == EKind::kText || kind == EKind::kLabel) {
    SetText(id, value);
  }
}

// ---- the pages

std::string frmConfig::PageCaption(int page) const {
  const auto* tabs = static_cast<const CTabCtrl*>(GetDlgItem(tbsOptions));
  char text[128] = {};
  TCITEM item{TCIF_TEXT, 0, 0, text, sizeof text, -1, 0};
  tabs->GetItem(page, &item);
  return text;
}

void frmConfig::SetPageCaption(int page, const std::string& caption) {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(tbsOptions));
  // The structure wants a writable pointer, but setting an item only reads the text, so the cast
  // does not let the caption be changed.
  TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(caption.c_str()), 0, -1, 0};
  tabs->SetItem(page, &item);
}

int frmConfig::SelectedPage() const {
  const auto* tabs = static_cast<const CTabCtrl*>(GetDlgItem(tbsOptions));
  return tabs ? tabs->GetCurSel() : 0;
}

void frmConfig::SelectPage(int page) {
  // Selecting a tab from code sends no TCN_SELCHANGE, so the controls of the page have to be shown
  // by a direct call.
  static_cast<CTabCtrl*>(GetDlgItem(tbsOptions))->SetCurSel(std::clamp(page, 0, kPages - 1));
  ShowPage();
}

void frmConfig::ShowPage() {
  // The tab control reports -1 when no tab is selected; clamping turns that into page 0 before it
  // is used as an index.
  int shown = std::clamp(SelectedPage(), 0, kPages - 1);
  // An unavailable page cannot be opened: the one in front stays.
  if (!available_[static_cast<std::size_t>(shown)]) {
    // Falls back to the page shown last, or to page 3 when that one has become unavailable too,
    // and moves the tab back so that the tab and the controls below it agree.
    shown = available_[static_cast<std::size_t>(shownPage_)] ? shownPage_ : 3;
    static_cast<CTabCtrl*>(GetDlgItem(tbsOptions))->SetCurSel(shown);
  }
  shownPage_ = shown;
  for (const int id : order_) {
    const int page = PageOf(id);
    // A control that belongs to no page keeps the visibility it has.
    if (page < 0) continue;
    bool visible = page == shown;
    // The three optional frames need both their page in front and their own flag. The ranges cover
    // the frame and its contents and again rely on the order of the ids.
    if (id >= fraTCSensors && id <= txtCSerial) visible = visible && sensorsShown_;
    if (id >= frBattType0 && id <= optNiCad0) visible = visible && battery0Shown_;
    if (id >= frBattType1 && id <= optAlkaline1) visible = visible && battery1Shown_;
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  }
}

void frmConfig::SetFrameShown(int frame, bool shown) {
  // The flag is remembered rather than the window shown directly, because the next change of page
  // would undo that. A frame other than these three changes no flag.
  if (frame == fraTCSensors) sensorsShown_ = shown;
  if (frame == frBattType0) battery0Shown_ = shown;
  if (frame == frBattType1) battery1Shown_ = shown;
  ShowPage();
}

void frmConfig::SetPairPages(const std::string& closurePage, const std::string& communicationPage,
                             bool communicationAvailable) {
  // Without a communication page both captions stay as they are. ShowPage runs in either case and
  // leaves page 4 if that is in front and no longer available.
  available_[4] = communicationAvailable;
  if (communicationAvailable) {
    SetPageCaption(2, closurePage);
    SetPageCaption(4, communicationPage);
  }
  ShowPage();
}

// ---- what other commands keep in step

void frmConfig::SelectParity(char letter) {
  // Only the capital letters E and O are recognised; any other letter, small ones included,
  // selects no parity.
  SetOption(letter == 'E' ? OptParityE : letter == 'O' ? optParityO : OptParityN, true);
}

void frmConfig::SelectDataBits(int16_t dataBits) { SetOption(dataBits == 7 ? OptData7 : OptData8, true); }

// The result is 0 when neither option is chosen, unlike SelectDataBits, which takes any number but
// 7 as 8.
int16_t frmConfig::DataBitsOption() const { return Selected(OptData7) ? 7 : Selected(OptData8) ? 8 : 0; }

std::string frmConfig::UploadStyleTag() const {
  const std::pair<int, const char*> tags[5] = {{Opt1Cast, "single cast"},
                                               {Opt1File, "all as 1  file"},
                                               {OptByCast, "all by cast"},
                                               {OptByCastRange, "by cast range"},
                                               {OptByScanRange, "by scan range"}};
  for (const auto& [id, tag] : tags)
    if (Selected(id)) return tag;
  return {};
}

void frmConfig::CastOptionsForMode(bool moored) {
  // The choice is moved to the scan range before the cast options are disabled, so that no
  // disabled option stays chosen. Leaving the mode enables them again but does not bring the
  // earlier choice back.
  if (moored && (Selected(Opt1Cast) || Selected(OptByCast) || Selected(OptByCastRange)))
    SetOption(OptByScanRange, true);
  for (const int id : {Opt1Cast, OptByCast, OptByCastRange}) Enable(id, !moored);
}

// ---- the instrument set-up

bool frmConfig::IsLogger() const { return main_.CurrentInstrument->InstrType() == "TWL67plus V2"; }

std::vector<std::string> frmConfig::InstrumentTypes() const {
  // The connected instrument comes first, followed by the CTD set aside, if there is one.
  std::vector<std::string> types{main_.CurrentInstrument->InstrType()};
  if (!main_.SavedCTD.Empty()) types.push_back(main_.SavedCTD->InstrType());
  return types;
}

void frmConfig::ClassChosen(const SClassChoice& choice) {
  SetPageCaption(0, choice.page0Caption);
  SetFrameShown(frBattType0, choice.batteryFrame);
  // A false closureMode2 leaves the chosen closure mode alone; it does not clear it.
  if (choice.closureMode2) SetOption(optBottleClosureLogic0 + 2, true);
}

void frmConfig::ApplySettingsTable() {
  const AllInstruments& instrument = *main_.CurrentInstrument;
  // The numbers passed to these two helpers are positions in the instrument's settings table. Some
  // entries are read as truth values and others as text, so the positions here must match the
  // table of every instrument class.
  const auto truth = [&](int entry) { return ConfigTruth(instrument.ConfigSet(static_cast<int16_t>(entry))); };
  const auto text = [&](int entry) { return ConfigText(instrument.ConfigSet(static_cast<int16_t>(entry))); };
  Enable(OptVerLess, truth(3));
  SetText(OptVerLess, text(5));
  Enable(OptVerGreat, truth(6));
  SetText(OptVerGreat, text(8));
  Enable(cbBaud, truth(9));
  const int enabled[][2] = {{11, OptData7},        {13, OptData8},       {15, OptParityE},        {17, optParityO},
                            {19, OptParityN},      {23, OptByScanRange}, {25, Opt1File},          {27, Opt1Cast},
                            {29, OptByCast},       {31, OptByCastRange}, {34, OptHeaderPrompt0},  {36, OptHeaderDefault0},
                            {38, OptHeaderNo0}};
  for (const auto& [entry, id] : enabled) Enable(id, truth(entry));
  Enable(cbUpBaud, truth(21));
  SetFrameShown(fraTCSensors, truth(33));
  // Entries 40 to 44 belong to pages 0 to 4, and the nine after them, 45 to 53, to the coefficient
  // controls in the order of the array below.
  for (int page = 0; page < kPages; ++page) available_[static_cast<std::size_t>(page)] = truth(40 + page);
  const int coefficients[] = {fr6972PressCoeff, txtConFile1, txtA0, txtA1, txtA2, lbla0, lbla1, lbla2, cmdBrowse1};
  for (std::size_t i = 0; i < std::size(coefficients); ++i) Enable(coefficients[i], truth(45 + static_cast<int>(i)));
  // Comes last because SelectPage checks available_, which was filled just above; earlier, it
  // would judge the page by the instrument before this one.
  SelectPage(static_cast<int>(classic::Val(text(2))));
}

void frmConfig::DefaultConfigForm(bool doReset) {
  AllInstruments& instrument = *main_.CurrentInstrument;
  // Reset comes before anything is read, since the title, the defaults and the settings table are
  // all taken from the instrument.
  if (doReset) instrument.Reset();
  SetWindowText(ConfigText(instrument.ConfigSet(1)).c_str());
  FillList(cbBaud, kBauds);
  FillList(cbUpBaud, kBauds);
  Enable(cbCOM0, true);
  const int16_t method = uploadMethod_;
  ShowConfiguration(DefaultConfiguration(instrument));
  // The defaults choose no upload method of their own.
  uploadMethod_ = method;
  // The instrument counts its ports from 0 and the box from 1, so port 0 is shown as "1". This
  // replaces the port text that the default configuration has just set.
  SetText(cbCOM0, std::to_string(instrument.port() + 1));
  ApplySettingsTable();
}

void frmConfig::ShowConfiguration(const SInstrumentConfiguration& c) {
  // k picks the set of paired controls: 0 for the TWL67plus V2 and 1 for all others. It is added
  // to the id of the first control of each pair.
  const int k = c.instrumentType == "TWL67plus V2" ? 0 : 1;
  SetText(cbBaud, c.baud);
  // This is not for display only: OnUpBaudChanged passes the rate on to the connected instrument.
  SetText(cbUpBaud, c.uploadBaud);
  SetText(cbCOM0, c.comPort);
  for (int i = 0; i < 5; ++i) {
    SetOption(kUploadLines[i], c.uploadMethods[static_cast<std::size_t>(i)]);
    if (c.uploadMethods[static_cast<std::size_t>(i)])
      for (const auto& [id, code] : kUploadCodes)
        if (id == kUploadLines[i]) uploadMethod_ = code;
  }
  SetOption(OptVerLess, c.versionLess);
  SetOption(OptVerGreat, c.versionGreat);
  SetOption(OptParityE, c.parityEven);
  SetOption(optParityO, c.parityOdd);
  SetOption(OptParityN, c.parityNone);
  SetOption(OptData7, c.dataBits7);
  SetOption(OptData8, c.dataBits8);
  for (std::size_t i = 0; i < 6; ++i) SetOption(kHeaderLines[i], c.headerOptions[i]);
  // The prompts have no controls here. They are kept in the dialog so that Configuration can write
  // them back unchanged.
  headerPrompts_ = c.headerPrompts;
  classic::SetCheckFromCode(*this, chkBottomB0 + k, c.bottomBottle ? BST_CHECKED : BST_UNCHECKED);
  SetText(txtEnablePress0 + k, c.enablePressure);
  SetText(txtBottomTime0 + k, c.bottomTime);
  SetText(txtBottomWin0 + k, c.bottomWindow);
  SetText(txtPressChng0 + k, c.pressureChange);
  SetText(cbRealTimeBaud, c.realTimeBaud);
  // Mode 0 is used when the configuration marks none, and the last one wins if several are marked.
  int16_t mode = 0;
  for (int m = 0; m < kClosureModes; ++m) {
    SetOption(optBottleClosureLogic0 + m, c.closureModes[static_cast<std::size_t>(m)]);
    if (c.closureModes[static_cast<std::size_t>(m)]) mode = static_cast<int16_t>(m);
  }
  closure_.SetClosureLogic(mode);
  SetText(txtStatPWinT, c.stationaryWindowTime);
  SetText(txtStatPWinS, c.stationaryWindowSize);
  SetText(txtStatPStopGo, c.stationaryStopGo);
  SetText(txtStatPMin, c.stationaryMinimum);
  SetText(cmbNtoFire, c.bottlesToClose);
  for (int r = 0; r < kGridRows; ++r) {
    SetText(txtbottlepos0 + r, c.positions[static_cast<std::size_t>(r)]);
    SetText(txtClosureParm0 + r, c.closureParameters[static_cast<std::size_t>(r)]);
  }
  SetText(txtTSerial, c.temperatureSerial);
  SetText(txtCSerial, c.conductivitySerial);
  SetOption(k == 0 ? optAlkaline0 : optAlkaline1, c.alkaline);
  SetOption(k == 0 ? optNiCad0 : optNiCad1, c.niCad);
  // NiMH exists only in the first battery frame, so it is set without regard to k.
  SetOption(optNimh, c.niMH);
}

SInstrumentConfiguration frmConfig::Configuration() const {
  const AllInstruments& instrument = *main_.CurrentInstrument;
  // The counterpart of ShowConfiguration: a field added to one must be added to the other, or it
  // is lost between reading and saving. The TWL 2plus file name and the coefficient boxes are not
  // copied here; ClosureSettings reads the coefficients straight from the controls.
  SInstrumentConfiguration c;
  // While the auto-fire unit is the connected instrument, the set-up is its CTD's.
  c.instrumentType = instrument.InstrType() == "AFM" && !main_.SavedCTD.Empty() ? main_.SavedCTD->InstrType()
                                                                                 : instrument.InstrType();
  c.autoFireType = instrument.AutoFireType();
  const int k = c.instrumentType == "TWL67plus V2" ? 0 : 1;
  c.baud = Text(cbBaud);
  c.uploadBaud = Text(cbUpBaud);
  c.comPort = Text(cbCOM0);
  for (std::size_t i = 0; i < 5; ++i) c.uploadMethods[i] = Selected(kUploadLines[i]);
  c.versionLess = Selected(OptVerLess);
  c.versionGreat = Selected(OptVerGreat);
  c.parityEven = Selected(OptParityE);
  c.parityOdd = Selected(optParityO);
  c.parityNone = Selected(OptParityN);
  c.dataBits7 = Selected(OptData7);
  c.dataBits8 = Selected(OptData8);
  for (std::size_t i = 0; i < 6; ++i) c.headerOptions[i] = Selected(kHeaderLines[i]);
  c.headerPrompts = headerPrompts_;
  c.bottomBottle = Selected(chkBottomB0 + k);
  c.enablePressure = Text(txtEnablePress0 + k);
  c.bottomTime = Text(txtBottomTime0 + k);
  c.bottomWindow = Text(txtBottomWin0 + k);
  c.pressureChange = Text(txtPressChng0 + k);
  c.realTimeBaud = Text(cbRealTimeBaud);
  for (int m = 0; m < kClosureModes; ++m) c.closureModes[static_cast<std::size_t>(m)] = Selected(optBottleClosureLogic0 + m);
  c.stationaryWindowTime = Text(txtStatPWinT);
  c.stationaryWindowSize = Text(txtStatPWinS);
  c.stationaryStopGo = Text(txtStatPStopGo);
  c.stationaryMinimum = Text(txtStatPMin);
  c.bottlesToClose = Text(cmbNtoFire);
  for (int r = 0; r < kGridRows; ++r) {
    c.positions[static_cast<std::size_t>(r)] = Text(txtbottlepos0 + r);
    c.closureParameters[static_cast<std::size_t>(r)] = Text(txtClosureParm0 + r);
  }
  c.temperatureSerial = Text(txtTSerial);
  c.conductivitySerial = Text(txtCSerial);
  c.alkaline = Selected(k == 0 ? optAlkaline0 : optAlkaline1);
  c.niCad = Selected(k == 0 ? optNiCad0 : optNiCad1);
  c.niMH = Selected(optNimh);
  return c;
}

void frmConfig::RetrieveConfig(bool doSetCat) {
  SProgramState& state = main_.State();
  if (state.ConfigFileName.empty()) main_.getTWLConfigFileName();
  // Reading starts from what the controls hold now, so a file that ends early leaves the remaining
  // fields at their present values and not at empty ones.
  SInstrumentConfiguration read = Configuration();
  int badLine = 0;
  const EConfigurationRead result = ReadConfigurationFile(state.ConfigFileName, &read, &badLine);
  if (result == EConfigurationRead::kEmpty || result == EConfigurationRead::kUnreadable) return;
  const std::string stopped = "The configuration file " + state.ConfigFileName + " could not be read from line " +
                              std::to_string(badLine) + " on";
  // A file that fails within its first two lines changes nothing. The return comes before the
  // state, the instrument and the controls are touched.
  if (result == EConfigurationRead::kShort && badLine <= 2) {
    AfxMessageBox(stopped.c_str(), MB_OK);
    return;
  }
  state.InstrumentType = read.instrumentType;
  state.AutoFireTypeName = read.autoFireType;
  if (doSetCat) main_.SetCat(read.instrumentType, read.autoFireType);
  ShowConfiguration(read);
  // Taken only after SetCat, which can put another instrument in place; a reference from before it
  // could point to the old one.
  AllInstruments& instrument = *main_.CurrentInstrument;
  uint8_t port = 0;
  // A text that is no port leaves the instrument on the port it has.
  if (ComPortOfText(read.comPort, &port)) instrument.port(port);
  instrument.Baud(static_cast<int32_t>(classic::Val(Text(cbBaud))));
  Enable(cbUpBaud, ConfigTruth(instrument.ConfigSet(21)));
  // The set-up's line is the file's: its parity and data bits too, in the
  // form OK hands them over, so that a run that reads the file writes the
  // program's settings as the run that wrote it did.
  if (read.parityEven || read.parityOdd || read.parityNone)
    instrument.Parity(read.parityEven ? "e" : read.parityOdd ? "o" : "n");
  if (read.dataBits7 || read.dataBits8) instrument.DataBits(read.dataBits7 ? 7 : 8);
  // The values the file did not reach stay as they were; the user is told where it stopped.
  if (result == EConfigurationRead::kShort)
    AfxMessageBox((stopped + "; the settings of the lines before it were taken").c_str(), MB_OK);
}

void frmConfig::SaveConfig() {
  SProgramState& state = main_.State();
  // With no name yet, the instrument type names the file: TWL72 gives TWL72.ini in ConfigPath.
  if (state.ConfigFileName.empty())
    state.ConfigFileName = state.ConfigPath + main_.CurrentInstrument->InstrType() + ".ini";
  std::string error;
  if (!WriteConfigurationFile(Configuration(), state.ConfigFileName, &error)) {
    AfxMessageBox(error.c_str(), MB_OK);
    return;
  }
  // Reached only after the file was written. From then on cmdDefaults_Click asks before it reverts
  // the settings.
  state.ConfigFileIsEmpty = false;
}

void frmConfig::ApplyConfigInfo() {
  AllInstruments& instrument = *main_.CurrentInstrument;
  uint8_t port = 0;
  // The port is judged before anything is handed over. If it is bad, the box returns to the
  // instrument's own port, and the rate, parity and data bits in the instrument stay as they were.
  if (!ComPortOfText(Text(cbCOM0), &port)) {
    AfxMessageBox("Invalid COM Port", MB_OK);
    SetText(cbCOM0, std::to_string(instrument.port() + 1));
    return;
  }
  instrument.port(port);
  instrument.Baud(static_cast<int32_t>(classic::Val(Text(cbBaud))));
  instrument.Parity(Selected(OptParityE) ? "e" : Selected(optParityO) ? "o" : "n");
  instrument.DataBits(Selected(OptData7) ? 7 : 8);
}

// ---- showing

void frmConfig::TakePair(int16_t index) {
  SProgramState& state = main_.State();
  // The index is not checked here; callers make sure that it lies from 0 to kPairCount - 1.
  const SInstrumentPair& pair = InstrumentPairs()[static_cast<std::size_t>(index)];
  // A pair without an auto-fire type keeps the one the current instrument has.
  main_.SetCat(pair.instrumentType, *pair.autoFireType ? pair.autoFireType : main_.CurrentInstrument->AutoFireType());
  if (*pair.autoFireType) state.AutoFireTypeName = pair.autoFireType;
  state.InstrumentType = main_.CurrentInstrument->InstrType();
  DefaultConfigForm(true);
}

void frmConfig::Activate() {
  SProgramState& state = main_.State();
  state.FileDialogCancel = false;
  AllInstruments* instrument = main_.CurrentInstrument.Object().get();
  // The snapshot holds, in this order, the upload method, the checked pair, the controls and eight
  // instrument values. RestoreEntrySnapshot reads by position, so any change here has to be made
  // there too.
  entrySnapshot_.clear();
  entrySnapshot_.push_back(std::to_string(uploadMethod_));
  for (int i = 0; i < kPairCount; ++i)
    if (main_.MenuChecked(IDM_TWLCONF_FIRST + static_cast<UINT>(i))) {
      state.ConfigIndex = static_cast<int16_t>(i);
      entrySnapshot_.push_back(std::to_string(i));
    }
  // Choosing the new pair's class moves ConfigIndex on; Cancel needs the one in force.
  entryIndex_ = state.ConfigIndex;
  for (const int id : order_) {
    const EKind kind = KindOf(id);
    // Check boxes and labels are left out here, unlike in the snapshot made at load. The loop that
    // restores uses the same three kinds.
    if (kind == EKind::kOption || kind == EKind::kCombo || kind == EKind::kText) entrySnapshot_.push_back(ValueOf(id));
  }
  if (instrument) {
    for (const std::string& value :
         {std::to_string(instrument->UploadBaud()), std::to_string(instrument->Baud()), instrument->Parity(),
          std::to_string(instrument->DataBits()), std::to_string(instrument->port()), instrument->Version(),
          instrument->Mode(), std::to_string(instrument->HalfDuplexID())})
      entrySnapshot_.push_back(value);
  }
  // Another pair was picked in the menu. Its instrument and defaults are set up first and its file
  // is then read over them, so a pair without a file shows the plain defaults. RetrieveConfig gets
  // false because TakePair has already made the instrument.
  if (state.NewConfigIndex != state.ConfigIndex && state.NewConfigIndex >= 0 && state.NewConfigIndex < kPairCount) {
    TakePair(state.NewConfigIndex);
    state.ConfigFileName = state.ConfigPath + main_.CurrentInstrument->InstrType() + ".ini";
    main_.StatusBar().SetPaneText(6, "");
    state.InstrumentVersion = "?";
    state.InstrumentMode = "?";
    if (tw::os::FileExists(state.ConfigFileName)) RetrieveConfig(false);
  }
  // Looked up again, because TakePair may have replaced the instrument that was fetched at the
  // start.
  AllInstruments& current = *main_.CurrentInstrument;
  if (current.InstrType() == "AFMonly") SetOption(optBottleClosureLogic0 + 2, true);
  std::vector<std::string> bottles;
  const bool afm = current.AutoFireType() == "AFM";
  // 24 bottles with the AFM and 6 without. ClosureSettings later takes the carousel size from the
  // length of this list.
  for (int n = 1; n <= (afm ? 24 : 6); ++n) bottles.push_back(std::to_string(n));
  FillList(cmbNtoFire, bottles);
  // At most one battery frame is shown: on page 0 for the TWL67plus V2, on page 4 for the others,
  // and none without an AFM.
  battery0Shown_ = afm && IsLogger();
  battery1Shown_ = afm && !IsLogger();
  ShowPage();
  closure_.SetClosureGrid(IsLogger() ? 0 : 1);
}

void frmConfig::ShowFor(int16_t /*index*/) {
  Activate();
  RunModalOver(main_);
}

// ---- notifications

BOOL frmConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // The closure logic sees every command first; what it handles does not reach the cases below.
  if (closure_.OnCommand(wParam, lParam)) return TRUE;
  if (code == BN_CLICKED) {
    switch (id) {
      case cmdHelp: cmdHelp_Click(); return TRUE;
      case cmdDefaults: cmdDefaults_Click(); return TRUE;
      case cmdSaveAs: cmdSaveAs_Click(); return TRUE;
      case cmdBrowse0: OnBrowse(0); return TRUE;
      case cmdBrowse1: OnBrowse(1); return TRUE;
      case OptVerLess: optverless_Click(); return TRUE;
      case OptVerGreat: optvergreat_Click(); return TRUE;
      default: break;
    }
    for (const auto& [option, method] : kUploadCodes)
      if (id == option) {
        OnUploadOption(id);
        return TRUE;
      }
  }
  // Only the user's own changes are handled here, since SetText has already run the reaction for a
  // text set from code.
  if ((id == cbCOM0 || id == cbCOM1) && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) && !settingText_) {
    OnComChanged(id);
    return TRUE;
  }
  // Only a pick from the list carries over to the upload rate; typing in the baud box does not.
  if (id == cbBaud && code == CBN_SELCHANGE) {
    OnBaudPicked();
    return TRUE;
  }
  if (id == cbUpBaud && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) && !settingText_) {
    OnUpBaudChanged();
    return TRUE;
  }
  if (code == EN_CHANGE && !settingText_) quotes_.OnChange(*this, id);
  return CModalForm::OnCommand(wParam, lParam);
}

BOOL frmConfig::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The notification arrives after the tab has changed, which is why ShowPage may have to select
  // the earlier tab again.
  if (header && header->idFrom == static_cast<UINT_PTR>(tbsOptions) && header->code == TCN_SELCHANGE) {
    ShowPage();
    if (result) *result = 0;
    return TRUE;
  }
  return CModalForm::OnNotify(wParam, lParam, result);
}

BOOL frmConfig::PreTranslateMessage(MSG* message) {
  return closure_.PreTranslateKey(*message) ? TRUE : CModalForm::PreTranslateMessage(message);
}

void frmConfig::OnComChanged(int id) {
  const int other = id == cbCOM0 ? cbCOM1 : cbCOM0;
  const std::string text = Text(id);
  // Both boxes stand for one port. Equal texts end the exchange here; otherwise the other box is
  // written directly under the flag and not through SetText, which would call this method again.
  if (Text(other) == text) return;
  settingText_ = true;
  SetDlgItemText(other, text.c_str());
  settingText_ = false;
}

void frmConfig::OnBaudPicked() {
  const CWnd* upBaud = GetDlgItem(cbUpBaud);
  // The upload rate follows the line's rate when the older version is chosen or the user cannot
  // set it separately.
  if (Selected(OptVerLess) || !upBaud->IsWindowEnabled()) SetText(cbUpBaud, Text(cbBaud));
}

void frmConfig::OnUpBaudChanged() {
  // A text that is no number keeps the rate the instrument has.
  const std::string text = Text(cbUpBaud);
  // Only plain digits, nine at most, are taken, so the largest value, 999999999, still fits in 32
  // bits. "9600" passes; an empty text, "9600 " with its blank and "-1" do not.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return;
  main_.CurrentInstrument->UploadBaud(static_cast<int32_t>(classic::Val(text)));
}

void frmConfig::OnUploadOption(int id) {
  for (const auto& [option, method] : kUploadCodes)
    if (option == id) uploadMethod_ = method;
  // On the TWL72 the upload rate can be set only for methods 2 to 4, the ones that go by cast;
  // codes 0 and 1, the single file and the scan range, disable it.
  if (main_.State().InstrumentType == "TWL72") Enable(cbUpBaud, uploadMethod_ >= 2);
}

void frmConfig::optverless_Click() {
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (IsLogger()) {
    // For the TWL67plus V2 the version decides about the battery: NiMH is not offered here, and
    // NiCad is chosen in case NiMH was set.
    Enable(optNimh, false);
    SetOption(optNiCad0, true);
    return;
  }
  Enable(cbUpBaud, false);
  // The baud box has no reaction to a text set from code, so the instrument is given its rate
  // explicitly. The upload rate needs no such line, as SetText passes it on.
  instrument.Baud(instrument.OldBaud());
  SetText(cbBaud, std::to_string(instrument.OldBaud()));
  SetText(cbUpBaud, std::to_string(instrument.OldBaud()));
}

void frmConfig::optvergreat_Click() {
  if (IsLogger()) {
    // NiMH becomes available again, but the battery chosen meanwhile stays.
    Enable(optNimh, true);
    return;
  }
  CheckDlgButton(OptVerLess, BST_UNCHECKED);
  CheckDlgButton(OptVerGreat, BST_CHECKED);
  Enable(cbUpBaud, true);
}

void frmConfig::OnBrowse(int set) {
  std::string path;
  if (!main_.AskFile(true, "", "con Files (*.con)|*.con", main_.State().ConfigPath, "", path) || path.empty()) return;
  SetText(set == 0 ? int{txtConFile0} : int{txtConFile1}, path);
  // The same rule as in Configuration: with the auto-fire unit connected, the file is read for the
  // CTD set aside.
  const std::string ctd = main_.CurrentInstrument->InstrType() == "AFM" && !main_.SavedCTD.Empty()
                              ? main_.SavedCTD->InstrType()
                              : main_.CurrentInstrument->InstrType();
  const SConCoefficients read =
      ReadConCoefficients(path, set == 0 ? ECoefficientSet::kTwl2plus : ECoefficientSet::kTwl69Or72, ctd);
  if (!read.caption.empty()) SetText(set == 0 ? int{fr2PressCoeff} : int{fr6972PressCoeff}, read.caption);
  const int first = set == 0 ? int{txtCoefficient0} : int{txtA0};
  const int count = set == 0 ? kCoefficientBoxes : 3;
  for (int i = 0; i < count; ++i)
    SetText(first + i, static_cast<std::size_t>(i) < read.values.size() ? read.values[static_cast<std::size_t>(i)] : "");
  if (!read.message.empty()) AfxMessageBox(read.message.c_str(), MB_OK);
}

// ---- the buttons

bool frmConfig::HelpContext(uint16_t* context) {
  const int page = SelectedPage();
  int32_t number = 0;
  const int32_t own = main_.CurrentInstrument->HelpFileBaseContext();
  const int32_t module = main_.AutoFireUnit.Empty() ? 0 : main_.AutoFireUnit->HelpFileBaseContext();
  if (IsLogger()) {
    const int32_t contexts[kPages] = {own + 1, 503, 0, 504, 0};
    number = contexts[page];
  } else {
    // One entry per page. Pages 1 to 3 and page 4 are not in step with the topic numbers: a module
    // base of 300 gives 302, 303 and 301 for pages 2, 3 and 4. A base of 32766 would give 32768 on
    // page 2, beyond the limit below.
    const int32_t contexts[kPages] = {own + 1, 0, module + 2, module + 3, module + 1};
    number = contexts[page];
  }
  // The sums are 16-bit: one that overflows finds no topic.
  if (number < 0 || number > 32767) return false;
  *context = static_cast<uint16_t>(number);
  return true;
}

void frmConfig::cmdHelp_Click() {
  uint16_t context = 0;
  if (!HelpContext(&context)) {
    AfxMessageBox("Help is not yet available for this instrument", MB_OK);
    return;
  }
  const std::string path = tw::os::JoinPath(main_.ProgramFolder(), "PortalkAF.chm");
  HtmlHelpA(m_hWnd, path.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context));
}

void frmConfig::cmdDefaults_Click() {
  SProgramState& state = main_.State();
  if (!state.ConfigFileIsEmpty &&
      AfxMessageBox(("Revert to the " + state.InstrumentType + " default settings?").c_str(), MB_OKCANCEL) != IDOK)
    return;
  state.ConfigFileName = state.ConfigPath + state.InstrumentType + ".ini";
  std::size_t item = 0;
  // The item counter moves only for controls that have a value, just as the snapshot was filled.
  // The instrument is reset after this, because restoring the upload rate box writes to it.
  for (const int id : order_)
    if (KindOf(id) != EKind::kOther && item < loadSnapshot_.size()) Restore(id, loadSnapshot_[item++]);
  DefaultConfigForm(true);
  main_.UpdateMenus();
}

void frmConfig::RestoreEntrySnapshot() {
  SProgramState& state = main_.State();
  // Fewer than two entries means that the upload method and pair index are not both there, so
  // nothing is restored.
  if (entrySnapshot_.size() < 2) return;
  uploadMethod_ = static_cast<int16_t>(classic::Val(entrySnapshot_[0]));
  std::size_t item = 1;
  const int16_t checked = static_cast<int16_t>(classic::Val(entrySnapshot_[item++]));
  for (int i = 0; i < kPairCount; ++i) main_.CheckMenu(IDM_TWLCONF_FIRST + static_cast<UINT>(i), i == checked);
  for (const int id : order_) {
    const EKind kind = KindOf(id);
    if ((kind == EKind::kOption || kind == EKind::kCombo || kind == EKind::kText) && item < entrySnapshot_.size())
      Restore(id, entrySnapshot_[item++]);
  }
  // The eight instrument values are there only if an instrument was connected when the dialog
  // opened. They come after the controls, whose reactions would otherwise overwrite the upload
  // rate.
  if (entrySnapshot_.size() < item + 8) return;
  AllInstruments& instrument = *main_.CurrentInstrument;
  instrument.UploadBaud(static_cast<int32_t>(classic::Val(entrySnapshot_[item++])));
  instrument.Baud(static_cast<int32_t>(classic::Val(entrySnapshot_[item++])));
  instrument.Parity(entrySnapshot_[item++]);
  instrument.DataBits(static_cast<int16_t>(classic::Val(entrySnapshot_[item++])));
  instrument.port(static_cast<uint8_t>(classic::Val(entrySnapshot_[item++])));
  instrument.Version(entrySnapshot_[item++]);
  instrument.Mode(entrySnapshot_[item++]);
  instrument.HalfDuplexID(static_cast<int16_t>(classic::Val(entrySnapshot_[item++])));
  (void)state;
}

void frmConfig::cmdCancel_Click() {
  SProgramState& state = main_.State();
  // Another pair was picked: an instrument of the pair in force comes back.
  state.ConfigIndex = entryIndex_;
  if (state.ConfigIndex != state.NewConfigIndex && state.ConfigIndex >= 0 && state.ConfigIndex < kPairCount) {
    // Has to run before the snapshot is played back, since it fills the controls with defaults.
    TakePair(state.ConfigIndex);
  }
  RestoreEntrySnapshot();
  // Set a second time because TakePair can move ConfigIndex while it chooses the instrument's
  // class. With both indexes equal, the next showing does not take the cancelled pick for a new
  // one.
  state.ConfigIndex = entryIndex_;
  state.NewConfigIndex = state.ConfigIndex;
  state.ConfigFileName = state.ConfigPath + state.InstrumentType + ".ini";
  main_.UpdateMenus();
  ShowWindow(SW_HIDE);
  EndModalLoop(IDCANCEL);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
}

void frmConfig::SaveAndClose() {
  // The instrument is brought up to date first, so that what is written after it comes from the
  // new settings.
  ApplyConfigInfo();
  SaveConfig();
  main_.WritePortalkInfo();
  ShowWindow(SW_HIDE);
  // The loop is ended only if one is running, so the method also works while the dialog is not
  // shown modally.
  if (m_bModalContinue) EndModalLoop(IDOK);
}

void frmConfig::cmdOK_Click() {
  // This is a reminder and does not stop the saving. It is left out when the sensor frame is
  // hidden, because the user could not fill in the numbers.
  if (sensorsShown_ && (Text(txtTSerial).empty() || Text(txtCSerial).empty()))
    AfxMessageBox("Temperature or conductivity sensor serial number not entered!", MB_OK | MB_ICONEXCLAMATION);
  SaveAndClose();
  main_.UpdateStatusBar();
  main_.EnableButtons();
  main_.UpdateMenus();
  if (main_.Terminal()) {
    // Comes after SaveAndClose, when the instrument already holds the line settings accepted in
    // the dialog.
    main_.Terminal()->SetupSuperCom(1);
    main_.Terminal()->PutCaret();
  }
}

void frmConfig::cmdSaveAs_Click() {
  SProgramState& state = main_.State();
  std::string path;
  if (!main_.AskFile(false, "", "ini Files (*.ini)|*.ini", state.ConfigPath, "", path) || path.empty()) return;
  const std::size_t cut = path.find_last_of("/\\");
  // The separator is kept, because file names are appended to ConfigPath directly: "D:\cal\a.ini"
  // leaves "D:\cal\".
  state.ConfigPath = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  // A file whose length cannot be found counts as none.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // An existing file of zero length is replaced without a question.
  if (!error && size > 0) {
    if (AfxMessageBox("Overwrite existing file?", MB_YESNO) != IDYES) return;
  }
  state.ConfigFileName = path;
  SaveAndClose();
}

void frmConfig::OnOK() { cmdOK_Click(); }
void frmConfig::OnCancel() { cmdCancel_Click(); }
// The close box cancels; the dialog itself stays for the next showing.
void frmConfig::OnClose() { cmdCancel_Click(); }

}  // namespace portalkaf

namespace portalkaf {

SClosureSettings frmConfig::ClosureSettings() const {
  frmMDI& main = main_;
  SClosureSettings s;
  s.instrType = main.CurrentInstrument->InstrType();
  // The CTD set aside is consulted only while the auto-fire unit is connected, and must exist
  // then; otherwise the type stays empty.
  s.ctdType = IsAutoFireUnit(s.instrType) ? main.SavedCTD->InstrType() : std::string();
  s.autoFireType = main.CurrentInstrument->AutoFireType();
  // -1 tells the caller that no closure mode is chosen, which is different from mode 0.
  s.mode = -1;
  for (int m = 0; m < kClosureModes; ++m)
    if (Selected(optBottleClosureLogic0 + m)) s.mode = m;
  auto* bottles = static_cast<CComboBox*>(GetDlgItem(cmbNtoFire));
  s.bottles = Text(cmbNtoFire);
  // A row picked in the list takes precedence over the text of the box; typed text counts only
  // when no row is selected.
  if (bottles && bottles->GetCurSel() >= 0) {
    CString item;
    bottles->GetLBText(bottles->GetCurSel(), item);
    s.bottles = item.str();
  }
  const int items = bottles ? bottles->GetCount() : 0;
  // An empty list counts as the full grid, and a longer one is cut to the rows the grid has.
  s.carouselSize = items > 0 ? std::min(items, kGridRows) : kGridRows;
  for (int r = 0; r < kGridRows; ++r) {
    s.positions[static_cast<std::size_t>(r)] = Text(txtbottlepos0 + r);
    s.parameters[static_cast<std::size_t>(r)] = Text(txtClosureParm0 + r);
  }
  // Both sets of paired controls are read, whichever applies, leaving the choice between index 0
  // and 1 to the user of the settings.
  for (int k = 0; k < 2; ++k) {
    const auto i = static_cast<std::size_t>(k);
    s.enablePressure[i] = Text(txtEnablePress0 + k);
    s.pressureChange[i] = Text(txtPressChng0 + k);
    s.bottomWindow[i] = Text(txtBottomWin0 + k);
    s.bottomTime[i] = Text(txtBottomTime0 + k);
    s.bottomBottle[i] = Selected(chkBottomB0 + k);
  }
  s.alkaline = {Selected(optAlkaline0), Selected(optAlkaline1)};
  s.niCad = {Selected(optNiCad0), Selected(optNiCad1)};
  s.statPMin = Text(txtStatPMin);
  s.statPStopGo = Text(txtStatPStopGo);
  s.statPWinS = Text(txtStatPWinS);
  s.statPWinT = Text(txtStatPWinT);
  s.a = {Text(txtA0), Text(txtA1), Text(txtA2)};
  const CWnd* frame = GetDlgItem(fr6972PressCoeff);
  // ApplySettingsTable enables this frame from the instrument's table, so its state tells whether
  // the coefficients apply.
  s.coefficientsEnabled = frame && frame->IsWindowEnabled();
  s.realTimeBaud = Text(cbRealTimeBaud);
  s.versionLess = Selected(OptVerLess);
  s.versionGreat = Selected(OptVerGreat);
  // The boxes stand T1 to T4, C1 to C3, D, ADm, ADb; the logger takes C1 to C3, T1 to T4, D, ADm, ADb.
  static const int kLoggerOrder[kCoefficientBoxes] = {4, 5, 6, 0, 1, 2, 3, 7, 8, 9};
  // Entry i names the box to read: i = 0 takes box 4, C1, and i = 3 takes box 0, T1. D, ADm and
  // ADb keep their places.
  for (std::size_t i = 0; i < kCoefficientBoxes; ++i) s.pressureSensor[i] = Text(txtCoefficient0 + kLoggerOrder[i]);
  return s;
}

int frmConfig::HeaderOption() const {
  // The first three header options belong to the CTD and the last three to the auto-fire unit. The
  // result counts within its three: 0 includes the default form, 1 leaves it out and 2 prompts.
  // OptHeaderPrompt1, at index 5, therefore gives 2.
  const int first = IsAutoFireUnit(main_.CurrentInstrument->InstrType()) ? 3 : 0;
  for (int i = 0; i < 3; ++i)
    if (Selected(kHeaderLines[first + i])) return i;
  return 1;  // none chosen: no header form
}

}  // namespace portalkaf
