#pragma once
// The CTD uploads' common part: the raw data file (.hex) and its header,
// which every scan and cast upload and the Holdfast's write the same way:
// the configuration's title line, the file's name, the program's version,
// the sensors' serial numbers, the upload time (local and UTC), the user's
// header, the instrument's status reply and the cast text, then "*END*".
#include <string>

#include "terminals/autofire/Upload.h"

namespace ptaf {

// The program version the headers name.
inline constexpr const char* kUploadSoftwareVersion = "2.1.4";

// The title line of a configuration type, with its CR LF; empty for the
// TWL 72plus types and any other.
std::string DataFileTitle(int configurationType);
// "* System UpLoad Time = ..." for the moment `seconds` (local time, then UTC).
std::string UploadTimeLine(std::time_t seconds);
// The status reply as header lines: "* " and each line, CR LF; runs of CR
// and LF give no empty lines, a trailing CR LF gives one "* " alone.
std::string StatusLinesOf(const std::string& reply);

class CUploadCTD : public CUpload {
 public:
  using CUpload::CUpload;

  // The user's header, then the file under its partial name (an older file
  // replaced) in `dataFile` with the header lines: 1, or 0 when the header
  // prompt was cancelled or the file could not be opened or written.
  int WriteDataFileHeader(const std::string& path, const std::string& castText);
  std::string GetDataFileTitle() const { return DataFileTitle(ConfigurationType()); }
  std::string GetUploadTimeLine() const;
  // The reply queue consumed into statusLines: its length.
  int CopyStatusLines();

 protected:
  // By the settings' CTD header option: the prompt (1048; false when it was
  // not answered with OK), the default text of the header form, or none.
  bool GetUserHeader(std::string& header);
};

}  // namespace ptaf
