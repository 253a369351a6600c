#pragma once
// The CTD uploads' common part: the raw data file (.hex) and its header,
// which every scan and cast upload and the Holdfast's write the same way:
// the configuration's title line, the file's name, the program's version,
// the sensors' serial numbers, the upload time (local and UTC), the user's
// header, the instrument's status reply and the cast text, then "*END*".
#include <string>

#include "terminals/autofire/Upload.h"

namespace ptaf {

class CUploadCTD : public CUpload {
 public:
  using CUpload::CUpload;

  // The user's header, then the file under its partial name (an older file
  // replaced) in `dataFile` with the header lines: 1, or 0 when the header
  // prompt was cancelled or the file could not be opened or written.
  int WriteDataFileHeader(const std::string& path, const std::string& castText);
  std::string GetDataFileTitle() const { return DataFileTitle(ConfigurationType()); }
  std::string GetUploadTimeLine() const;
};

}  // namespace ptaf
