/*
 * Finds the text file that belongs to an input path and takes position and pressure from its
 * lines. ReadTextFile tries each line against the three keys through ReadOneParam and raises a
 * found flag on a match, so a caller can tell a missing value from a real 0.
 */
#include "processing/algorithms/saltprops/TextFileReader.h"

#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;

namespace teos10a {
namespace {

// Lines are read up to this length, a longer one in pieces.
constexpr int kLineBuffer = 1024;

// "tsg.cnv" gives "tsg.txt". A path shorter than four characters has nothing to cut and gives just
// ".txt".
std::string TextFilePath(const std::string& inputPath) {
  return (inputPath.size() >= 4 ? inputPath.substr(0, inputPath.size() - 4) : std::string()) + ".txt";
}

}  // namespace

int STextFileReader::ReadOneParam(const char* line, const char* key, double* value) {
  const std::size_t keyLength = std::strlen(key);
  if (line == nullptr || strncasecmp(line, key, keyLength) != 0) return 0;
  const char* at = line + keyLength;
  const char* end = at + std::strlen(at);
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  // std::from_chars does not accept a leading plus sign, so "+47.5" would fail without this step.
  if (at < end && *at == '+') ++at;
  // The number is read without the locale: a file of the field reads the same everywhere.
  double number = 0.0;
  const auto [next, failure] = std::from_chars(at, end, number);
  // The value is left untouched on failure, also when the number is out of range. Text after the
  // number is ignored: "-12.25 N" gives -12.25.
  if (failure != std::errc() || next == at) return 0;
  *value = number;
  return 1;
}

int STextFileReader::ReadTextFile(const char* inputPath) {
  const std::string path = TextFilePath(inputPath ? inputPath : "");
  if (!tw::os::FileExists(path)) {
    CDiagnostics::Log(tw::os::CrtFormat("Error: file needed for latitude or longitude or pressure data '%s' does "
                                        "not exist. Saltprops cannot continue.",
                                        path.c_str())
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    CDiagnostics::LogError(tw::os::CrtFormat("Failed to open '%s' for reading.", path.c_str()).c_str(),
                           tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  char line[kLineBuffer];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // A matching key without a readable number changes neither the value nor the flag, so an
    // earlier good line stays in force.
    if (ReadOneParam(line, "Latitude:", &m_dLatitude)) m_bLatitudeFound = 1;
    if (ReadOneParam(line, "Longitude:", &m_dLongitude)) m_bLongitudeFound = 1;
    if (ReadOneParam(line, "Pressure:", &m_dPressure)) m_bPressureFound = 1;
  }
  std::fclose(file);
  return 1;
}

}  // namespace teos10a
