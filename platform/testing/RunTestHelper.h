#pragma once
// A program built for the tests (tests/helpers) run to its end as a child
// process, for a test that needs what it makes (an upload, a file).
#include <string>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"

namespace tw::testing {

// Its exit code; -1 when it could not be started.
inline long RunTestHelper(const std::string& name, const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {TestHelperPath(name).string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  tw::os::StartedProcess process;
  if (!tw::os::StartProcess(command, {}, &process)) return -1;
  WaitForSingleObject(process.process, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.process, &code);
  CloseHandle(process.process);
  return static_cast<long>(code);
}

}  // namespace tw::testing
