/*
 * Turns the lines of a key=value file into fields of an SAcqSettings. ReadAcqSettings cuts each
 * line into key and value and looks the key up in one table, whose entries each check the value
 * and store it. The checks rest on a few small parsers that return false for text they refuse, and
 * that false travels back through the table entry to become a line in `problems`. Reading goes on
 * after a bad line, so one pass gathers the problems of the whole file.
 */
#include "platform/acq/AcqSettings.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "castview/hub/acqframes/AcqProtocol.h"

namespace tw::acq {

namespace {

// Text made only of blanks gives an empty string. The '\r' in the set matters for files with CRLF
// line ends, since getline takes off just the '\n'.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Takes the text only if strtod uses all of it, so "5s" is refused. The empty test is needed
// because strtod on "" also stops at a NUL. Writing the lower bound as !(v >= 0.0) refuses NaN
// along with negative numbers, and the upper bound refuses infinity and keeps the cast in
// ReadCount within long long.
bool ReadNumber(const std::string& text, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(v >= 0.0) || v > 1e12) return false;
  *value = v;
  return true;
}

// A count is read as a number first and must survive the trip through long long unchanged: "1e3"
// gives 1000, while "2.5" becomes 2, differs from 2.5 and is refused. `value` is written only on
// success.
bool ReadCount(const std::string& text, long long* value) {
  double v = 0;
  if (!ReadNumber(text, &v) || v != static_cast<double>(static_cast<long long>(v))) return false;
  *value = static_cast<long long>(v);
  return true;
}

// Words match in any case. Other text, such as "on" or "2", is refused and leaves `value` alone.
bool ReadFlag(const std::string& text, bool* value) {
  if (text == "1" || strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "true") == 0) {
    *value = true;
  } else if (text == "0" || strcasecmp(text.c_str(), "no") == 0 || strcasecmp(text.c_str(), "false") == 0) {
    *value = false;
  } else {
    return false;
  }
  return true;
}

using Reader = std::function<bool(const std::string&, SAcqSettings&)>;

