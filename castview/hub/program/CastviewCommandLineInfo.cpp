/*
 * Fills CCastviewCommandLineInfo's fields from the words of the command line and then checks them
 * as a whole. IsSwitch and ParseParam both go through Match and the table kOptions, so a word
 * counts as a switch exactly when some entry can act on it. The matching entry's function writes
 * straight into the object; the path options test their value at once and leave a code in
 * m_nProblem. Validate must come after the last word: it looks for options that exclude or depend
 * on one another, logs what it drops and clears the flags of options that do not apply.
 */
#include "castview/hub/program/CastviewCommandLineInfo.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using Diagnostics = TWUtility::CDiagnostics;

// How an option matches a word: whole, as the word's beginning, or as the
// beginning with the rest of the word as its value.
enum class EMatch { kWhole, kBeginning, kValue };

// The function is a plain pointer, so the table's lambdas can capture nothing; whatever they
// change must be reached through `info`.
struct SOption {
  const char* name;
  EMatch match;
  void (*apply)(CCastviewCommandLineInfo& info, const char* value);
};

// A whole number read as decimal; a value that does not read leaves `out` alone.
bool ReadDouble(const char* text, double& out) {
  // strtod stops at the first character it cannot use, so "0.5x" gives 0.5. `end` still equals
  // `text` only when no number was read at all, as with an empty value.
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  out = value;
  return true;
}

// The leading decimal digits; none gives 0.
int LeadingDigits(const char* text) {
  // For "15min" the value goes 0, 1, 15 and the loop stops at "m". A sign is not a digit, so "-5"
  // gives 0, the same as an empty value.
  int value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

// The limit counts the terminating null: with 256, a path of 255 characters is kept and one of 256
// is refused. A refused path also clears one that an earlier option had set, so no stale setup
// remains.
void SetSetupPath(CCastviewCommandLineInfo& info, const char* value, std::size_t limit) {
  if (std::strlen(value) < limit) {
    info.m_strPsaPath = value;
  } else {
    info.m_strPsaPath.clear();
    info.m_nProblem = CCastviewCommandLineInfo::kSetupPathTooLong;
  }
}

// In the order the arguments are compared with them.
const SOption kOptions[] = {
    {"h", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_bHelpRequested = 1; }},
    {"?", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_bHelpRequested = 1; }},
    {"aa=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       // Set before the path is looked at, so it stays set when the path is refused. Validate
       // needs it then to name the right option in the log.
       info.m_bAutomaticPlayback = 1;
       SetSetupPath(info, value, MAX_PATH);
     }},
    {"autostart=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       info.m_bAutomaticAcquisition = 1;
       SetSetupPath(info, value, 256);
     }},
    {"CalcTest", EMatch::kBeginning, [](CCastviewCommandLineInfo& info, const char*) { info.m_bCalcTest = 1; }},
    {"autostop=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) { info.m_nAutoStopMinutes = LeadingDigits(value); }},
    {"Counters=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       info.m_bStartupDelayGiven = 1;
       // The separate flag set above tells "Counters=0" from an option that was never given, since
       // both leave the delay at 0.
       info.m_nStartupDelay = LeadingDigits(value);
     }},
    {"NoDeckUnit", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_nDeckUnit = -1; }},
    {"u", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_bUniqueDataFile = 1; }},
    {"ShowAlarms", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_bShowAlarms = 1; }},
    {"QueueTest", EMatch::kWhole, [](CCastviewCommandLineInfo& info, const char*) { info.m_bQueueTest = 1; }},
    {"AutoFireOnDowncast", EMatch::kWhole,
     [](CCastviewCommandLineInfo& info, const char*) { info.m_bAutoFireOnDowncast = 1; }},
    {"c=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       // The path is stored even when the file is missing, because Validate puts it in its log
       // message. The valid flag, not the string, tells whether the file was found.
       info.m_strConFilePath = value;
       info.m_bConFileValid = tw::os::FileExists(info.m_strConFilePath) ? 1 : 0;
       if (!info.m_bConFileValid) info.m_nProblem = CCastviewCommandLineInfo::kConFileMissing;
     }},
    {"o=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       info.m_strSharedFilePath = value;
       // This names an output, so only an empty value is refused; whether the file exists is not
       // asked.
       info.m_bSharedFilePathValid = info.m_strSharedFilePath.empty() ? 0 : 1;
       if (!info.m_bSharedFilePathValid) info.m_nProblem = CCastviewCommandLineInfo::kSharedFilePathEmpty;
     }},
    {"i=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       info.m_strPlaybackFilePath = value;
       info.m_bPlaybackFileValid = tw::os::FileExists(info.m_strPlaybackFilePath) ? 1 : 0;
       if (!info.m_bPlaybackFileValid) info.m_nProblem = CCastviewCommandLineInfo::kPlaybackFileMissing;
     }},
    {"IgnoreNMEAChecksum", EMatch::kBeginning,
     [](CCastviewCommandLineInfo& info, const char*) { info.m_bIgnoreNMEAChecksum = 1; }},
    {"wrap71cond=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       // An unreadable value returns here, so the correction keeps its former value and the line
       // does not count as having given sensor options.
       if (!ReadDouble(value, info.m_sensorOptions.m_wrap71cond)) return;
       info.m_bSensorOptionsGiven = 1;
       char text[128];
       // Written with %lf, a very large number can take over 300 digits; snprintf cuts the text to
       // fit the buffer.
       std::snprintf(text, sizeof text, "Conductivity frequency for TWL71 is wrapped for frequencies < %lf\n",
                     info.m_sensorOptions.m_wrap71cond);
       OutputDebugString(text);
     }},
    {"p=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       // Unlike "aa=" and "autostart=", this sets a setup path without starting anything. A path
       // that is too long leaves the former one in place and records no problem.
       if (std::strlen(value) < MAX_PATH) info.m_strPsaPath = value;
     }},
    {"t0pcor=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       if (ReadDouble(value, info.m_sensorOptions.m_t0pcor)) info.m_bSensorOptionsGiven = 1;
     }},
    {"t1pcor=", EMatch::kValue,
     [](CCastviewCommandLineInfo& info, const char* value) {
       if (ReadDouble(value, info.m_sensorOptions.m_t1pcor)) info.m_bSensorOptionsGiven = 1;
     }},
};

