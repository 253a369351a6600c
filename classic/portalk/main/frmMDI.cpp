/*
 * Builds the terminal's main window, takes it through start-up and exit, and routes its menus,
 * toolbar and status bar. Load reads the settings, selects the instrument and has the terminal set
 * up the port; after that a command passes from HandleCommand through the enable tables to
 * RunMenuCommand, which acts itself or calls the command object. The window owns the state the
 * other parts share: the settings, the current instrument, and curConfig_, the working copy of
 * that instrument's record. A change to curConfig_ lasts only after StoreCurConfig copies it back
 * and SaveIniFile writes it.
 */
#include "classic/portalk/main/frmMDI.h"

#include <algorithm>
#include <cctype>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/common/Twips.h"
#include "classic/portalk/config/frmConfig.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/main/PortalkResources.h"
#include "classic/portalk/main/frmPortalkSetup.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/help/HtmlHelp.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Messages.h"
#include "platform/os/Process.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

const classic::SProgramVersion kPortalkVersion{6, 1, 2};
const char* const kModelLines[2] = {"TWL 64, 66, 66plus 67, 69, 69plus, 71, 72",
                                    "77, 78, 79, 81, 82, 83, 83IM, 86, 87, 89, 91"};

namespace {

// Set by the constructor and cleared by the destructor, so MainWindow gives null when no main
// window exists.
frmMDI* g_mainWindow = nullptr;

// The baud table of the menus and the connect procedure, with the menu's captions.
constexpr int32_t kBauds[8] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
// Same order as kBauds and the IDM_BAUD identifiers. ChooseBaud reads the number from the caption
// and also stores the caption as BaudText, so a changed caption changes the stored settings as
// well.
const char* const kBaudCaptions[8] = {"    300", "    600", "  1200", "  2400", "  4800", "  9600", "19200", "38400"};
// In the order of the IDM_PARITY identifiers. UpdateMenus compares whole strings with these tags,
// and SetPortState passes the first letter to the port.
const char* const kParityTags[3] = {"N", "E", "O"};

// One toolbar button. A command of 0 makes RunToolButton return without doing anything.
struct SToolButton {
  const char* key;
  const char* tip;
  UINT command;  // the menu command it runs
};
// Position matters here. Entry i has the identifier IDT_FIRST + i and the button number i + 1,
// which ButtonSettings, ToolButtonEnabled and PressToolButton use. Capture is entry 6 and button
// 7, Diagnostics is entry 9 and button 10, and both numbers are written out elsewhere, so an entry
// put in before them shifts their check marks to other buttons.
const SToolButton kToolButtons[12] = {
    {"Connect", "Try to connect to the instrument", IDM_CONNECT},
    {"Baud", "", 0},
    {"Status", "Get instrument status", IDM_STATUS},
    {"Headers", "Get header information", IDM_HEADERS},
    {"Coefficients", "Get coefficients", IDM_COEFFS},
    {"Init Log", "Clear instrument log", IDM_INIT_LOG},
    {"Capture", "Capture communications to a file", IDM_CAPTURE},
    {"Upload", "Upload data from the instrument", IDM_UPLOAD},
    {"Convert", "Convert data for Castview", IDM_CONVERT},
    {"Diagnostics", "Perform instrument diagnostics", IDM_DIAGNOSTICS},
    {"Stop", "Stop current activity", IDM_STOP},
    {"Disconnect", "Release Com port", IDM_DISCONNECT},
};

// The index of MenuSettings that enables a menu command; 0 for one always usable.
int MenuIndexOf(UINT id) {
  switch (id) {
    case IDM_CONNECT: case IDM_DISCONNECT: return 1;
    case IDM_STATUS: return 3;
    case IDM_HEADERS: return 4;
    case IDM_COEFFS: return 5;
    case IDM_INIT_LOG: return 6;
    case IDM_LOG_DATA: return 7;
    case IDM_UPLOAD: return 8;
    case IDM_CONVERT: return 9;
    case IDM_DIAGNOSTICS: return 10;
    case IDM_STOP: return 11;
    case IDM_HEADER_FORM: return 13;
    // The baud items share index 2: 2113 lies in 2110 to 2117 and gives 2, while the parity item
    // 2120 gives 0 and stays usable for every instrument.
    default: return id >= IDM_BAUD_FIRST && id <= IDM_BAUD_LAST ? 2 : 0;
  }
}

// The identifiers HandleCommand answers for: 2001 to 2501, 2600 to 2611 and 2700 to 2708. Anything
// else goes on to the framework, so a new command outside these ranges would not reach
// RunMenuCommand.
bool IsOwnCommand(UINT id) {
  return (id >= IDM_EXIT && id <= IDM_ABOUT) || (id >= IDT_FIRST && id <= IDT_LAST) ||
         (id >= IDS_PANEL_FIRST && id <= IDS_PANEL_LAST);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Status panel 6: the tag of the chosen upload style, in this order of priority.
std::string UploadStyleTag(const ConfigInfo& r) {
  if (r.Opt1CastValue) return "single cast";
  if (r.Opt1FileValue) return "all as 1  file";
  if (r.OptByCastValue) return "all by cast";
  if (r.OptByCastRangeValue) return "by cast range";
  if (r.OptByScanRangeValue) return "by scan range";
  return {};
}

}  // namespace

frmMDI* MainWindow() { return g_mainWindow; }

frmMDI::frmMDI() : commands_(std::make_unique<CMainCommands>(*this)) { g_mainWindow = this; }

frmMDI::~frmMDI() {
  // A second window may have taken the pointer over since; then it is left alone.
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

// Destroys the command object in use until now, so it must not be called from inside one of that
// object's own commands.
void frmMDI::SetCommands(std::unique_ptr<IPortalkCommands> commands) { commands_ = std::move(commands); }

std::string frmMDI::Caption() const { return "Portalk Version " + kPortalkVersion.Text(); }

// Builds the menu, the bars and the terminal in turn. A return of -1 makes the window's creation
// fail, and with it Load.
int frmMDI::OnCreate(LPCREATESTRUCT createStruct) {
  if (CMDIFrameWnd::OnCreate(createStruct) == -1) return -1;
  if (!m_hWndMDIClient && !CreateClient()) return -1;
  BuildMenu();
  BuildBars();
  m_bAutoMenuEnable = TRUE;
  tw::mfc::AddAcceleratorResource(IDR_ACCELERATORS, {{FVIRTKEY | FCONTROL, 'B', static_cast<WORD>(IDM_BREAK)}});
  LoadAccelTable(IDR_ACCELERATORS);
  terminal_ = new SuperTerm(*this);
  if (!terminal_->Create(this)) {
    terminal_ = nullptr;
    return -1;
  }
  RecalcLayout();
  return 0;
}

void frmMDI::BuildMenu() {
  menu_.CreateMenu();
  CMenu file, configure, comm, baud, parity, databits, options, utilities, data, view, help;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, IDM_EXIT, "E&xit");
  configure.CreatePopupMenu();
  // The identifier carries the type number: RunMenuCommand subtracts IDM_CONFIGURE_FIRST to get it
  // back, and UpdateMenus uses the same sum to place the check mark.
  for (const SInstrumentType& type : InstrumentTypes())
    configure.AppendMenu(MF_STRING, IDM_CONFIGURE_FIRST + static_cast<UINT>(type.number), type.configureCaption.c_str());
  configure.AppendMenu(MF_SEPARATOR);
  configure.AppendMenu(MF_STRING, IDM_HEADER_FORM, "Header Form...");
  baud.CreatePopupMenu();
  for (int i = 0; i < 8; ++i) baud.AppendMenu(MF_STRING, IDM_BAUD_FIRST + static_cast<UINT>(i), kBaudCaptions[i]);
  parity.CreatePopupMenu();
  parity.AppendMenu(MF_STRING, IDM_PARITY_FIRST, "None");
  parity.AppendMenu(MF_STRING, IDM_PARITY_FIRST + 1, "Even");
  parity.AppendMenu(MF_STRING, IDM_PARITY_FIRST + 2, "Odd");
  databits.CreatePopupMenu();
  databits.AppendMenu(MF_STRING, IDM_DATABITS_FIRST, "7");
  databits.AppendMenu(MF_STRING, IDM_DATABITS_FIRST + 1, "8");
  options.CreatePopupMenu();
  options.AppendMenu(MF_STRING | MF_CHECKED, IDM_CYCLE_BAUD, "Cycle baud when connecting");
  options.AppendMenu(MF_STRING, IDM_DEFAULT_BAUD_ONLY, "Connect at default baud only");
  comm.CreatePopupMenu();
  comm.AppendMenu(MF_STRING, IDM_CONNECT, "Connect");
  comm.AppendMenu(MF_STRING, IDM_DISCONNECT, "Disconnect");
  comm.AppendMenu(MF_STRING, IDM_BREAK, "Send 5 second break\tCtrl+B");
  comm.AppendMenu(MF_SEPARATOR);
  // Detach hands the popup over to the menu it is appended to. Without it the local CMenu would
  // destroy the popup at the end of this method, while the menu still shows it.
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(baud.Detach()), "Baud Rate");
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(parity.Detach()), "Parity");
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(databits.Detach()), "Data Bits");
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(options.Detach()), "Options");
  comm.AppendMenu(MF_SEPARATOR);
  comm.AppendMenu(MF_STRING, IDM_CAPTURE, "Capture to File...");
  utilities.CreatePopupMenu();
  utilities.AppendMenu(MF_STRING, IDM_STATUS, "Instrument Status");
  utilities.AppendMenu(MF_STRING, IDM_DIAGNOSTICS, "Prepare Diagnostics...");
  utilities.AppendMenu(MF_STRING, IDM_CONVERT, "Convert...");
  data.CreatePopupMenu();
  data.AppendMenu(MF_STRING, IDM_INIT_LOG, "Initialize Data Log");
  data.AppendMenu(MF_STRING, IDM_LOG_DATA, "Log data");
  data.AppendMenu(MF_STRING, IDM_STOP, "Stop");
  data.AppendMenu(MF_SEPARATOR);
  data.AppendMenu(MF_STRING, IDM_HEADERS, "Data Headers");
  data.AppendMenu(MF_STRING, IDM_COEFFS, "Data Coefficients");
  data.AppendMenu(MF_SEPARATOR);
  data.AppendMenu(MF_STRING, IDM_UPLOAD, "Upload Data...");
  view.CreatePopupMenu();
  view.AppendMenu(MF_STRING | MF_CHECKED, IDM_VIEW_TOOLBAR, "View Toolbar");
  view.AppendMenu(MF_STRING | MF_CHECKED, IDM_VIEW_STATUSBAR, "View Status Bar");
  help.CreatePopupMenu();
  help.AppendMenu(MF_STRING, IDM_HELP_CONTENTS, "Help Contents");
  help.AppendMenu(MF_STRING, IDM_ABOUT, "About...");
  // The order of these seven popups is relied on: OnInitMenuPopup knows them by position, from 0
  // for File to 6 for Help.
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(configure.Detach()), "&Configure");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(comm.Detach()), "C&ommunications");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(utilities.Detach()), "&Utilities");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(data.Detach()), "&Data");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
  SetMenu(&menu_);
}

