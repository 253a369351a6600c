#pragma once
// Tests that make uploads or conversions keep them in the folder named by
// TW_KEEP_OUTPUTS when it is set, named after the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace terminal_test {

inline void KeepOutput(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const char* keep = std::getenv("TW_KEEP_OUTPUTS");
  if (!keep || !*keep || !fs::exists(path)) return;
  fs::create_directories(keep);
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::copy_file(path, fs::path(keep) / (test + "_" + path.filename().string()), fs::copy_options::overwrite_existing);
}

}  // namespace terminal_test
