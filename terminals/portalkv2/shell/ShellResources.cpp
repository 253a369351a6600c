/*
 * Builds in code the menu, key table, title string and stand-by icon of IDR_MAINFRAME and hands
 * them to the tw::mfc resource registry under that one number. Title, icon and keys are stored at
 * registration, while the menu is stored as a function that makes a new bar whenever it is called.
 * Menu items and keys take their commands from ShellIds.h and so end in the same handlers: Ctrl+S
 * and "Send stop command" both give ID_COMMAND_SEND_STOP. Registration has to come before anything
 * loads the resource.
 */
#include "terminals/portalkv2/shell/ShellResources.h"

#include <string>

#include "platform/mfc/Afx.h"
#include "terminals/portalkv2/shell/ShellIds.h"

namespace PT95 {

namespace {

// The caller owns the returned bar. GetSubMenu counts the top level in the order appended here:
// File 0, Communications 1, Command 2, Capture 3, Upload 4, Tools 5, Options 6, Help 7. Capture
// and Upload are plain items without a submenu but still take a position, so moving one shifts the
// numbers behind it.
HMENU BuildMenu(const std::string& programName) {
  CMenu bar, file, communications, command, tools, options, help;
  bar.CreateMenu();
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, ID_FILE_LOAD_COMMAND_FILE, "&Load command file...");
  file.AppendMenu(MF_STRING, ID_FILE_UNLOAD_COMMAND_FILE, "&Unload command file");
  file.AppendMenu(MF_SEPARATOR);
  file.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
  communications.CreatePopupMenu();
  communications.AppendMenu(MF_STRING, ID_SERIAL_PORT_CONNECT, "&Connect");
  communications.AppendMenu(MF_STRING, ID_SERIAL_PORT_DISCONNECT, "&Disconnect");
  communications.AppendMenu(MF_SEPARATOR);
  communications.AppendMenu(MF_STRING, ID_SERIAL_PORT_CONFIGURE, "Con&figure...");
  communications.AppendMenu(MF_SEPARATOR);
  communications.AppendMenu(MF_STRING, ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT, "Disconnect and &reconnect");
  command.CreatePopupMenu();
  command.AppendMenu(MF_STRING, ID_COMMAND_ABORT, "&Abort");
  command.AppendMenu(MF_STRING, ID_COMMAND_SEND_BREAK, "Send 5 second &break");
  command.AppendMenu(MF_STRING, ID_COMMAND_SEND_STOP, "Send &stop command");
  command.AppendMenu(MF_SEPARATOR);
  command.AppendMenu(MF_STRING, ID_COMMAND_SET_LOCAL_TIME, "Set &local time");
  command.AppendMenu(MF_STRING, ID_COMMAND_SET_UTC_TIME, "Set &UTC time");
  tools.CreatePopupMenu();
  tools.AppendMenu(MF_STRING, ID_TOOLS_DIAGNOSTICS, "&Diagnostics log...");
  tools.AppendMenu(MF_STRING, ID_TOOLS_CONVERT_XML_DATA_FILE, "&Convert .XML data file...");
  tools.AppendMenu(MF_STRING, ID_TOOLS_SEND_SCRIPT, "&Send script...");
  options.CreatePopupMenu();
  options.AppendMenu(MF_STRING, ID_OPTIONS_PROMPT_LAUNCH_UNITIZE, "&Prompt to launch Data Conversion after Minnow upload");
  options.AppendMenu(MF_STRING, ID_OPTIONS_BRIEF_HEADER_FOR_OXBOWS, "Brief header for Oxbows");
  help.CreatePopupMenu();
  help.AppendMenu(MF_STRING, ID_HELP_TOPICS, "&Help Topics...");
  help.AppendMenu(MF_SEPARATOR);
  help.AppendMenu(MF_STRING, ID_ABOUT, ("&About " + programName + "...").c_str());
  // Detach gives each popup to the bar, which destroys it along with itself. Without it the local
  // CMenu destructors would destroy the popups on return and leave dead handles in the bar.
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(communications.Detach()), "Communication&s");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(command.Detach()), "Comman&d");
  bar.AppendMenu(MF_STRING, ID_CAPTURE, "&Capture...");
  bar.AppendMenu(MF_STRING, ID_UPLOAD, "&Upload...");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tools.Detach()), "&Tools");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(options.Detach()), "&Options");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
  return bar.Detach();
}

}  // namespace

void RegisterShellResources(const char* programName) {
  // The static initializer runs on the first call only; a later call with another name changes
  // nothing. The name is copied into a std::string because the menu function uses it after this
  // call has returned.
  static const bool registered = [name = std::string(programName)] {
    tw::mfc::AddStringResource(IDR_MAINFRAME, name);
    tw::mfc::AddMenuResource(IDR_MAINFRAME, [name] { return BuildMenu(name); });
    // An icon already registered under this number is kept.
    if (!tw::mfc::FindIconResource(IDR_MAINFRAME)) tw::mfc::AddIconResource(IDR_MAINFRAME, name, 32);
    const BYTE key = FVIRTKEY;
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    const BYTE shift = FVIRTKEY | FSHIFT;
    const auto command = [](UINT id) { return static_cast<WORD>(id); };
    // With FVIRTKEY the letters are virtual-key codes, so they stand in upper case and match
    // whatever the Caps Lock state.
    tw::mfc::AddAcceleratorResource(
        IDR_MAINFRAME, {
                           {ctrl, 'C', command(ID_EDIT_COPY_TEXT)},
                           {ctrl, 'V', command(ID_EDIT_PASTE_TEXT)},
                           {shift, VK_INSERT, command(ID_EDIT_PASTE_TEXT)},
                           {ctrl, 'X', command(ID_EDIT_CUT_TEXT)},
                           {shift, VK_DELETE, command(ID_EDIT_CUT_TEXT)},
                           {ctrl, 'Z', command(ID_EDIT_UNDO_TEXT)},
                           {FVIRTKEY | FALT, VK_BACK, command(ID_EDIT_UNDO_TEXT)},
                           {ctrl, VK_INSERT, command(ID_EDIT_COPY_TEXT)},
                           {ctrl, 'S', command(ID_COMMAND_SEND_STOP)},
                           {key, VK_F1, command(ID_HELP_COMMAND)},
                           {shift, VK_F1, command(ID_CONTEXT_HELP_COMMAND)},
                           {key, VK_F6, command(ID_NEXT_PANE_COMMAND)},
                           {ctrl, VK_F6, command(ID_NEXT_PANE_COMMAND)},
                           {shift, VK_F6, command(ID_NEXT_PANE_COMMAND)},
                           {FVIRTKEY | FCONTROL | FSHIFT, VK_F6, command(ID_NEXT_PANE_COMMAND)},
                       });
    return true;
  }();
  (void)registered;
}

}  // namespace PT95
