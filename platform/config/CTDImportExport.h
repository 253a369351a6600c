#pragma once
// Reading and writing configuration files: the .xmlcon file (the suite's
// XML, README.md "The .xmlcon file") and the .con file (ConFile.h).
//
// A file that cannot be read is refused with the reason, never half taken.
// Files are replaced in one step (written beside the target, then renamed
// over it), and an existing file that is not a configuration this library
// can read is never written over.
#include <memory>
#include <string>

#include "platform/config/CTD.h"

namespace Config2004 {

class CCTDImportExport {
 public:
  // The configuration as .xmlcon; non-zero on success.
  static int WriteConFileXML(const CCTD* configuration, const char* path);
  // The configuration as .con text; non-zero on success.
  static int WriteConFileText(const CCTD* configuration, const char* path);
  // Reads a .con or .xmlcon file: by its extension (.xmlcon, .con, any
  // case), else by its first characters. Null with the reason.
  static std::unique_ptr<CCTD> ReadConFile(const char* path, std::string& why);
  static std::unique_ptr<CCTD> ReadConFileXML(const char* path, std::string& why);

  // Why the last write of this thread failed.
  static const char* GetLastError();

  static constexpr const char* kRootName = "TWLInstrumentConfiguration";
  // Larger files are refused unread.
  static constexpr long kMaxFileSize = 4L << 20;
};

// The extension of a path's file name in lower case ("" without one).
std::string LowerExtension(const std::string& path);

}  // namespace Config2004

// Writes the configuration to the path as .xmlcon when the path ends in
// ".xmlcon" (any case), else as .con; non-zero on success.
int WriteConFile(const CCTD* configuration, const char* path);
