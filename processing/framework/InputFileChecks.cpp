/*
 * Reads the text header at the start of data files, to decide whether a file is acceptable and to
 * extract its variables and interval. The three readers share one pattern: fetch lines through
 * ReadHeaderLine, handle '*' lines first, and stop at the first failure. They return 1 for success
 * and 0 for failure. The header check appends messages to the caller's lists for ReportCheckLists
 * to show together, while the other two hand back a single error text, which their Reported
 * variants show at once.
 */
#include "processing/framework/InputFileChecks.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/VariableTable.h"
#include "platform/mfc/Afx.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/TextLines.h"

namespace Stepdeck {

// Accepts both kinds of slash, so "a/b\c.hex" gives "c.hex". A path that ends in a slash gives an
// empty name.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never leads to
// fclose.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Looks for the dot in the file name alone, so a dot in a directory name isn't taken for an
// extension. The extension is passed without its dot and compared regardless of case.
bool HasExtension(const std::string& path, const char* extension) {
  const std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

enum class LineResult { kLine, kTooLong, kEnd };

// One header line, its carriage return kept; the buffer holds one more
// character than the limit so that a longer line shows itself.
LineResult ReadHeaderLine(char (&buffer)[kHeaderLineLength + 2], FILE* file) {
  if (TWLfgets(buffer, sizeof buffer, file) == nullptr) return LineResult::kEnd;
  if (std::strlen(buffer) > static_cast<size_t>(kHeaderLineLength)) return LineResult::kTooLong;
  return LineResult::kLine;
}

// The keyword is expected at index 2, as in "# nquan = 5". This is a prefix match, so a longer
// word that begins with the keyword matches as well. The length test keeps line + 2 inside the
// string.
bool KeywordAt(const char* line, const char* keyword) {
  return std::strlen(line) >= 2 && std::strncmp(line + 2, keyword, std::strlen(keyword)) == 0;
}

// A number the line holds from `position`; 0 when there is none.
int NumberAt(const char* line, size_t position) {
  return std::strlen(line) > position ? std::atoi(line + position) : 0;
}

// A blank line arrives as '\r' or as an empty string and still counts as header. Lines starting
// with '*' aren't accepted here, so callers must deal with them first.
bool IsHeaderLead(char c) { return c == '#' || c == ' ' || c == '\r' || c == '\0'; }

void ShowList(const std::vector<std::string>& lines, const char* heading, const char* caption) {
  CStringArray array;
  for (const std::string& line : lines) array.Add(line.c_str());
  TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(array, heading, caption);
}

}  // namespace

// Entries in couldNotOpen are bare paths and get their wording here, while entries in errors are
// already whole sentences. If both lists hold something, two dialogs appear in turn.
void ReportCheckLists(const SCheckLists& lists) {
  if (lists.couldNotOpen.size() > 1) {
    ShowList(lists.couldNotOpen, "The following files could not be opened:", "Input File Error");
  } else if (lists.couldNotOpen.size() == 1) {
    ::MessageBox(nullptr, (lists.couldNotOpen.front() + " could not be opened.").c_str(), "Input File Error",
                 MB_OK | MB_ICONWARNING);
  }
  if (lists.errors.size() > 1) {
    ShowList(lists.errors, "Multiple errors in input files", "Input File Error");
  } else if (lists.errors.size() == 1) {
    ::MessageBox(nullptr, lists.errors.front().c_str(), "Input File Error", MB_OK | MB_ICONWARNING);
  }
}

}  // namespace Stepdeck

using Stepdeck::FileNameOf;
using Stepdeck::kHeaderLineLength;

