/*
 * Runs the frame window of an instrument communication program: it builds the menu, toolbar and
 * status bar, hosts the terminal and turns user commands into calls on the instrument, the
 * configuration dialog or the command object. MFC routes clicks and enable queries through
 * OnCmdMsg to HandleCommand, which checks the kept enable flags before dispatching. Those flags,
 * the check marks and the pane texts are derived from CurrentInstrument, so a change of instrument
 * is followed by UpdateStatusBar, EnableButtons and UpdateMenus. CurrentInstrument alternates
 * between the CTD, parked in SavedCTD, and the auto-fire module. Load has to finish before
 * commands make sense, and Unload runs once at closing.
 */
#include "classic/portalkaf/main/frmMDI.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "classic/portalk/common/About.h"
#include "classic/portalk/common/Splash.h"
#include "classic/portalk/common/Twips.h"
#include "classic/portalkaf/instruments/AutoFireUnit.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/help/HtmlHelp.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/serial/SuperCom.h"

namespace portalkaf {

// Shown by the title bar, the splash window and the About box, so all three agree.
const classic::SProgramVersion kPortalkAFVersion{1, 2, 5};

namespace {

// Set by the constructor and cleared by the destructor, so MainWindow() gives null outside the
// life of a frame.
frmMDI* g_mainWindow = nullptr;

// Runs parallel to kBaudCaptions. The position is also the offset from IDM_BAUD_FIRST and the
// index Baud_Click receives: entry 5 is 9600 in both tables. A rate inserted in one table has to
// go into the other at the same place.
constexpr int32_t kBauds[8] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
const char* const kBaudCaptions[8] = {"    300", "    600", "  1200", "  2400", "  4800", "  9600", "19200", "38400"};
// In the order of the Parity menu entries None, Even, Odd; UpdateMenus compares them with the
// upper-cased parity of the instrument.
const char* const kParityTags[3] = {"N", "E", "O"};

// The key is what ToolbarClick compares to choose an action. The caption is only the starting
// text, since some captions change with the instrument.
struct SToolButton {
  const char* caption;
  const char* key;
  const char* tip;
};
// The order is binding: entry i gets command id IDT_FIRST + i and is button i + 1 in
// ButtonSettings and ToolbarClick. Positions 6 and 10 (Capture and Diag) are also named by number
// in BuildBars and, as 7 and 11, in HandleCommand.
const SToolButton kToolButtons[13] = {
    {"Connect CTD", "Connect ctd", "Try to connect to the CTD"},
    {"Connect AFM", "Connect afm", "Try to connect to the AFM"},
    {"Status", "Status", "Get instrument status"},
    {"Headers", "Headers", "Get header information"},
    {"AFM", "BottleParms", "Get bottle closure parameters"},
    {"Init Log", "Init Log", "Clear instrument log"},
    {"Capture", "Capture", "Capture communications to a file"},
    {"Upload", "Upload", "Upload data from the instrument"},
    {"Program", "Program", "Program the Auto Fire"},
    {"ARM", "armAF", "Arms the autofire"},
    {"Diag", "Diagnostics", "Perform instrument diagnostic"},
    {"Stop", "Stop", "Stop current activity"},
    {"Discon", "Disconnect", "Release Com port"},
};

// The key selects the action in StatusPanelClick, and a panel with an empty key has none. An empty
// tip means that no string resource is added. The enabled flag is just the initial state.
struct SPanel {
  const char* key;
  const char* tip;
  bool enabled;
};
const SPanel kPanels[9] = {
    {"InstrType", "Instrument Type", true},  {"Version", "EPROM version", true},
    {"ComPort", "COM port", true},           {"COMSettings", "Baud, Parity, Databits, Stopbits", true},
    {"", "", true},                          {"", "Upload style", true},
    {"Mode", "Operating Mode", true},        {"LoggingStat", "Hi Sailor!", false},
    {"CaptureStatus", "Capturing to file?", false},
};

// The position of the Baud Rate, Parity and Data Bits pop-ups in the Communications menu.
constexpr UINT kBaudMenuPosition = 4;

// The index of MenuSettings that enables a menu command; 0 for none.
int MenuIndexOf(UINT id) {
  // The result counts from 1, while menuEnabled_ counts from 0. Entries 1 to 3 do not appear here
  // because they govern the Baud Rate, Parity and Data Bits pop-ups.
  switch (id) {
    case IDM_UTILITIES_DIAGNOSE: return 4;
    case IDM_BOTTLE_PARMS: return 5;
    case IDM_UTILITIES_PROGRAM: return 6;
    case IDM_UTILITIES_ARM: return 7;
    case IDM_DATA_INIT_LOG: return 8;
    case IDM_DATA_LOG: return 9;
    case IDM_DATA_HEADERS: return 10;
    default: return 0;
  }
}

// Relies on the ids in each of the three ranges being contiguous. A menu id defined outside
// IDM_FILE_OPEN to IDM_HELP_ABOUT would go to the MFC base class and never reach RunMenuCommand.
bool IsOwnCommand(UINT id) {
  return (id >= IDM_FILE_OPEN && id <= IDM_HELP_ABOUT) || (id >= IDT_FIRST && id <= IDT_LAST) ||
         (id >= IDS_PANEL_FIRST && id <= IDS_PANEL_LAST);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A folder as the program keeps it: with its separator at the end.
std::string WithSeparator(std::string folder) {
  // The empty test has to come first, since back() on an empty string is undefined.
  if (folder.empty() || !tw::os::IsPathSeparator(folder.back())) folder += '/';
  return folder;
}

}  // namespace

frmMDI* MainWindow() { return g_mainWindow; }

// Finds the clicked pane by its horizontal position alone and reports it counted from 1. The base
// class receives the message in every case, so normal status bar handling goes on.
LRESULT CPanelBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && onClick) {
    // The cast to short keeps the sign of the coordinate, which can be negative when the mouse is
    // released left of the bar.
    const int x = static_cast<short>(LOWORD(lParam));
    for (int i = 0; i < 9; ++i) {
      RECT r{};
      GetItemRect(i, &r);
      // The right edge is excluded, so a click on a shared border belongs to one pane only.
      if (x >= r.left && x < r.right) {
        onClick(i + 1);
        break;
      }
    }
  }
  return CStatusBar::WindowProc(message, wParam, lParam);
}

