/*
 * Reads an old settings file into a list of lines and derives the configuration type from the
 * first two. The reader checks line length and line count only; what the words mean is left to the
 * second function, which expects the reader's list.
 */
#include "terminals/autofire/OldSettingsFile.h"

#include <strings.h>

#include <fstream>

#include "platform/os/NumberFormat.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

namespace {

constexpr std::size_t kMaxLineLength = 259;
constexpr std::size_t kMaxLinesRead = 150;

std::string Word(const std::string& text) {
  // Strips double quotes and line ends from both ends, but not blanks: "TWL69" in quotes with a
  // line end gives TWL69.
  const std::size_t first = text.find_first_not_of("\"\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of("\"\r\n") - first + 1);
}

bool Is(const std::string& word, const char* name) { return strcasecmp(word.c_str(), name) == 0; }

}  // namespace

int ReadOldSettingsFile(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return kOldFileCannotBeOpened;
  std::string line;
  // Stops after 151 lines, already too many for a valid file, so an overlong file is not read to
  // its end.
  while (lines->size() <= kMaxLinesRead && std::getline(file, line)) {
    // The '\r' that binary mode leaves in the line is not counted: 259 characters plus '\r' pass,
    // 260 do not.
    const std::size_t length = line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0);
    if (length > kMaxLineLength) {
      TWUtility::CDiagnostics::Log(
          tw::os::CrtFormat("The file '%s' is not valid: line %zu is longer than %zu characters.", path.c_str(),
                            lines->size() + 1, kMaxLineLength)
              .c_str(),
          TWUtility::CDiagnostics::LOG_ERRORS);
      return kOldFileNotValid;
    }
    // getline meets the end of the file when the last line has no '\n', so a line end is put back
    // only where the file had one.
    if (!file.eof()) line += '\n';
    lines->push_back(line);
  }
  return lines->size() == kOldIniLines ? kOldFileRead : kOldFileNotValid;
}

int OldSettingsConfigurationType(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return -1;
  const std::string instrument = Word(lines[0]);
  const std::string sampler = Word(lines[1]);
  // This instrument word decides alone, so it is tested before the sampler word can reject the
  // file.
  if (Is(instrument, "TWL67plus V2")) return kHoldfast2plus;
  const bool afm = Is(sampler, "AFM");
  if (!afm && !Is(sampler, "TWL96")) return -1;
  // From here the sampler word picks the half of the pair: TWL72 with AFM gives kAFM72, with TWL96
  // kSipper72.
  if (Is(instrument, "TWL69")) return afm ? kAFM69 : kSipper69;
  if (Is(instrument, "TWL69plus")) return afm ? kAFM69plus : kSipper69plus;
  if (Is(instrument, "TWL72")) return afm ? kAFM72 : kSipper72;
  if (Is(instrument, "TWL91")) return afm ? kAFM91 : kSipper91;
  if (Is(instrument, "AFMonly")) return afm ? kAFMNoCTD : kSipperNoCTD;
  return -1;
}

}  // namespace ptaf
