/*
 * Reads the kernel's release text through uname and reduces it to a single float.
 */
#include "classic/portalk/common/SystemInformation.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace classic {

float ReleaseVersion(const std::string& release) {
  char* end = nullptr;
  const long major = std::strtol(release.c_str(), &end, 10);
  // No leading number at all gives 0.
  if (end == release.c_str()) return 0.0f;
  std::string number = std::to_string(major);
  if (*end == '.') {
    const char* minor = end + 1;
    std::size_t digits = 0;
    while (minor[digits] >= '0' && minor[digits] <= '9') ++digits;
    // Digits stop at the next other character, so "6.1.0-18" gives "6.1", while "6.x" gives just
    // "6".
    if (digits) number += "." + std::string(minor, digits);
  }
  return std::strtof(number.c_str(), nullptr);
}

SSystemInformation SystemInformation() {
  SSystemInformation info;
  utsname name{};
  // When uname fails the version keeps its default of 0.
  if (uname(&name) == 0) info.version = ReleaseVersion(name.release);
  return info;
}

}  // namespace classic