void frmMDI::BuildBars() {
  std::vector<UINT> buttons;
  for (int i = 0; i < 12; ++i) {
    const UINT id = IDT_FIRST + static_cast<UINT>(i);
    buttons.push_back(id);
    // The prompt is the button's tip; the short name after the line break is its key.
    tw::mfc::AddStringResource(id, std::string(kToolButtons[i].tip) + "\n" + kToolButtons[i].key);
  }
  toolBar_.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
  toolBar_.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
  for (int i = 0; i < 12; ++i) {
    toolBar_.SetButtonText(i, kToolButtons[i].key);
    // Capture and Diagnostics show pressed while they run.
    if (i == 6 || i == 9) toolBar_.SetButtonStyle(i, TBBS_CHECKBOX);
  }
  // The Baud button is hidden rather than left out, so the buttons after it keep their numbers.
  toolBar_.GetToolBarCtrl().HideButton(IDT_FIRST + 1);
  std::vector<UINT> panels;
  for (int i = 0; i < 9; ++i) panels.push_back(IDS_PANEL_FIRST + static_cast<UINT>(i));
  statusBar_.Create(this);
  statusBar_.SetIndicators(panels.data(), static_cast<int>(panels.size()));
  const int widths[9] = {100, 70, 55, 90, 20, 90, 70, 50, 65};
  for (int i = 0; i < 9; ++i)
    statusBar_.SetPaneInfo(i, panels[static_cast<std::size_t>(i)], i == 4 ? SBPS_STRETCH : SBPS_NORMAL, widths[i]);
  statusBar_.SetPaneText(7, "Logging");
  statusBar_.SetPaneText(8, "Capturing");
  // What each panel shows, as its tip says (panel 5 is left empty).
  const char* const tips[9] = {"Instrument Type", "EPROM version", "COM port", "Baud, Parity, Databits, Stopbits", "",
                               "Upload style",    "Operating Mode", "Hi Sailor!", "Capturing to file?"};
  for (int i = 0; i < 9; ++i)
    if (*tips[i]) statusBar_.GetStatusBarCtrl().SetTipText(i, tips[i]);
  SetLoggingPanel(false);
  SetCapturingPanel(false);
}