// The table is built on the first call and never destroyed, so it stays usable while the program
// is shutting down. Its comparison ignores case, which makes "rate" and "Rate" the same key; two
// entries that differ only in case would therefore collide, and just one would be kept. A new
// setting needs an entry here as well as its field in SAcqSettings.
const std::map<std::string, Reader, bool (*)(const std::string&, const std::string&)>& Readers() {
  static const auto* readers = new std::map<std::string, Reader, bool (*)(const std::string&, const std::string&)>(
      {
          {"Source",
           [](const std::string& v, SAcqSettings& s) {
             if (strcasecmp(v.c_str(), "simulated") == 0) s.source = ESource::kSimulated;
             else if (strcasecmp(v.c_str(), "file") == 0) s.source = ESource::kRawFile;
             else return false;
             return true;
           }},
          {"File",
           [](const std::string& v, SAcqSettings& s) {
             s.file = v;
             return !v.empty();
           }},
          {"Rate",
           [](const std::string& v, SAcqSettings& s) {
             if (strcasecmp(v.c_str(), "realtime") == 0) {
               s.pace = EPace::kRealTime;
               return true;
             }
             if (strcasecmp(v.c_str(), "max") == 0) {
               s.pace = EPace::kAsFastAsTaken;
               return true;
             }
             // Anything but the two words must be a number above zero: "24" selects kRate with 24
             // scans a second, "0" is refused. Pace and rate are set together after the check, so
             // a refused value changes neither.
             double rate = 0;
             if (!ReadNumber(v, &rate) || rate <= 0.0) return false;
             s.pace = EPace::kRate;
             s.rate = rate;
             return true;
           }},
          {"ScanLimit", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.scanLimit); }},
          {"NoStatus1", [](const std::string& v, SAcqSettings& s) { return ReadFlag(v, &s.noStartStatus); }},
          {"Command7",
           [](const std::string& v, SAcqSettings& s) {
             if (strcasecmp(v.c_str(), "silent") == 0) s.setupAnswer = EAnswer::kSilent;
             else if (v == "16") s.setupAnswer = EAnswer::kSetupError;
             else if (strcasecmp(v.c_str(), "normal") == 0) s.setupAnswer = EAnswer::kNormal;
             else return false;
             return true;
           }},
          {"Command4",
           [](const std::string& v, SAcqSettings& s) {
             if (strcasecmp(v.c_str(), "silent") == 0) s.headerSilent = true;
             else if (strcasecmp(v.c_str(), "normal") == 0) s.headerSilent = false;
             else return false;
             return true;
           }},
          {"FatalStatus",
           [](const std::string& v, SAcqSettings& s) {
             long long id = 0;
             // The number must also be one that the protocol counts as fatal; others are reported
             // as a value not taken.
             if (!ReadCount(v, &id) || !CastviewAcq::IsFatalStatus(static_cast<int>(id))) return false;
             s.fatalStatus = static_cast<int>(id);
             return true;
           }},
          {"FatalAfterScans", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.fatalAfterScans); }},
          {"NoDataCode",
           [](const std::string& v, SAcqSettings& s) {
             char* end = nullptr;
             // The code is read as hexadecimal, with or without a leading 0x: "10" means 16. Zero
             // is a code like any other here, which is why the field uses -1 for none. The limit
             // keeps it to 32 bits where unsigned long is wider.
             const unsigned long code = std::strtoul(v.c_str(), &end, 16);
             if (v.empty() || *end != '\0' || code > 0xFFFFFFFFul) return false;
             s.noDataCode = static_cast<long long>(code);
             return true;
           }},
          {"NoDataAfterScans", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.noDataAfterScans); }},
          {"Status41AfterScans",
           [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.noStopNeededAfterScans); }},
          {"LinkChecksSilentAfter",
           [](const std::string& v, SAcqSettings& s) { return ReadNumber(v, &s.linkCheckSilentAfter); }},
          {"ExitAfterScans", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.exitAfterScans); }},
          {"IgnoreStop", [](const std::string& v, SAcqSettings& s) { return ReadFlag(v, &s.ignoreStop); }},
          {"WrongLengthEvery", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.wrongLengthEvery); }},
          {"LongTextAfterScans",
           [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.longTextAfterScans); }},
          {"StallSeconds", [](const std::string& v, SAcqSettings& s) { return ReadNumber(v, &s.stallSeconds); }},
          {"StallAfterScans", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.stallAfterScans); }},
          {"GarbageOnStderr", [](const std::string& v, SAcqSettings& s) { return ReadFlag(v, &s.garbageOnStderr); }},
          {"TrickleWriter", [](const std::string& v, SAcqSettings& s) { return ReadFlag(v, &s.trickle); }},
          {"BottleAnswer",
           [](const std::string& v, SAcqSettings& s) {
             if (strcasecmp(v.c_str(), "normal") == 0) s.bottleAnswer = EBottleAnswer::kNormal;
             else if (strcasecmp(v.c_str(), "silent") == 0) s.bottleAnswer = EBottleAnswer::kSilent;
             else if (strcasecmp(v.c_str(), "late") == 0) s.bottleAnswer = EBottleAnswer::kLate;
             else if (strcasecmp(v.c_str(), "other") == 0) s.bottleAnswer = EBottleAnswer::kOtherBottle;
             else return false;
             return true;
           }},
          {"BottleAnswerLateScans",
           [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.bottleAnswerLateScans); }},
          {"ResetAfterFirings", [](const std::string& v, SAcqSettings& s) { return ReadCount(v, &s.resetAfterFirings); }},
      },
      [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return *readers;
}

}  // namespace

// Problems are appended, so whatever the caller already has in the vector stays. When a key occurs
// twice, both lines are applied in file order and the later accepted value stands. True means only
// that the file could be opened; the caller has to look at `problems` to learn whether every line
// was taken.
bool ReadAcqSettings(const std::string& path, SAcqSettings* settings, std::vector<std::string>* problems) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    // Comments are recognised only at the start of a line. In "Rate=max # fast" the value is "max
    // # fast", which the Rate entry refuses.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // The first '=' divides the line, so a value, such as a file path, may itself contain '='.
    const auto equals = line.find('=');
    const std::string where = path + " line " + std::to_string(number) + ": ";
    if (equals == std::string::npos) {
      problems->push_back(where + "no key=value: " + line);
      continue;
    }
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    const auto reader = Readers().find(key);
    if (reader == Readers().end()) {
      problems->push_back(where + "unknown key " + key);
    } else if (!reader->second(value, *settings)) {
      problems->push_back(where + "value not taken for " + key + ": " + value);
    }
  }
  return true;
}

}  // namespace tw::acq
