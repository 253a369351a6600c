// Hex81 datafilename.xml [NOPROMPT]: converts one TWL 81 upload into the
// .hex and .xmlcon files beside it. Exit code 0 on success (and when the
// usage was asked for), 1 when the conversion failed, 2 for wrong arguments.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "terminal/conversion/Convert81.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "tools/utilities/usage/HelpRequest.h"

namespace {

constexpr char kUsage[] = "usage: Hex81 datafilename.xml\n";

bool IsUsageRequest(const char* argument) {
  for (const char* request : {"/H", "-H", "-?", "/?"})
    if (strcasecmp(argument, request) == 0) return true;
  return tw::usage::IsHelpRequest(argument);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && IsUsageRequest(argv[1])) {
    tw::usage::PrintUsage(kUsage);
    return 0;
  }
  const bool noPrompt = argc == 3 && strncasecmp(argv[2], "NOPROMPT", 8) == 0;
  if (argc < 2 || argc > 3 || (argc == 3 && !noPrompt)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Nobody may be at the screen: why a conversion failed goes to standard error.
  TWUtility::CDiagnostics::EchoErrors(1);
  const int result = TWTerminal::CConvert81::MakeHexAndXMLCON(argv[1], noPrompt ? 0 : 1);
  std::fputs(result ? "success!!!\n" : "failed....\n", stdout);
  return result ? 0 : 1;
}
