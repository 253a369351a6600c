/*
 * Answers questions about a processing module from one constant array, in which a kind number is
 * also the row's index. FindModuleKind does the range check, and the display name, root element,
 * configuration and library path functions go through it, so they yield an empty or false result
 * for an unknown kind. Keyword lookup scans the rows instead. A second array pairs display names
 * with kinds and may name a kind twice.
 */
#include "processing/framework/ModuleKinds.h"

#include <strings.h>

#include <filesystem>

namespace Stepdeck {
namespace {

// Class identifiers {5D3A9C10-7E21-4B6A-9F00-0000000000kk}, kk the kind.
constexpr CLSID KindClsid(uint8_t kind) {
  // Only the last byte differs between kinds: kind 12 ends in 0x0C and kind 19 in 0x13. Changing a
  // kind's number therefore changes its class identifier too.
  return CLSID{0x5D3A9C10, 0x7E21, 0x4B6A, {0x9F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, kind}};
}

// Row k must hold kind k, since FindModuleKind indexes the array without comparing the kind field.
// A new kind goes at the end, together with a larger kModuleKindCount.
const SModuleKind kKinds[kModuleKindCount] = {
    {0, "Align CTD", "Sensorlag.dll", "Sensorlag", nullptr, false, true, KindClsid(0), "CSensorlag"},
    {1, "ASCII In", "Textimport.dll", "Textimport", nullptr, false, true, KindClsid(1), "CTextimport"},
    {2, "ASCII Out", "Textexport.dll", "Textexport", nullptr, false, true, KindClsid(2), "CTextexport"},
    {3, "Bin Average", "Slabmean.dll", "Slabmean", nullptr, false, true, KindClsid(3), "CSlabmean"},
    {4, "Buoyancy", "Buoyancy.dll", "Buoyancy", nullptr, false, true, KindClsid(4), "CBuoyancy"},
    {5, "Cell Thermal Mass", "Heatlag.dll", "Heatlag", nullptr, false, true, KindClsid(5), "CHeatlag"},
    {6, "Data Conversion", "Unitize.dll", "Unitize", nullptr, true, true, KindClsid(6), "CUnitize"},
    {7, "Derive", "Derive.dll", "Derive", nullptr, true, true, KindClsid(7), "CDerive"},
    {8, "Window Filter", "Kernelsmooth.dll", "Kernelsmooth", nullptr, false, true, KindClsid(8), "CKernelsmooth"},
    {9, "Filter", "Filter.dll", "Filter", nullptr, false, false, KindClsid(9), "CFilter"},
    {10, "Loop Edit", "Heavecut.dll", "Heavecut", nullptr, false, true, KindClsid(10), "CHeavecut"},
    {11, "Mark Scan", "Flagpoint.dll", "Flagpoint", nullptr, false, true, KindClsid(11), "CFlagpoint"},
    {12, "Bottle Summary", "Bottletab.dll", "Bottletab", "Vialtab", true, true, KindClsid(12), "CBottletab"},
    {13, "Chartix", "Chartix.dll", "Chartix", nullptr, false, true, KindClsid(13), "CChartix"},
    {14, "Section", "Section.dll", "Section", nullptr, false, false, KindClsid(14), "CSection"},
    {15, "Split", "Split.dll", "Split", nullptr, false, true, KindClsid(15), "CSplit"},
    {16, "Strip", "Strip.dll", "Strip", nullptr, false, false, KindClsid(16), "CStrip"},
    {17, "Translate", "Recode.dll", "Recode", nullptr, false, false, KindClsid(17), "CRecode"},
    {18, "Wild Edit", "Spikecut.dll", "Spikecut", nullptr, false, true, KindClsid(18), "CSpikecut"},
    {19, "Derive TEOS-10", "Saltprops.dll", "Saltprops", nullptr, false, true, KindClsid(19), "CSaltprops"},
};

// Order matters because the first match wins: "Window Filter" contains "Filter", so it has to be
// tried before the plain "Filter" row.
const SDisplayNameRow kDisplayNames[kDisplayNameRowCount] = {
    {"Align CTD", 0},     {"ASCII In", 1},     {"ASCII Out", 2},         {"Bin Average", 3},
    {"Buoyancy", 4},      {"Cell Thermal Mass", 5}, {"Data Conversion", 6}, {"Derive", 7},
    {"Window Filter", 8}, {"Filter", 9},       {"Loop Edit", 10},        {"Mark Scan", 11},
    {"Bottle Summary", 12}, {"Chartix", 13},   {"Section", 14},          {"Split", 15},
    {"Strip", 16},        {"Translate", 17},   {"Wild Edit", 18},        {"Derive TEOS-10", 19},
    {"Rosette Summary", 12},
};

}  // namespace

const SModuleKind* FindModuleKind(int kind) {
  return kind >= 0 && kind < kModuleKindCount ? &kKinds[kind] : nullptr;
}

int FindModuleKindByKeyword(const std::string& keyword) {
  for (const SModuleKind& row : kKinds) {
    if (strcasecmp(row.keyword, keyword.c_str()) == 0) return row.kind;
    // Most rows have no second keyword, and strcasecmp must not be given null. With the one that
    // exists, "vialtab" gives 12 just as "bottletab" does.
    if (row.otherKeyword != nullptr && strcasecmp(row.otherKeyword, keyword.c_str()) == 0) return row.kind;
  }
  return -1;
}

const char* GetModuleDisplayName(int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  return row != nullptr ? row->displayName : "";
}

std::string GetRootElementName(int kind) {
  std::string name = GetModuleDisplayName(kind);
  // Works on a copy of the table's text: "Derive TEOS-10" becomes "Derive_TEOS_10". An unknown
  // kind leaves the name empty.
  for (char& c : name) {
    if (c == ' ' || c == '-') c = '_';
  }
  return name;
}

bool ModuleTakesConfiguration(int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  return row != nullptr && row->takesConfiguration;
}

const SDisplayNameRow* DisplayNameRows() { return kDisplayNames; }

std::string ModuleLibraryPath(const std::string& folder, int kind) {
  const SModuleKind* row = FindModuleKind(kind);
  // An unknown kind gives an empty path rather than the bare folder.
  if (row == nullptr) return {};
  std::filesystem::path file(row->libraryFile);
  file.replace_extension(".so");
  return (std::filesystem::path(folder) / file).string();
}

}  // namespace Stepdeck