// Each failure adds one entry to one of the two lists, so a caller can run this over many files
// and report them together.
int CheckInputFileHeader(const std::string& path, std::vector<std::string>& couldNotOpen,
                         std::vector<std::string>& errors, int xmlSelected, int rawInput, int type15) {
  Stepdeck::File file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    couldNotOpen.push_back(path);
    return 0;
  }
  const std::string name = FileNameOf(path);
  const bool hex = Stepdeck::HasExtension(path, "HEX");
  if (rawInput && type15 && xmlSelected && hex) {
    // The literal is split after \x91 because a hex escape takes in every hex digit that follows,
    // and the C of "Collect" is one.
    errors.push_back(tw::os::CrtFormat("To process \x91%s\x92 select \x91"
                                       "Collect real-time data with Castview and/or process real-time .HEX file\x92"
                                       " in the .xmlcon file.",
                                       name.c_str()));
    return 0;
  }
  std::string error = "Header entry ";
  const bool cnv = Stepdeck::HasExtension(path, "cnv");
  // The description lines in the order the writers produce them; each
  // keyword's predecessor must have been met before it.
  static const char* const kKeywords[] = {"nquan", "nvalues", "units", "interval", "start_time", "bad_flag",
                                          "file_type"};
  bool met[7] = {};
  char line[kHeaderLineLength + 2];
  auto fail = [&](const std::string& text) {
    errors.push_back(text + " in " + name + ".");
    return 0;
  };
  for (;;) {
    const auto result = Stepdeck::ReadHeaderLine(line, file.get());
    if (result == Stepdeck::LineResult::kTooLong) return fail("Header line length exceeds buffer length");
    if (result == Stepdeck::LineResult::kEnd) return fail("Unexpected end of file");
    if (line[0] == '*') {
      if (std::strncmp(line, "*END*", 5) != 0) continue;
      // Because each keyword requires its predecessor, having met the last one proves that all
      // seven were there.
      if (cnv && !met[6]) return fail(error + "'file_type' not found");
      return 1;
    }
    // With xmlSelected set, lines may begin with any character, and only *END*, an overlong line,
    // a bad keyword entry or the end of the file stops the loop.
    if (!xmlSelected && !Stepdeck::IsHeaderLead(line[0])) {
      if (rawInput && type15) {
        if (Stepdeck::HasExtension(path, "XML")) {
          errors.push_back(tw::os::CrtFormat(
              "To process \x91%s\x92 select \x91" "Process .XML file uploaded from CTD memory\x92 in the .xmlcon file.",
              name.c_str()));
        } else if (!hex) {
          errors.push_back(
              tw::os::CrtFormat("The input file '%s' has the wrong extension - '.hex' is required.", name.c_str()));
        } else {
          errors.push_back(
              tw::os::CrtFormat("File '%s' is not a valid .HEX data  file. It may be missing *END*.", name.c_str()));
        }
        return 0;
      }
      return fail("Required header *END* line not found");
    }
    // Keywords are tested in table order, and one already met is skipped, so repeated lines are
    // ignored. If "units" turns up before "nvalues", the message names 'nvalues' as not found.
    // This applies to every extension, though only .cnv files must have the full set.
    for (int k = 0; k < 7; ++k) {
      if (met[k] || !Stepdeck::KeywordAt(line, kKeywords[k])) continue;
      if (k > 0 && !met[k - 1]) return fail(error + "'" + kKeywords[k - 1] + "' not found");
      // The value starts at index 10 in "# nquan = 5" and at index 12 in "# nvalues = 100". Text
      // that isn't a number reads as 0 and fails as well.
      if (k == 0 && Stepdeck::NumberAt(line, 10) <= 0) return fail(error + "'nquan' must be > 0");
      if (k == 1 && Stepdeck::NumberAt(line, 12) <= 0) return fail(error + "'nvalues' must be > 0");
      met[k] = true;
      break;
    }
  }
}

int ReadCnvVariables(const std::string& path, CCalcArray& list, const int* excluded, std::string& error) {
  Stepdeck::File file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    error = path + " could not be opened.";
    return 0;
  }
  // New variables are added to this copy, and list is assigned only after the last check, so a
  // failing return comes before that assignment.
  CCalcArray read(list);
  const std::string name = FileNameOf(path);
  auto fail = [&](const std::string& text) {
    error = text + " in " + name + ".";
    return 0;
  };
  // The excluded ids end with -1; a null pointer excludes nothing.
  auto isExcluded = [excluded](int id) {
    for (const int* p = excluded; p != nullptr && *p != -1; ++p) {
      if (*p == id) return true;
    }
    return false;
  };
  int units = -1;  // not met
  int nameLines = 0;
  char line[kHeaderLineLength + 2];
  for (;;) {
    const auto result = Stepdeck::ReadHeaderLine(line, file.get());
    if (result == Stepdeck::LineResult::kTooLong) return fail("Header line length exceeds buffer length");
    if (result == Stepdeck::LineResult::kEnd) return fail("Unexpected end of file");
    if (line[0] == '*') {
      if (std::strncmp(line, "*END*", 5) == 0) break;
      continue;
    }
    if (!Stepdeck::IsHeaderLead(line[0])) return fail("Required header *END* line not found");
    // A "span" line ends the search just as *END* does, so name lines after it aren't read.
    if (Stepdeck::KeywordAt(line, "span")) break;
    if (units == -1 && Stepdeck::KeywordAt(line, "units")) {
      const char c = std::strlen(line) > 10 ? line[10] : '\0';
      // 1 for a value starting with 'e', 0 for 'm', -2 for anything else. As -2 differs from "not
      // met", a later units line can't replace the first.
      units = c == 'e' ? 1 : c == 'm' ? 0 : -2;
      continue;
    }
    if (!Stepdeck::KeywordAt(line, "name")) continue;
    // The units are needed for the name lookup below, so their line must come before the first
    // name line.
    if (units == -1) return fail("Header entry 'units' not found");
    ++nameLines;
    const char* equals = std::strstr(line, "= ");
    if (equals == nullptr) continue;
    const char* start = equals + 2;
    const char* colon = std::strchr(start, ':');
    // In "# name 0 = abc: Some text" the short name runs from after "= " to the colon, giving
    // length 3. Without a colon it runs to the carriage return or the end of the line.
    const size_t length = colon != nullptr ? static_cast<size_t>(colon - start) : std::strcspn(start, "\r");
    // No short name is longer than the table's 19 characters: a longer one is no variable.
    if (length >= sizeof(VARIABLE::name)) continue;
    // Zeroed first, and the length is below the array size, so the copied name stays
    // NUL-terminated.
    VARIABLE variable{};
    std::memcpy(variable.name, start, length);
    // A variable that is unknown or excluded is passed over without an error; only a header that
    // yields none at all fails.
    if (!GetVariableIDFromName(&variable, units) || variable.calcID < 0 || isExcluded(variable.calcID)) continue;
    CCalc* calc = CreateCalcObject(variable.calcID);
    if (calc == nullptr) continue;
    calc->SetUnitID(variable.unitID);
    calc->SetOrdinal(variable.ordinal);
    // This type alone takes its sensor name from the text after the colon, less one leading space.
    if (auto* user = dynamic_cast<CUserPolynomialCalc*>(calc); user != nullptr && colon != nullptr) {
      const char* text = colon[1] == ' ' ? colon + 2 : colon + 1;
      user->SetSensorName(std::string(text, std::strcspn(text, "\r")));
    }
    read.Add(calc);
  }
  // Counted among the variables this header gave, not those the list held before.
  // Name lines whose variables are all unknown or not the module's are there, yet give nothing to work on.
  if (read.GetSize() == list.GetSize())
    return fail(nameLines == 0 ? "'name' header entries were not found"
                               : "None of the variables of the 'name' header entries can be processed");
  list = read;
  return 1;
}