// The captions and panel states are copied from the tables here, so they can be read and changed
// before any window exists. The default command object gets a reference to a frame that is still
// being constructed.
frmMDI::frmMDI()
    : commands_(std::make_unique<CMainCommands>(*this)) {
  g_mainWindow = this;
  for (int i = 0; i < 13; ++i) buttonCaption_[static_cast<std::size_t>(i)] = kToolButtons[i].caption;
  for (int i = 0; i < 9; ++i) panelEnabled_[static_cast<std::size_t>(i)] = kPanels[i].enabled;
}

frmMDI::~frmMDI() {
  // The test leaves the pointer alone if a frame constructed later has taken it over.
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

void frmMDI::SetCommands(std::unique_ptr<IAutoFireCommands> commands) { commands_ = std::move(commands); }
// Load makes its own dialog only if none is present, so a replacement has to be given before Load.
void frmMDI::SetConfigForm(std::unique_ptr<IConfigForm> form) { configForm_ = std::move(form); }

std::string frmMDI::Caption() const { return "PortalkAF Version " + kPortalkAFVersion.Text(); }

// True while the module itself is the current instrument, either next to a CTD ("AFM") or alone
// ("AFMonly"). The connect commands use it to decide whether to switch.
bool frmMDI::AutoFireUnitCurrent() {
  const std::string type = CurrentInstrument->InstrType();
  return type == "AFM" || type == "AFMonly";
}

// Builds the parts from the outside in: MDI client, menu, bars, then the terminal. Returning -1
// makes Windows give up the creation of the frame, which Load sees as a failed Create.
int frmMDI::OnCreate(LPCREATESTRUCT createStruct) {
  if (CMDIFrameWnd::OnCreate(createStruct) == -1) return -1;
  if (!m_hWndMDIClient && !CreateClient()) return -1;
  BuildMenu();
  BuildBars();
  // MFC then greys any menu item for which no handler is reported, which is why HandleCommand also
  // answers for its own ids.
  m_bAutoMenuEnable = TRUE;
  terminal_ = new SuperTerm(*this);
  if (!terminal_->Create(this)) {
    // The other methods test terminal_ for null before using it, so a failed terminal must not
    // stay there.
    terminal_ = nullptr;
    return -1;
  }
  RecalcLayout();
  return 0;
}

// Each pop-up is built in a local CMenu and then passed on with Detach. Without Detach the local
// destructor would destroy a menu that the menu bar still uses. Positions matter as well as ids:
// OnInitMenuPopup knows Data as 4 and Help as 6.
void frmMDI::BuildMenu() {
  menu_.CreateMenu();
  CMenu file, configure, comm, baud, parity, databits, options, utilities, data, view, help;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, IDM_FILE_OPEN, "Open Instrument Configuration...");
  file.AppendMenu(MF_STRING, IDM_FILE_CLOSE, "Save Instrument Configuration...");
  file.AppendMenu(MF_STRING, IDM_FILE_EXIT, "Exit");
  configure.CreatePopupMenu();
  for (int i = 0; i < kPairCount; ++i)
    configure.AppendMenu(MF_STRING, IDM_TWLCONF_FIRST + static_cast<UINT>(i),
                         InstrumentPairs()[static_cast<std::size_t>(i)].configureCaption);
  configure.AppendMenu(MF_SEPARATOR);
  configure.AppendMenu(MF_STRING, IDM_CONFIG_HEAD_FORM, "Header Form...");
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
  // These marks are themselves the stored setting; CycleClick reads them back from the menu.
  options.AppendMenu(MF_STRING | MF_CHECKED, IDM_CYCLE_ON, "Cycle baud when connecting");
  options.AppendMenu(MF_STRING, IDM_CYCLE_OFF, "Connect at default baud only");
  comm.CreatePopupMenu();
  comm.AppendMenu(MF_STRING, IDM_COMM_CONNECT_CTD, "Connect CTD");
  comm.AppendMenu(MF_STRING, IDM_COMM_CONNECT_AFM, "Connect AFM or TWL 96");
  comm.AppendMenu(MF_STRING, IDM_DISCONNECT, "Disconnect");
  comm.AppendMenu(MF_SEPARATOR);
  // Has to stay at position kBaudMenuPosition: two connect entries, Disconnect and a separator
  // take 0 to 3, so Baud Rate is 4, Parity 5 and Data Bits 6. EnableButtons greys the three by
  // position, as a pop-up has no command id.
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(baud.Detach()), "Baud Rate");
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(parity.Detach()), "Parity");
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(databits.Detach()), "Data Bits");
  comm.AppendMenu(MF_SEPARATOR);
  comm.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(options.Detach()), "Options");
  comm.AppendMenu(MF_SEPARATOR);
  comm.AppendMenu(MF_STRING, IDM_COMM_CAPTURE, "Capture to File...");
  utilities.CreatePopupMenu();
  utilities.AppendMenu(MF_STRING, IDM_UTILITIES_STATUS, "Instrument Status");
  utilities.AppendMenu(MF_STRING, IDM_UTILITIES_DIAGNOSE, "Prepare Diagnostics");
  utilities.AppendMenu(MF_STRING, IDM_BOTTLE_PARMS, "Closure Parameters");
  utilities.AppendMenu(MF_SEPARATOR);
  utilities.AppendMenu(MF_STRING, IDM_UTILITIES_PROGRAM, "Program Auto Fire");
  utilities.AppendMenu(MF_STRING, IDM_UTILITIES_ARM, "Arm Auto Fire");
  data.CreatePopupMenu();
  data.AppendMenu(MF_STRING, IDM_DATA_INIT_LOG, "Initialize Data Log");
  data.AppendMenu(MF_STRING, IDM_DATA_LOG, "Log data");
  data.AppendMenu(MF_STRING, IDM_STOP, "Stop");
  data.AppendMenu(MF_SEPARATOR);
  data.AppendMenu(MF_STRING, IDM_DATA_HEADERS, "Data Headers...");
  data.AppendMenu(MF_SEPARATOR);
  data.AppendMenu(MF_STRING, IDM_DATA_UPLOAD, "Upload Data...");
  view.CreatePopupMenu();
  view.AppendMenu(MF_STRING | MF_CHECKED, IDM_VIEW_TOOLBAR, "View Toolbar");
  view.AppendMenu(MF_STRING | MF_CHECKED, IDM_VIEW_STATUSBAR, "View Status Bar");
  help.CreatePopupMenu();
  help.AppendMenu(MF_STRING, IDM_HELP_CONTENTS, "Help Contents...");
  help.AppendMenu(MF_SEPARATOR);
  help.AppendMenu(MF_STRING, IDM_HELP_ABOUT, "About...");
  // Taken before the Detach below, which empties m_hMenu.
  commMenu_ = comm.m_hMenu;
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(configure.Detach()), "&Configure");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(comm.Detach()), "C&ommunications");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(utilities.Detach()), "&Utilities");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(data.Detach()), "&Data");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
  menu_.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
  SetMenu(&menu_);
}

