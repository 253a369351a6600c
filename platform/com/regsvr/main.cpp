// twregsvr [-u] <module library>...
// Registers (or with -u unregisters) each module library in the per-user
// registry file through the library's own export. Ends 0 when every library
// was registered, 1 when one failed (each failure on standard error), 2 on
// a wrong command line.
#include <cstdio>
#include <cstring>

#include "platform/com/Com.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: twregsvr [-u] <module library>...\n"
                                   "  Registers each module library (Unitize.so, Slabmean.so, ...) for this user, so\n"
                                   "  that the launchers, batch runners and wrappers can create its module; -u\n"
                                   "  unregisters them.\n")) {
    return 0;
  }
  bool unregister = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-u") == 0) {
    unregister = true;
    first = 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: twregsvr [-u] <module library>...\n");
    return 2;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    const HRESULT hr = unregister ? tw::com::UnregisterModule(argv[i]) : tw::com::RegisterModule(argv[i]);
    if (hr != S_OK) {
      std::fprintf(stderr, "twregsvr: %s: %s failed (0x%08X)\n", argv[i], unregister ? "unregistering" : "registering",
                   static_cast<unsigned>(hr));
      status = 1;
    }
  }
  return status;
}
