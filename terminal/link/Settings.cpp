/*
 * Maps key indices to key names and reads or writes their values in the settings file through the
 * profile calls. SetIniFileName has to run first, since it fills the path that the later calls
 * pass on. An indexed call takes its section from the current application row and its key from the
 * table; calls that name their own section skip both lookups. Either way they end in ReadString,
 * ReadInt or WriteString, which take the lock themselves. It is not recursive, so none of them may
 * be called with it held.
 */
#include "terminal/link/Settings.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/os/Profile.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

struct KeyName {
  int index;
  const char* key;
};

// The indices have gaps (12 is followed by 21), so a row is found by searching, not by position.
// The strings are the keys in users' settings files: renaming one leaves the value saved under the
// old key unread.
const KeyName kKeys[] = {
    {0, "Prompt0"},
    {1, "Prompt1"},
    {2, "Prompt2"},
    {3, "Prompt3"},
    {4, "Prompt4"},
    {5, "Prompt5"},
    {6, "Prompt6"},
    {7, "Prompt7"},
    {8, "Prompt8"},
    {9, "Prompt9"},
    {10, "Prompt10"},
    {11, "Prompt11"},
    {KEY_INCLUDE_HEADER_INFORMATION, "IncludeHeaderInformation"},
    {KEY_SERIAL_PORT, "SerialPort"},
    {KEY_BAUD_RATE, "BaudRate"},
    {KEY_FIXED_ID, "FixedID"},
    {KEY_USE_FIXED_ID, "UseFixedID"},
    {KEY_UPLOAD_PATH, "UploadPath"},
    {KEY_CAPTURE_PATH, "CapturePath"},
    {KEY_CONVERT_PATH, "ConvertPath"},
    {KEY_CONVERT_OUTPUT_PATH, "ConvertOutputPath"},
    {KEY_CONVERT_OUTPUT_DEFAULT_OPTION, "ConvertOutputDefaultOption"},
    {KEY_UPLOAD_FORMAT, "UploadFormat"},
    {KEY_SCRIPT_PATH, "ScriptPath"},
    {KEY_SCRIPT_FILE, "ScriptFile"},
    {KEY_SCRIPT_RESULTS_PATH, "ScriptResultsPath"},
    {KEY_DIAGNOSTICS_LOG_PATH, "DiagnosticsLogPath"},
    {KEY_DIAGNOSTICS_LOG_LEVEL, "DiagnosticsLogLevel"},
    {KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, "DiagnosticsLogKeepALog"},
    {KEY_COMMAND_FILE, "CommandFile"},
    {KEY_COMMAND_FILE_PATH, "CommandFilePath"},
    {KEY_OUTPUT_DENSITY, "OutputDensity"},
    {KEY_OUTPUT_SALINITY, "OutputSalinity"},
    {KEY_OUTPUT_SOUND_VELOCITY, "OutputSoundVelocity"},
    {KEY_OUTPUT_TIME, "OutputTime"},
    {KEY_OUTPUT_DEPTH, "OutputDepth"},
    {KEY_INSERT_DEPLOYMENT_PRESSURE, "InsertDeploymentPressure"},
    {KEY_DEPLOYMENT_PRESSURE, "DeploymentPressure"},
    {KEY_LATITUDE, "Latitude"},
    {KEY_TIME_UNIT, "TimeUnit"},
    {KEY_RESET_JULIAN_DAYS, "ResetJulianDays"},
    {KEY_BRIEF_HEADER_FOR_OXBOWS, "BriefHeaderForOxbows"},
    {KEY_UPLOAD_FOLDER_72PLUS, "UploadFolder72plus"},
    {KEY_SUB_FOLDER_OPTION_72PLUS, "SubFolderOption72plus"},
    {KEY_BLOCK_SIZE_72PLUS, "BlockSize72plus"},
    {KEY_TWL83_CONVERT_FILE_TYPE, "TWL83ConvertFileType"},
    {KEY_UPLOAD_FOLDER_USB, "UploadFolderUSB"},
    {KEY_TWL97_TIME_OPTION, "TWL97TimeOption"},
    {KEY_TWL97_CUSTOM_OFFSET_SECONDS, "TWL97CustomOffsetSeconds"},
    {KEY_USB_UPLOAD_ALL_SEQUENTIAL, "USB_UploadAllSequential"},
    {KEY_USB_OPTIONS_EXECUTE_PATH, "USB_OPTIONS_ExecutePath"},
    {KEY_CONNECT_AT_STARTUP, "Connect_at_Startup"},
};

constexpr const char* kBadKey = "this_is_not_the_correct_key";
constexpr const char* kDataConversionSection = "Data Conversion";
constexpr const char* kPromptLaunchUnitizeKey = "Prompt launch Unitize after Minnow upload";
constexpr std::size_t kMaxPath = 260;

