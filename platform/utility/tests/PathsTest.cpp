/*
 * Runs tables of paths through the splitting functions and SetExtension and compares the strings
 * they fill in or change. Dots in folder names must not be mistaken for extensions.
 */
#include <gtest/gtest.h>

#include "platform/utility/Paths.h"

TEST(Paths, SplitAtEitherSeparator) {
  struct Case { const char* path; const char* name; const char* bare; const char* folder; const char* ext; };
  const Case cases[] = {
      {"/data/cast01.hex", "cast01.hex", "cast01", "/data", "hex"},
      {"C:\\data\\cast01.HEX", "cast01.HEX", "cast01", "C:\\data", "HEX"},
      {"cast01.cnv", "cast01.cnv", "cast01", "", "cnv"},
      {"/data.d/readme", "readme", "readme", "/data.d", ""},
      {"/data/", "", "", "/data", ""},
  };
  for (const auto& c : cases) {
    std::string name, bare, folder, ext;
    // The result says whether a name was found: "/data/" ends in a separator and gives 0. The 0
    // passed as third argument below drops the extension.
    EXPECT_EQ(ExtractFileName(c.path, name), *c.name ? 1 : 0) << c.path;
    ExtractFileName(c.path, bare, 0);
    ExtractDirectory(c.path, folder);
    ExtractExtension(c.path, ext);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(bare, c.bare);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(ext, c.ext);
  }
  std::string folder;
  // A third argument of 1 keeps the trailing separator. A path without a folder returns 0.
  EXPECT_EQ(ExtractDirectory("/data/x.psa", folder, 1), 1);
  EXPECT_EQ(folder, "/data/");
  EXPECT_EQ(ExtractDirectory("x.psa", folder), 0);
}

TEST(Paths, SetExtensionReplacesAppendsOrRemoves) {
  struct Case { const char* path; const char* ext; const char* want; };
  // The extension may come with or without its dot, and an empty one removes the old one together
  // with its dot.
  const Case cases[] = {
      {"/d/plot.cnv", "wmf", "/d/plot.wmf"},
      {"/d/plot", "jpg", "/d/plot.jpg"},
      {"/d.v2/plot", ".dib", "/d.v2/plot.dib"},
      {"/d/plot.cnv", "", "/d/plot"},
  };
  for (const auto& c : cases) {
    std::string p = c.path;
    SetExtension(p, c.ext);
    EXPECT_EQ(p, c.want);
  }
}
