#pragma once
// The numbers the terminal shell and its programs share: the resource of the
// main frame, the messages of the start-up chain and the commands of the
// main frame's menu.
#include "platform/mfc/Afx.h"

namespace PT95 {

// The main frame's menu, accelerators, icon and title.
inline constexpr UINT IDR_MAINFRAME = 128;

// The start-up chain (wParam 0, lParam 0): posted to the main frame once the
// application has started; sent to the send-commands frame, which sends the
// command view its final construction (0x5FC); posted to the serial-port
// frame, which sends the controller its final construction (0x5F4).
inline constexpr UINT WM_MAIN_FRAME_FINAL_CONSTRUCT = 0x606;
inline constexpr UINT WM_SEND_COMMANDS_FRAME_FINAL_CONSTRUCT = 0x607;
inline constexpr UINT WM_SERIAL_PORT_FRAME_FINAL_CONSTRUCT = 0x608;
inline constexpr UINT WM_CONTROLLER_FINAL_CONSTRUCT = 0x5F4;
// To the command view: lParam 0 unloads the command set, any other value
// loads the one of the connected instrument.
inline constexpr UINT WM_LOAD_COMMAND_SET = 0x5FE;

// Commands of the main frame's menu.
inline constexpr UINT ID_FILE_LOAD_COMMAND_FILE = 32817;
inline constexpr UINT ID_FILE_UNLOAD_COMMAND_FILE = 32818;
inline constexpr UINT ID_SERIAL_PORT_CONNECT = 32803;
inline constexpr UINT ID_SERIAL_PORT_DISCONNECT = 32809;
inline constexpr UINT ID_SERIAL_PORT_CONFIGURE = 32774;
inline constexpr UINT ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT = 32816;
inline constexpr UINT ID_COMMAND_ABORT = 32807;
inline constexpr UINT ID_COMMAND_SEND_BREAK = 32814;
inline constexpr UINT ID_COMMAND_SEND_STOP = 32819;
inline constexpr UINT ID_COMMAND_SET_LOCAL_TIME = 32811;
inline constexpr UINT ID_COMMAND_SET_UTC_TIME = 32813;
inline constexpr UINT ID_CAPTURE = 32790;
inline constexpr UINT ID_UPLOAD = 32791;
inline constexpr UINT ID_TOOLS_DIAGNOSTICS = 32810;
inline constexpr UINT ID_TOOLS_CONVERT_XML_DATA_FILE = 32812;
inline constexpr UINT ID_TOOLS_SEND_SCRIPT = 32820;
inline constexpr UINT ID_OPTIONS_PROMPT_LAUNCH_UNITIZE = 32821;
inline constexpr UINT ID_OPTIONS_BRIEF_HEADER_FOR_OXBOWS = 32822;
inline constexpr UINT ID_HELP_TOPICS = ID_HELP_FINDER;  // 57667
inline constexpr UINT ID_ABOUT = ID_APP_ABOUT;          // 57664
inline constexpr UINT ID_EXIT = ID_APP_EXIT;            // 57665
// The edit commands of the accelerators.
inline constexpr UINT ID_EDIT_COPY_TEXT = 57634;
inline constexpr UINT ID_EDIT_CUT_TEXT = 57635;
inline constexpr UINT ID_EDIT_PASTE_TEXT = 57637;
inline constexpr UINT ID_EDIT_UNDO_TEXT = 57643;
inline constexpr UINT ID_NEXT_PANE_COMMAND = 57680;
inline constexpr UINT ID_CONTEXT_HELP_COMMAND = 57671;
inline constexpr UINT ID_HELP_COMMAND = ID_HELP;  // 57670

// Help topics of the terminals' help files.
inline constexpr DWORD_PTR kHelpTopicDiagnostics = 10;

}  // namespace PT95