void frmMDI::RecalcLayout(BOOL notify) {
  CMDIFrameWnd::RecalcLayout(notify);
  // Layout can run before OnCreate has made the terminal, hence the test. Afterwards each new
  // layout also fits the terminal to the client area.
  if (terminal_) terminal_->FillClient();
}

// ---- start-up

void frmMDI::ApplyCommandLine(const std::vector<std::string>& arguments) {
  // The words are joined again with single blanks, so a name that was split at a blank is whole
  // once more. With the arguments "-r" and "cast1.hex" the line is "-r cast1.hex", the name starts
  // at 3, and its first dot is at 5: PresetFileName becomes "cast1" and UploadExtension ".hex".
  // The dot stays with the extension.
  std::string line;
  for (const std::string& word : arguments) line += (line.empty() ? "" : " ") + word;
  const std::size_t r = line.find("-r");
  if (r == std::string::npos) return;
  // "-r name" as well as "-rname": the blanks before the name are no part of it.
  const std::size_t start = line.find_first_not_of(' ', r + 2);
  const std::string name = start == std::string::npos ? std::string() : line.substr(start);
  const std::size_t dot = name.find('.');
  state_.PresetFileName = name.substr(0, dot);
  state_.UploadExtension = dot == std::string::npos ? std::string() : name.substr(dot);
}