// The value of the word for the option, or null when it does not match.
const char* Match(const SOption& option, const char* word) {
  // The result points into `word`: "C=a.con" against "c=" skips two characters and gives "a.con".
  // A whole match gives the empty text at the word's end, which is not null and so still counts as
  // a match. Letter case is ignored throughout.
  const std::size_t length = std::strlen(option.name);
  switch (option.match) {
    case EMatch::kWhole:
      return strcasecmp(word, option.name) == 0 ? word + length : nullptr;
    // Both kinds match alike; they differ only in whether the option's function reads the rest.
    // "CalcTest5" therefore matches "CalcTest" and its "5" is ignored.
    case EMatch::kBeginning:
    case EMatch::kValue:
      return strncasecmp(word, option.name, length) == 0 ? word + length : nullptr;
  }
  return nullptr;
}

// The format must hold exactly two %s. Paths are passed as arguments and never as the format, so a
// percent sign in a file name is printed as it stands.
void LogLine(const char* format, const char* first, const char* second) {
  char text[1024];
  std::snprintf(text, sizeof text, format, first, second);
  Diagnostics::Log(text, Diagnostics::LOG_ERRORS);
}

// A path option's problem: its file missing, or nothing given.
void ReportPathProblem(const char* option, const std::string& value, const char* missingText) {
  if (!value.empty()) LogLine("Command line '%s' flag ignored - file '%s' not found.", option, value.c_str());
  else LogLine("Command line '%s' flag ignored. %s.", option, missingText);
}

}  // namespace

BOOL CCastviewCommandLineInfo::IsSwitch(const char* word) const {
  // A marker alone is no switch. For "/data/a.psa" the text compared is "data/a.psa", which no
  // option matches, so the word stays a path.
  if (!word || (word[0] != '/' && word[0] != '-') || word[1] == '\0') return FALSE;
  for (const SOption& option : kOptions) {
    if (Match(option, word + 1)) return TRUE;
  }
  return FALSE;
}

void CCastviewCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (!flag || !param) return;  // a word without a marker names nothing here
  // The word arrives here without its marker, so it is matched from its first character. The loop
  // does not stop at a match, but no prefix in the table begins another option's name, so at most
  // one entry acts. A new option must keep to that, or one word will set two things.
  for (const SOption& option : kOptions) {
    if (const char* value = Match(option, param)) option.apply(*this, value);
  }
}

int CCastviewCommandLineInfo::Validate() {
  // This conflict is tested first because it is the only one that stops the program; the problems
  // below are logged and the result stays 1.
  if (m_bAutomaticPlayback && m_bAutomaticAcquisition) {
    AfxMessageBox("Command line error. Castview cannot continue. See error log for details.", MB_ICONERROR);
    Diagnostics::Log("Castview command line specified both 'autostart=' and 'aa='. Castview cannot continue.",
                     Diagnostics::LOG_ERRORS);
    return 0;
  }
  switch (m_nProblem) {
    case kSetupPathTooLong:
      // Both automatic options record the same code, so the playback flag decides which name is
      // logged. The two cannot both be set here, as that case has already returned.
      LogLine("Command line '%s' flag ignored. %s.", m_bAutomaticPlayback ? "aa" : "AutoStart",
              "Program setup [.psa] file not specified.");
      break;
    case kConFileMissing:
      ReportPathProblem("/c=", m_strConFilePath, "Instrument configuration [.xmlcon or .con] file not specified.");
      break;
    case kSharedFilePathEmpty:
      ReportPathProblem("/o=", m_strSharedFilePath, "Shared file output path not specified.");
      break;
    case kPlaybackFileMissing:
      ReportPathProblem("/i=", m_strPlaybackFilePath, "File to playback [.hex or .dat file] not specified.");
      break;
    default:
      break;
  }
  // With an automatic playback the three valid flags keep what parsing gave them.
  if (m_bAutomaticPlayback) return 1;
  // The playback files mean something only to an automatic playback.
  struct SPlaybackOption {
    // Points at the member itself, so that the loop below can clear it.
    int* valid;
    const char* text;
  };
  const SPlaybackOption playbackOptions[] = {
      {&m_bConFileValid, "Command line '/c=' option ignored - only vaild if '/aa=' option is also specified."},
      {&m_bPlaybackFileValid, "Command line '/i=' option ignored - only vaild if '/aa=' option is also specified."},
      {&m_bSharedFilePathValid,
       "Command line '/o=' option ignored - only vaild if '/aa=' option is also specified."},
  };
  for (const SPlaybackOption& option : playbackOptions) {
    // A flag that is already 0 means the option was absent or its value was refused, so nothing
    // more is logged for it. With "/c=a.con" for an existing file and no "/aa=", the flag goes
    // from 1 to 0 while m_strConFilePath keeps its text; readers must test the flag.
    if (!*option.valid) continue;
    *option.valid = 0;
    Diagnostics::Log(option.text, Diagnostics::LOG_ERRORS);
  }
  return 1;
}

}  // namespace CV2004
