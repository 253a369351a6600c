#pragma once
// The sensor document that data conversion puts into the .cnv header, and
// one sensor's calibration as XML (README.md, "The sensor document").
#include "platform/config/CTD.h"
#include "platform/config/CommandLineIniOptions.h"

namespace Config2004 {

class CSensorHeaderInsert {
 public:
  // Writes the document to the path (created or emptied); `options` may be
  // null. Non-zero on success.
  static int WriteSensorsXML(const CCTD* configuration, const char* path,
                             const CCommandLineIniOptions* options);
};

class CSensorImportExport {
 public:
  // One sensor as an XML document whose root is its element.
  static int ExportSensor(const CSensor* sensor, const char* path);
};

}  // namespace Config2004
