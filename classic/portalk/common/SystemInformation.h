#pragma once
// The system-information control the classic about boxes ask: the operating
// system's platform and version. It knows two platforms, 1 (Windows 95/98)
// and 2 (Windows NT); this system is neither, so it reports 0, with the
// kernel's release (its first two numbers) as the version.
#include <string>

namespace classic {

struct SSystemInformation {
  unsigned platform = 0;
  float version = 0.0f;
};

SSystemInformation SystemInformation();
// The version of a kernel release text: its first two numbers ("6.1.0-18" is 6.1).
float ReleaseVersion(const std::string& release);

}  // namespace classic
