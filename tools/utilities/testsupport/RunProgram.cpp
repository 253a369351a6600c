#include "tools/utilities/testsupport/RunProgram.h"

#include <thread>

#include "platform/os/Process.h"

namespace tw::testsupport {
namespace {

// Everything the pipe brings until its end.
void Drain(HANDLE pipe, std::string& sink) {
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) sink.append(buffer, n);
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::string& input) {
  ProgramRun run;
  std::vector<std::string> arguments{program.string()};
  arguments.insert(arguments.end(), args.begin(), args.end());
  tw::os::ProcessOptions options;
  options.input = options.output = options.error = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess child;
  if (!tw::os::StartProcess(arguments, options, &child)) return run;
  tw::os::UniqueHandle process(child.process), in(child.input), out(child.output),
      err(child.error);

  // The input is fed and both outputs drained at once, so no pipe fills up.
  std::thread feeder([&] {
    DWORD written = 0;
    if (!input.empty())
      WriteFile(in.Get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    in.Reset();
  });
  std::thread errors([&] { Drain(err.Get(), run.err); });
  Drain(out.Get(), run.out);
  feeder.join();
  errors.join();

  WaitForSingleObject(process.Get(), INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.Get(), &code)) run.exitCode = static_cast<int>(code);
  return run;
}

}  // namespace tw::testsupport