bool frmMDI::Load(const std::vector<std::string>& arguments) {
  // A window that already exists is used as it is. Creating it runs OnCreate, so the menu, bars
  // and terminal stand before the steps below use them.
  if (!m_hWnd && !Create(nullptr, Caption().c_str(), WS_OVERLAPPEDWINDOW)) return false;
  programFolder_ = tw::os::ProgramFolder();
  // 1. The upload file named on the command line.
  ApplyCommandLine(arguments);
  // 2. The splash window, events going on meanwhile.
  classic::ShowSplashFor({kPortalkVersion, "Portalk", {"Communications program for the:", kModelLines[0], kModelLines[1]}},
                         2000);
  // 4. Top left, half the screen; no type checked yet.
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // A provisional place. PlaceWindow moves the window again once the settings are known, but a
  // first-run setup saves this one.
  MoveWindow(0, 0, screenW / 2, screenH / 2);
  state_.OldInstNumber = -9;
  state_.NewInstNumber = -1;
  SetWindowText(Caption().c_str());
  // 5. The settings file in the Windows folder.
  const std::string windows = tw::os::WindowsFolder();
  if (windows.empty()) {
    AfxMessageBox("Unable to get Windows directory name, can not initialize");
    return false;
  }
  iniPath_ = tw::os::JoinPath(windows, "Portalk.ini");
  // 6. Defaults, then the file; the first-run setup when it cannot be read.
  MakeDefaultIni();
  // A missing file is no failure: GetPortalkIni writes one with defaults and returns true. The
  // setup dialog comes up for a file that exists but cannot be read, and cancelling it ends the
  // start-up.
  if (!GetPortalkIni() && !RunFirstRunSetup()) return false;
  // 7. The window's place from the settings.
  PlaceWindow();
  // 8. The instrument of the last type, with its stored record.
  const int16_t number = SetCat(settings_.program.LastInstType, CurInstrument, *this);
  state_.OpenComPort = settings_.InstConfig[static_cast<std::size_t>(number)].ComPort;
  // MakeDefaultIni used curConfig_ as its work area, so the stored record must be in place before
  // the instrument, the status bar and the port are set up from it.
  curConfig_ = settings_.InstConfig[static_cast<std::size_t>(number)];
  // 9.
  CurInstrument->Mode(curConfig_.Mode);
  CurInstrument->UploadBaud(curConfig_.UpBaud);
  CurInstrument->RS485(curConfig_.OptRS485Value);
  CurInstrument->IModem(curConfig_.OptIMValue);
  CurInstrument->DumpBinary(curConfig_.chkBinaryValue == 1);
  // 10.
  UpdateStatusBar();
  EnableButtons();
  UpdateMenus();
  // 11. The port.
  state_.PortOpen = 0;
  // Comes after the record is loaded, since the port, baud rate, parity and data bits all come
  // from curConfig_.
  if (terminal_) terminal_->SetupSuperCom();
  // 12.
  state_.CaptureReply = false;
  state_.Capturing = false;
  state_.Connected = false;
  state_.StopTask = false;
  ShowWindow(SW_SHOW);
  UpdateControlBars();
  UpdateWindow();
  if (terminal_) terminal_->PutCaret();
  return true;
}

// Turns the stored place, kept in twips, into pixels. A negative left or top discards all four
// values and gives the top left quarter of the screen; otherwise a negative height or width alone
// is replaced. With left 0, top 0, width -1 and height 6000, the width becomes half the screen and
// the height stays 6000 twips.
void frmMDI::PlaceWindow() {
  const SProgramRecord& p = settings_.program;
  const long screenW = classic::ScreenWidthTwips(), screenH = classic::ScreenHeightTwips();
  long left = p.MainLeft, top = p.MainTop, width = p.MainWidth, height = p.MainHeight;
  if (left < 0 || top < 0) {
    left = top = 0;
    height = screenH / 2;
    width = screenW / 2;
  } else {
    if (height < 0) height = screenH / 2;
    if (width < 0) width = screenW / 2;
  }
  MoveWindow(classic::TwipsToPixels(left), classic::TwipsToPixels(top), classic::TwipsToPixels(width),
             classic::TwipsToPixels(height));
}

bool frmMDI::RunFirstRunSetup() {
  frmPortalkSetup setup(this);
  if (setup.DoModal() != IDOK) return false;
  settings_.program.LastInstType = setup.ChosenType();
  // A type name that is not found gives a negative number, and the port then goes into record 0.
  const int number = InstrumentNumberOf(setup.ChosenType());
  const int port = static_cast<int>(classic::Val(setup.ChosenPort()));
  // The dialog counts ports from 1 and the record from 0: port 3 is stored as 2. A value of 0
  // would give -1 and is clamped to 0, which is COM1.
  settings_.InstConfig[static_cast<std::size_t>(number < 0 ? 0 : number)].ComPort =
      static_cast<uint8_t>(std::clamp(port - 1, 0, 255));
  SetLoggingPanel(false);
  SaveIniFile();
  return true;
}

// ---- the settings file

SProgramRecord frmMDI::DefaultProgramRecord() const {
  SProgramRecord record;
  // A folder to which file names are appended: with its separator.
  record.DataPath = programFolder_.empty() || tw::os::IsPathSeparator(programFolder_.back()) ? programFolder_
                                                                                              : programFolder_ + "/";
  return record;
}

// Lets each instrument type fill curConfig_ with its defaults and keeps a copy under the type's
// number. CurInstrument and curConfig_ are overwritten on the way, so this may run only before the
// real instrument is selected.
void frmMDI::MakeDefaultIni() {
  for (const SInstrumentType& type : InstrumentTypes()) {
    SetCat(type.typeName, CurInstrument, *this);
    CurInstrument->SetDefaultConfig();
    curConfig_ = NormalisedDefault(curConfig_);
    defaultInstConfig_[static_cast<std::size_t>(type.number)] = curConfig_;
  }
  settings_.program = DefaultProgramRecord();
  settings_.InstConfig = defaultInstConfig_;
}

// Returns true when the settings can be used, whether read or newly written as defaults. False,
// after a message, means the file could not be read, and Load then offers the setup dialog.
bool frmMDI::GetPortalkIni() {
  switch (ReadPortalkIni(iniPath_, settings_)) {
    case EIniRead::kRead: return true;
    case EIniRead::kMissing:
      settings_.program = DefaultProgramRecord();
      SaveIniFile();
      return true;
    case EIniRead::kFailed: break;
  }
  AfxMessageBox(("Error reading " + iniPath_ + "." + "\r\n" + " Initializing to defaults.").c_str());
  return false;
}

