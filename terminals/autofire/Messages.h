#pragma once
// The window messages of PortalkAF2 (their numbers are fixed).
#include "platform/os/Win.h"

namespace ptaf {

inline constexpr UINT WM_PTAF_FINISH_STARTUP = 1037;     // main frame: controller start-up, tool bar, layout
inline constexpr UINT WM_PTAF_MORE_INITIALIZATION = 1038;  // controller: attempt number
inline constexpr UINT WM_PTAF_CENTRE_PROGRESS = 1039;    // a progress window, to itself
inline constexpr UINT WM_PTAF_CONNECT_THREAD = 1040;     // controller: 1 started, 0 finished
inline constexpr UINT WM_PTAF_COMMAND_STARTED = 1041;
inline constexpr UINT WM_PTAF_COMMAND_ENDED = 1042;
inline constexpr UINT WM_PTAF_SHOW_MESSAGE = 1043;       // wParam the box style, lParam the text
inline constexpr UINT WM_PTAF_REFRESH_CONTROLS = 1044;
inline constexpr UINT WM_PTAF_NOT_RESPONDING = 1045;
inline constexpr UINT WM_PTAF_UPLOAD_PARAMETERS = 1046;  // lParam an SUploadSelection
inline constexpr UINT WM_PTAF_UPLOAD_FILE_NAME = 1047;   // lParam a SUploadGetFileNames
inline constexpr UINT WM_PTAF_HEADER_INFORMATION = 1048; // lParam an SHeaderFormReply
inline constexpr UINT WM_PTAF_UPLOAD_FILE = 1049;        // upload progress: wParam total, lParam name; 0, 0 hides
inline constexpr UINT WM_PTAF_UPLOAD_ENDED = 1050;
inline constexpr UINT WM_PTAF_MOORED_MODE = 1051;        // lParam an SUploadSelection
inline constexpr UINT WM_PTAF_WORKER_STATUS = 1052;      // worker progress: lParam the text
inline constexpr UINT WM_PTAF_ARMING_ENDED = 1053;
inline constexpr UINT WM_PTAF_BUSY = 1054;               // lParam 1 busy, 0 idle
inline constexpr UINT WM_PTAF_SET_TIME_STATE = 1055;     // wParam stage, lParam state
inline constexpr UINT WM_PTAF_SET_BAUD_STATE = 1056;     // lParam state
inline constexpr UINT WM_PTAF_PORT_STATE = 1527;         // lParam 1 opened, 0 closed
inline constexpr UINT WM_PTAF_UPLOAD72PLUS_DIALOG = 1555; // lParam its record
inline constexpr UINT WM_PTAF_RECENT_UPLOAD = 1556;      // lParam the path being written
inline constexpr UINT WM_PTAF_SHOW_CHAR = 2025;          // terminal window: wParam a received character
inline constexpr UINT WM_PTAF_TYPED_CHAR = 2026;         // controller: wParam a typed character
inline constexpr UINT WM_PTAF_SELECT_ALL = 2030;         // terminal window

}  // namespace ptaf
