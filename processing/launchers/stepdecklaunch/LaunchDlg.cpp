/*
 * Drives the launcher window from two tables that both fill its menus and tell OnCommand what a
 * chosen entry does. OnInitDialog builds the menus and then posts a message instead of acting, so
 * a module, a configuration or the Run menu opens only once the dialog's message loop is running.
 * Menu commands and the posted module message meet in RunModule, which creates a module, applies
 * the switch text in m_options, runs it and releases it. The options stay for later runs until the
 * options dialog replaces them or a run started from the command line clears them.
 */
#include "processing/launchers/stepdecklaunch/LaunchDlg.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/launchers/driver/Switches.h"
#include "processing/launchers/stepdecklaunch/LaunchOptionsDlg.h"

namespace Stepdeck {
namespace {

// One line of the Run menu. BuildMenus shows the text and LaunchCommandKind returns the kind, so a
// new module needs just one row here, with a command number that no other menu entry uses.
struct SRunEntry {
  UINT command;
  const char* text;  // null for a separator
  int kind;          // -1 for a command that runs no module
};

// The Run menu in its order; the number in each text is the user's way in.
constexpr SRunEntry kRunMenu[] = {
    {32777, "&1. Data Conversion...", 6},
    {32779, "&2. Filter...", 9},
    {32771, "&3. Align CTD...", 0},
    {32776, "&4. Cell Thermal Mass...", 5},
    {32780, "&5. Loop Edit...", 10},
    {32778, "&6. Derive...", 7},
    {32813, "&7. Derive TEOS-10...", 19},
    {32774, "&8. Bin Average...", 3},
    {0, nullptr, -1},
    {32782, "&9. Bottle Summary...", 12},
    {32781, "1&0. Mark Scan...", 11},
    {32775, "1&1. Buoyancy...", 4},
    {32787, "1&2. Wild Edit...", 18},
    {32788, "1&3. Window Filter...", 8},
    {0, nullptr, -1},
    {32772, "1&4. ASCII In...", 1},
    {32773, "1&5. ASCII Out...", 2},
    {32783, "1&6. Section...", 14},
    {32784, "1&7. Split...", 15},
    {32785, "1&8. Strip...", 16},
    {32786, "1&9. Translate...", 17},
    {0, nullptr, -1},
    {32801, "2&0. Chartix...", 13},
    {0, nullptr, -1},
    {ID_LAUNCH_RECKONA, "2&1. Reckona III...", -1},
    {0, nullptr, -1},
    {ID_LAUNCH_OPTIONS, "&Command Line Options...", -1},
    {0, nullptr, -1},
    {ID_LAUNCH_EXIT, "E&xit", -1},
};

// One line of the Configure menu. The dialog is a plain function pointer; a lambda without
// captures converts to it, which lets an entry supply a further argument, as the Minnow one does.
struct SInstrumentEntry {
  UINT command;
  const char* text;
  int (*dialog)(CConfigCTD* holder);  // the configuration library's dialog of the instrument
};

// The instruments whose configuration the Configure menu offers, in order.
constexpr SInstrumentEntry kInstruments[] = {
    {32790, "TWL 66 Oxbow CTD", Disp66OxbowConDlg},
    {32799, "TWL 66plus Oxbow CTD", Disp66OxbowPlusConDlg},
    {32805, "TWL 66plus V2 Oxbow CTD", Disp66V2OxbowConDlg},
    {32791, "TWL 69 Oxbow CTD", Disp69OxbowConDlg},
    {32800, "TWL 69plus Oxbow CTD", Disp69OxbowPlusConDlg},
    {32806, "TWL 69plus V2 Oxbow CTD", Disp69V2OxbowConDlg},
    {32792, "TWL 71 Oxbow Thermosalinograph", Disp71ThermosalConDlg},
    {32793, "TWL 72 Stowlog CTD", Disp72StowlogConDlg},
    {32812, "TWL 72plus Stowlog CTD", Disp72PlusConDlg},
    {32811, "TWL 81 Minnow", [](CConfigCTD* holder) { return DispMinnowConDlg(holder, 0); }},
    {32804, "TWL 87 Wakeline Thermosalinograph", Disp87ThermosalConDlg},
    {32803, "TWL 89 Darter CTD", Disp89DarterConDlg},
    {32794, "TWL 264plus/267plus CTD", Disp264PlusConDlg},
    {32809, "TWL Glider Payload CTD", DispPayloadConDlg},
};

const SInstrumentEntry* FindInstrumentCommand(UINT command) {
  for (const SInstrumentEntry& entry : kInstruments) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

std::string AboutText() { return std::string("About ") + kLaunchTitle + "..."; }

// Headless with nobody at the screen, no window may wait for a person.
bool NobodyAnswers() { return !tw::mfc::CurrentRenderer().HasUser(); }

}  // namespace

// Kind 0 is a real module (command 32771 gives 0), so callers must test for >= 0 and not for
// nonzero. Entries such as ID_LAUNCH_OPTIONS are in the table with -1 and look the same as an
// unknown command, which lets OnCommand go on to its later checks.
int LaunchCommandKind(UINT command) {
  for (const SRunEntry& entry : kRunMenu) {
    if (entry.text && entry.command == command) return entry.kind;
  }
  return -1;
}

int FindSetupFileKind(const std::string& path) {
  // Binary mode keeps the bytes as they are; text mode on Windows would translate line ends and
  // could stop at a Ctrl-Z byte.
  std::ifstream file(path, std::ios::binary);
  if (!file) return -1;
  char head[100];
  file.read(head, sizeof head);
  // A file shorter than 100 bytes makes the read fail, but gcount still tells how many bytes
  // arrived. Giving the length explicitly also keeps zero bytes inside the string, so a name that
  // follows one is still found.
  const std::string start(head, static_cast<size_t>(file.gcount()));
  // "Derive" is also found in "Derive TEOS-10": of the names found, the
  // longest (the first in table order of equal ones) names the module.
  const SDisplayNameRow* rows = DisplayNameRows();
  int kind = -1;
  std::size_t length = 0;
  for (int i = 0; i < kDisplayNameRowCount; ++i) {
    const std::size_t size = std::strlen(rows[i].displayName);
    // For a head holding "Derive TEOS-10", "Derive" matches with length 6 and the full name
    // replaces it with 14; in the opposite table order the shorter name fails the size test. The
    // strict comparison keeps the first of equal lengths and passes over an empty name.
    if (size > length && start.find(rows[i].displayName) != std::string::npos) {
      kind = rows[i].kind;
      length = size;
    }
  }
  return kind;
}

}  // namespace Stepdeck

using namespace Stepdeck;

BEGIN_MESSAGE_MAP(CStepdeckLaunchDlg, CDialog)
  ON_MESSAGE(WM_LAUNCH_POPUP_RUN_MENU, &CStepdeckLaunchDlg::OnPopupRunMenu)
  ON_MESSAGE(WM_LAUNCH_RUN_MODULE, &CStepdeckLaunchDlg::OnRunModuleMessage)
  ON_MESSAGE(WM_LAUNCH_SHOW_CONFIGURATION, &CStepdeckLaunchDlg::OnShowConfiguration)
END_MESSAGE_MAP()

namespace {

// Registers the dialog, icon and picture on the first call; later calls return at once with the
// registered template.
const DLGTEMPLATE* LaunchTemplate() {
  if (const DLGTEMPLATE* found = tw::mfc::FindDialogResource(kLaunchDialogResource)) return found;
  DLGTEMPLATE launch;
  launch.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  launch.cx = 190;
  launch.cy = 106;
  launch.caption = kLaunchTitle;
  launch.fontFace = tw::mfc::kDialogFontFace;
  launch.pointSize = 8;
  tw::mfc::AddDialogResource(kLaunchDialogResource, launch);
  // The program's icon and picture: image files of these names in the
  // program's folder, else panels with the name in them.
  if (tw::mfc::FindIconResource(kLaunchIconResource) == nullptr)
    tw::mfc::AddIconResource(kLaunchIconResource, kLaunchTitle);
  if (tw::mfc::FindBitmapResource(kLaunchBitmapResource) == nullptr)
    tw::mfc::AddBitmapResource(kLaunchBitmapResource, kLaunchTitle, 285, 172);
  // Looked up again because launch is a local variable, whose address would be invalid after the
  // return.
  return tw::mfc::FindDialogResource(kLaunchDialogResource);
}

}  // namespace

CStepdeckLaunchDlg::CStepdeckLaunchDlg(CWnd* parent)
    : m_pConfig(std::make_unique<CConfigCTD>()), m_programFolder(tw::os::ProgramFolder()) {
  InitModalIndirect(LaunchTemplate(), parent);
  m_pConfig->m_nMode = 3;
}

CStepdeckLaunchDlg::~CStepdeckLaunchDlg() = default;

// Run must be the first menu added to the bar, because OnPopupRunMenu fetches it by position 0.
// The confirm entry starts checked to agree with the initial TRUE of m_bConfirmChange, so change
// the two together.
void CStepdeckLaunchDlg::BuildMenus() {
  HMENU bar = ::CreateMenu();
  HMENU run = ::CreatePopupMenu();
  for (const SRunEntry& entry : kRunMenu) {
    if (entry.text)
      ::AppendMenu(run, MF_STRING, entry.command, entry.text);
    else
      ::AppendMenu(run, MF_SEPARATOR, 0, nullptr);
  }
  HMENU configure = ::CreatePopupMenu();
  // The numbers shown come from the position in the table, so inserting an instrument renumbers
  // those after it.
  int number = 1;
  for (const SInstrumentEntry& entry : kInstruments) {
    ::AppendMenu(configure, MF_STRING, entry.command, tw::os::CrtFormat("%2d. %s...", number++, entry.text).c_str());
  }
  ::AppendMenu(configure, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(configure, MF_STRING | MF_CHECKED, ID_LAUNCH_CONFIRM_CHANGE, "Confirm Configuration Change");
  HMENU help = ::CreatePopupMenu();
  ::AppendMenu(help, MF_STRING, ID_LAUNCH_HELP_INDEX, "&Contents and Index...");
  ::AppendMenu(help, MF_STRING, ID_LAUNCH_HELP_TOPIC, "Current &Topic...");
  ::AppendMenu(help, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(help, MF_STRING, ID_LAUNCH_ABOUT, AboutText().c_str());
  ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(run), "&Run");
  ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(configure), "&Configure");
  ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  ::SetMenu(m_hWnd, bar);
  if (CMenu* system = GetSystemMenu(FALSE)) {
    // The cast chooses the text overload of AppendMenu; a bare nullptr would fit the bitmap
    // overload as well.
    system->AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
    system->AppendMenu(MF_STRING, IDM_LAUNCH_SYSTEM_ABOUT, AboutText().c_str());
  }
}

void CStepdeckLaunchDlg::OnPaint() {
  // Needed even when nothing gets drawn: CPaintDC marks the area as painted, and without that
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (IsIconic()) {
    if (HICON icon = tw::mfc::FindIconResource(kLaunchIconResource)) {
      // Adding 1 rounds an odd remainder up: a client width of 37 and an icon width of 32 leave 5,
      // and (5 + 1) / 2 puts the icon at 3.
      dc.DrawIcon((client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                  (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
    }
    return;
  }
  CBitmap picture;
  if (picture.LoadBitmap(kLaunchBitmapResource)) dc.DrawBitmap(picture, 0, 0, client.Width(), client.Height());
}

void CStepdeckLaunchDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The picture is stretched to the client area, so a new size changes all of it and not just the
  // newly uncovered strip.
  Invalidate();
}

BOOL CStepdeckLaunchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  SetWindowText(kLaunchTitle);
  if (HICON icon = tw::mfc::FindIconResource(kLaunchIconResource)) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  BuildMenus();
  // A module from a setup file goes before a configuration file. When the configuration cannot be
  // selected, the launcher falls back to opening the Run menu.
  if (m_nCommandLineKind >= 0) {
    // The setup file becomes an ordinary switch, as if typed in the options dialog: C:\my
    // data\a.psu turns into /P"C:\my data\a.psu" with a blank in front. The quotes hold a path
    // with blanks together.
    m_options = tw::os::CrtFormat(" /P\"%s\"", m_setupPath.c_str());
    PostMessage(WM_LAUNCH_RUN_MODULE, static_cast<WPARAM>(m_nCommandLineKind), 0);
  } else if (!m_configurationPath.empty() && m_pConfig->SelectConFile(m_configurationPath.c_str())) {
    PostMessage(WM_LAUNCH_SHOW_CONFIGURATION, 0, 0);
  } else {
    PostMessage(WM_LAUNCH_POPUP_RUN_MENU, 0, 0);
  }
  // Unattended, the launcher does what its command line asked (a module
  // closes itself the same way) and then closes as if cancelled.
  if (NobodyAnswers()) PostMessage(WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// Tries the Run table, then the instruments, then the fixed commands, so a number used in two
// places would go to the earlier one. What is left, including IDOK and IDCANCEL, goes to the base
// class, which is how the posted IDCANCEL closes the window.
BOOL CStepdeckLaunchDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  const int kind = LaunchCommandKind(command);
  if (kind >= 0) {
    RunModule(kind);
    return TRUE;
  }
  if (const SInstrumentEntry* instrument = FindInstrumentCommand(command)) {
    // The instrument dialogs work on the same m_pConfig that OnInitDialog loads a configuration
    // file into.
    instrument->dialog(m_pConfig.get());
    return TRUE;
  }
  switch (command) {
    case ID_LAUNCH_RECKONA: StartCalculator(); return TRUE;
    case ID_LAUNCH_OPTIONS: ShowOptions(); return TRUE;
    case ID_LAUNCH_EXIT: EndDialog(IDOK); return TRUE;
    case ID_LAUNCH_CONFIRM_CHANGE: {
      m_bConfirmChange = !m_bConfirmChange;
      ::CheckMenuItem(::GetMenu(m_hWnd), ID_LAUNCH_CONFIRM_CHANGE, m_bConfirmChange ? MF_CHECKED : MF_UNCHECKED);
      return TRUE;
    }
    case ID_LAUNCH_HELP_INDEX: ShowHelp(0, 3); return TRUE;
    case ID_LAUNCH_HELP_TOPIC: ShowHelp(2048, 1); return TRUE;
    case ID_LAUNCH_ABOUT: ShowAbout(); return TRUE;
    default: break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CStepdeckLaunchDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of a system command for itself, so the About entry, 16, may
  // arrive as any value from 16 to 31.
  if (id >= 16 && id <= 31) {
    ShowAbout();
    return;
  }
  CDialog::OnSysCommand(id, lParam);
}

void CStepdeckLaunchDlg::ShowHelp(DWORD_PTR data, UINT command) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(data, command);
}

void CStepdeckLaunchDlg::ShowAbout() {
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(kLaunchIconResource, kLaunchTitle, kStepdeckVersion, 2013, this);
}

LRESULT CStepdeckLaunchDlg::OnPopupRunMenu(WPARAM, LPARAM) {
  CPoint corner(0, 0);
  // TrackPopupMenu takes screen coordinates, so the client corner is converted first. The entry
  // the user picks comes back as a WM_COMMAND and takes the usual way through OnCommand.
  ClientToScreen(&corner);
  if (HMENU run = ::GetSubMenu(::GetMenu(m_hWnd), 0))
    ::TrackPopupMenu(run, TPM_LEFTALIGN | TPM_LEFTBUTTON, corner.x, corner.y, 0, m_hWnd, nullptr);
  return 0;
}

LRESULT CStepdeckLaunchDlg::OnRunModuleMessage(WPARAM wParam, LPARAM) {
  RunModule(static_cast<int>(wParam));
  // RunModule can return early without touching the options, for instance when the module cannot
  // be created. Clearing them here keeps the setup path out of the next run in those cases too.
  m_options.clear();
  return 0;
}

LRESULT CStepdeckLaunchDlg::OnShowConfiguration(WPARAM, LPARAM) {
  // The configuration dialog would wait for a person who is not there.
  if (NobodyAnswers()) return 0;
  m_pConfig->DispSelectedConFile(this, m_bConfirmChange);
  return 0;
}

void CStepdeckLaunchDlg::ShowOptions() {
  CLaunchOptionsDlg options(m_options, m_bAutoStart, m_bRunMinimized, this);
  // The options dialog edits its own copies, so a cancel leaves all three settings as they were.
  if (!options.Show()) return;
  m_options = options.m_options;
  m_bAutoStart = options.m_bAutoStart;
  m_bRunMinimized = options.m_bRunMinimized;
}

void CStepdeckLaunchDlg::StartCalculator() {
  // The calculator is one of the suite's programs, so it is looked for beside
  // this one rather than on the search path. Not finding it is not reported:
  // the launcher stays as it was.
  tw::os::StartedProcess started;
  // The name is joined directly to the folder, so m_programFolder must end with a separator.
  // Closing the handle does not end the calculator, it only gives up the launcher's hold on it.
  if (tw::os::StartProcess({m_programFolder + kCalculatorProgram}, tw::os::ProcessOptions{}, &started))
    CloseHandle(started.process);
}

// Once CreateModule has succeeded, each way out must pass through ReleaseModule; keep that when
// adding another early return. An unknown kind ends quietly before anything is created.
void CStepdeckLaunchDlg::RunModule(int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  if (!row) return;
  HRESULT result = S_OK;
  IStepdeck* module = CreateModule(row->clsid, &result);
  if (!module) {
    ShowCreationError(result, kind);
    return;
  }
  // C is a valid letter only for modules that take a configuration; the same set serves both the
  // check for mistakes and the test for switches.
  const char* letters = ModuleTakesConfiguration(kind) ? "PCIOAFX" : "PIOAFX";
  // A mistyped switch would otherwise be ignored, and the setup's own folders written into.
  if (const std::string mistake = FindSwitchMistake(m_options, letters); !mistake.empty()) {
    ReleaseModule(module);
    MessageBox(mistake.c_str(), row->displayName, MB_OK | MB_ICONERROR);
    return;
  }
  // Without any switch the module runs with ApplySwitches left out; when applying fails, the run
  // is given up before the title or window state has changed.
  if (HasAnySwitch(m_options, letters) && !ApplySwitches(module, m_options, kind)) {
    ReleaseModule(module);
    return;
  }
  SetWindowText((std::string(row->displayName) + " Running...").c_str());
  if (m_bRunMinimized) ShowWindow(SW_MINIMIZE);
  // The module is told to run minimized only together with auto start, in line with the options
  // dialog, which hides that choice otherwise.
  module->Run(m_bAutoStart, m_bAutoStart && m_bRunMinimized, 0);
  if (m_bRunMinimized) ShowWindow(SW_RESTORE);
  SetWindowText(kLaunchTitle);
  SetFocus();
  // Resetting the kind to -1 makes this happen once. If it stayed set, each later run would wipe
  // the switches the user had typed.
  if (m_nCommandLineKind >= 0) {
    // A setup file from the command line is used for one run only.
    m_options.clear();
    m_nCommandLineKind = -1;
  }
  ReleaseModule(module);
}