void frmMDI::SaveIniFile() {
  // The window's place as it stands, not as it was read.
  if (m_hWnd && !IsIconic()) {
    CRect r;
    GetWindowRect(&r);
    settings_.program.MainLeft = classic::PixelsToTwips(r.left);
    settings_.program.MainTop = classic::PixelsToTwips(r.top);
    settings_.program.MainWidth = classic::PixelsToTwips(r.Width());
    settings_.program.MainHeight = classic::PixelsToTwips(r.Height());
  }
  switch (WritePortalkIni(iniPath_, settings_, kPortalkVersion)) {
    case EIniWrite::kWritten: break;
    case EIniWrite::kCannotOpen: AfxMessageBox("Can't open the initialization file!"); break;
    case EIniWrite::kFailed: AfxMessageBox(("Error saving" + iniPath_).c_str()); break;
  }
}

void frmMDI::StoreCurConfig() {
  // The clamp keeps the index within the 22 records, 0 to 21. This changes the settings in memory;
  // the file is written by SaveIniFile.
  settings_.InstConfig[static_cast<std::size_t>(std::clamp<int>(CurInstrument->InstNumber(), 0, 21))] = curConfig_;
}

// ---- host services

void frmMDI::OutputString(std::string& text) {
  if (state_.PortOpen == 0) {
    AfxMessageBox("There is no com port open");
    return;
  }
  // This changes the caller's own string, not a copy: while the instrument logs, "DS\r" becomes
  // "\rDS\r". A caller that sends the same string twice would collect a second carriage return.
  if (state_.DataLogging) text = "\r" + text;
  const int port = curConfig_.ComPort;
  for (const char c : text) {
    ComWrite(port, static_cast<unsigned char>(c));
    if (curConfig_.OptRS485Value && terminal_) terminal_->Echo(static_cast<unsigned char>(c));
    // The pause between characters runs events, so timers, received characters and even other
    // commands can be handled before the text is fully sent.
    wait(CurInstrument->CharWait());
  }
}

void frmMDI::wait(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  // The deadline is this wait's own: a wait run by an event inside it does
  // not end it, and the tick count's wrap does not shorten or stretch it.
  tw::os::PumpFor(static_cast<DWORD>(milliseconds));
}

// Sets the flag and the panel together; setting DataLogging alone would leave the panel showing
// the old state.
void frmMDI::SetLogging(bool logging) {
  state_.DataLogging = logging;
  SetLoggingPanel(logging);
}

void frmMDI::ShowMessage(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); }

// Drops what was received and not yet read; DIR_IN leaves the output waiting to be sent alone.
void frmMDI::ClearBuffer() { ComBufClear(curConfig_.ComPort, DIR_IN); }

// ---- 16.205: the log commands' time-out, button states and the port check

void frmMDI::StartTimer2(UINT milliseconds) { SetTimer(kTimer2, milliseconds, nullptr); }

// A Windows timer repeats until it is killed, so it is stopped here and each StartTimer2 gives one
// time-out. The waiting code sees the end through TimedOut.
void frmMDI::Timer2() {
  state_.TimedOut = true;
  KillTimer(kTimer2);
}

void frmMDI::EnableButtons() {
  for (int16_t i = 1; i <= 12; ++i) buttonEnabled_[static_cast<std::size_t>(i - 1)] = CurInstrument->ButtonSettings(i);
  // Index 12 is left out because MenuIndexOf returns it for no command. Index 0 stands for
  // commands that are always usable and is not looked up either.
  for (int16_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13})
    menuEnabled_[static_cast<std::size_t>(i)] = CurInstrument->MenuSettings(i);
  UpdateControlBars();
}

// Takes the button number from 1 to 12, not the table position. The switch for the whole toolbar
// overrides the single buttons without changing them, so their states are back when it is turned
// on again.
bool frmMDI::ToolButtonEnabled(int index) const {
  return toolbarEnabled_ && buttonEnabled_[static_cast<std::size_t>(index - 1)];
}

bool frmMDI::MenuCommandEnabled(UINT id) const {
  // A baud item has two conditions: its own flag, set through EnableBaudMenuItem, and index 2,
  // which covers all eight baud items together.
  if (id >= IDM_BAUD_FIRST && id <= IDM_BAUD_LAST && !baudItemEnabled_[id - IDM_BAUD_FIRST]) return false;
  const int index = MenuIndexOf(id);
  return index == 0 || menuEnabled_[static_cast<std::size_t>(index)];
}

void frmMDI::EnableBaudMenuItem(int index, bool enabled) {
  if (index >= 0 && index < 8) baudItemEnabled_[static_cast<std::size_t>(index)] = enabled;
}

// Made at the first call and then kept, so later calls get the same dialog object with whatever it
// holds.
frmConfig& frmMDI::ConfigDialog() {
  if (!config_) config_ = std::make_unique<frmConfig>(*this);
  return *config_;
}

