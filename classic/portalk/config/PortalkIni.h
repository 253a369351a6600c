#pragma once
// Portalk.ini: the program keys, then one section per instrument type in
// type order with that type's configuration record. Plain text, CR LF line
// ends; whole numbers are written with a sign position and a trailing blank,
// flags as True or False. The file is written whole (or the old one kept)
// and read line by line: a key counts at the start of its line only, and only
// a line that starts with "[" starts a section, so a header prompt holding
// "Mode=" or a folder holding "[" is read back as it was written.
#include <array>
#include <cstdint>
#include <string>

#include "classic/portalk/common/ProgramVersion.h"
#include "classic/portalk/config/ConfigInfo.h"

namespace portalk {

// The program's own keys.
struct SProgramRecord {
  std::string LastInstType = "TWL69plus";
  int32_t MainLeft = 525;  // twips
  int32_t MainTop = 1195;
  int32_t MainWidth = 11075;
  int32_t MainHeight = 7275;
  std::string DataPath;  // the folder last used by a file dialog
  int16_t CycleBaud = 1;  // 1: cycle baud rates when connecting, 0: the stored rate only

  bool operator==(const SProgramRecord&) const = default;
};

// The program settings: its record and the stored record of every type.
struct SPortalkSettings {
  SProgramRecord program;
  std::array<ConfigInfo, 22> InstConfig;

  bool operator==(const SPortalkSettings&) const = default;
};

// A type's default record as its class gives it, made to agree with itself
// where the program relies on it: the baud is the number of its baud text,
// the parity "E" when even parity is chosen else "N", 8 data bits when the
// 8-bit option is chosen else 7, and the port COM1.
ConfigInfo NormalisedDefault(ConfigInfo record);

// The file's bytes for `settings`.
std::string PortalkIniText(const SPortalkSettings& settings, const classic::SProgramVersion& version);

enum class EIniRead { kRead, kMissing, kFailed };
// Reads the file over `settings` (which holds the defaults): each key read
// replaces its field, a section named by no type is read into the first
// type's record, at most 12 Header= lines of a section fill the prompts.
// kFailed when a value could not be converted or the file not read; the
// values read before stay.
EIniRead ReadPortalkIni(const std::string& path, SPortalkSettings& settings);

enum class EIniWrite { kWritten, kCannotOpen, kFailed };
// Replaces the file whole; on any failure the file as it was stays.
EIniWrite WritePortalkIni(const std::string& path, const SPortalkSettings& settings,
                          const classic::SProgramVersion& version);

}  // namespace portalk