// Both bars take consecutive command ids, so an id minus the first of its range gives the table
// position back.
void frmMDI::BuildBars() {
  std::vector<UINT> buttons;
  for (int i = 0; i < 13; ++i) {
    const UINT id = IDT_FIRST + static_cast<UINT>(i);
    buttons.push_back(id);
    // MFC shows the part before the line break in the status bar and the part after it as the tool
    // tip; here both are the same text.
    tw::mfc::AddStringResource(id, std::string(kToolButtons[i].tip) + "\n" + kToolButtons[i].tip);
  }
  toolBar_.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
  toolBar_.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
  for (int i = 0; i < 13; ++i) {
    toolBar_.SetButtonText(i, kToolButtons[i].caption);
    // Capture and Diag show pressed while they run.
    if (i == 6 || i == 10) toolBar_.SetButtonStyle(i, TBBS_CHECKBOX);
  }
  std::vector<UINT> panels;
  for (int i = 0; i < 9; ++i) {
    panels.push_back(IDS_PANEL_FIRST + static_cast<UINT>(i));
    if (*kPanels[i].tip) tw::mfc::AddStringResource(panels.back(), std::string(kPanels[i].tip) + "\n" + kPanels[i].tip);
  }
  statusBar_.Create(this);
  // The panel number counts from 1, as it does in SetPanelEnabled and PanelText, while the MFC
  // pane calls count from 0.
  statusBar_.onClick = [this](int panel) { StatusPanelClick(panel); };
  statusBar_.SetIndicators(panels.data(), static_cast<int>(panels.size()));
  // Widths are in twips, 1440 to the inch: at 96 dots per inch 1940 twips are about 129 pixels.
  // The first pane is wider for the instrument name.
  for (int i = 0; i < 9; ++i)
    statusBar_.SetPaneInfo(i, panels[static_cast<std::size_t>(i)], kPanels[i].enabled ? SBPS_NORMAL : SBPS_DISABLED,
                           classic::TwipsToPixels(i == 0 ? 2646 : 1940));
  // The text is set once and stays. The pane starts as SBPS_DISABLED, which draws no text, so
  // SetPanelEnabled(9, true) is enough to make it appear.
  statusBar_.SetPaneText(8, "Capturing");
}

void frmMDI::RecalcLayout(BOOL notify) {
  // The base class goes first because it sets the size of the client area, which the terminal then
  // fills. This can also be called before the terminal exists, hence the null test.
  CMDIFrameWnd::RecalcLayout(notify);
  if (terminal_) terminal_->FillClient();
}

std::string frmMDI::PanelText(int index) const { return statusBar_.GetPaneText(index - 1).str(); }

// The flag is kept as well as the pane style because HandleCommand enables the panes from
// panelEnabled_ at each update. A style set on the bar alone would be undone by the next one.
// Index runs from 1 to 9.
void frmMDI::SetPanelEnabled(int index, bool enabled) {
  panelEnabled_[static_cast<std::size_t>(index - 1)] = enabled;
  if (statusBar_.m_hWnd) statusBar_.SetPaneStyle(index - 1, enabled ? SBPS_NORMAL : SBPS_DISABLED);
}

// ---- start-up and shut-down

void frmMDI::PlaceTwips(float left, float top, float width, float height) {
  MoveWindow(classic::TwipsToPixels(static_cast<long>(left)), classic::TwipsToPixels(static_cast<long>(top)),
             classic::TwipsToPixels(static_cast<long>(width)), classic::TwipsToPixels(static_cast<long>(height)));
  // Keeps the exact twips together with the pixel rectangle they produced, because the conversion
  // loses the remainder. At 15 twips per pixel, 10 twips is less than one pixel and could not be
  // recovered from the window.
  placedTwips_ = {left, top, width, height};
  GetWindowRect(&placedPixels_);
}

std::array<float, 4> frmMDI::PlacementTwips() {
  CRect r;
  GetWindowRect(&r);
  // An unmoved window returns the values it was placed with, so repeated saving and restoring does
  // not make the position drift.
  if (r == placedPixels_) return placedTwips_;
  return {static_cast<float>(classic::PixelsToTwips(r.left)), static_cast<float>(classic::PixelsToTwips(r.top)),
          static_cast<float>(classic::PixelsToTwips(r.Width())), static_cast<float>(classic::PixelsToTwips(r.Height()))};
}

// True only while the window exists and is neither minimised nor maximised, so that its rectangle
// is the one the user gave it.
bool frmMDI::NormalPlacement() { return m_hWnd && !IsIconic() && !IsZoomed(); }