// Tells the user about the first obstacle found and returns false. The order goes from the port to
// the prompt to the ID, because each later check means little while an earlier one fails.
bool frmMDI::CheckPort() {
  if (state_.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return false;
  }
  if (!state_.PromptSeen) {
    AfxMessageBox(("The " + CurInstrument->InstrType() + " is not responding, try reconnecting").c_str(), MB_OK);
    return false;
  }
  // -9 marks an ID that has not been set. It matters only when the configuration finds the ID
  // automatically or prompts for it.
  if (CurInstrument->HalfDuplexID() == -9 && (curConfig_.OptAutoIDValue || curConfig_.OptPromptIDValue)) {
    AfxMessageBox(("The " + CurInstrument->InstrType() + " ID not set, click connect").c_str(), MB_OK);
    return false;
  }
  return true;
}

void frmMDI::UpdateMenus() {
  const int current = CurInstrument->InstNumber();
  // This check mark is more than display: RunMenuCommand reads it back to learn which type was in
  // use before a new one is chosen.
  for (int i = 0; i < kInstrumentTypeCount; ++i)
    menu_.CheckMenuItem(IDM_CONFIGURE_FIRST + static_cast<UINT>(i), MF_BYCOMMAND | (i == current ? MF_CHECKED : MF_UNCHECKED));
  menu_.CheckMenuItem(IDM_CYCLE_BAUD, MF_BYCOMMAND | (settings_.program.CycleBaud == 1 ? MF_CHECKED : MF_UNCHECKED));
  menu_.CheckMenuItem(IDM_DEFAULT_BAUD_ONLY, MF_BYCOMMAND | (settings_.program.CycleBaud == 1 ? MF_UNCHECKED : MF_CHECKED));
  for (int i = 0; i < 8; ++i)
    menu_.CheckMenuItem(IDM_BAUD_FIRST + static_cast<UINT>(i),
                        MF_BYCOMMAND | (kBauds[i] == curConfig_.Baud ? MF_CHECKED : MF_UNCHECKED));
  const std::string parity = Upper(curConfig_.Parity);
  for (int i = 0; i < 3; ++i)
    menu_.CheckMenuItem(IDM_PARITY_FIRST + static_cast<UINT>(i),
                        MF_BYCOMMAND | (parity == kParityTags[i] ? MF_CHECKED : MF_UNCHECKED));
  // Any value other than 7 is shown as 8 data bits, so one of the two items is always checked.
  menu_.CheckMenuItem(IDM_DATABITS_FIRST, MF_BYCOMMAND | (curConfig_.Databits == 7 ? MF_CHECKED : MF_UNCHECKED));
  menu_.CheckMenuItem(IDM_DATABITS_FIRST + 1, MF_BYCOMMAND | (curConfig_.Databits == 7 ? MF_UNCHECKED : MF_CHECKED));
}

void frmMDI::UpdateStatusBar() {
  if (!statusBar_.m_hWnd) return;
  statusBar_.SetPaneText(0, CurInstrument->InstrType().c_str());
  statusBar_.SetPaneText(1, ("Ver " + CurInstrument->Version()).c_str());
  // Ports are stored from 0, so 0 is shown as "COM 1". The next panel reads, for example,
  // "9600,8,1,N", where the 1 is fixed text matching the stop bit SetPortState passes.
  statusBar_.SetPaneText(2, ("COM " + std::to_string(curConfig_.ComPort + 1)).c_str());
  statusBar_.SetPaneText(3, (std::to_string(curConfig_.Baud) + "," + std::to_string(curConfig_.Databits) + ",1," +
                             curConfig_.Parity)
                                .c_str());
  statusBar_.SetPaneText(5, UploadStyleTag(curConfig_).c_str());
  statusBar_.SetPaneText(6, CurInstrument->Mode().c_str());
}

void frmMDI::SetLoggingPanel(bool on) {
  // The flag is needed besides the pane style, because the framework's regular update asks
  // HandleCommand for the pane's state and would otherwise undo the style set here.
  loggingPanel_ = on;
  if (statusBar_.m_hWnd) statusBar_.SetPaneStyle(7, on ? SBPS_NORMAL : SBPS_DISABLED);
}

void frmMDI::SetCapturingPanel(bool on) {
  capturingPanel_ = on;
  if (statusBar_.m_hWnd) statusBar_.SetPaneStyle(8, on ? SBPS_NORMAL : SBPS_DISABLED);
}

void frmMDI::EnableToolbar(bool enabled) {
  toolbarEnabled_ = enabled;
  UpdateControlBars();
}

void frmMDI::PressToolButton(int index, bool pressed) {
  pressed_[static_cast<std::size_t>(index - 1)] = pressed;
  UpdateControlBars();
}

// ---- commands

