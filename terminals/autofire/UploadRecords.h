#pragma once
// The records an upload thread hands the controller when it needs the user
// (each through a synchronous window message, filled on the window thread):
// the upload selection (1046, 1051), the output file names (1047) with the
// rules that number them, and the header information reply (1048).
#include <string>
#include <vector>

namespace ptaf {

// The deployment settings' upload options.
enum EUploadOption : int {
  UPLOAD_ALL_DATA_SEPARATED_BY_CAST = 0,
  UPLOAD_SINGLE_CAST = 1,
  UPLOAD_CAST_RANGE = 2,
  UPLOAD_ALL_DATA_SINGLE_FILE = 3,
  UPLOAD_SCAN_RANGE = 4,
};

// On entry first and last hold the allowed minimum and maximum; after a
// confirmed dialog (result 1) the chosen values. Cast numbers for options 1
// and 2, scan numbers for option 4.
struct SUploadSelection {
  int option = UPLOAD_SINGLE_CAST;
  int first = 0;
  int last = 0;
  int result = 2;
};

// The kinds of output file the file dialog offers.
enum EUploadFileKind : int { kUploadHexFile = 0, kUploadAfmFile = 1, kUploadXmlFile = 2 };

struct SUploadGetFileNames {
  virtual ~SUploadGetFileNames() = default;

  std::string GetPath() const { return path; }
  // The path without the extension of its last component, then "%03d.%s"
  // with the number and the extension: run.xml, 7, "XML" gives run007.XML.
  // A dot in a folder name is never taken for the extension.
  std::string GetNumberedPath(int number, const char* extension) const;
  std::string GetNumberedHexPath(int number) const { return GetNumberedPath(number, "hex"); }
  std::string GetNumberedXmlPath(int number) const { return GetNumberedPath(number, "XML"); }
  // The path with a final ".xml" (in any case) removed, then ".hex".
  std::string GetHexPath() const;
  void SetPath(const std::string& chosen) { path = chosen.substr(0, kMaxPath); }

  static constexpr std::size_t kMaxPath = 259;
  std::string path;     // at most 259 characters
  int severalFiles = 0; // one file per number from first to last
  int first = 0;
  int last = 0;
  int fileKind = kUploadHexFile;
  int result = 0;       // 1 when a path was chosen
};

// The header information dialog's answer: 1 for OK, with the header text.
struct SHeaderFormReply {
  int result = 0;
  std::vector<char> text;
};

}  // namespace ptaf
