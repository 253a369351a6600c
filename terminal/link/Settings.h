#pragma once
// The settings file that every program of the terminal suite shares
// ("PortalkV2.ini" unless the command line names another), in the per-user
// settings folder. Each program keeps its keyed settings in the section of its
// application row; keys are addressed by the small indices of the key table.
//
// Every access goes through one lock of the library, so a worker thread may
// write while the user-interface thread reads.
#include "platform/os/Win.h"

namespace TWTerminal {

// Key indices (the key table; any other index is invalid).
enum EIniKey {
  KEY_PROMPT0 = 0,  // ... KEY_PROMPT0 + 11: the twelve header prompts
  KEY_INCLUDE_HEADER_INFORMATION = 12,
  KEY_SERIAL_PORT = 21,
  KEY_BAUD_RATE = 22,
  KEY_FIXED_ID = 23,
  KEY_USE_FIXED_ID = 24,
  KEY_UPLOAD_PATH = 31,
  KEY_CAPTURE_PATH = 32,
  KEY_CONVERT_PATH = 33,
  KEY_CONVERT_OUTPUT_PATH = 34,
  KEY_CONVERT_OUTPUT_DEFAULT_OPTION = 35,
  KEY_UPLOAD_FORMAT = 36,
  KEY_SCRIPT_PATH = 41,
  KEY_SCRIPT_FILE = 42,
  KEY_SCRIPT_RESULTS_PATH = 43,
  KEY_DIAGNOSTICS_LOG_PATH = 51,
  KEY_DIAGNOSTICS_LOG_LEVEL = 52,
  KEY_DIAGNOSTICS_LOG_KEEP_A_LOG = 53,
  KEY_COMMAND_FILE = 61,
  KEY_COMMAND_FILE_PATH = 62,
  KEY_OUTPUT_DENSITY = 63,
  KEY_OUTPUT_SALINITY = 64,
  KEY_OUTPUT_SOUND_VELOCITY = 65,
  KEY_OUTPUT_TIME = 67,
  KEY_OUTPUT_DEPTH = 68,
  KEY_INSERT_DEPLOYMENT_PRESSURE = 69,
  KEY_DEPLOYMENT_PRESSURE = 70,
  KEY_LATITUDE = 71,
  KEY_TIME_UNIT = 72,
  KEY_RESET_JULIAN_DAYS = 73,
  KEY_BRIEF_HEADER_FOR_OXBOWS = 74,
  KEY_UPLOAD_FOLDER_72PLUS = 75,
  KEY_SUB_FOLDER_OPTION_72PLUS = 76,
  KEY_BLOCK_SIZE_72PLUS = 77,
  KEY_TWL83_CONVERT_FILE_TYPE = 78,
  KEY_UPLOAD_FOLDER_USB = 79,
  KEY_TWL97_TIME_OPTION = 80,
  KEY_TWL97_CUSTOM_OFFSET_SECONDS = 81,
  KEY_USB_UPLOAD_ALL_SEQUENTIAL = 82,
  KEY_USB_OPTIONS_EXECUTE_PATH = 83,
  KEY_CONNECT_AT_STARTUP = 84,
};

// Keeps at most 260 characters of `name` as the file name, and as the full
// path the name in the settings folder (made when missing), or the bare name
// when the folder cannot be had or the path would pass 260 characters.
// Call it after TWUtility::CheckOldIniPath has moved an old copy of the file.
void SetIniFileName(const char* name);
const char* GetIniFileName();
const char* GetIniFullPath();
// The settings section of the current application row.
const char* GetIniFileSectionName();

// The key of the table; for any other index the harmless key
// "this_is_not_the_correct_key", after a log line that tells of the fault.
const char* GetKeyStringFromIndex(int index);

// In the current row's section of the settings file. Non-zero on success.
int WriteStringToIniFile(int index, const char* text);
// At most size characters with the terminator; `defaultValue` when the key is
// missing. The number of characters copied.
unsigned long GetStringFromIniFile(int index, const char* defaultValue, char* buffer, unsigned long size);
unsigned int GetIntFromIniFile(int index, int defaultValue);

// A key of a section of its own in the settings file ("Data Conversion"),
// under the same lock.
unsigned long GetStringFromIniFileSection(const char* section, const char* key, const char* defaultValue, char* buffer,
                                          unsigned long size);
int WriteStringToIniFileSection(const char* section, const char* key, const char* text);

// Brief .hex headers for Oxbow Plus instruments (key 74, default off).
int GetOption_BriefHeaderForOxbows();
void SetOption_BriefHeaderForOxbows(int on);
// Offer data conversion after an upload: one option for every program, in the
// "Data Conversion" section (default on).
int GetOption_PromptLaunchUnitize();
void SetOption_PromptLaunchUnitize(int on);

}  // namespace TWTerminal
