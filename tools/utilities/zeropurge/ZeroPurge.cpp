#include "tools/utilities/zeropurge/ZeroPurge.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/TempFileName.h"

namespace tw::zeropurge {
namespace {

using tw::os::CrtFormat;
using tw::os::UniqueHandle;

int LastError() { return static_cast<int>(GetLastError()); }

bool IsHelpSwitch(const std::string& arg) {
  for (const char* s : {"?", "-h", "/h", "-?", "/?"})
    if (strcasecmp(arg.c_str(), s) == 0) return true;
  return false;
}

UniqueHandle OpenForReading(const std::string& path) {
  HANDLE h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Copies every byte that is not 0, then gives the output its name. False
// when a read or a write failed; `readFailed` tells which.
bool CopyWithoutNuls(HANDLE in, tw::os::StagedFile& out, bool& readFailed) {
  std::vector<char> buffer(65536);
  readFailed = false;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
      readFailed = true;
      return false;
    }
    if (n == 0) return out.Commit();
    char* end = std::remove(buffer.data(), buffer.data() + n, '\0');
    const auto keep = static_cast<std::size_t>(end - buffer.data());
    if (keep && std::fwrite(buffer.data(), 1, keep, out.Get()) != keep) {
      tw::os::SetLastErrorFromErrno();
      return false;
    }
  }
}

}  // namespace

const char* Usage() { return "usage: ZeroPurge filein [fileout]\n"; }

int Run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.empty() || args.size() > 2 || IsHelpSwitch(args[0])) {
    out << Usage();
    return !args.empty() && args.size() <= 2 ? kExitOk : kExitFailed;
  }
  const std::string& inputPath = args[0];
  // Two spellings of one file are cleaned in place: opening the output would
  // otherwise empty the file being read.
  bool inPlace = args.size() == 1 || strcasecmp(args[0].c_str(), args[1].c_str()) == 0 ||
                 tw::os::IsSameFile(args[0], args[1]);

  UniqueHandle input = OpenForReading(inputPath);
  if (!input) {
    out << CrtFormat("Unable to open file '%s' for reading. Error code = %d.\r\n", inputPath.c_str(),
                     LastError());
    return kExitFailed;
  }

  // The output (the clean copy, when in place) is whole or absent: a failed
  // write leaves a file of its name as it was.
  std::string outputPath = inPlace ? TWUtility::TWLGetTempFileName() : args[1];
  tw::os::StagedFile output;
  if (outputPath.empty() || !output.Open(outputPath)) {
    int code = LastError();
    if (inPlace)
      out << CrtFormat("Unable to open a temporary file for writing.  Error code = %d.\n", code);
    else
      out << CrtFormat("Unable to open file '%s' for writing. Error code = %d.\r\n",
                       outputPath.c_str(), code);
    if (inPlace && !outputPath.empty()) DeleteFile(outputPath.c_str());
    return kExitFailed;
  }

  bool readFailed = false;
  bool copied = CopyWithoutNuls(input.Get(), output, readFailed);
  int copyError = LastError();
  output.Abandon();
  input.Reset();
  if (!copied) {
    if (readFailed)
      out << CrtFormat("Unable to read file '%s'. Error code = %d.\r\n", inputPath.c_str(),
                       copyError);
    else
      out << CrtFormat("Unable to write file '%s'. Error code = %d.\r\n", outputPath.c_str(),
                       copyError);
    // The input is untouched; an incomplete temporary copy is of no use.
    if (inPlace) DeleteFile(outputPath.c_str());
    return kExitFailed;
  }
  if (!inPlace) return kExitOk;

  // The cleaned bytes replace the input in one step, so a failure leaves the
  // input as it was; the clean copy is then kept for the user.
  auto cleaned = tw::os::ReadWholeFile(outputPath);
  if (!cleaned || !tw::os::ReplaceFileContents(inputPath, *cleaned)) {
    out << CrtFormat("Failed to copy the temporary file.  Error code = %d.\r\n", LastError());
    out << CrtFormat("The cleaned copy is kept in '%s'.\r\n", outputPath.c_str());
    return kExitFailed;
  }
  DeleteFile(outputPath.c_str());
  return kExitOk;
}

}  // namespace tw::zeropurge