BOOL frmMDI::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The window's own commands are tried first; whatever HandleCommand turns down takes the
  // framework's usual route.
  if (HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL frmMDI::HandleCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // Serves three kinds of call for the same identifiers: a request to update the look of an item,
  // a question whether a handler exists, and the command itself. The two branches of the update
  // use button numbers counted from 1, while pressed_ counts from 0.
  if (!IsOwnCommand(id)) return FALSE;
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(extra);
    if (id >= IDT_FIRST && id <= IDT_LAST) {
      const int index = static_cast<int>(id - IDT_FIRST) + 1;
      ui->Enable(ToolButtonEnabled(index));
      if (index == 7 || index == 10) ui->SetCheck(pressed_[static_cast<std::size_t>(index - 1)] ? 1 : 0);
    } else if (id >= IDS_PANEL_FIRST && id <= IDS_PANEL_LAST) {
      const UINT panel = id - IDS_PANEL_FIRST;
      if (panel == 7) ui->Enable(loggingPanel_);
      if (panel == 8) ui->Enable(capturingPanel_);
      // The other panels have no state to update here, so the request goes on to the framework.
      if (panel != 7 && panel != 8) return FALSE;
    } else {
      ui->Enable(MenuCommandEnabled(id));
      if (id == IDM_LOG_DATA) ui->SetCheck(state_.DataLogging ? 1 : 0);
      if (id == IDM_CAPTURE) ui->SetCheck(state_.Capturing ? 1 : 0);
      if (id == IDM_DIAGNOSTICS) ui->SetCheck(pressed_[9] ? 1 : 0);
    }
    return TRUE;
  }
  if (code != CN_COMMAND) return FALSE;
  // With handlerInfo the framework is only asking whether the command has a handler, so nothing
  // may run. The status panels are the ones without.
  if (handlerInfo) return id < IDS_PANEL_FIRST;
  if (id >= IDT_FIRST && id <= IDT_LAST) {
    // Whether the command is enabled is tested again here, so one that arrives while its button or
    // item is disabled does nothing. It still counts as handled and is not passed on.
    if (ToolButtonEnabled(static_cast<int>(id - IDT_FIRST) + 1)) RunToolButton(static_cast<int>(id - IDT_FIRST) + 1);
  } else if (id < IDS_PANEL_FIRST && MenuCommandEnabled(id)) {
    RunMenuCommand(id);
  }
  return TRUE;
}

void frmMDI::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  // The handle is compared because submenus report their position as well. Baud Rate sits at
  // position 4 of Communications, as Data does on the bar, and without this test opening it would
  // clear the reply buffer.
  if (!sysMenu && popup && popup->m_hMenu == ::GetSubMenu(menu_.m_hMenu, static_cast<int>(index))) {
    // A click on File, Configure, Communications, Data or View ends what was cancelled.
    if (index != 3 && index != 6) state_.StopTask = false;
    if (index == 4) {
      state_.ReplyBuffer.clear();
      ClearBuffer();
    }
  }
  CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

void frmMDI::RunToolButton(int index) {
  const UINT command = kToolButtons[index - 1].command;
  if (command == 0) return;
  // A button does more than its menu item: it drops old input, wakes an instrument that is
  // connected but has shown no prompt, and then runs the command. Leftover input must go first, or
  // the command could take it for its own reply.
  state_.ReplyBuffer.clear();
  ClearBuffer();
  if (state_.PortOpen == 1 && state_.Connected && !state_.PromptSeen) {
    std::string cr = "\r";
    OutputString(cr);
  }
  // Events run during these 100 milliseconds, which gives the answer to the carriage return time
  // to arrive before the command starts.
  wait(100);
  RunMenuCommand(command);
  if (terminal_) terminal_->PutCaret();
}

