#pragma once
// PortalkAF's program-wide state, held once by the main window: the
// configured pair, the paths, the Configure indexes, the flags the commands,
// the terminal window and the instrument classes share, and the texts they
// collect. Flags are the forms' truth values; PortOpen is 1 while the port is
// set up.
#include <cstdint>
#include <string>

#include "classic/portalkaf/main/AutoFireProgram.h"

namespace portalkaf {

struct SProgramState {
  std::string InstrumentType;    // "TWL69", "TWL69plus", "TWL72", "TWL91", "AFMonly", "TWL67plus V2"
  std::string AutoFireTypeName;  // "AFM" or "TWL96"
  std::string InstrumentVersion;
  std::string InstrumentMode;
  std::string SettingsFilePath;
  std::string ConfigFileName;
  std::string ConfigPath;  // folders end with their separator
  std::string DataPath;
  int16_t ConfigIndex = -9;
  int16_t NewConfigIndex = -9;
  int16_t PortOpen = 0;
  bool Connected = false;
  bool PromptSeen = false;
  bool CharsArrived = false;  // a carriage return came (cleared by a reply wait and its ticks)
  bool TimeUp = false;
  bool CollectReply = false;
  bool Capturing = false;
  bool Logging = false;
  bool Diagnosing = false;
  bool UserCancel = false;
  bool ConnectAborted = false;
  bool FileDialogCancel = false;
  bool PortSettingsChanged = false;
  bool ConfigFileIsEmpty = false;
  bool Uploading = false;  // the upload-in-progress flag the progress window reads
  std::string ReplyBuffer;
  std::string PromptBuffer;
  std::string StatusText;
  std::string HeaderText;
  int UserAnswer = 0;  // 6 yes, 7 no, 2 cancel
  // Ticks of the upload timer without a new character.
  int32_t UploadIdleTicks = 0;
  // The pressure coefficients the last programming of a TWL 69 or TWL 72 loaded.
  SPressureCoefficients PressureCoefficients;
  // Carriage returns received so far: each reply wait counts its own.
  uint64_t LineEnds = 0;
};

}  // namespace portalkaf
