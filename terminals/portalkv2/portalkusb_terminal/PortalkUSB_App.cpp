/*
 * Starts the terminal program: registers the menu, accelerators, title and icon, reads the command
 * line and settings, and creates the main frame. InitInstance sets the order, since later steps
 * use what earlier ones prepared. The last step posts a message to the frame, and the shell
 * obtains this program's command pane and controller through the two Create methods.
 */
#include "terminals/portalkv2/portalkusb_terminal/PortalkUSB_App.h"

#include "platform/mfc/Resources.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"
#include "terminals/portalkv2/portalkusb_terminal/StopSignals.h"
#include "terminals/portalkv2/shell/ShellIds.h"

namespace portalkUSB {

namespace {

constexpr unsigned kApplicationRow = 8;

HMENU BuildMenu() {
  using namespace PT95;
  // These wrappers destroy the menu they still hold when they go out of scope, so each finished
  // menu has to be detached before the function returns.
  CMenu bar, file, command, tools, help;
  bar.CreateMenu();
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, ID_FILE_LOAD_COMMAND_FILE, "&Load command file...");
  file.AppendMenu(MF_STRING, ID_FILE_UNLOAD_COMMAND_FILE, "&Unload command file");
  file.AppendMenu(MF_SEPARATOR);
  file.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
  command.CreatePopupMenu();
  command.AppendMenu(MF_STRING, ID_COMMAND_ABORT, "&Abort");
  command.AppendMenu(MF_SEPARATOR);
  command.AppendMenu(MF_STRING, ID_COMMAND_SET_LOCAL_TIME, "Set &local time");
  command.AppendMenu(MF_STRING, ID_COMMAND_SET_UTC_TIME, "Set &UTC time");
  tools.CreatePopupMenu();
  tools.AppendMenu(MF_STRING, ID_TOOLS_DIAGNOSTICS, "&Diagnostics log...");
  help.CreatePopupMenu();
  help.AppendMenu(MF_STRING, ID_HELP_TOPICS, "&Help Topics...");
  help.AppendMenu(MF_SEPARATOR);
  help.AppendMenu(MF_STRING, ID_ABOUT, "&About PortalkUSB Terminal...");
  // Detach gives up the handle and the bar takes the popup over; destroying the bar then destroys
  // its popups too.
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(command.Detach()), "Comman&d");
  // A plain item on the bar itself: clicking it sends the command at once, with no popup.
  bar.AppendMenu(MF_STRING, ID_CAPTURE, "&Capture...");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tools.Detach()), "&Tools");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
  // The caller receives the bare handle and becomes its owner.
  return bar.Detach();
}

}  // namespace

void RegisterPortalkUSBTerminalResources() {
  // Each time: a process that holds another terminal of the shell (a test)
  // may have given resource 128 another menu meanwhile.
  {
    using namespace PT95;
    tw::mfc::AddStringResource(IDR_MAINFRAME, kProgramName);
    tw::mfc::AddMenuResource(IDR_MAINFRAME, [] { return BuildMenu(); });
    // Unlike the title and menu, the icon is added only when the number has none yet, so an icon
    // registered earlier stays.
    if (!tw::mfc::FindIconResource(IDR_MAINFRAME)) tw::mfc::AddIconResource(IDR_MAINFRAME, kProgramName, 32);
    // With FVIRTKEY the letters below are virtual key codes, so Ctrl+C matches whatever the Caps
    // Lock state.
    const BYTE key = FVIRTKEY;
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    const BYTE shift = FVIRTKEY | FSHIFT;
    // An accelerator entry holds its command as a WORD, and a braced list does not allow the
    // silent narrowing from UINT.
    const auto command = [](UINT id) { return static_cast<WORD>(id); };
    // Copy, paste and cut go to the window with the command route; undo,
    // help and next pane have no handler here.
    tw::mfc::AddAcceleratorResource(IDR_MAINFRAME, {
                                                       {ctrl, 'C', command(ID_EDIT_COPY_TEXT)},
                                                       {ctrl, VK_INSERT, command(ID_EDIT_COPY_TEXT)},
                                                       {ctrl, 'V', command(ID_EDIT_PASTE_TEXT)},
                                                       {shift, VK_INSERT, command(ID_EDIT_PASTE_TEXT)},
                                                       {ctrl, 'X', command(ID_EDIT_CUT_TEXT)},
                                                       {shift, VK_DELETE, command(ID_EDIT_CUT_TEXT)},
                                                       {ctrl, 'Z', command(ID_EDIT_UNDO_TEXT)},
                                                       {key, VK_F1, command(ID_HELP_COMMAND)},
                                                       {key, VK_F6, command(ID_NEXT_PANE_COMMAND)},
                                                   });
  }
}

CPortalkUSB_App::CPortalkUSB_App() : CPortalkShellApp(kProgramName) {}

std::unique_ptr<PT95::IShellCommandView> CPortalkUSB_App::CreateCommandView() {
  return std::make_unique<CCommandView>();
}

std::unique_ptr<PT95::IShellController> CPortalkUSB_App::CreateController() {
  // The controller keeps a reference to this member, not a copy, so the application object must
  // outlive it. What ParseCommandLine fills in is visible to it without being passed again.
  return std::make_unique<CAlgorithm>(m_commandLine);
}

BOOL CPortalkUSB_App::InitInstance() {
  // Comes first because the main frame is built from these resources.
  RegisterPortalkUSBTerminalResources();
  if (!CheckSomebodyAtTheScreen()) return FALSE;
  TWTerminal::SetApplication(kApplicationRow);
  // Fills the member that CreateController hands on, so it has to run before the controller opens
  // the device.
  ParseCommandLine(m_commandLine);
  // The command line never reads "inifile=": always PortalkV2.ini.
  TWUtility::CheckOldIniPath("PortalkV2.ini");
  // The settings file is named before the diagnostics settings are read.
  TWTerminal::SetIniFileName("PortalkV2.ini");
  FindProgramFolder();
  TWUtility::CHelp::InitializeHtmlHelpPath("PortalkUSBTerminal.chm");
  ReadDiagnosticsSettings();
  StartDiagnosticsLog();
  SetRegistryKey("Local AppWizard-Generated Applications");
  // FALSE from InitInstance ends the program without entering the message loop.
  if (!CreateMainFrame()) return FALSE;
  // Needs the frame's window handle, so it can only follow a successful CreateMainFrame.
  SetStopSignalWindow(m_pMainWnd->GetSafeHwnd());
  // Posted rather than sent: InitInstance returns first, and the frame handles it once messages
  // are being pumped.
  m_pMainWnd->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  return TRUE;
}

}  // namespace portalkUSB
