/*
 * Derives the output files' names from the path the user chose.
 */
#include "terminals/autofire/UploadRecords.h"

#include <strings.h>

#include "platform/os/NumberFormat.h"
#include "terminal/conversion/PathRules.h"

namespace ptaf {

std::string SUploadGetFileNames::GetNumberedPath(int number, const char* extension) const {
  return TWTerminal::RemoveExtension(path) + tw::os::CrtFormat("%03d.%s", number, extension);
}

std::string SUploadGetFileNames::GetHexPath() const {
  std::string base = path;
  // The length test keeps the comparison inside the text; run.dat is left whole and becomes
  // run.dat.hex.
  if (base.size() >= 4 && strcasecmp(base.c_str() + base.size() - 4, ".xml") == 0) base.resize(base.size() - 4);
  return base + ".hex";
}

}  // namespace ptaf
