/*
 * Moves the plot settings between memory and a text of one value a line, driven by a table that
 * ties each line position to a member and its kind. Reading from a file and from a string both
 * start from fresh defaults and pass each line to the same setter. Writing builds the complete
 * text first and then replaces the file with it. The line reader and the number and range parsers
 * here also serve the loader of the data files.
 */
#include "tools/plotter/PlotSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mfc/OleDateTime.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/mfc/MessageBoxes.h"
#include "processing/launchers/folders/Folders.h"

namespace {

// The members in file order, each with how it is written and read.
enum class Kind { Text, Int, Colour };
// Only the member pointer that matches kind is set; the other two are null, so kind must be tested
// before one is used.
struct Field {
  Kind kind;
  CString PlotSettings::*text;
  int PlotSettings::*number;
  COLORREF PlotSettings::*colour;
};
constexpr Field T(CString PlotSettings::*m) { return {Kind::Text, m, nullptr, nullptr}; }
constexpr Field I(int PlotSettings::*m) { return {Kind::Int, nullptr, m, nullptr}; }
constexpr Field C(COLORREF PlotSettings::*m) { return {Kind::Colour, nullptr, nullptr, m}; }

using S = PlotSettings;
// The file carries no names, so this order is its format: moving or inserting an entry makes
// existing files read into the wrong members.
const Field kFields[] = {
    T(&S::Title),          I(&S::TitleFontSize),       I(&S::AxisTitleFontSize),  I(&S::AxisLabelFontSize),
    C(&S::TitleColor),     C(&S::BackgroundColor),     I(&S::PlotAllData),        I(&S::ScansToSkip),
    I(&S::XAxisType),      I(&S::XGridStyle),          T(&S::XLabel),             C(&S::XLabelColor),
    C(&S::XGridColor),     I(&S::XAutoScale),          T(&S::XMaximum),           T(&S::XMinimum),
    I(&S::XSigDigits),     I(&S::XMajorDivisions),     I(&S::XMinorDivisions),    I(&S::LeftType),
    I(&S::LeftGridStyle),  T(&S::LeftLabel),           C(&S::LeftColor),          C(&S::LeftGridColor),
    I(&S::LeftAutoScale),  T(&S::LeftMaximum),         T(&S::LeftMinimum),        I(&S::LeftSigDigits),
    I(&S::LeftMajorDivisions), I(&S::LeftMinorDivisions), I(&S::LeftLineWidth),   I(&S::RightType),
    I(&S::RightGridStyle), T(&S::RightLabel),          C(&S::RightColor),         C(&S::RightGridColor),
    I(&S::RightAutoScale), T(&S::RightMaximum),        T(&S::RightMinimum),       I(&S::RightSigDigits),
    I(&S::RightMajorDivisions), I(&S::RightMinorDivisions), I(&S::RightLineWidth), T(&S::LastDataFile),
};
// Adding or dropping an entry stops the build here until the count is changed as well.
static_assert(sizeof kFields / sizeof kFields[0] == 44);

}  // namespace

int ReadLine(char* buffer, int size, FILE* file) {
  buffer[0] = '\0';
  if (size < 2 || !file || !std::fgets(buffer, size, file)) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t n = std::strlen(buffer);
  // "ab" with CR LF is four bytes, leaves "ab" and returns 3. An empty line returns 1, which keeps
  // it apart from the 0 at the end of the file. A line longer than the buffer arrives in pieces
  // over several calls.
  int read = static_cast<int>(n);
  if (n && buffer[n - 1] == '\n') {
    buffer[--n] = '\0';
    if (n && buffer[n - 1] == '\r') {
      buffer[--n] = '\0';
      --read;  // CR LF is one line end to a text-mode read
    }
  }
  return read;
}

int BuildSettingsPath(PlotRunState& run) {
  const char* const names[] = {"USERPROFILE", "Local Settings", "Apps", "Tarnwell"};
  std::string folder;
  if (!TWUtility::GetOrCreateFolder(folder, names, 4)) {
    char windows[MAX_PATH] = "";
    GetWindowsDirectory(windows, MAX_PATH);
    folder = windows;
  }
  // The whole folder path is kept: cut short, it would name another folder.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  run.SettingsPath = folder + "Plot83.cfg";
  return 1;
}

double LeadingNumber(const char* text, bool* ok) {
  char* end = nullptr;
  const double v = std::strtod(text ? text : "", &end);
  // Trailing text is accepted: "12.5 abc" gives 12.5 and true. Null, or text with no number at its
  // start, gives 0 and false.
  if (ok) *ok = text && end != text;
  return v;
}

bool RangeValue(const CString& text, bool dates, double& value) {
  if (dates) {
    COleDateTime t;
    // A date that cannot be read leaves value untouched, while a failed number below sets it to 0.
    if (!t.ParseDateTime(text)) return false;
    value = t.m_dt;
    return true;
  }
  bool ok = false;
  value = LeadingNumber(text, &ok);
  return ok;
}

namespace {

// One line of the file into its member; a number that is not there keeps the member.
void SetField(const Field& f, const char* line, PlotSettings& settings) {
  if (f.kind == Kind::Text) {
    settings.*f.text = line;
    return;
  }
  char* end = nullptr;
  errno = 0;
  if (f.kind == Kind::Int) {
    const long v = std::strtol(line, &end, 10);
    // When strtol consumes nothing, end equals line and the member keeps its value.
    if (end != line) settings.*f.number = static_cast<int>(v);
  } else {
    // Colours use the unsigned parser because a value such as 4294967295 does not fit a signed
    // 32-bit long.
    const unsigned long v = std::strtoul(line, &end, 10);
    if (end != line) settings.*f.colour = static_cast<COLORREF>(v);
  }
}

}  // namespace

void ReadSettings(const char* path, PlotSettings& settings) {
  settings = PlotSettings();
  FILE* file = std::fopen(path, "r");
  if (!file) return;
  char line[1024];
  for (const Field& f : kFields) {
    // An empty line inside the file returns 1, not 0, so it does not end the loop and sets a text
    // member to empty.
    if (ReadLine(line, sizeof line, file) == 0 && std::feof(file)) break;  // the rest keep their defaults
    SetField(f, line, settings);
  }
  std::fclose(file);
}

std::string SettingsText(const PlotSettings& settings) {
  std::string bytes;
  for (const Field& f : kFields) {
    switch (f.kind) {
      case Kind::Text: bytes += (settings.*f.text).str(); break;
      case Kind::Int: bytes += std::to_string(settings.*f.number); break;
      case Kind::Colour: bytes += std::to_string(static_cast<unsigned long>(settings.*f.colour)); break;
    }
    bytes += "\r\n";
  }
  return bytes;
}

void SettingsFromText(const std::string& text, PlotSettings& settings) {
  settings = PlotSettings();
  std::size_t at = 0;
  for (const Field& f : kFields) {
    if (at >= text.size()) break;
    std::size_t end = text.find('\n', at);
    // A last line without a line end still counts; at then lands past the size and the check above
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SetField(f, line.c_str(), settings);
    at = end + 1;
  }
}

bool WriteSettings(const char* path, const PlotSettings& settings) {
  const std::string bytes = SettingsText(settings);
  if (tw::os::ReplaceFileContents(path, bytes)) return true;
  const std::string text = std::string("Could not Open ") + path + " for writing";
  AfxMessageBox(text.c_str(), MB_OK);
  return false;
}
