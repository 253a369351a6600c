#pragma once
// Window messages between a module's processing thread, its algorithm
// library and its File Setup page. All but WM_STEPDECK_THREAD_ENDED are sent.
#include "platform/os/Messages.h"

// From the algorithm library.
inline constexpr UINT WM_STEPDECK_PROGRESS_RANGE = 1025;  // wParam low, lParam high (0, 100)
inline constexpr UINT WM_STEPDECK_PROGRESS_POS = 1026;    // wParam percent
inline constexpr UINT WM_STEPDECK_CANNOT_FINISH = 1027;   // wParam text or null
inline constexpr UINT WM_STEPDECK_QUESTION = 1028;        // wParam question; answer in the state word
// From the processing thread.
inline constexpr UINT WM_STEPDECK_RUN_BEGINS = 1029;      // wParam number of files
inline constexpr UINT WM_STEPDECK_RUN_COMPLETE = 1030;    // wParam index reached
inline constexpr UINT WM_STEPDECK_FILE_BEGINS = 1031;     // wParam index, lParam file name
inline constexpr UINT WM_STEPDECK_FILE_DONE = 1032;       // wParam index, lParam file name
inline constexpr UINT WM_STEPDECK_RUN_STOPPED = 1033;     // wParam index
inline constexpr UINT WM_STEPDECK_THREAD_ENDED = 1034;    // posted
// From the sheet and the page.
inline constexpr UINT WM_STEPDECK_START_STOP = 1035;
inline constexpr UINT WM_STEPDECK_DEFAULT_DATA_SETUP = 1036;
inline constexpr UINT WM_STEPDECK_DEFAULT_FILE_SETUP = 1037;
inline constexpr UINT WM_STEPDECK_OPEN_RECENT = 1038;     // wParam index
// From data conversion: the start-time prompt, lParam its record.
inline constexpr UINT WM_STEPDECK_PROMPT_START_TIME = 1040;

// The state word while a file is processed, and the answers to a question.
inline constexpr int kStepdeckStateProcessing = 3;
inline constexpr int kStepdeckAnswerYes = 1;
inline constexpr int kStepdeckAnswerNo = 2;