// Returns false if the window cannot be created or the first-run setup is not completed. The
// numbered steps depend on each other: paths before the configuration, the configuration before
// the bars and menus that display it, and the window shown last.
bool frmMDI::Load() {
  if (!m_hWnd && !Create(nullptr, Caption().c_str(), WS_OVERLAPPEDWINDOW)) return false;
  programFolder_ = tw::os::ProgramFolder();
  // The configuration dialog, made once over the main window, unless a test gave one.
  if (!configForm_) configForm_ = std::make_unique<frmConfig>(*this);
  // 1. The splash window, events going on meanwhile.
  classic::ShowSplashFor({kPortalkAFVersion, "PortalkAF", {"Communications program for the auto-fire module,",
                                                           "the TWL 96 and the TWL 67plus V2"}},
                         2000);
  // 2. Top left, two thirds of the screen high and three quarters wide.
  const long screenW = classic::ScreenWidthTwips(), screenH = classic::ScreenHeightTwips();
  // Multiplying before dividing matters in integer arithmetic, where 3 / 4 alone would be 0. A
  // screen of 28800 by 16200 twips gives a window of 21600 by 10800.
  PlaceTwips(10, 10, static_cast<float>(screenW * 3 / 4), static_cast<float>(screenH * 2 / 3));
  // 3. The settings file in the Windows folder, whatever the length of its path.
  state_.SettingsFilePath = tw::os::JoinPath(tw::os::WindowsFolder(), "PortalkAF.ini");
  // 4, 5.
  state_.ConfigIndex = -9;
  SetWindowText(Caption().c_str());
  // 6. Both folders the current one.
  std::error_code error;
  // The overload with an error code is used so that a failure does not throw during start-up.
  const std::string current = WithSeparator(std::filesystem::current_path(error).string());
  state_.ConfigPath = current;
  state_.DataPath = current;
  // 7.
  AutoFireUnit.Set(std::make_shared<AFM>(*this));
  // 8.
  if (!GetPortalkConfig()) {
    // Reached when no stored configuration could be taken over. The file name is then made from
    // the folder and the instrument type, for example "TWL72.ini" for a TWL72.
    if (!RunFirstRunSetup()) return false;
    state_.ConfigFileName = state_.ConfigPath + CurrentInstrument->InstrType() + ".ini";
  }
  // 9, 10.
  configForm_->DefaultConfigForm(false);
  // The defaults are in the form by now. An existing file is read over them; if there is none,
  // SaveConfig is called with those defaults.
  if (tw::os::FileExists(state_.ConfigFileName)) {
    configForm_->RetrieveConfig(true);
  } else {
    configForm_->SaveConfig();
  }
  // 11.
  UpdateStatusBar();
  EnableButtons();
  UpdateMenus();
  // 12.
  state_.PortOpen = 0;
  if (terminal_) terminal_->SetupSuperCom(1);
  // 13.
  state_.CollectReply = false;
  state_.Capturing = false;
  state_.Connected = false;
  state_.UserCancel = false;
  state_.PortSettingsChanged = false;
  // The frame was created without WS_VISIBLE, so the user first sees it with its size, menus and
  // panes settled.
  ShowWindow(SW_SHOW);
  UpdateControlBars();
  UpdateWindow();
  if (terminal_) terminal_->PutCaret();
  return true;
}

// The flag makes a second call harmless. Order matters: the settings are written and the port is
// reset while CurrentInstrument still holds an instrument, since port() is read from it, and only
// then is it released.
void frmMDI::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  WritePortalkInfo();
  // PortSettingsChanged is set by the Baud Rate, Parity and Data Bits commands, so the question
  // comes only after such a change. Any answer but Yes leaves the configuration unsaved.
  if (state_.PortSettingsChanged &&
      AfxMessageBox("Save configuration?", MB_YESNO) == IDYES)
    configForm_->SaveConfig();
  if (state_.PortOpen == 1) ComReset(CurrentInstrument->port());
  state_.PortOpen = 0;
  CurrentInstrument.Release();
  configForm_->Unload();
  if (progress_ && progress_->m_hWnd) progress_->DestroyWindow();
}

void frmMDI::OnClose() {
  // Load fills in this path, so a frame closed before that point skips Unload, which writes
  // settings and uses the instrument.
  if (!state_.SettingsFilePath.empty()) Unload();
  CMDIFrameWnd::OnClose();
}

// ---- the instrument of a configured type

void frmMDI::SetCat(const std::string& instrType, const std::string& autoFireType) {
  // The old instrument is released before the new one is created, so the two are not held here
  // together. The auto-fire type comes last because it is set on the new object.
  CurrentInstrument.Release();
  const SClassChoice choice = ClassChoiceFor(instrType);
  CurrentInstrument.Set(CreateInstrument(instrType, *this));
  configForm_->ClassChosen(choice);
  state_.ConfigIndex = choice.configIndex;
  CurrentInstrument->AutoFireType(autoFireType);
}

// Sets ConfigFileName, ConfigPath and ConfigFileIsEmpty together. If the last chosen file was
// empty, the next call does not ask but takes the default name, such as "TWL69.ini" in the same
// folder. The loop repeats only when the chosen name is blank.
void frmMDI::getTWLConfigFileName() {
  for (;;) {
    std::string chosen;
    if (state_.ConfigFileIsEmpty) {
      chosen = state_.ConfigPath + CurrentInstrument->InstrType() + ".ini";
    } else if (!AskFile(true, "", "ini Files (*.ini)|*.ini", state_.ConfigPath, state_.ConfigPath + "*.ini",
                        chosen)) {
      return;  // a cancel leaves both as they are
    }
    state_.ConfigPath = tw::os::FolderOfPath(chosen);
    std::error_code error;
    // The size is asked only of a regular file. A missing file therefore counts as not empty, and
    // neither call throws.
    state_.ConfigFileIsEmpty = std::filesystem::is_regular_file(chosen, error) &&
                               std::filesystem::file_size(chosen, error) == 0;
    state_.ConfigFileName = chosen;
    if (!state_.ConfigFileName.empty()) return;
  }
}

// ---- menus, toolbar and status bar

