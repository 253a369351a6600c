/*
 * Runs the terminal window that connects to an instrument over a serial port and carries out the
 * menu and tool-bar commands. Received characters go through OnRxChar to the terminal, the current
 * worker, the capture file and the prompt watcher; sent ones leave through SendCommand or
 * OnTypedChar. Commands run on threads of their own and report back by window messages, and
 * WindowProc turns these into changes of m_bBusy and the controls. EnableRules derives what is
 * allowed from type, target, connection, busy state and baud rate. Initialize must come before
 * use, and Cleanup stops the workers before the port's reader.
 */
#include "terminals/autofire/Algorithm.h"

#include <cstring>
#include <filesystem>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/mfc/Clipboard.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/RecentFiles.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

// Tells the controller's window, on its own thread, that the capture ended
// because its file took no more (lParam the text of the box).
constexpr UINT WM_PTAF_CAPTURE_FAILED = WM_USER + 700;
// Posted when the port's line went away, so that the reader that told it
// never waits for the box.
constexpr UINT WM_PTAF_LINE_GONE = WM_USER + 701;

// Times and counts for talking to the instrument. A wake-up that nobody answers waits 3000 ms
// after each of 4 tries, about 12 seconds in all, plus whatever the writes take. kCommandPauseMs
// is spent after each character of a command, not once per command.
constexpr int kWakeUpPauseMs = 75;
constexpr DWORD kWakeUpWaitMs = 3000;
constexpr int kWakeUpTries = 4;
constexpr int kCommandPauseMs = 20;
constexpr DWORD kPromptPollMs = 100;
constexpr int kInitializationAttempts = 13;
constexpr UINT kInformationIcon = 0x40;
constexpr const char* kCaption = "PortalkAF2";

// The tool-bar buttons start-up waits for, in the order it asks for them.
constexpr int kStartupButtons[] = {1000, 1001, 1014, 1003, 1019, 1021, 1020, 1018, 1017, 1016, 1015, 1005};

// Takes a std::string, so that text built by CrtFormat or by concatenation can be logged directly;
// without a level it counts as information.
void Log(const std::string& text, int level = CDiagnostics::LOG_INFORMATION) { CDiagnostics::Log(text.c_str(), level); }

