#pragma once
// The one table of processing modules: kind number, display name, library
// file, batch keywords, whether it takes an instrument configuration, and the
// class identifier that the module and every launcher share.
#include <string>

#include "platform/com/Com.h"

namespace Stepdeck {

inline constexpr int kModuleKindCount = 20;
// The release the modules write into their setup files and log at start-up.
inline constexpr const char* kStepdeckVersion = "7.23.1";

struct SModuleKind {
  int kind;
  const char* displayName;
  const char* libraryFile;  // the name the suite's launchers know it by
  const char* keyword;
  const char* otherKeyword;  // null unless the kind has two
  bool takesConfiguration;   // switch /C
  bool deliverable;          // a module file exists
  CLSID clsid;
  const char* progId;
};

// The row of a kind; null outside 0..19.
const SModuleKind* FindModuleKind(int kind);
// The kind a batch keyword names (case ignored), -1 when none.
int FindModuleKindByKeyword(const std::string& keyword);

// The display name of a kind; "" outside the table.
const char* GetModuleDisplayName(int kind);
// The display name with every blank and hyphen replaced by "_": the root
// element of the kind's program setup file.
std::string GetRootElementName(int kind);
bool ModuleTakesConfiguration(int kind);

// The display names by which an old binary setup file is recognised, in the
// order they are tried: the twenty kinds, then the bottle summary's older name.
struct SDisplayNameRow {
  const char* displayName;
  int kind;
};
inline constexpr int kDisplayNameRowCount = 21;
const SDisplayNameRow* DisplayNameRows();

// The file of a module's shared library in `folder`: the library name with
// this system's extension ("Unitize.so").
std::string ModuleLibraryPath(const std::string& folder, int kind);

}  // namespace Stepdeck