// On failure, unit and value keep what the caller had in them.
int ReadCnvInterval(const std::string& path, std::string& unit, std::string& value, std::string& error) {
  Stepdeck::File file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    error = path + " could not be opened.";
    return 0;
  }
  const std::string name = FileNameOf(path);
  auto fail = [&](const std::string& text) {
    error = text + " in " + name + ".";
    return 0;
  };
  char line[kHeaderLineLength + 2];
  for (;;) {
    const auto result = Stepdeck::ReadHeaderLine(line, file.get());
    if (result == Stepdeck::LineResult::kTooLong) return fail("Header line exceeds buffer length");
    if (result == Stepdeck::LineResult::kEnd) return fail("Unexpected end of file");
    if (line[0] == '*') {
      if (std::strncmp(line, "*END*", 5) == 0) return fail("Interval is missing");
      continue;
    }
    if (!Stepdeck::IsHeaderLead(line[0])) return fail("Required header *END* line not found");
    // The interval is expected before start_time, the same order CheckInputFileHeader enforces, so
    // the search can stop here.
    if (Stepdeck::KeywordAt(line, "start_time")) return fail("Interval is missing");
    if (!Stepdeck::KeywordAt(line, "interval")) continue;
    // "# interval = seconds: 0.5" has its value at index 13, which gives unit "seconds" and value
    // "0.5". A line with nothing there gives two empty strings and still returns 1.
    const std::string text = std::strlen(line) > 13 ? std::string(line + 13) : std::string();
    const size_t colon = text.find(':');
    unit = text.substr(0, colon);
    value.clear();
    if (colon != std::string::npos) {
      // Starts past the colon and one space, and stops at the first character that is neither
      // digit nor dot, which leaves out the carriage return. The cast is needed because isdigit is
      // undefined for negative char values.
      for (size_t i = colon + 2; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
           ++i) {
        value += text[i];
      }
    }
    return 1;
  }
}

namespace Stepdeck {

namespace {

// Returns the result unchanged so that callers can show the message and pass the outcome on in one
// expression.
int Reported(int result, const std::string& error) {
  if (!result) ::MessageBox(nullptr, error.c_str(), "Input File Error", MB_OK | MB_ICONWARNING);
  return result;
}

}  // namespace

int ReadCnvVariablesReported(const std::string& path, CCalcArray& list, const int* excluded) {
  std::string error;
  // The error is bound by reference and read only inside Reported, after the reader has filled it,
  // so the order in which the arguments are evaluated doesn't matter.
  return Reported(ReadCnvVariables(path, list, excluded, error), error);
}

int ReadCnvIntervalReported(const std::string& path, std::string& unit, std::string& value) {
  std::string error;
  return Reported(ReadCnvInterval(path, unit, value, error), error);
}

// Both the id and the ordinal must match; null entries are skipped.
bool HasVariable(const CCalcArray& variables, int calcID, int ordinal) {
  for (int i = 0; i < variables.GetSize(); ++i) {
    const CCalc* v = variables.GetAt(i);
    if (v != nullptr && v->GetCalcID() == calcID && v->GetOrdinal() == ordinal) return true;
  }
  return false;
}

// Only ordinal 0 counts, so a list that holds one of these ids solely under a higher ordinal gives
// false.
bool HasPressureVariable(const CCalcArray& variables) {
  for (int id : {64, 65, 67, 95})
    if (HasVariable(variables, id, 0)) return true;
  return false;
}

}  // namespace Stepdeck