// Strips blanks, tabs and line ends from both sides, so that a command can be quoted in a message:
// "il\r\n" becomes "il". Null, empty and all-blank text give an empty string; the npos test has to
// come before substr, which throws on a start beyond the end.
std::string Trimmed(const char* text) {
  std::string t = text ? text : "";
  const std::size_t first = t.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// ---- kind groups and rules

bool IsOldLoggingCtd(int t) { return t == kAFM69 || t == kAFM72 || t == kSipper69 || t == kSipper72; }
// Includes the old logging kinds, so a rule that must leave those out needs IsOldLoggingCtd as
// well, as setTime does in EnableRules.
bool IsLoggingCtd(int t) {
  return IsOldLoggingCtd(t) || t == kAFM69plus || t == kSipper69plus || t == kAFM69plusV2 || t == kSipper69plusV2;
}
// These tests split the types into groups that the rules below combine. The 91, 72plus, no-CTD and
// Holdfast kinds are not logging CTDs here, so a rule that covers them has to name them.
bool IsTwl91(int t) { return t == kAFM91 || t == kSipper91; }
bool IsTwl72plus(int t) { return t == kAFM72plus || t == kSipper72plus; }
bool HasNoCtd(int t) { return t == kAFMNoCTD || t == kSipperNoCTD; }
bool IsHoldfast(int t) { return t == kHoldfast2plus; }

// Chooses whom a type talks to first and what its buttons say. Holdfast and the kinds without a
// CTD start at the firing controller, the others at the CTD. Only the no-CTD kinds have a fixed
// line, for which ApplyConfiguration puts 4800 baud, 7 data bits and even parity in place of the
// stored settings. Holdfast is tested first because it has texts of its own and uses the stored
// line.
SKindConnection ConnectionOf(int type) {
  if (IsHoldfast(type)) return {kTargetFiringController, 0, false, "Connect Holdfast", "Closure\nParameters\nHoldfast"};
  const bool sipper = ConfigurationTypeOf(type).sampler == kSamplerSipper;
  const char* connect = sipper ? "Connect Sipper" : "Connect AFM";
  const char* closure = sipper ? "Closure\nParameters\nSipper" : "Closure\nParameters\nAFM";
  if (HasNoCtd(type)) return {kTargetFiringController, 1, true, connect, closure};
  return {kTargetCtd, 0, false, connect, closure};
}

// Depends on its arguments alone, so the tool bar and the menu handlers get the same answer for
// the same state. While busy, only capture and cancel stay enabled. Example: kAFM91, connected and
// idle with the CTD as target, gets status, stop, disconnect and setBaudRate, but no upload, since
// that kind uploads only through the firing controller.
SEnableState EnableRules(int type, int target, bool connected, bool busy, int baud) {
  const bool idle = !busy;
  const bool ctd = target == kTargetCtd;
  const bool fc = target == kTargetFiringController;
  SEnableState s{};
  s.connectCtd = idle && (IsLoggingCtd(type) || IsTwl91(type) || IsTwl72plus(type));
  s.connectFiringController = idle;
  s.status = idle && connected;
  // Holdfast passes without a look at the target; the logging and 72plus kinds must be talking to
  // the CTD itself. The same flag also governs Initialize Logging.
  s.headers = idle && connected && (IsHoldfast(type) || ((IsLoggingCtd(type) || IsTwl72plus(type)) && ctd));
  s.diagnostics = idle && connected && (IsHoldfast(type) || (IsLoggingCtd(type) && ctd));
  s.capture = true;
  s.upload = idle && connected && (!IsTwl91(type) || fc);
  // Builds on upload, so s.upload must be set before this line. At 115200 baud or more the time
  // can't be set; an old logging CTD needs the firing controller as target, although its upload is
  // allowed with either target.
  s.setTime = s.upload && baud < 115200 && (!IsOldLoggingCtd(type) || fc);
  s.program = idle && connected && fc;
  s.viewCtd = idle && connected && fc && !IsHoldfast(type) && !HasNoCtd(type);
  s.disconnect = idle && connected;
  s.stop = idle && connected;
  s.cancel = busy;
  s.setBaudRate = idle && connected &&
                  (IsHoldfast(type) || ((IsLoggingCtd(type) || IsTwl91(type) || IsTwl72plus(type)) && ctd));
  return s;
}

// Answers true for the same ids that UpdateToolBar enables and disables, so a button added there
// belongs here too. The menu twins, such as ID_MENU_CONNECT_CTD and ID_MENU_CAPTURE, give false.
bool IsBuiltCommand(int id) {
  switch (id) {
    case ID_CONNECT_FIRING_CONTROLLER:
    case ID_CONNECT_CTD:
    case ID_CAPTURE:
    case ID_STATUS:
    case ID_HEADERS:
    case ID_CLOSURE_PARAMETERS:
    case ID_INITIALIZE_LOGGING:
    case ID_CANCEL:
    case ID_VIEW_CTD:
    case ID_PROGRAM:
    case ID_ARM:
    case ID_DIAGNOSTICS:
    case ID_STOP:
    case ID_DISCONNECT:
    case ID_SET_TIME:
    case ID_UPLOAD: return true;
    default: return false;
  }
}

// ---- the menu's commands

namespace {
constexpr UINT ID_EDIT_COPY_TEXT = 57634;
constexpr UINT ID_EDIT_PASTE_TEXT = 57637;
constexpr UINT ID_SELECT_ALL_TEXT = 32796;
// Bounds the time a paste can hold the window's thread: 127 characters at 20 ms each are about two
// and a half seconds.
constexpr std::size_t kPasteLimit = 127;
constexpr DWORD kPastePauseMs = 20;
constexpr UINT kQuestion = 0x20;
}  // namespace

// Several commands share an update handler because their rule is the same: Initialize Logging
// follows the headers rule and Send Script the status rule. ID_PROGRAM and ID_ARM have no update
// handler; UpdateToolBar sets their menu items. The tool bar's two connect buttons and ID_CAPTURE
// aren't in the map at all, since OnCommand handles them first.
BEGIN_MESSAGE_MAP(CAlgorithm, CWnd)
  ON_COMMAND(ID_MENU_CONNECT_AFM, &CAlgorithm::OnMenuConnectFiringController)
  ON_UPDATE_COMMAND_UI(ID_MENU_CONNECT_AFM, &CAlgorithm::OnUpdateConnectAFM)
  ON_COMMAND(ID_MENU_CONNECT_SIPPER, &CAlgorithm::OnMenuConnectFiringController)
  ON_UPDATE_COMMAND_UI(ID_MENU_CONNECT_SIPPER, &CAlgorithm::OnUpdateConnectSipper)
  ON_COMMAND(ID_MENU_CONNECT_HOLDFAST, &CAlgorithm::OnMenuConnectFiringController)
  ON_UPDATE_COMMAND_UI(ID_MENU_CONNECT_HOLDFAST, &CAlgorithm::OnUpdateConnectHoldfast)
  ON_COMMAND(ID_MENU_CONNECT_CTD, &CAlgorithm::OnMenuConnectCTD)
  ON_UPDATE_COMMAND_UI(ID_MENU_CONNECT_CTD, &CAlgorithm::OnUpdateConnectCTD)
  ON_COMMAND(ID_VIEW_CTD, &CAlgorithm::OnViewCTD)
  ON_UPDATE_COMMAND_UI(ID_VIEW_CTD, &CAlgorithm::OnUpdateViewCTD)
  ON_COMMAND(ID_STATUS, &CAlgorithm::OnStatus)
  ON_UPDATE_COMMAND_UI(ID_STATUS, &CAlgorithm::OnUpdateStatus)
  ON_COMMAND(ID_HEADERS, &CAlgorithm::OnHeaders)
  ON_UPDATE_COMMAND_UI(ID_HEADERS, &CAlgorithm::OnUpdateHeaders)
  ON_COMMAND(ID_CLOSURE_PARAMETERS, &CAlgorithm::OnClosureParameters)
  ON_UPDATE_COMMAND_UI(ID_CLOSURE_PARAMETERS, &CAlgorithm::OnUpdateClosureParameters)
  ON_COMMAND(ID_INITIALIZE_LOGGING, &CAlgorithm::OnInitializeLogging)
  ON_UPDATE_COMMAND_UI(ID_INITIALIZE_LOGGING, &CAlgorithm::OnUpdateHeaders)
  ON_COMMAND(ID_MENU_CAPTURE, &CAlgorithm::OnCapture)
  ON_UPDATE_COMMAND_UI(ID_MENU_CAPTURE, &CAlgorithm::OnUpdateCapture)
  ON_COMMAND(ID_CANCEL, &CAlgorithm::OnCancelOperation)
  ON_UPDATE_COMMAND_UI(ID_CANCEL, &CAlgorithm::OnUpdateCancel)
  ON_COMMAND(ID_FILE_OPEN_SETUP, &CAlgorithm::OnFileOpenSetupFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_SETUP, &CAlgorithm::OnUpdateIdle)
  ON_COMMAND(ID_FILE_SAVE_SETUP, &CAlgorithm::OnFileSaveSetupFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_SETUP, &CAlgorithm::OnUpdateSaveSetupFile)
  ON_COMMAND(ID_FILE_SAVE_SETUP_AS, &CAlgorithm::OnFileSaveSetupFileAs)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_SETUP_AS, &CAlgorithm::OnUpdateIdle)
  ON_COMMAND(ID_FILE_OPEN_OLD_INI, &CAlgorithm::OnFileOpenOldIni)
  ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_OLD_INI, &CAlgorithm::OnUpdateIdle)
  ON_COMMAND(ID_PROGRAM, &CAlgorithm::OnProgram)
  ON_COMMAND(ID_ARM, &CAlgorithm::OnArm)
  ON_COMMAND(ID_DIAGNOSTICS, &CAlgorithm::OnDiagnostics)
  ON_UPDATE_COMMAND_UI(ID_DIAGNOSTICS, &CAlgorithm::OnUpdateDiagnostics)
  ON_COMMAND(ID_STOP, &CAlgorithm::OnStop)
  ON_UPDATE_COMMAND_UI(ID_STOP, &CAlgorithm::OnUpdateStop)
  ON_COMMAND(ID_DISCONNECT, &CAlgorithm::OnDisconnect)
  ON_COMMAND(ID_MENU_DISCONNECT, &CAlgorithm::OnDisconnect)
  ON_UPDATE_COMMAND_UI(ID_MENU_DISCONNECT, &CAlgorithm::OnUpdateDisconnect)
  ON_COMMAND(ID_SEND_SCRIPT, &CAlgorithm::OnSendScript)
  ON_UPDATE_COMMAND_UI(ID_SEND_SCRIPT, &CAlgorithm::OnUpdateStatus)
  ON_COMMAND(ID_SET_TIME, &CAlgorithm::OnSetTime)
  ON_UPDATE_COMMAND_UI(ID_SET_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_COMMAND(ID_SET_BAUD_RATE, &CAlgorithm::OnSetBaudRate)
  ON_UPDATE_COMMAND_UI(ID_SET_BAUD_RATE, &CAlgorithm::OnUpdateSetBaudRate)
  ON_COMMAND(ID_HEADER_FORM, &CAlgorithm::OnHeaderForm)
  ON_UPDATE_COMMAND_UI(ID_HEADER_FORM, &CAlgorithm::OnUpdateIdle)
  ON_COMMAND_RANGE(ID_CYCLE_BAUDS, ID_SELECTED_BAUD_ONLY, &CAlgorithm::OnConnectOption)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CYCLE_BAUDS, ID_SELECTED_BAUD_ONLY, &CAlgorithm::OnUpdateConnectOption)
  ON_COMMAND_RANGE(ID_CYCLE_DATA_BITS, ID_SELECTED_DATA_BITS_ONLY, &CAlgorithm::OnConnectOption)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CYCLE_DATA_BITS, ID_SELECTED_DATA_BITS_ONLY, &CAlgorithm::OnUpdateConnectOption)
  // The Configure menu: one item per configuration type (ConfigurationTypes.cpp),
  // in runs with the other menus' ids between them, and Current Configuration.
  ON_COMMAND_RANGE(32803, 32810, &CAlgorithm::OnConfigureMenu)
  ON_UPDATE_COMMAND_UI_RANGE(32803, 32810, &CAlgorithm::OnUpdateConfigureMenu)
  ON_COMMAND_RANGE(32812, 32814, &CAlgorithm::OnConfigureMenu)
  ON_UPDATE_COMMAND_UI_RANGE(32812, 32814, &CAlgorithm::OnUpdateConfigureMenu)
  ON_COMMAND_RANGE(32823, 32823, &CAlgorithm::OnConfigureMenu)
  ON_UPDATE_COMMAND_UI_RANGE(32823, 32823, &CAlgorithm::OnUpdateConfigureMenu)
  ON_COMMAND_RANGE(32826, 32828, &CAlgorithm::OnConfigureMenu)
  ON_UPDATE_COMMAND_UI_RANGE(32826, 32828, &CAlgorithm::OnUpdateConfigureMenu)
  ON_COMMAND_RANGE(ID_CURRENT_CONFIGURATION, ID_CURRENT_CONFIGURATION, &CAlgorithm::OnConfigureMenu)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CURRENT_CONFIGURATION, ID_CURRENT_CONFIGURATION, &CAlgorithm::OnUpdateConfigureMenu)
  ON_COMMAND(ID_UPLOAD, &CAlgorithm::OnUpload)
  ON_UPDATE_COMMAND_UI(ID_UPLOAD, &CAlgorithm::OnUpdateUpload)
  ON_COMMAND(ID_RECENT_UPLOADS, &CAlgorithm::OnRecentUploads)
  ON_COMMAND(ID_EDIT_COPY_TEXT, &CAlgorithm::OnAcceleratorCopy)
  ON_COMMAND(ID_EDIT_PASTE_TEXT, &CAlgorithm::OnAcceleratorPaste)
  ON_COMMAND(ID_SELECT_ALL_TEXT, &CAlgorithm::OnAcceleratorSelectAll)