void frmMDI::UpdateMenus() {
  // All marks are removed first, so at most one configuration is marked afterwards and a type not
  // in the table leaves none.
  for (int i = 0; i < kPairCount; ++i)
    menu_.CheckMenuItem(IDM_TWLCONF_FIRST + static_cast<UINT>(i), MF_BYCOMMAND | MF_UNCHECKED);
  // While the module is current next to a CTD, the menus still describe the CTD, which is then in
  // SavedCTD. "AFMonly" has no CTD beside it and is used as it is.
  const std::string type =
      CurrentInstrument->InstrType() == "AFM" ? SavedCTD->InstrType() : CurrentInstrument->InstrType();
  const bool afm = CurrentInstrument->AutoFireType() == "AFM";
  // Enabled on each pass, so that the greying for a TWL91 below ends when another instrument is
  // chosen.
  menu_.EnableMenuItem(IDM_DATA_UPLOAD, MF_BYCOMMAND | MF_ENABLED);
  struct SRow {
    const char* type;
    int afmEntry, otherEntry;
  };
  // Each row gives the Configure entry with an AFM and the one with any other auto-fire type: a
  // TWL72 marks entry 3 with an AFM and entry 8 otherwise. The TWL67plus V2 has the same entry
  // twice because the type makes no difference to it. The numbers must follow the order of
  // InstrumentPairs().
  static const SRow kRows[] = {{"TWL67plus V2", 0, 0}, {"TWL69", 1, 6}, {"TWL69plus", 2, 7},
                               {"TWL72", 3, 8},         {"TWL91", 4, 9}, {"AFMonly", 5, 10}};
  for (const SRow& row : kRows) {
    if (type != row.type) continue;
    menu_.CheckMenuItem(IDM_TWLCONF_FIRST + static_cast<UINT>(afm ? row.afmEntry : row.otherEntry),
                        MF_BYCOMMAND | MF_CHECKED);
  }
  auto connect = [this](bool ctd, bool afmEntry) {
    menu_.EnableMenuItem(IDM_COMM_CONNECT_CTD, MF_BYCOMMAND | (ctd ? MF_ENABLED : MF_GRAYED));
    menu_.EnableMenuItem(IDM_COMM_CONNECT_AFM, MF_BYCOMMAND | (afmEntry ? MF_ENABLED : MF_GRAYED));
  };
  if (type == "TWL67plus V2") {
    // The id is passed a second time so that the entry keeps it under the new text. ModifyMenu
    // also sets the state afresh, so connect has to follow it.
    menu_.ModifyMenu(IDM_COMM_CONNECT_CTD, MF_BYCOMMAND | MF_STRING, IDM_COMM_CONNECT_CTD, "Connect");
    connect(true, false);
  } else if (type == "TWL69" || type == "TWL69plus" || type == "TWL72") {
    menu_.ModifyMenu(IDM_COMM_CONNECT_CTD, MF_BYCOMMAND | MF_STRING, IDM_COMM_CONNECT_CTD, "Connect CTD");
    connect(true, true);
  } else if (type == "TWL91") {
    menu_.EnableMenuItem(IDM_DATA_UPLOAD, MF_BYCOMMAND | MF_GRAYED);
  } else if (type == "AFMonly") {
    connect(false, true);
  }
  const int32_t baud = CurrentInstrument->Baud();
  // A rate that is not in kBauds leaves all eight entries unmarked.
  for (int i = 0; i < 8; ++i)
    menu_.CheckMenuItem(IDM_BAUD_FIRST + static_cast<UINT>(i), MF_BYCOMMAND | (kBauds[i] == baud ? MF_CHECKED : MF_UNCHECKED));
  // Upper-casing lets "e" and "E" both mark Even.
  const std::string parity = Upper(CurrentInstrument->Parity());
  for (int i = 0; i < 3; ++i)
    menu_.CheckMenuItem(IDM_PARITY_FIRST + static_cast<UINT>(i),
                        MF_BYCOMMAND | (parity == kParityTags[i] ? MF_CHECKED : MF_UNCHECKED));
  const bool seven = CurrentInstrument->DataBits() == 7;
  menu_.CheckMenuItem(IDM_DATABITS_FIRST, MF_BYCOMMAND | (seven ? MF_CHECKED : MF_UNCHECKED));
  // Any value other than 7 is shown as 8.
  menu_.CheckMenuItem(IDM_DATABITS_FIRST + 1, MF_BYCOMMAND | (seven ? MF_UNCHECKED : MF_CHECKED));
}

void frmMDI::UpdateStatusBar() {
  // Callers may run this before the bar exists; nothing is shown then.
  if (!statusBar_.m_hWnd) return;
  AllInstruments& current = *CurrentInstrument;
  // For the module, the pane names the auto-fire type rather than the instrument type.
  statusBar_.SetPaneText(0, (AutoFireUnitCurrent() ? current.AutoFireType() : current.InstrType()).c_str());
  statusBar_.SetPaneText(1, ("Ver " + current.Version()).c_str());
  // The port number counts from 0 inside the program, so port 0 is shown as "COM 1".
  statusBar_.SetPaneText(2, ("COM " + std::to_string(current.port() + 1)).c_str());
  // Gives text such as "9600,8,1,N"; the stop bit is a fixed 1.
  statusBar_.SetPaneText(3, (std::to_string(current.Baud()) + "," + std::to_string(current.DataBits()) + ",1," +
                             current.Parity())
                                .c_str());
  const std::string style = configForm_->UploadStyleTag();
  // With no upload style the pane keeps its former text.
  if (!style.empty()) statusBar_.SetPaneText(5, style.c_str());
  statusBar_.SetPaneText(6, current.Mode().c_str());
}

