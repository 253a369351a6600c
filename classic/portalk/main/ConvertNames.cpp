/*
 * Derives output names by finding the dot within the file name, past the last path separator.
 */
#include "classic/portalk/main/ConvertNames.h"

#include "platform/os/Files.h"

namespace portalk {

namespace {

// Where the file name begins in `path`.
std::size_t FileNameStart(const std::string& path) {
  const std::size_t separator = tw::os::LastPathSeparator(path);
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string ConvertedName(const std::string& input) {
  const std::size_t start = FileNameStart(input);
  const std::size_t dot = input.rfind('.');
  // Without the test against start, a dot in a folder name would count as the extension.
  if (dot != std::string::npos && dot >= start && input.compare(dot + 1, std::string::npos, "asc") == 0)
    return input.substr(0, dot) + ".cnv";
  return input + ".cnv";
}

std::string ChosenConvertedName(const std::string& chosen) {
  // Cuts at the first dot: "run.v1.asc" gives "run.cnv", where ConvertedName gives "run.v1.cnv".
  const std::size_t dot = chosen.find('.', FileNameStart(chosen));
  if (dot == std::string::npos) return chosen + ".cnv";
  return chosen.substr(0, dot + 1) + "cnv";
}

}  // namespace portalk