END_MESSAGE_MAP()

SEnableState CAlgorithm::CurrentRules() const {
  // Reads the live state at the moment of the call, so a menu is judged by what holds when it
  // opens and not by the last tool-bar update.
  return EnableRules(ConfigurationType(), m_nTarget, m_bConnected, m_bBusy, m_nBaudRate);
}

void CAlgorithm::OnMenuConnectFiringController() { OnConnectFiringController(); }
void CAlgorithm::OnMenuConnectCTD() { OnConnectCTD(); }
void CAlgorithm::OnViewCTD() { ApplyConfiguration(); }

void CAlgorithm::OnUpdateConnectAFM(CCmdUI* cmdUI) {
  const int t = ConfigurationType();
  // The range test leans on the numeric order of the type constants, with kAFM69plusV2 and
  // kAFM72plus named apart from it. A type added or renumbered must keep both this test and the
  // Sipper one below true.
  cmdUI->Enable(IsIdle() && ((t >= kAFM69 && t <= kAFMNoCTD) || t == kAFM69plusV2 || t == kAFM72plus));
}
void CAlgorithm::OnUpdateConnectSipper(CCmdUI* cmdUI) {
  const int t = ConfigurationType();
  cmdUI->Enable(IsIdle() && ((t >= kSipper69 && t <= kSipperNoCTD) || t == kSipper69plusV2 || t == kSipper72plus));
}
void CAlgorithm::OnUpdateConnectHoldfast(CCmdUI* cmdUI) {
  // Also asks for settings, because without them ConfigurationType gives a fallback type that
  // describes no chosen instrument.
  cmdUI->Enable(IsIdle() && Settings() && IsHoldfast(ConfigurationType()));
}
void CAlgorithm::OnUpdateConnectCTD(CCmdUI* cmdUI) {
  const int t = ConfigurationType();
  cmdUI->Enable(IsIdle() && !IsHoldfast(t) && !HasNoCtd(t));
}
void CAlgorithm::OnUpdateStatus(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().status); }
void CAlgorithm::OnUpdateHeaders(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().headers); }
void CAlgorithm::OnUpdateClosureParameters(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().program); }
void CAlgorithm::OnUpdateCapture(CCmdUI* cmdUI) {
  // Stays enabled even while a command runs, so that a capture can be started or ended around it;
  // the check mark shows whether one is running.
  cmdUI->Enable(TRUE);
  cmdUI->SetCheck(m_Capture.IsCapturing() ? 1 : 0);
}
void CAlgorithm::OnUpdateCancel(CCmdUI* cmdUI) { cmdUI->Enable(m_bBusy.load()); }
void CAlgorithm::OnUpdateViewCTD(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().viewCtd); }
void CAlgorithm::OnUpdateIdle(CCmdUI* cmdUI) { cmdUI->Enable(IsIdle()); }
void CAlgorithm::OnUpdateSaveSetupFile(CCmdUI* cmdUI) { cmdUI->Enable(IsIdle() && CProgramSetupManager::Modified()); }

void CAlgorithm::OnFileOpenSetupFile() { CProgramSetupManager::OnFileOpenSetupFile(); }
void CAlgorithm::OnFileSaveSetupFile() { CProgramSetupManager::OnFileSaveSetupFile(); }
void CAlgorithm::OnFileSaveSetupFileAs() {
  CProgramSetupManager::OnFileSaveSetupFileAs(CProgramSetupManager::CurrentSettings(), true);
}
void CAlgorithm::OnFileOpenOldIni() { CProgramSetupManager::OnFileOpenOldIni(); }

void CAlgorithm::OnAcceleratorCopy() {
  if (m_hTerminal) ::SendMessage(m_hTerminal, WM_COPY, 0, 0);
}

void CAlgorithm::OnAcceleratorSelectAll() {
  if (m_hTerminal) ::SendMessage(m_hTerminal, WM_PTAF_SELECT_ALL, 0, 0);
}

void CAlgorithm::OnAcceleratorPaste() {
  std::string text = tw::mfc::ClipboardBytes(CF_TEXT);
  // Clipboard memory can be larger than its text, so everything from the first NUL on is dropped
  // before the length limit is applied.
  if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  if (text.size() > kPasteLimit) text.resize(kPasteLimit);
  // As typed: each character through the terminal window to the instrument.
  for (char c : text) {
    // The cast keeps a byte above 127 from being sign-extended into a huge WPARAM: 0xE9 arrives as
    // 233. The pause after each character gives the instrument time to take it.
    if (m_hTerminal) ::SendMessage(m_hTerminal, WM_CHAR, static_cast<unsigned char>(c), 0);
    Sleep(kPastePauseMs);
  }
}

// ---- the command thread's commands