void frmMDI::RunMenuCommand(UINT id) {
  if (id >= IDM_CONFIGURE_FIRST && id <= IDM_CONFIGURE_LAST) {
    // The identifier gives the type number, so 2015 means type 5. OldInstNumber is read from the
    // check mark UpdateMenus set and stays -1 when no type is checked. Both must be set before
    // Configure is called.
    state_.NewInstNumber = static_cast<int16_t>(id - IDM_CONFIGURE_FIRST);
    state_.OldInstNumber = -1;
    for (int i = 0; i < kInstrumentTypeCount; ++i)
      if (menu_.GetMenuState(IDM_CONFIGURE_FIRST + static_cast<UINT>(i), MF_BYCOMMAND) & MF_CHECKED)
        state_.OldInstNumber = static_cast<int16_t>(i);
    commands_->Configure();
    return;
  }
  if (id >= IDM_BAUD_FIRST && id <= IDM_BAUD_LAST) return ChooseBaud(static_cast<int>(id - IDM_BAUD_FIRST));
  if (id >= IDM_PARITY_FIRST && id <= IDM_PARITY_LAST) return ChooseParity(static_cast<int>(id - IDM_PARITY_FIRST));
  if (id >= IDM_DATABITS_FIRST && id <= IDM_DATABITS_LAST) return ChooseDatabits(static_cast<int>(id - IDM_DATABITS_FIRST));
  switch (id) {
    // Posted, so this command finishes before the window starts to close.
    case IDM_EXIT: PostMessage(WM_CLOSE); break;
    case IDM_HEADER_FORM: commands_->HeaderForm(); break;
    case IDM_CONNECT:
      // A cancel left over from an earlier command would otherwise still be set when this one
      // starts. Convert clears it for the same reason.
      state_.UserCancel = false;
      commands_->Connect();
      break;
    case IDM_DISCONNECT: commands_->Disconnect(); break;
    case IDM_BREAK: commands_->SendBreak(); break;
    case IDM_CYCLE_BAUD:
    case IDM_DEFAULT_BAUD_ONLY:
      settings_.program.CycleBaud = id == IDM_CYCLE_BAUD ? 1 : 0;
      UpdateMenus();
      break;
    case IDM_CAPTURE: commands_->Capture(); break;
    case IDM_STATUS: commands_->InstrumentStatus(); break;
    case IDM_DIAGNOSTICS: commands_->PrepareDiagnostics(); break;
    case IDM_CONVERT:
      state_.UserCancel = false;
      commands_->Convert();
      break;
    case IDM_INIT_LOG: commands_->InitializeDataLog(); break;
    case IDM_LOG_DATA: commands_->LogData(); break;
    case IDM_STOP: commands_->Stop(); break;
    case IDM_HEADERS: commands_->DataHeaders(); break;
    case IDM_COEFFS: commands_->DataCoefficients(); break;
    case IDM_UPLOAD: commands_->UploadData(); break;
    case IDM_VIEW_TOOLBAR:
    case IDM_VIEW_STATUSBAR: {
      CControlBar& bar = id == IDM_VIEW_TOOLBAR ? static_cast<CControlBar&>(toolBar_) : statusBar_;
      const bool show = !bar.IsWindowVisible();
      bar.ShowWindow(show ? SW_SHOW : SW_HIDE);
      menu_.CheckMenuItem(id, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
      // Shares the space out again after a bar has come or gone; the override also resizes the
      // terminal.
      RecalcLayout();
      break;
    }
    case IDM_HELP_CONTENTS: ShowHelpContents(); break;
    case IDM_ABOUT: ShowAbout(); break;
    default: break;
  }
}

void frmMDI::SetPortState() {
  // With the port closed the new values are just kept in curConfig_. An empty parity counts as
  // none, since reading its first letter would have no meaning.
  if (state_.PortOpen == 1)
    ComSetState(curConfig_.ComPort, curConfig_.Baud, curConfig_.Databits, 1,
                curConfig_.Parity.empty() ? 'N' : curConfig_.Parity[0], 0);
}

void frmMDI::ChooseBaud(int index) {
  curConfig_.Baud = static_cast<int32_t>(classic::Val(kBaudCaptions[index]));
  curConfig_.BaudText = kBaudCaptions[index];
  // An instrument that does not switch baud for uploads must upload at the rate just chosen, so
  // the upload rate follows. For the others it stays as configured.
  if (!CurInstrument->SwitchBaud()) {
    curConfig_.UpBaud = curConfig_.Baud;
    curConfig_.UpBaudText = curConfig_.BaudText;
  }
  SetPortState();
  UpdateStatusBar();
  UpdateMenus();
  // Comes last, so the record receives the baud rate and, where it followed, the upload rate
  // together.
  StoreCurConfig();
}

void frmMDI::ChooseParity(int index) {
  curConfig_.Parity = kParityTags[index];
  SetPortState();
  UpdateStatusBar();
  UpdateMenus();
  StoreCurConfig();
}

void frmMDI::ChooseDatabits(int index) {
  curConfig_.Databits = index == 0 ? 7 : 8;
  SetPortState();
  UpdateStatusBar();
  UpdateMenus();
  StoreCurConfig();
}

void frmMDI::ShowHelpContents() {
  // The help file is looked for in the program's folder. When it is not there the message shows
  // the full path, so the user can see where it was expected.
  const std::string path = tw::os::JoinPath(programFolder_, "Portalk.chm");
  if (tw::os::FileExists(path)) {
    HtmlHelp(m_hWnd, path.c_str(), HH_DISPLAY_TOPIC, 0);
    return;
  }
  MessageBox(("Help file not available.\n" + path).c_str(), Caption().c_str(), MB_ICONINFORMATION);
}

void frmMDI::ShowAbout() {
  classic::SAboutText text{kPortalkVersion,
                           "Portalk",
                           {"This Win32 application supports terminal", "communication with the following Tarnwell data ",
                            "logging instruments", kModelLines[0], kModelLines[1]}};
  classic::frmAbout about(text, this);
  about.DoModal();
}

void frmMDI::OnTimer(UINT_PTR id) {
  if (id == kTimer2) return Timer2();
  // This timer ends the wait whatever has arrived. Timer1 is put off by each new line, so an
  // instrument that keeps sending would hold off that one indefinitely.
  if (id == kTimer1Bound) {
    state_.TimedOut = true;
    KillTimer(kTimer1Bound);
    return;
  }
  if (id == kTimer1) {
    // A tick that finds a line came since the last one waits one interval
    // more: the wait ends one interval after the instrument fell silent.
    if (state_.LineEnded) {
      state_.LineEnded = false;
      return;
    }
    state_.TimedOut = true;
    KillTimer(kTimer1);
    return;
  }
  CMDIFrameWnd::OnTimer(id);
}

// ---- exit

void frmMDI::Unload() {
  // Runs once, however often the window is asked to close.
  if (unloaded_) return;
  unloaded_ = true;
  // An upload cut short by the closing gives its priority back too.
  if (state_.Uploading) SetPriorityClass(state_.ProcessHandle, NORMAL_PRIORITY_CLASS);
  // Saved while the window still exists, because SaveIniFile reads its place from the screen.
  SaveIniFile();
  CurInstrument.Release();
  if (state_.PortOpen == 1) ComReset(curConfig_.ComPort);
  // From here on OutputString and CheckPort refuse to work, should an event still call them during
  // the closing.
  state_.PortOpen = 0;
}

void frmMDI::OnClose() {
  // An empty path means that Load stopped before it had a settings file and an instrument, so
  // there is nothing to save or release.
  if (!iniPath_.empty()) Unload();
  CMDIFrameWnd::OnClose();
}

}  // namespace portalk
