#pragma once
// Reads a placeable Windows metafile the way a player walks it, checking its
// structure on the way: header checksum and sizes, record sizes, the end
// record, and that every object selected or deleted exists.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

namespace tw::gdi::testing {

struct WmfRecord {
  uint16_t function = 0;
  std::string params;  // the parameter bytes
  int16_t Param(size_t i) const;  // the i-th 16-bit parameter
};

struct WmfFile {
  RECT bounds{};
  int unitsPerInch = 0;
  int objects = 0;  // the header's object table size
  std::vector<WmfRecord> records;  // without the end record
  std::vector<std::string> texts;  // of the text records, in order
  std::vector<std::string> faces;  // of the fonts created, in order
};

bool ReadWmf(const std::string& bytes, WmfFile* file, std::string* problem);

}  // namespace tw::gdi::testing