void CAlgorithm::StartCommandThread(const char* command, int repeat, const std::string& noAnswer) {
  // The count, message and command must be set before StartThread, because the thread may read
  // them as soon as it runs. For that reason each caller first returns if m_bBusy is set:
  // otherwise it would change them under a running command. A failed start is logged and also
  // shown, since the user would otherwise wait for an answer to a command that was never sent.
  m_CommandThread.SetRepeatCount(repeat);
  m_CommandThread.SetNoAnswerMessage(noAnswer);
  m_CommandThread.SetCommand(command);
  if (!m_CommandThread.StartThread()) {
    CDiagnostics::LogError("Failed to start thread for command.", GetLastError(), CDiagnostics::LOG_ERRORS);
    ShowBox("Failed - see error log.", MB_ICONERROR);
  }
  Focus2Edit();
}

void CAlgorithm::OnStatus() {
  if (m_bBusy) return Focus2Edit();
  // The instrument's dialect depends on both type and target: a 72plus CTD is asked with "GetSD",
  // while the same configuration with the firing controller as target gets "ds". OnHeaders makes
  // the same choice.
  const bool xml = IsTwl72plus(ConfigurationType()) && m_nTarget == kTargetCtd;
  StartCommandThread(xml ? "GetSD\r\n" : "ds\r\n", 1);
}

void CAlgorithm::OnHeaders() {
  if (m_bBusy) return Focus2Edit();
  const bool xml = IsTwl72plus(ConfigurationType()) && m_nTarget == kTargetCtd;
  StartCommandThread(xml ? "GetFiles\r\n" : "DH\r\n", 1);
}

void CAlgorithm::OnClosureParameters() {
  if (m_bBusy) return Focus2Edit();
  StartCommandThread(IsHoldfast(ConfigurationType()) ? "CP\r\n" : "dc\r\n", 1);
}

void CAlgorithm::OnInitializeLogging() {
  if (m_bBusy) return Focus2Edit();
  const int type = ConfigurationType();
  // GetDeviceName is given 2 for the firing controller and 1 for the CTD, so that the question
  // names the device that is about to lose its data.
  const std::string device = GetDeviceName(type, m_nTarget == kTargetFiringController ? 2 : 1);
  const std::string question =
      IsTwl72plus(type)
          ? tw::os::CrtFormat("Do you want to delete all files on the %s memory storage card?", device.c_str())
          : tw::os::CrtFormat("Do you want to reset the %s memory pointers and initialize logging?", device.c_str());
  // Nothing is sent before the user has said yes, because the command clears the instrument's
  // memory or its pointers. Any other answer just returns the focus to the terminal.
  if (MessageBox(question.c_str(), kCaption, MB_YESNO | kQuestion) != IDYES) return Focus2Edit();
  const char* command = nullptr;
  // Each family has its own command for clearing memory. The kinds that fall to default, the 91
  // and no-CTD ones, leave command null and nothing is sent; the headers rule already keeps this
  // command disabled for them.
  switch (type) {
    case kHoldfast2plus: command = "Erase Memory *\r\n"; break;
    case kAFM69:
    case kAFM72:
    case kSipper69:
    case kSipper72: command = "il\r\n"; break;
    case kAFM69plus:
    case kSipper69plus:
    case kAFM69plusV2:
    case kSipper69plusV2: command = "InitLogging\r\n"; break;
    case kAFM72plus:
    case kSipper72plus: command = "DeleteAll\r\n"; break;
    default: break;
  }
  if (!command) return Focus2Edit();
  // The user must not deploy believing the memory was cleared when it was not.
  const std::string noAnswer =
      tw::os::CrtFormat("The %s did not answer '%s'. Its memory may not have been initialized.", device.c_str(),
                        Trimmed(command).c_str());
  // Sent with a repeat count of 2, where the status, headers and closure commands use 1, and with
  // a message for the case that no answer comes.
  StartCommandThread(command, 2, noAnswer);
}

// ---- life

CAlgorithm::CAlgorithm() : m_hCancelEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  m_PromptWatcher.SetOwner(this);
  m_CommandThread.SetOwner(this);
  m_CommandThread.SetPromptWatcher(&m_PromptWatcher);
  m_CommandThread.SetRepeatCount(1);
  m_ConnectThread.SetOwner(this);
  m_ConnectThread.SetPromptWatcher(&m_PromptWatcher);
}

CAlgorithm::~CAlgorithm() {
  // Cleanup normally runs before this; calling it here covers a window that goes away without it.
  // The threads must have ended before m_hCancelEvent is closed below, because WakeUpInstrument
  // waits on that handle.
  if (!m_bCleanedUp) Cleanup();
  m_bEcho = false;
  m_PromptWatcher.EndSearch();
  OutputDebugString("CAlgorithm::~CAlgorithm() --- Starting---------\n");
  std::string failed;
  m_Capture.EndCapture(&failed);
  if (m_hCancelEvent) CloseHandle(m_hCancelEvent);
  OutputDebugString("CAlgorithm::~CAlgorithm() --- All done--------\n");
}

// Builds the port and the terminal, then leaves the rest to a posted message. The window has to
// exist already, since its client area gives the terminal its size. A reader thread that fails to
// start is logged, and the return is still 1.
int CAlgorithm::Initialize() {
  if (m_pFrame) {
    const std::string ini = m_pFrame->GetIniFilePath();
    // Both cycling options default to on when the ini file has no such key.
    m_bCycleBauds = GetPrivateProfileInt(kConnectOptionsSection, kCycleBaudsKey, 1, ini.c_str()) != 0;
    m_bCycleDataBits = GetPrivateProfileInt(kConnectOptionsSection, kCycleBitsKey, 1, ini.c_str()) != 0;
    LoadRecentUploads(ini);
  }
  m_pPort = std::make_unique<CSuperComReadWrite>();
  CRect client;
  GetClientRect(&client);
  m_hTerminal = CreateTerminalEditControl(this, client.Width(), client.Height());
  if (m_hTerminal) {
    m_pWndEdit = std::make_unique<CPortalkAF_EditWnd>();
    m_pWndEdit->Attach(m_hTerminal);
  }
  // The receiver must be set before the thread starts, as the first characters may arrive right
  // away.
  m_pPort->SetReceiver(this);
  if (!m_pPort->StartThread())
    Log(tw::os::CrtFormat("Failed to start thread for reading from serial port. Error %u.",
                          static_cast<unsigned>(GetLastError())),
        CDiagnostics::LOG_ERRORS);
  Focus2Edit();
  // Posted, not called, so that the window's creation can finish first. OnMoreInitialization needs
  // the tool bar's buttons, which may not be there yet.
  PostMessage(WM_PTAF_MORE_INITIALIZATION, 0, 0);
  return 1;
}