// Copies the instrument's permissions into the flags that ToolButtonEnabled and MenuCommandEnabled
// read. The instrument counts settings from 1, the arrays from 0. It must run again after each
// change of instrument, or commands would be allowed by the rules of the previous one.
void frmMDI::EnableButtons() {
  for (int16_t i = 1; i <= 13; ++i) buttonEnabled_[static_cast<std::size_t>(i - 1)] = CurrentInstrument->ButtonSettings(i);
  buttonCaption_[1] = CurrentInstrument->AutoFireType() == "AFM" ? "Connect AFM" : "Connect TWL96";
  if (toolBar_.m_hWnd) toolBar_.SetButtonText(1, buttonCaption_[1].c_str());
  for (int16_t i = 1; i <= 10; ++i) menuEnabled_[static_cast<std::size_t>(i - 1)] = CurrentInstrument->MenuSettings(i);
  for (UINT i = 0; i < 3; ++i)
    ::EnableMenuItem(commMenu_, kBaudMenuPosition + i, MF_BYPOSITION | (menuEnabled_[i] ? MF_ENABLED : MF_GRAYED));
  UpdateControlBars();
}

bool frmMDI::ToolButtonEnabled(int index) const { return buttonEnabled_[static_cast<std::size_t>(index - 1)]; }

std::string frmMDI::ToolButtonCaption(int index) const { return buttonCaption_[static_cast<std::size_t>(index - 1)]; }