// The one lock of the settings: the file name and path, and every read and
// write of the file.
std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}
char g_iniFileName[kMaxPath + 1] = {};
char g_iniFullPath[kMaxPath + 1] = {};

// strncpy writes no terminator when the source has 260 characters or more; the zero at index 260
// closes the text, which is why the buffers have 261 bytes.
void CopyPath(char* to, const char* from) {
  std::strncpy(to, from, kMaxPath);
  to[kMaxPath] = '\0';
}

// The profile calls of a key of the current row's section, or of a section
// of its own, under the lock.
unsigned long ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                         unsigned long size) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  return GetPrivateProfileString(section, key, defaultValue, buffer, static_cast<DWORD>(size), g_iniFullPath);
}

// The result is unsigned: a default of -1 comes back as 4294967295 until the caller casts it to
// int.
unsigned int ReadInt(const char* section, const char* key, int defaultValue) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  return GetPrivateProfileInt(section, key, defaultValue, g_iniFullPath);
}

// A null text makes the profile call delete the key, and a null key the whole section, so pass an
// empty string to store an empty value.
int WriteString(const char* section, const char* key, const char* text) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  return WritePrivateProfileString(section, key, text, g_iniFullPath) ? 1 : 0;
}

}  // namespace

void SetIniFileName(const char* name) {
  if (name == nullptr) name = "";
  std::string folder;
  static const char* const kFolders[] = {"LOCALAPPDATA", "Tarnwell", "IniFiles"};
  // Done before the lock is taken, so that work on the disk does not hold up threads reading
  // settings.
  const bool haveFolder = TWUtility::GetOrCreateFolder(folder, kFolders, 3) != 0;
  std::lock_guard<std::mutex> hold(SettingsLock());
  CopyPath(g_iniFileName, name);
  // The bare name goes in first as the fallback, and the joined path replaces it only if it fits
  // whole. A 50-character folder with a 230-character name gives 280, over 260, so the bare name
  // stays.
  CopyPath(g_iniFullPath, name);
  if (haveFolder) {
    const std::string full = folder + g_iniFileName;
    if (full.size() <= kMaxPath) CopyPath(g_iniFullPath, full.c_str());
  }
}

const char* GetIniFileName() { return g_iniFileName; }

unsigned long GetStringFromIniFileSection(const char* section, const char* key, const char* defaultValue, char* buffer,
                                          unsigned long size) {
  return ReadString(section, key, defaultValue, buffer, size);
}

int WriteStringToIniFileSection(const char* section, const char* key, const char* text) {
  return WriteString(section, key, text);
}
const char* GetIniFullPath() { return g_iniFullPath; }

const char* GetIniFileSectionName() {
  return GetApplicationData(static_cast<unsigned>(GetApplication()))->m_szIniSection;
}

// The result is never null, so a wrong index such as 20 cannot turn a write into the deletion of a
// section; the value lands under the bad key instead.
const char* GetKeyStringFromIndex(int index) {
  for (const KeyName& k : kKeys)
    if (k.index == index) return k.key;
  char line[96];
  std::snprintf(line, sizeof line, "Programmer error - bad index in GetKeyStringFromIndex: %d.\n", index);
  TWUtility::CDiagnostics::Log(line, TWUtility::CDiagnostics::LOG_INFORMATION);
  return kBadKey;
}

// Both lookups are finished before WriteString locks, so the log line for a bad index is written
// outside the lock.
int WriteStringToIniFile(int index, const char* text) {
  return WriteString(GetIniFileSectionName(), GetKeyStringFromIndex(index), text);
}

unsigned long GetStringFromIniFile(int index, const char* defaultValue, char* buffer, unsigned long size) {
  return ReadString(GetIniFileSectionName(), GetKeyStringFromIndex(index), defaultValue, buffer, size);
}

unsigned int GetIntFromIniFile(int index, int defaultValue) {
  return ReadInt(GetIniFileSectionName(), GetKeyStringFromIndex(index), defaultValue);
}

// The number comes back as stored, so a file edited to hold 2 gives 2: test for non-zero, not for
// 1.
int GetOption_BriefHeaderForOxbows() {
  return static_cast<int>(GetIntFromIniFile(KEY_BRIEF_HEADER_FOR_OXBOWS, 0));
}

void SetOption_BriefHeaderForOxbows(int on) { WriteStringToIniFile(KEY_BRIEF_HEADER_FOR_OXBOWS, on ? "1" : "0"); }

int GetOption_PromptLaunchUnitize() {
  return static_cast<int>(ReadInt(kDataConversionSection, kPromptLaunchUnitizeKey, 1));
}

void SetOption_PromptLaunchUnitize(int on) {
  WriteString(kDataConversionSection, kPromptLaunchUnitizeKey, on ? "1" : "0");
}

}  // namespace TWTerminal
