#pragma once
// A classic program's version as its windows and files write it: the major
// version, ".", then the minor version and the revision with nothing between
// them (6.1.2 is "6.12").
#include <string>

namespace classic {

struct SProgramVersion {
  int major = 0;
  int minor = 0;
  int revision = 0;
  std::string Text() const { return std::to_string(major) + "." + std::to_string(minor) + std::to_string(revision); }
};

}  // namespace classic