void CAlgorithm::Cleanup() {
  // The atomic exchange lets exactly one caller through, so the explicit call and the one from the
  // destructor can't both tear down the same objects.
  if (m_bCleanedUp.exchange(true)) {
    OutputDebugString("CAlgorithm::Cleanup() redundant second call ---returning--\n");
    return;
  }
  ClearRecentUploads();
  // The event ends a wait in WakeUpInstrument and the abort flag ends the poll in
  // SendCommandAndWaitForPrompt. Both must be set before the waits for the threads below;
  // otherwise those could last as long as the running command's timeout.
  if (m_hCancelEvent) SetEvent(m_hCancelEvent);
  m_PromptWatcher.SetAbort();
  OutputDebugString("CAlgorithm::Cleanup() has been called -----------------------\n");
  // The workers first (they write to the port), then the reader.
  m_ConnectThread.WaitForThread();
  m_CommandThread.WaitForThread();
  StopWorker();
  if (m_pPort) {
    m_bEcho = false;
    m_pPort->CleanupThread();
    OutputDebugString("CAlgorithm::m_pSuperComm->CleanupThread() has finished -----------------------\n");
    m_pPort.reset();
  }
  if (m_pWndEdit) {
    OutputDebugString("About to do a m_pWndEdit->Detach();\n");
    // Detached before it is deleted, because the destructor of an attached CWnd destroys the
    // window behind it.
    m_pWndEdit->Detach();
    OutputDebugString("About to do a delete m_pWndEdit;\n");
    m_pWndEdit.reset();
  }
  OutputDebugString("CAlgorithm::Cleanup() has finished -----------------------\n");
}

void CAlgorithm::StopWorker() {
  // The worker is taken out of m_pWorker under the lock but waited for outside it. OnRxChar needs
  // the same lock for each character, so waiting with the lock held would stall the reader, and
  // with it a worker that is waiting for data. The object is destroyed when this method returns,
  // after its thread has ended.
  std::unique_ptr<CCmdThread> old;
  {
    std::lock_guard<std::mutex> hold(m_workerLock);
    old = std::move(m_pWorker);
  }
  if (!old) return;
  old->m_bCancelled = true;
  old->m_bTakesCharacters = false;
  old->WaitForThread();
}

// Takes ownership of the new worker and retires the former one. The swap is done in a single hold
// of the lock, so the reader sees either the old worker or the new one. A null worker just clears
// the place.
void CAlgorithm::SetCurrentWorker(std::unique_ptr<CCmdThread> worker) {
  std::unique_ptr<CCmdThread> old;
  {
    std::lock_guard<std::mutex> hold(m_workerLock);
    old = std::move(m_pWorker);
    m_pWorker = std::move(worker);
  }
  if (old) {
    // No reader call reaches it any more; its thread is stopped before it goes.
    old->m_bCancelled = true;
    old->WaitForThread();
  }
}

// ---- state

CSettings* CAlgorithm::Settings() const { return m_pFrame ? m_pFrame->GetCurrentSettings() : nullptr; }

// Never fails: without a frame or settings it gives kTypeWithoutSettings, so the rules can be
// asked at any time. A caller that must tell this from a real choice checks Settings() too.
int CAlgorithm::ConfigurationType() const {
  const CSettings* settings = Settings();
  return settings ? settings->m_ConfigurationType : kTypeWithoutSettings;
}

bool CAlgorithm::UsesCtdPrompt() const {
  return Settings() && (m_nTarget == kTargetCtd || IsHoldfast(ConfigurationType()));
}

void CAlgorithm::Focus2Edit() {
  if (m_hTerminal && IsWindow(m_hTerminal)) ::SetFocus(m_hTerminal);
}

void CAlgorithm::ShowBox(const std::string& text, UINT style) { MessageBox(text.c_str(), kCaption, style); }

// Opens the port with whatever line the members now hold, so they must be set before the call.
// Connect passes quiet as 0, ChangeBaudRate as 1. Without a port it returns 0.
int CAlgorithm::Reopen(int quiet) {
  if (!m_pPort) return 0;
  return m_pPort->RS232init(m_nPort, m_nBaudRate, m_nDataBits, m_cParity, m_nFlow, m_nDtr, quiet);
}

// ---- configuration and controls

void CAlgorithm::OnMoreInitialization(int attempt) {
  bool complete = m_pFrame != nullptr;
  for (int id : kStartupButtons) complete = complete && m_pFrame->HasToolBarButton(id);
  // Attempts count from 0, so attempt 12 is the thirteenth and last. Each retry is posted, not
  // looped, so that the messages that build the tool bar can run in between. If the buttons never
  // appear, the configuration isn't applied, but start-up is still finished.
  if (!complete && attempt + 1 < kInitializationAttempts) {
    PostMessage(WM_PTAF_MORE_INITIALIZATION, static_cast<WPARAM>(attempt + 1), 0);
    return;
  }
  if (complete) ApplyConfiguration();
  if (m_pFrame) m_pFrame->FinishStartup();
  Focus2Edit();
}

// Brings the line, the target and the button texts in step with the current settings. It also
// serves the View CTD command, which returns from the firing controller to the type's first target
// and line.
void CAlgorithm::ApplyConfiguration() {
  CSettings* settings = Settings();
  if (!m_pFrame || !settings) return;
  const int type = settings->m_ConfigurationType;
  std::string line = tw::os::CrtFormat("Configuration: %s.", ConfigurationTypeOf(type).name);
  std::error_code code;
  // The overload with an error code doesn't throw, so an unreadable path only leaves the file out
  // of the log line.
  if (!settings->m_SetupFilePath.empty() && std::filesystem::exists(settings->m_SetupFilePath, code))
    line += " Setup file opened = '" + settings->m_SetupFilePath + "'.";
  Log(line);
  const SKindConnection connection = ConnectionOf(type);
  int baud = settings->m_BaudRate, dataBits = settings->m_DataBits;
  char parity = static_cast<char>(settings->m_Parity);
  if (connection.fixedLine) {
    baud = 4800;
    dataBits = 7;
    parity = 'E';
  }
  const BYTE flow = static_cast<BYTE>(ConfigurationTypeOf(type).lineFlags);
  m_nTarget = connection.target;
  // Compares the wanted line with the one in use before the members are overwritten. If nothing
  // differs, the open port is kept and only the shown device is refreshed, because the target may
  // still have changed. One difference, such as COM port 0 against 1, is enough to open it anew.
  const bool same = m_bConnected && baud == m_nBaudRate && parity == m_cParity && dataBits == m_nDataBits &&
                    settings->m_ComPort == m_nPort && connection.dtr == m_nDtr && flow == m_nFlow;
  if (!same) {
    SetLine(baud, dataBits, parity, connection.dtr);
    m_nPort = settings->m_ComPort;
    m_nFlow = flow;
    Connect();
  } else {
    m_pFrame->ShowConnectedDevice(m_nTarget);
  }
  m_pFrame->SetToolBarButtonText(ID_CONNECT_FIRING_CONTROLLER, connection.connectText);
  m_pFrame->SetToolBarButtonText(ID_CLOSURE_PARAMETERS, connection.closureText);
  UpdateToolBar();
}

