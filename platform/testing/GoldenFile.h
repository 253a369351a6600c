#pragma once
// Outputs compared byte for byte with files kept beside the tests (checked
// by eye once). With TW_UPDATE_GOLDEN set the files are written anew
// instead, to be looked at and committed:
//   TW_UPDATE_GOLDEN=1 ctest --test-dir build -R <tests>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"

namespace tw::testing {

inline void ExpectSameAsGoldenFile(const std::string& bytes, const std::filesystem::path& golden) {
  if (std::getenv("TW_UPDATE_GOLDEN") != nullptr) {
    WriteFile(golden, bytes);
    return;
  }
  const std::string expected = ReadFile(golden);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
  EXPECT_EQ(bytes, expected) << "differs from " << golden;
}

}  // namespace tw::testing
