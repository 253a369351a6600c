/*
 * Finds the files that match a path pattern and writes a text report for each one that loads as a
 * configuration. Run reads the arguments, settles one report folder for the whole run, then loads
 * the files in turn into a single CConfigCTD and hands its configuration to WriteReport. A file
 * that does not load is passed over and a failed report is told on err; neither ends the loop, so
 * the exit code depends on whether at least one report was written.
 */
#include "tools/utilities/configlister/ConfigLister.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "platform/config/ConfigCTD.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "processing/launchers/folders/Folders.h"

namespace tw::configlister {
namespace {

namespace fs = std::filesystem;

bool IsUsageRequest(const std::string& arg) {
  return arg == "?" || arg == "/?" || arg == "-?";
}

// "-s..." turns quiet mode on. A word that starts with '/' may be an absolute
// path, so of those only "/s" itself is the switch.
bool IsQuietSwitch(const std::string& arg) {
  // The size is tested first, so arg[1] is read only where it exists.
  if (arg.size() < 2 || (arg[1] != 's' && arg[1] != 'S')) return false;
  return arg[0] == '-' || (arg[0] == '/' && arg.size() == 2);
}

// The folder as a full path without a trailing separator; "" stands for the
// current folder.
std::string FullFolderPath(const std::string& folder) {
  std::error_code error;
  // The error_code overloads report failure instead of throwing, so the folder can fall back to
  // the text given, or to ".".
  fs::path full = folder.empty() ? fs::current_path(error) : fs::absolute(folder, error);
  if (error) return folder.empty() ? std::string(".") : folder;
  // Normalizing keeps a trailing separator, so "/data/out/" still needs the loop below; its size
  // test leaves the root "/" whole.
  std::string text = full.lexically_normal().string();
  while (text.size() > 1 && tw::os::IsPathSeparator(text.back())) text.pop_back();
  return text;
}

// Writes the loaded configuration's report, whole or not at all. False after telling why.
bool WriteReport(const CCTD& configuration, const std::string& configPath,
                 const std::string& reportPath, std::ostream& err) {
  tw::os::StagedFile file;
  bool written = file.Open(reportPath) && configuration.Report(file.Get(), configPath.c_str(), 0);
  // Read at once, before a later call can replace the code.
  DWORD code = written ? 0 : GetLastError();
  // The report is only complete once its buffer reached the disk.
  if (written && !file.Commit()) {
    written = false;
    code = GetLastError();
  }
  if (!written) {
    // A failure that left no code behind still gets a non-zero number in the message.
    if (code == 0) code = ERROR_GEN_FAILURE;
    err << tw::os::CrtFormat("Unable to write report file '%s'. Error code = %d.", reportPath.c_str(),
                             static_cast<int>(code))
        << '\n';
  }
  return written;
}

}  // namespace

const char* Usage() {
  return "usage: ConfigLister infile [outdir [/S]]\n"
         "\tinfile:\tpath to .con or .xmlcon file(s) - wildcard *.*con permitted\n"
         "\toutdir:\tdirectory for report files - defaults to input directory\n"
         "\t/S\tno messages to console\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || IsUsageRequest(args[0])) {
    out << Usage();
    return kExitUsage;
  }
  const std::string& pattern = args[0];
  bool quiet = args.size() >= 2 && IsQuietSwitch(args.back());
  // With three arguments the second is the folder whatever the third says; with two it is the
  // folder unless it is the switch. "a.con /s" gives no folder and quiet, "a.con out" gives "out"
  // and messages.
  std::string outdir = args.size() >= 3 || (args.size() == 2 && !quiet) ? args[1] : std::string();

  CConfigCTD::s_bErrorToConsole = 1;

  std::string searchFolder, namePattern;
  ExtractDirectory(pattern, searchFolder, 1);
  ExtractFileName(pattern, namePattern);
  std::vector<std::string> files = tw::os::FindFilesMatching(searchFolder, namePattern);
  if (files.empty()) {
    err << "No configuration files were found using " << pattern << '\n';
    return kExitNoReport;
  }

  // A file found without a folder part lies in the current folder.
  std::string reportFolder;
  // An outdir that does not exist is not created: the reports then go beside the first file found.
  if (!outdir.empty() && IsDirectory(outdir.c_str()))
    reportFolder = outdir;
  else
    ExtractDirectory(files.front(), reportFolder);
  reportFolder = FullFolderPath(reportFolder);

  CConfigCTD holder;
  int read = 0, reports = 0;
  for (const std::string& file : files) {
    std::string extension;
    ExtractExtension(file, extension);
    // The wildcard *.*con also matches names such as "notes.concon", which stop here.
    if (strcasecmp(extension.c_str(), "con") != 0 && strcasecmp(extension.c_str(), "xmlcon") != 0)
      continue;
    if (!holder.SelectConFile(file.c_str()) || !holder.GetCTD()) continue;
    ++read;
    std::string name;
    ExtractFileName(file, name);
    SetExtension(name, "txt");
    std::string reportPath = tw::os::JoinPath(reportFolder, name);
    // Printed before the attempt, so the path also appears for a report that then fails.
    if (!quiet) out << reportPath << '\n';
    if (WriteReport(*holder.GetCTD(), file, reportPath, err)) ++reports;
  }

  // The count of files read tells a failure to write from a search that found nothing to load.
  if (reports == 0) {
    if (read > 0)
      err << "No report could be written to " << reportFolder << '\n';
    else
      err << "No configuration files were found using " << pattern << '\n';
    return kExitNoReport;
  }
  if (!quiet)
    out << reports << (reports == 1 ? " report" : " reports") << " written to " << reportFolder
        << '\n';
  return kExitReportsWritten;
}

}  // namespace tw::configlister