void CAlgorithm::UpdateToolBar() {
  if (!m_pFrame) return;
  // One flag can drive several buttons: headers also covers Initialize Logging, and program also
  // covers Arm and Closure Parameters. The method must be called after every change of target,
  // connection or m_bBusy, because the buttons don't follow these by themselves.
  const SEnableState s = EnableRules(ConfigurationType(), m_nTarget, m_bConnected, m_bBusy, m_nBaudRate);
  const std::pair<int, bool> buttons[] = {
      {ID_CONNECT_CTD, s.connectCtd}, {ID_CONNECT_FIRING_CONTROLLER, s.connectFiringController},
      {ID_STATUS, s.status},          {ID_HEADERS, s.headers},
      {ID_INITIALIZE_LOGGING, s.headers}, {ID_DIAGNOSTICS, s.diagnostics},
      {ID_CAPTURE, s.capture},        {ID_UPLOAD, s.upload},
      {ID_SET_TIME, s.setTime},       {ID_PROGRAM, s.program},
      {ID_ARM, s.program},            {ID_CLOSURE_PARAMETERS, s.program},
      {ID_VIEW_CTD, s.viewCtd},       {ID_DISCONNECT, s.disconnect},
      {ID_STOP, s.stop},              {ID_CANCEL, s.cancel},
  };
  for (const auto& [id, enabled] : buttons) m_pFrame->EnableToolBarButton(id, enabled);
  m_pFrame->EnableMenuItem(ID_UPLOAD, s.upload);
  m_pFrame->EnableMenuItem(ID_PROGRAM, s.program);
  m_pFrame->EnableMenuItem(ID_ARM, s.program);
  m_pFrame->RedrawMenuBar();
}

void CAlgorithm::UpdateStatusBar() {
  if (!m_pFrame) return;
  if (m_bConnected) {
    // m_nPort counts from 0, so 0 is shown as "COM 1". The next pane reads, for example,
    // "4800,7,1,E", where the 1 is fixed. The load() calls are needed because an atomic can't be
    // passed through a variable argument list.
    m_pFrame->SetStatusPaneText(2, tw::os::CrtFormat("COM %d", m_nPort + 1));
    m_pFrame->SetStatusPaneText(
        3, tw::os::CrtFormat("%d,%d,%d,%c", m_nBaudRate.load(), m_nDataBits.load(), 1, m_cParity.load()));
  } else {
    m_pFrame->SetStatusPaneText(2, "");
    m_pFrame->SetStatusPaneText(3, "");
  }
  m_pFrame->ShowConnectedDevice(m_bConnected ? m_nTarget.load() : kTargetNone);
  Focus2Edit();
}

void CAlgorithm::Connect() {
  Reopen(0);
  Focus2Edit();
}

int CAlgorithm::ChangeBaudRate(int baud) {
  m_nBaudRate = baud;
  Reopen(1);
  return 1;
}

void CAlgorithm::ClearReceiveBuffer() {
  if (m_pPort && m_pPort->IsSerialPortConnected()) m_pPort->DiscardWaitingNow();
}

// ---- receiving and sending

void CAlgorithm::OnRxChars(std::span<const char> chars) {
  for (char c : chars) OnRxChar(c);
}

