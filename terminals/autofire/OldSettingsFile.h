#pragma once
// The instrument settings files of PortalkAF before 2.0: 104 lines, a value
// each (the instrument word, the sampler word, then the settings that the
// configuration classes' ImportOldIni convert).
#include <string>
#include <vector>

namespace ptaf {

enum EOldSettingsFileResult : int {
  kOldFileRead = 0,
  kOldFileCannotBeOpened = 1,
  kOldFileNotValid = 2,
};

// The file's lines, each with its line end: kOldFileRead, or why not. A file
// of other than 104 lines is not valid, nor one with a line longer than 259
// characters (logged): such a line is never cut or run into the next value.
int ReadOldSettingsFile(const std::string& path, std::vector<std::string>* lines);

// The configuration type that the instrument and sampler words name
// (compared without regard to case, trimmed of double quotes and line ends),
// or -1 when they name none.
int OldSettingsConfigurationType(const std::vector<std::string>& lines);

}  // namespace ptaf
