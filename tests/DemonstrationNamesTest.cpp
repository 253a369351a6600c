// Every .cnv the demonstration writes, read as the field's .cnv readers read
// it: they find pressure, temperature, conductivity and salinity by the short
// names they know, and take no other column for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testsupport::RunProgram;

// The short names of a .cnv's name lines ("# name 0 = prDM: Pressure, ...").
std::vector<std::string> ShortNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && line.rfind("*END*", 0) != 0;) {
    if (line.rfind("# name ", 0) != 0) continue;
    const std::size_t equals = line.find("= ");
    const std::size_t colon = line.find(':', equals);
    if (equals != std::string::npos && colon != std::string::npos) names.push_back(line.substr(equals + 2, colon - equals - 2));
  }
  return names;
}

TEST(Demonstration, EveryCnvItWritesNamesItsColumnsAsTheFieldsReadersKnowThem) {
  const std::string dir = fs::current_path().string();
  ASSERT_EQ(setenv("TW_BIN", BinPath("").string().c_str(), 1), 0);
  ASSERT_EQ(setenv("TW_DEMO_DIR", dir.c_str(), 1), 0);
  // The steps in their order, as the demonstration runs them.
  std::vector<fs::path> steps;
  for (const auto& entry : fs::directory_iterator(fs::path(TW_TEST_SOURCE_DIR) / "../scripts/demo.d"))
    if (entry.path().extension() == ".sh") steps.push_back(entry.path());
  std::sort(steps.begin(), steps.end());
  ASSERT_FALSE(steps.empty());
  for (const fs::path& step : steps) {
    const auto run = RunProgram("/bin/bash", {step.string()});
    ASSERT_EQ(run.exitCode, 0) << step << "\n" << run.out << run.err;
  }

  const std::vector<std::pair<const char*, std::set<std::string>>> quantities = {
      {"pressure", {"prDM", "prSM", "prdM", "pr"}},
      {"temperature", {"t090C", "t190C", "t068C", "t168C"}},
      {"conductivity", {"c0S/m", "c1S/m", "c0mS/cm", "c1mS/cm"}},
      {"salinity", {"sal00", "sal11"}},
  };
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".cnv") continue;
    ++files;
    const std::vector<std::string> names = ShortNames(ReadFile(entry.path()));
    for (const auto& quantity : quantities) {
      const std::set<std::string>& known = quantity.second;
      const bool found = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return known.count(n) > 0; });
      EXPECT_TRUE(found) << entry.path() << " has no " << quantity.first << " by a name the readers know";
      // Nor does another column's name hold one of them.
      for (const std::string& name : names)
        for (const std::string& field : known)
          if (name.find(field) != std::string::npos && known.count(name) == 0)
            ADD_FAILURE() << entry.path() << ": " << name << " holds " << field;
    }
  }
  EXPECT_GE(files, 4) << "the converted, edited, processed and binned casts";
}

}  // namespace