// Called for each character the port's reader delivers. The prompt watcher comes last, so that a
// thread woken by the prompt finds the characters up to it already given to the worker and the
// capture.
void CAlgorithm::OnRxChar(char c) {
  if (m_bEcho && m_hTerminal) ::SendMessage(m_hTerminal, WM_PTAF_SHOW_CHAR, static_cast<unsigned char>(c), 0);
  {
    // Held during the call into the worker, so that StopWorker and SetCurrentWorker can't destroy
    // it while it takes a character. A worker's OnRxChar must therefore not call back into
    // anything that takes this lock.
    std::lock_guard<std::mutex> hold(m_workerLock);
    if (m_pWorker && m_pWorker->m_bTakesCharacters) m_pWorker->OnRxChar(c);
  }
  if (m_Capture.IsCapturing()) {
    std::string failed;
    if (!m_Capture.Store(c, &failed)) {
      // The message carries a pointer to this local text, so it has to be sent and not posted:
      // SendMessage returns only after the window has shown the box.
      const std::string text = "Failed to write to the capture file '" + failed + "'. The capture has ended.";
      ::SendMessage(GetSafeHwnd(), WM_PTAF_CAPTURE_FAILED, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  if (m_PromptWatcher.IsSearching()) m_PromptWatcher.OnRxChar(c);
}

// Writes one character at a time with a pause after each: "ds\r\n" at 20 ms takes four writes and
// at least 80 ms. It returns 0 without a port or connection, or as soon as a write fails, when
// part of the text may already have gone out. Null or empty text sends nothing and counts as
// success.
int CAlgorithm::SendCommand(const char* text, int delayMs) {
  if (!m_pPort || !m_bConnected) return 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    const char one[2] = {*p, 0};
    // A character that did not leave the port: the command was not sent.
    if (!m_pPort->WriteString(one, 0)) return 0;
    Sleep(static_cast<DWORD>(delayMs));
  }
  return 1;
}

int CAlgorithm::WakeUpInstrument(bool alsoAnyLine) {
  if (!m_pPort) return 0;
  // Old input is dropped first and the search begun before the first write, so that a stale prompt
  // isn't taken for the answer and a quick one isn't missed.
  ClearReceiveBuffer();
  m_PromptWatcher.BeginSearch(alsoAnyLine);
  const HANDLE handles[2] = {m_PromptWatcher.Event(), m_hCancelEvent};
  for (int tries = 0; tries < kWakeUpTries; ++tries) {
    if (m_PromptWatcher.Found() || m_PromptWatcher.Aborted()) break;
    if (!m_pPort->WriteString("\r\n", kWakeUpPauseMs)) break;
    // The prompt's event has index 0, so it wins if the cancel event is set at the same time. A
    // timeout matches neither test below and leads to the next try with another line end.
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kWakeUpWaitMs);
    if (result == WAIT_OBJECT_0) return 1;
    if (result == WAIT_OBJECT_0 + 1) return 0;
  }
  m_PromptWatcher.EndSearch();
  // A prompt may still have come after the last wait ran out, so the watcher is asked once more.
  return m_PromptWatcher.Found() ? 1 : 0;
}

// Returns 1 only if the prompt was seen. The search begins before the command is sent, since the
// answer may arrive while its last characters are still being paced out.
int CAlgorithm::SendCommandAndWaitForPrompt(const char* text, int seconds) {
  if (!m_bConnected) return 0;
  m_PromptWatcher.BeginSearch(false);
  if (!SendCommand(text, kCommandPauseMs)) return 0;
  const std::time_t start = tw::os::CurrentTime();
  for (;;) {
    Sleep(kPromptPollMs);
    // A found prompt is tested before abort, a lost line and the time limit, so an answer that
    // came during the last sleep still counts.
    if (m_PromptWatcher.Found()) return 1;
    if (m_PromptWatcher.Aborted()) return 0;
    // A line that has gone gives no prompt.
    const bool gone = !IsPortOpen();
    // The clock has whole seconds and the test is "greater than": with a start of 100 and a limit
    // of 5 the wait ends when the clock reads 106, so it lasts at least the full 5 seconds. The
    // count begins only after the whole command has been sent.
    if (gone || tw::os::CurrentTime() > start + seconds) {
      Log(tw::os::CrtFormat("Command '%s' timed out.", Trimmed(text).c_str()), CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
}

bool CAlgorithm::CheckRealTimeBaudRate() {
  const CSettings* s = Settings();
  // True means there is nothing to warn about: no settings, closure option 2, or equal rates. With
  // a real-time rate of 9600 and a CTD rate of 19200 the box asks for 9600 and the result is
  // false.
  if (!s || s->m_BottleClosureOption == 2 || s->m_BaudRate == s->m_RealTimeBaudRate) return true;
  const std::string text = tw::os::CrtFormat(
      "WARNING: CTD real-time baud rate is %d. CTD's baud rate is %d.\nSet CTD's baud rate to %d before deployment.",
      s->m_RealTimeBaudRate, s->m_BaudRate, s->m_RealTimeBaudRate);
  ::SendMessage(GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon, reinterpret_cast<LPARAM>(text.c_str()));
  return false;
}

// ---- commands

void CAlgorithm::StartConnect(bool cyclingAllowed, const char* name) {
  // Set before the thread starts. OnConnectThread reads it again at the search's end to decide
  // whether the line goes into the settings.
  m_bCyclingAllowed = cyclingAllowed;
  if (!m_ConnectThread.StartThread())
    Log(tw::os::CrtFormat("CAlgorithm::%s() - failed. Error %u.", name, static_cast<unsigned>(GetLastError())),
        CDiagnostics::LOG_ERRORS);
}

void CAlgorithm::OnConnectCTD() {
  CSettings* s = Settings();
  if (m_bBusy || !s) {
    Focus2Edit();
    return;
  }
  m_nTarget = kTargetCtd;
  // Target and line are set here on the window's thread, before the search starts. Cycling is
  // allowed, so the search may leave another baud rate in the members than the settings gave.
  SetLine(s->m_BaudRate, s->m_DataBits, static_cast<char>(s->m_Parity), 0);
  m_nPort = s->m_ComPort;
  StartConnect(true, "OnConnectCTD");
}

void CAlgorithm::OnConnectFiringController() {
  CSettings* s = Settings();
  if (m_bBusy || !s) {
    Focus2Edit();
    return;
  }
  m_nTarget = kTargetFiringController;
  m_nPort = s->m_ComPort;
  const bool holdfast = IsHoldfast(s->m_ConfigurationType);
  if (holdfast) SetLine(s->m_BaudRate, s->m_DataBits, static_cast<char>(s->m_Parity), 0);
  else SetLine(4800, 7, 'E', 1);
  StartConnect(holdfast, "OnConnectFiringController");
}

void CAlgorithm::OnCancelOperation() {
  // Sets every signal a running operation may be watching: the prompt search, the wait in
  // WakeUpInstrument and the worker's own flag. It doesn't wait for the thread; the end message
  // clears m_bBusy later. When idle it sets nothing, so no abort is left behind for the next
  // command.
  if (m_bBusy) {
    m_PromptWatcher.SetAbort();
    if (m_hCancelEvent) SetEvent(m_hCancelEvent);
    std::lock_guard<std::mutex> hold(m_workerLock);
    if (m_pWorker) m_pWorker->m_bCancelled = true;
  }
  Focus2Edit();
}

void CAlgorithm::OnCapture() {
  std::string failed;
  // Works as a switch: a running capture is ended, otherwise a new one begins. The pane and the
  // button are cleared before the failure box, so that they are already right while it is open.
  if (m_Capture.IsCapturing()) {
    const bool written = m_Capture.EndCapture(&failed);
    if (m_pFrame) {
      m_pFrame->SetStatusPaneText(5, "");
      m_pFrame->SetCaptureButtonState(false);
    }
    if (!written) ShowBox("Failed to write to the capture file '" + failed + "'.", MB_ICONERROR);
    return;
  }
  const std::string ini = m_pFrame ? m_pFrame->GetIniFilePath() : std::string();
  const bool started = m_Capture.BeginCapture(this, ini, [this](const std::string& name) {
    if (m_pFrame) m_pFrame->SetStatusPaneText(5, name);
  }) != 0;
  // Set from the result, so that the button springs back if no capture began.
  if (m_pFrame) m_pFrame->SetCaptureButtonState(started);
}

void CAlgorithm::SetConnectText(const std::string& text) {
  // The dialog lives from the search's start message to its end message.
  if (m_pConnectGUI && m_pConnectGUI->m_hWnd)
    ::SendMessage(m_pConnectGUI->m_hWnd, WM_CONNECT_GUI_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---- messages

void CAlgorithm::OnConnectThread(bool started) {
  if (started) {
    auto gui = std::make_unique<CConnectGUI>(this, m_nTarget);
    if (!gui->Create(this)) {
      Log("Failed to create the GUI for connect.", CDiagnostics::LOG_ERRORS);
    } else {
      m_pConnectGUI = std::move(gui);
    }
    UpdateToolBar();
    return;
  }
  // When cycling was allowed, the line may differ from the settings, so the one now in use is
  // stored. A fixed firing-controller line never gets here.
  if (m_bCyclingAllowed && m_pFrame) m_pFrame->StoreCTDLineSettings(m_nBaudRate, m_nDataBits, m_cParity);
  // The search's dialog goes first, so that the box of its end stands alone.
  if (m_pConnectGUI) {
    m_pConnectGUI->DestroyWindow();
    m_pConnectGUI.reset();
  }
  // A search that the program's end stopped tells nobody.
  if (m_bCleanedUp) {
  } else if (m_PromptWatcher.Aborted()) {
    ShowBox("Connect cancelled.", MB_OK);
  } else if (!m_PromptWatcher.Found()) {
    std::string text = WithPortReason("Failed to connect.");
    // A port that stayed open: the instrument never gave its prompt.
    if (IsPortOpen()) {
      const std::string device = GetDeviceName(ConfigurationType(), m_nTarget == kTargetFiringController ? 2 : 1);
      text += tw::os::CrtFormat("\n\nNo prompt from the %s on COM%d.", device.c_str(), m_nPort + 1);
    }
    ShowBox(text, kInformationIcon);
  }
  UpdateToolBar();
}

void CAlgorithm::OnTypedChar(char c) {
  // Keys are ignored while a command runs, as they would mix with its characters on the line.
  // Enter goes out as CR LF, the line end the commands use, and a tab is dropped.
  if (m_bBusy || !m_pPort) return;
  if (c == '\r') m_pPort->WriteString("\r\n", 1);
  else if (c != '\t') m_pPort->WriteChar(static_cast<unsigned char>(c));
}

void CAlgorithm::OnDeviceNotResponding() {
  const int type = ConfigurationType();
  const std::string device = GetDeviceName(type, m_nTarget == kTargetFiringController ? 2 : 1);
  ShowBox(tw::os::CrtFormat("The %s is not responding. Try reconnecting.", device.c_str()), MB_OK);
}

void CAlgorithm::OnSerialPortConnectStatus(bool opened) {
  // Stored before the two updates below, which read m_bConnected. A successful opening also clears
  // m_bPortFailureTold, so that the next failure is told again.
  m_bConnected = opened;
  if (opened) m_bPortFailureTold = false;
  UpdateStatusBar();
  UpdateToolBar();
  // A port whose line went away under an idle terminal is told now; a
  // connect or an upload tells why its port closed at its own end.
  if (!opened && m_pPort && m_pPort->IsLineGone()) PostMessage(WM_PTAF_LINE_GONE);
  Focus2Edit();
}

// Appends why the port closed, if there is a reason, and marks the failure as told.
// WM_PTAF_LINE_GONE then shows no second box for it.
std::string CAlgorithm::WithPortReason(const std::string& text) {
  const std::string reason = TWTerminal::ClosedPortReason(m_pPort.get());
  if (reason.empty()) return text;
  m_bPortFailureTold = true;
  return text + "\n\n" + reason;
}

// Finds the type by its menu command, so the menu's order needn't match the type numbers. Current
// Configuration stands for the type now set; an id with no row gives -1, which disables the item
// and makes OnConfigureMenu do nothing.
int CAlgorithm::ConfigureMenuType(UINT id) const {
  if (id == ID_CURRENT_CONFIGURATION) return ConfigurationType();
  const SConfigurationType* rows = ConfigurationTypes();
  for (int row = 0; row < kConfigurationTypeCount; ++row)
    if (static_cast<UINT>(rows[row].menuCommand) == id) return rows[row].type;
  return -1;
}

void CAlgorithm::OnConfigure(int type) {
  // The configuration is applied only after OK, so a cancelled dialog leaves the open port alone.
  if (RunConfigurationDialog(type) == IDOK) ApplyConfiguration();
  Focus2Edit();
}

void CAlgorithm::OnConfigureMenu(UINT id) {
  if (const int type = ConfigureMenuType(id); type >= 0) OnConfigure(type);
}

void CAlgorithm::OnUpdateConfigureMenu(CCmdUI* cmdUI) {
  const int type = ConfigureMenuType(cmdUI->m_nID);
  cmdUI->Enable(IsIdle() && type >= 0);
  if (cmdUI->m_nID != ID_CURRENT_CONFIGURATION) cmdUI->SetCheck(Settings() && ConfigurationType() == type ? 1 : 0);
}

BOOL CAlgorithm::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Handles these ids before the message map is searched; the others go to the base class, which
  // looks in the map. LOWORD holds the id, while the high word tells a menu from an accelerator or
  // a control.
  switch (LOWORD(wParam)) {
    case ID_CONNECT_FIRING_CONTROLLER:
    case ID_MENU_CONNECT_AFM:
    case ID_MENU_CONNECT_SIPPER:
    case ID_MENU_CONNECT_HOLDFAST: OnConnectFiringController(); return TRUE;
    case ID_CONNECT_CTD:
    case ID_MENU_CONNECT_CTD: OnConnectCTD(); return TRUE;
    case ID_CANCEL: OnCancelOperation(); return TRUE;
    case ID_CAPTURE: OnCapture(); return TRUE;
    case ID_VIEW_CTD: ApplyConfiguration(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

// The point where the worker threads meet the window: they send or post a message, and m_bBusy and
// the controls change here on the window's thread. When a busy change is followed by
// UpdateToolBar, the order must stay, since the rules read the flag.
LRESULT CAlgorithm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PTAF_MORE_INITIALIZATION: OnMoreInitialization(static_cast<int>(wParam)); return 1;
    case WM_PTAF_CONNECT_THREAD: OnConnectThread(wParam != 0); return 1;
    case WM_PTAF_COMMAND_STARTED:
      m_bBusy = true;
      UpdateToolBar();
      return 1;
    case WM_PTAF_COMMAND_ENDED:
    case WM_PTAF_ARMING_ENDED:
      m_bBusy = false;
      DestroyWorkerThreadGUI();
      UpdateToolBar();
      return 1;
    case WM_PTAF_SHOW_MESSAGE:
      // Returns the button the user chose, so a thread that sends this message can use the answer.
      // wParam is the box's style and lParam its text; null shows an empty box.
      return MessageBox(lParam ? reinterpret_cast<const char*>(lParam) : "", kCaption, static_cast<UINT>(wParam));
    case WM_PTAF_REFRESH_CONTROLS: UpdateToolBar(); return 1;
    case WM_PTAF_NOT_RESPONDING: OnDeviceNotResponding(); return 1;
    case WM_PTAF_UPLOAD_PARAMETERS:
    case WM_PTAF_UPLOAD_FILE_NAME:
    case WM_PTAF_HEADER_INFORMATION:
    case WM_PTAF_MOORED_MODE:
    case WM_PTAF_UPLOAD72PLUS_DIALOG:
    case WM_PTAF_RECENT_UPLOAD:
    case WM_PTAF_UPLOAD_ENDED: return OnUploadMessage(message, wParam, lParam);
    case WM_PTAF_BUSY:
      m_bBusy = lParam != 0;
      UpdateToolBar();
      return 1;
    case WM_PTAF_SET_TIME_STATE:
      // Only 0 and 1 change the busy state; any other lParam leaves it as it is. Independently of
      // that, a wParam of 2 opens the "Set Time" window and 3 closes it.
      if (lParam == 1 || lParam == 0) {
        m_bBusy = lParam == 1;
        UpdateToolBar();
      }
      if (wParam == 2) CreateWorkerThreadGUI("Set Time");
      if (wParam == 3) DestroyWorkerThreadGUI();
      return 1;
    case WM_PTAF_SET_BAUD_STATE:
      // The end (lParam 0) stores the line only when the instrument took the
      // new rate and the port follows it (wParam 1): the settings change here,
      // on the window thread, never on the worker's.
      m_bBusy = lParam != 0;
      if (lParam == 0 && wParam == 1 && m_pFrame) m_pFrame->StoreCTDLineSettings(m_nBaudRate, m_nDataBits, m_cParity);
      UpdateToolBar();
      return 1;
    case WM_PTAF_PORT_STATE: OnSerialPortConnectStatus(lParam != 0); return 1;
    case WM_PTAF_LINE_GONE:
      // Once: a connect or an upload that ended meanwhile has told it.
      if (!m_bBusy && !m_pConnectGUI && !m_bCleanedUp && !m_bPortFailureTold && m_pPort && m_pPort->IsLineGone()) {
        // Set before the box opens, because a modal box keeps handling messages and a second
        // notice would otherwise open another one.
        m_bPortFailureTold = true;
        ShowBox(m_pPort->GetPortFailure(), MB_ICONERROR);
      }
      return 1;
    case WM_PTAF_TYPED_CHAR: OnTypedChar(static_cast<char>(wParam)); return 1;
    case WM_PTAF_CAPTURE_FAILED:
      if (m_pFrame) {
        m_pFrame->SetStatusPaneText(5, "");
        m_pFrame->SetCaptureButtonState(false);
      }
      ShowBox(reinterpret_cast<const char*>(lParam), MB_ICONERROR);
      return 1;
    case WM_CHAR:
      if (m_hTerminal) return ::SendMessage(m_hTerminal, WM_CHAR, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      Focus2Edit();
      return 0;
    case WM_SIZE:
    case WM_MOVE:
      // A minimized window has an empty client area, so the terminal keeps its size until the
      // window is restored.
      if (m_hTerminal && !(message == WM_SIZE && wParam == SIZE_MINIMIZED)) {
        CRect client;
        GetClientRect(&client);
        ::MoveWindow(m_hTerminal, 0, 0, client.Width(), client.Height(), TRUE);
        Invalidate();
      }
      return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

}  // namespace ptaf