bool frmMDI::MenuCommandEnabled(UINT id) const {
  // UpdateMenus keeps the state of these three in the menu itself, so it is read back from there
  // and not from menuEnabled_.
  if (id == IDM_COMM_CONNECT_CTD || id == IDM_COMM_CONNECT_AFM || id == IDM_DATA_UPLOAD)
    return (::GetMenuState(menu_.m_hMenu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
  // The subtraction needs these three ids to be consecutive, in this order.
  if (id == IDM_COMM_BAUD || id == IDM_COMM_PARITY || id == IDM_COMM_DATABITS)
    return menuEnabled_[id - IDM_COMM_BAUD];
  const int index = MenuIndexOf(id);
  // Index 0 means that no setting governs the command, so it is always enabled.
  return index == 0 || menuEnabled_[static_cast<std::size_t>(index - 1)];
}

bool frmMDI::MenuChecked(UINT id) const {
  return (::GetMenuState(menu_.m_hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Keeps the Hi Sailor! panel and the mark on Log data in step.
void frmMDI::ShowLogging(bool logging) {
  SetPanelEnabled(8, logging);
  menu_.CheckMenuItem(IDM_DATA_LOG, MF_BYCOMMAND | (logging ? MF_CHECKED : MF_UNCHECKED));
}

// ---- commands

BOOL frmMDI::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // Own ids are answered here first; whatever HandleCommand declines goes through the usual MFC
  // routing.
  if (HandleCommand(id, code, extra, handlerInfo)) return TRUE;
  return CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL frmMDI::HandleCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (!IsOwnCommand(id)) return FALSE;
  // MFC sends this code to ask how an item should look. Nothing is run; only the enabled state
  // and, for Capture and Diag, the pressed state are reported.
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(extra);
    if (id >= IDT_FIRST && id <= IDT_LAST) {
      const int index = static_cast<int>(id - IDT_FIRST) + 1;
      ui->Enable(ToolButtonEnabled(index));
      if (index == 7 || index == 11) ui->SetCheck(ToolButtonPressed(index) ? 1 : 0);
    } else if (id >= IDS_PANEL_FIRST && id <= IDS_PANEL_LAST) {
      ui->Enable(panelEnabled_[id - IDS_PANEL_FIRST]);
    } else {
      ui->Enable(MenuCommandEnabled(id));
    }
    return TRUE;
  }
  if (code != CN_COMMAND) return FALSE;
  // With handlerInfo given, MFC only asks whether a handler exists, so the command must not run.
  // Panel ids say no because they have no command.
  if (handlerInfo) return id < IDS_PANEL_FIRST;
  if (id >= IDT_FIRST && id <= IDT_LAST) {
    const int index = static_cast<int>(id - IDT_FIRST) + 1;
    // Tested again here because a command message can arrive without a click on an enabled button.
    if (ToolButtonEnabled(index)) ToolbarClick(index);
  } else if (id < IDS_PANEL_FIRST && MenuCommandEnabled(id)) {
    RunMenuCommand(id);
  }
  // A disabled command also counts as handled, so it is not routed any further.
  return TRUE;
}

void frmMDI::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  // Index is the position within the parent menu, so nested pop-ups have to be ruled out by
  // comparing handles. Baud Rate is at position 4 of Communications and would otherwise be taken
  // for Data, clearing the buffers.
  if (!sysMenu && popup && popup->m_hMenu == ::GetSubMenu(menu_.m_hMenu, static_cast<int>(index))) {
    // Opening File, Configure, Communications, Utilities, Data or View ends what was cancelled.
    if (index != 6) state_.UserCancel = false;
    // Data starts with empty buffers, as a toolbar click does, so that old replies are not taken
    // for new ones.
    if (index == 4) {
      state_.ReplyBuffer.clear();
      state_.PromptBuffer = " ";
      ClearBuffer();
    }
  }
  CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

// Ranges come first, single ids after. Configurations and baud rates are passed on counted from 0,
// parity and data bits from 1: Odd is IDM_PARITY_FIRST + 2 and arrives as 3.
void frmMDI::RunMenuCommand(UINT id) {
  if (id >= IDM_TWLCONF_FIRST && id <= IDM_TWLCONF_LAST) return TWLConf_Click(static_cast<int>(id - IDM_TWLCONF_FIRST));
  if (id >= IDM_BAUD_FIRST && id <= IDM_BAUD_LAST) return Baud_Click(static_cast<int>(id - IDM_BAUD_FIRST));
  if (id >= IDM_PARITY_FIRST && id <= IDM_PARITY_LAST) return Parity_Click(static_cast<int>(id - IDM_PARITY_FIRST) + 1);
  if (id >= IDM_DATABITS_FIRST && id <= IDM_DATABITS_LAST)
    return Databits_Click(static_cast<int>(id - IDM_DATABITS_FIRST) + 1);
  switch (id) {
    case IDM_FILE_OPEN: mnuFileOpen_Click(); break;
    case IDM_FILE_CLOSE: configForm_->SaveAs(); break;
    // Posted rather than sent, so this command returns before OnClose begins to take things down.
    case IDM_FILE_EXIT: PostMessage(WM_CLOSE); break;
    case IDM_CONFIG_HEAD_FORM: commands_->HeaderForm(); break;
    case IDM_COMM_CONNECT_CTD: mnuCommConnect_Click(0); break;
    case IDM_COMM_CONNECT_AFM: mnuCommConnect_Click(1); break;
    case IDM_DISCONNECT: mnuDisconnect_Click(); break;
    case IDM_CYCLE_ON:
    case IDM_CYCLE_OFF: CycleClick(id); break;
    case IDM_COMM_CAPTURE: commands_->Capture(); break;
    case IDM_UTILITIES_STATUS: commands_->InstrumentStatus(); break;
    case IDM_UTILITIES_DIAGNOSE: commands_->PrepareDiagnostics(); break;
    case IDM_BOTTLE_PARMS: commands_->ClosureParameters(); break;
    case IDM_UTILITIES_PROGRAM: commands_->ProgramAutoFire(); break;
    case IDM_UTILITIES_ARM: commands_->ArmAutoFire(); break;
    case IDM_DATA_INIT_LOG: commands_->InitializeDataLog(); break;
    case IDM_DATA_LOG: commands_->LogData(); break;
    case IDM_STOP: mnuStop_Click(); break;
    case IDM_DATA_HEADERS: commands_->DataHeaders(); break;
    case IDM_DATA_UPLOAD: commands_->UploadData(); break;
    case IDM_VIEW_TOOLBAR:
    case IDM_VIEW_STATUSBAR: ViewToggle(id); break;
    case IDM_HELP_CONTENTS: mnuHelpContents_Click(); break;
    case IDM_HELP_ABOUT: mnuHelpAbout_Click(); break;
    default: break;
  }
}

// Prepares the line before any action: old input is dropped, and a connected instrument that has
// not shown its prompt gets a carriage return. The wait leaves time for an answer. Index runs from
// 1 to 13.
void frmMDI::ToolbarClick(int index) {
  state_.ReplyBuffer.clear();
  state_.PromptBuffer = " ";
  ClearBuffer();
  if (state_.PortOpen == 1 && state_.Connected && !state_.PromptSeen) {
    std::string cr = "\r";
    OutputString(cr);
  }
  wait(100);
  const std::string key = kToolButtons[index - 1].key;
  if (key == "Connect ctd") mnuCommConnect_Click(0);
  else if (key == "Connect afm") mnuCommConnect_Click(1);
  else if (key == "Status") commands_->InstrumentStatus();
  else if (key == "Headers") commands_->DataHeaders();
  else if (key == "BottleParms") commands_->ClosureParameters();
  else if (key == "Init Log") commands_->InitializeDataLog();
  else if (key == "Capture") commands_->Capture();
  else if (key == "Upload") commands_->UploadData();
  else if (key == "Program") commands_->ProgramAutoFire();
  else if (key == "armAF") commands_->ArmAutoFire();
  else if (key == "Diagnostics") commands_->PrepareDiagnostics();
  else if (key == "Disconnect") mnuDisconnect_Click();
  else if (key == "Stop") mnuStop_Click();
  // Most actions take the focus or redraw, so the caret is put back into the terminal at the end.
  if (terminal_) terminal_->PutCaret();
}

// Refreshes the clicked pane from the recorded state. Panels whose key is not listed, such as
// Mode, do nothing.
void frmMDI::StatusPanelClick(int index) {
  const std::string key = kPanels[index - 1].key;
  if (key == "InstrType") {
    statusBar_.SetPaneText(0, state_.InstrumentType.c_str());
  } else if (key == "Version") {
    statusBar_.SetPaneText(1, ("Ver " + state_.InstrumentVersion).c_str());
  } else if (key == "ComPort") {
    statusBar_.SetPaneText(2, ("COM" + std::to_string(CurrentInstrument->port() + 1)).c_str());
  } else if (key == "LoggingStat") {
    ShowLogging(state_.Logging);
  } else if (key == "CaptureStatus") {
    SetPanelEnabled(9, state_.Capturing);
    menu_.CheckMenuItem(IDM_COMM_CAPTURE, MF_BYCOMMAND | (state_.Capturing ? MF_CHECKED : MF_UNCHECKED));
  }
}

// Call only while the CTD is current, as the callers check with AutoFireUnitCurrent(); a second
// call would overwrite SavedCTD with the module. Port and auto-fire type are carried over because
// both instruments are reached through the same connection.
void frmMDI::SwitchToAutoFireUnit() {
  SavedCTD = CurrentInstrument;
  CurrentInstrument = AutoFireUnit;
  CurrentInstrument->port(SavedCTD->port());
  CurrentInstrument->AutoFireType(SavedCTD->AutoFireType());
  if (terminal_) terminal_->SetupSuperCom(1);
  UpdateStatusBar();
  EnableButtons();
  UpdateMenus();
}

void frmMDI::SwitchToCtd() {
  // Handed back first, while the module is still current, so that a port changed in the meantime
  // is not lost.
  SavedCTD->port(CurrentInstrument->port());
  CurrentInstrument = SavedCTD;
  // Written again, so that what follows it in the class is refreshed.
  CurrentInstrument->AutoFireType(CurrentInstrument->AutoFireType());
  UpdateStatusBar();
  EnableButtons();
  UpdateMenus();
  if (terminal_) terminal_->SetupSuperCom(1);
}

// Index 0 connects to the CTD, 1 to the module. The right instrument has to be current before
// BaudSearch, and ConnectAborted is cleared before each search so that an earlier abort does not
// carry over.
void frmMDI::mnuCommConnect_Click(int index) {
  // SavedCTD is tested too, because while the module is current the TWL91 is found only there. In
  // this case there are two searches: one for the module, which gets "pon" if it answered, and
  // after switching back the one at the end for the TWL91.
  if (index == 0 && (CurrentInstrument->InstrType() == "TWL91" || SavedCTD->InstrType() == "TWL91")) {
    // The TWL 91 draws its power through the module: the module first, "pon", then the TWL 91.
    if (!AutoFireUnitCurrent()) SwitchToAutoFireUnit();
    state_.ConnectAborted = false;
    BaudSearch();
    if (CurrentInstrument->InstrType() == "AFM" && state_.Connected) {
      std::string pon = "pon";
      SendParameter(pon);
    }
    if (AutoFireUnitCurrent()) SwitchToCtd();
  } else if (index == 0 && AutoFireUnitCurrent()) {
    SwitchToCtd();
  }
  if (index == 1 && !AutoFireUnitCurrent()) SwitchToAutoFireUnit();
  state_.ConnectAborted = false;
  BaudSearch();
}

void frmMDI::mnuDisconnect_Click() {
  // Without an open port there is nothing to reset, so repeated clicks have no effect.
  if (state_.PortOpen != 1) return;
  state_.PortOpen = 0;
  state_.Connected = false;
  state_.PromptSeen = false;
  ComReset(CurrentInstrument->port());
}

void frmMDI::mnuStop_Click() {
  if (state_.PortOpen == 0) {
    AfxMessageBox("There is no com port open", MB_OK);
    return;
  }
  // Anything but OK returns before a byte is sent.
  if (AfxMessageBox(("Halting the " + state_.InstrumentType).c_str(), MB_OKCANCEL) != IDOK) return;
  // Has to be paired with EnableMainWindow below; a return added in between would leave the window
  // disabled.
  DisableMainWindow();
  // Sends Ctrl+Z and Escape ten times with a pause after each, so that an instrument busy with
  // output has several chances to notice one of them.
  for (int i = 0; i < 10; ++i) {
    std::string stop(1, '\x1a');
    OutputString(stop);
    wait(100);
    std::string escape(1, '\x1b');
    OutputString(escape);
    wait(100);
  }
  EnableMainWindow();
  if (terminal_) terminal_->SetFocus();
}

void frmMDI::TWLConf_Click(int index) {
  state_.NewConfigIndex = static_cast<int16_t>(index);
  // The configuration in force is read from the menu mark that UpdateMenus set. If none is marked,
  // ConfigIndex stays as it was.
  for (int i = 0; i < kPairCount; ++i)
    if (MenuChecked(IDM_TWLCONF_FIRST + static_cast<UINT>(i))) state_.ConfigIndex = static_cast<int16_t>(i);
  // Entry 0 is the configuration without a module, so its button says just "Connect". Entries 1 to
  // 5 pair with an AFM and the later ones with a TWL 96: index 7 gives the TWL 96 page titles.
  const bool withModule = index != 0;
  buttonCaption_[0] = withModule ? "Connect CTD" : "Connect";
  if (toolBar_.m_hWnd) toolBar_.SetButtonText(0, buttonCaption_[0].c_str());
  const bool afm = index >= 1 && index <= 5;
  configForm_->SetPairPages(afm ? "AFM Bottle Closure Logic" : "TWL 96 Bottle Closure Logic",
                            afm ? "AFM Communication Settings" : "TWL 96 Communication Settings", withModule);
  configForm_->ShowFor(static_cast<int16_t>(index));
}

void frmMDI::mnuFileOpen_Click() {
  // Emptied first so that the name of the previous file does not carry over into the retrieval.
  state_.ConfigFileName.clear();
  configForm_->RetrieveConfig(true);
  ConfigValue caption = CurrentInstrument->ConfigSet(1);
  configForm_->SetCaption(ConfigText(caption));
  UpdateStatusBar();
  UpdateMenus();
}

void frmMDI::Baud_Click(int index) {
  // Makes Unload offer to save the configuration.
  state_.PortSettingsChanged = true;
  SelectBaud(static_cast<int16_t>(index));
}

void frmMDI::Parity_Click(int index) {
  state_.PortSettingsChanged = true;
  SelectParity(static_cast<int16_t>(index));
}

void frmMDI::Databits_Click(int index) {
  state_.PortSettingsChanged = true;
  SelectDataBits(static_cast<int16_t>(index));
}

void frmMDI::CycleClick(UINT id) {
  // Each click swaps the two marks.
  const UINT other = id == IDM_CYCLE_ON ? IDM_CYCLE_OFF : IDM_CYCLE_ON;
  // Read before either mark changes, since both new marks depend on it. BuildMenu starts with one
  // mark set, so exactly one stays set; clicking the marked entry moves the mark to the other.
  const bool wasChecked = MenuChecked(id);
  menu_.CheckMenuItem(id, MF_BYCOMMAND | (wasChecked ? MF_UNCHECKED : MF_CHECKED));
  menu_.CheckMenuItem(other, MF_BYCOMMAND | (wasChecked ? MF_CHECKED : MF_UNCHECKED));
}

void frmMDI::ViewToggle(UINT id) {
  // The cast gives both branches the common base type that the conditional operator needs.
  CControlBar& bar = id == IDM_VIEW_TOOLBAR ? static_cast<CControlBar&>(toolBar_) : statusBar_;
  const bool show = !MenuChecked(id);
  bar.ShowWindow(show ? SW_SHOW : SW_HIDE);
  menu_.CheckMenuItem(id, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
  // Hands the space gained or lost by the bar on to the client area and the terminal.
  RecalcLayout();
}

void frmMDI::mnuHelpContents_Click() {
  const std::string path = tw::os::JoinPath(programFolder_, "PortalkAF.chm");
  if (tw::os::FileExists(path)) {
    HtmlHelp(m_hWnd, path.c_str(), HH_DISPLAY_TOPIC, 0);
    return;
  }
  // Names the full path that was tried, so the user can see where the help file is expected.
  MessageBox(("Help file not available.\n" + path).c_str(), Caption().c_str(), MB_ICONINFORMATION);
}

void frmMDI::mnuHelpAbout_Click() {
  classic::frmAbout about({kPortalkAFVersion,
                           "PortalkAF",
                           {"This Win32 application supports terminal communication",
                            "with the auto-fire module and the TWL 96 water sampler,",
                            "with or without a CTD, and with the TWL 67plus V2"},
                           true},
                          this);
  // Runs until the user closes the box, so the local object lives long enough.
  about.DoModal();
}

}  // namespace portalkaf
