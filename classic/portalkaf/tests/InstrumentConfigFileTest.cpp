// The instrument configuration files through real files: each class's
// defaults written, read and written again byte for byte; texts with commas
// kept, a quote refused; a short, damaged, empty or unwritable file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic/portalkaf/instruments/AutoFireUnit.h"
#include "classic/portalkaf/instruments/CtdClasses.h"
#include "classic/portalkaf/main/InstrumentConfigFile.h"
#include "classic/portalkaf/tests/FakeHost.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaf;

namespace {

// One host serves every instrument in these tests. Nothing here reads what it kept, so sharing it
// does not tie one test to another.
portalkaftest::CFakeHost host;

// The order matters: the test of the defaults pairs its table rows with these objects by index, so
// a class added here needs its row at the same place there.
std::vector<std::unique_ptr<AllInstruments>> EveryClass() {
  std::vector<std::unique_ptr<AllInstruments>> all;
  all.push_back(std::make_unique<TWL69>(host));
  all.push_back(std::make_unique<TWL72>(host));
  all.push_back(std::make_unique<TWL69p>(host));
  all.push_back(std::make_unique<TWL91>(host));
  all.push_back(std::make_unique<TWL67AF>(host));
  all.push_back(std::make_unique<AFM>(host));
  all.push_back(std::make_unique<AFMonly>(host));
  return all;
}

std::string PathOf(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

// Splits at CR LF and drops a tail that has no line end: "a\r\nb" gives the one line "a". A caller
// that must notice such a tail has to compare sizes as well.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

// For each class the defaults go to a file, come back into a fresh structure and go out a second
// time. Comparing the structures checks the reader; comparing the bytes checks that the second
// write changes nothing.
TEST(InstrumentConfigFile, EachClassesDefaultsRoundTripByteForByte) {
  for (const auto& instrument : EveryClass()) {
    SCOPED_TRACE(instrument->InstrType());
    const SInstrumentConfiguration defaults = DefaultConfiguration(*instrument);
    const std::string path = PathOf(instrument->InstrType() + ".ini");
    std::string error;
    ASSERT_TRUE(WriteConfigurationFile(defaults, path, &error)) << error;
    const std::string written = tw::testing::ReadFile(path);
    const std::vector<std::string> lines = LinesOf(written);
    ASSERT_EQ(lines.size(), 104u);
    // LinesOf leaves out a tail without a line end, so the line count alone would not show one.
    // The file is as long as its lines plus two bytes for each only when the last line is ended
    // too.
    EXPECT_EQ(written.size(), [&] {
      std::size_t n = 0;
      for (const std::string& line : lines) n += line.size() + 2;
      return n;
    }()) << "every line ends in CR LF";
    EXPECT_EQ(lines[0], "\"" + instrument->InstrType() + "\"");
    EXPECT_EQ(lines[23], "\"Ship:\"");
    EXPECT_EQ(lines[28], "\"\"") << "prompts 6 to 12 empty";
    EXPECT_EQ(lines[35], "0") << "the bottom bottle as a number";
    EXPECT_EQ(lines[50], "\"24\"");
    EXPECT_EQ(lines[51], "\"1\"");
    EXPECT_EQ(lines[52], "\"0\"");
    SInstrumentConfiguration read;
    int bad = 0;
    ASSERT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kRead);
    EXPECT_EQ(read, defaults);
    const std::string again = PathOf("again.ini");
    ASSERT_TRUE(WriteConfigurationFile(read, again, &error)) << error;
    EXPECT_EQ(tw::testing::ReadFile(again), written);
  }
}

TEST(InstrumentConfigFile, TheDefaultsOfEachClassAsItsTableGivesThem) {
  struct SRow {
    const char* type;
    const char* baud;
    const char* uploadBaud;
    std::vector<bool> options;  // less, greater, E, O, N, 7, 8, and the five methods (6 to 10)
    // Index, from 0, of the one closure mode that is on; the test wants the other four off.
    int closureMode;
  };
  // The rows stand in the order of EveryClass. Read against the flags' order, the first row says:
  // version greater, even parity, seven data bits and the first upload method.
  const std::vector<SRow> rows = {
      {"TWL69", "600", "19200", {false, true, true, false, false, true, false, true, false, false, false, false}, 1},
      {"TWL72", "600", "19200", {false, true, true, false, false, true, false, true, false, false, false, false}, 1},
      {"TWL69plus", "9600", "9600", {false, false, false, false, true, false, true, true, false, false, false, false},
       1},
      // The TWL 91: no version, no upload method, no header option.
      {"TWL91", "9600", "9600", {false, false, false, false, true, false, true, false, false, false, false, false}, 1},
      {"TWL67plus V2", "9600", "9600",
       {false, true, false, false, true, false, true, true, false, false, false, false}, 1},
      {"AFM", "4800", "4800", {false, false, true, false, false, true, false, false, false, false, false, false}, 2},
      {"AFMonly", "4800", "4800", {false, false, true, false, false, true, false, false, false, false, false, false},
       1},
  };
  const auto all = EveryClass();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SRow& row = rows[i];
    SCOPED_TRACE(row.type);
    // Ends the test at once if a row and an object are out of step, as the comparisons below would
    // then blame the wrong class.
    ASSERT_EQ(all[i]->InstrType(), row.type);
    const SInstrumentConfiguration c = DefaultConfiguration(*all[i]);
    EXPECT_EQ(c.baud, row.baud);
    EXPECT_EQ(c.uploadBaud, row.uploadBaud);
    // Must list the flags in the order of SRow::options, since the two vectors are compared as
    // wholes.
    const std::vector<bool> options = {c.versionLess, c.versionGreat, c.parityEven, c.parityOdd,
                                       c.parityNone,  c.dataBits7,    c.dataBits8,  c.uploadMethods[0],
                                       c.uploadMethods[1], c.uploadMethods[2], c.uploadMethods[3], c.uploadMethods[4]};
    EXPECT_EQ(options, row.options);
    const bool anyHeader = c.headerOptions[0] || c.headerOptions[1] || c.headerOptions[2];
    EXPECT_EQ(anyHeader, std::string(row.type) != "TWL91");
    if (anyHeader) {
      EXPECT_TRUE(c.headerOptions[2]) << "the prompt for header information";
    }
    for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(c.closureModes[static_cast<std::size_t>(mode)], mode == row.closureMode);
    EXPECT_EQ(c.comPort, "1");
  }
}

TEST(InstrumentConfigFile, TextsKeepTheirCommasAndAQuoteIsRefusedUnwritten) {
  TWL69 twl69(host);
  SInstrumentConfiguration c = DefaultConfiguration(twl69);
  c.headerPrompts[5] = "Depth, bottom, m:";
  c.temperatureSerial = "4711, spare";
  const std::string path = PathOf("TWL69.ini");
  std::string error;
  ASSERT_TRUE(WriteConfigurationFile(c, path, &error)) << error;
  EXPECT_EQ(LinesOf(tw::testing::ReadFile(path))[28], "\"Depth, bottom, m:\"");
  SInstrumentConfiguration read;
  int bad = 0;
  ASSERT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kRead);
  EXPECT_EQ(read, c);
  const std::string before = tw::testing::ReadFile(path);
  // A quote is put in turn into a header prompt, a serial number and a closure parameter, so the
  // refusal is seen for more than one kind of text.
  for (const std::function<void(SInstrumentConfiguration&)>& spoil :
       std::vector<std::function<void(SInstrumentConfiguration&)>>{
           [](SInstrumentConfiguration& s) { s.headerPrompts[0] = "Ship \"A\":"; },
           [](SInstrumentConfiguration& s) { s.conductivitySerial = "12\"3"; },
           [](SInstrumentConfiguration& s) { s.closureParameters[23] = "\""; }}) {
    // A fresh copy for each turn, so that the quote under test is the only one in the structure.
    SInstrumentConfiguration quoted = c;
    spoil(quoted);
    EXPECT_FALSE(WriteConfigurationFile(quoted, path, &error));
    EXPECT_NE(error.find("double quote"), std::string::npos) << error;
    // The path already holds a good file. Finding it unchanged shows that the texts are checked
    // before the old contents are given up.
    EXPECT_EQ(tw::testing::ReadFile(path), before) << "nothing written";
  }
  EXPECT_FALSE(StorableText("a\"b"));
  EXPECT_TRUE(StorableText("a, b"));
}

TEST(InstrumentConfigFile, AShortDamagedOrEmptyFileKeepsWhatWasNotRead) {
  TWL72 twl72(host);
  SInstrumentConfiguration written = DefaultConfiguration(twl72);
  written.baud = "9600";
  written.temperatureSerial = "2200";
  const std::string path = PathOf("TWL72.ini");
  std::string error;
  ASSERT_TRUE(WriteConfigurationFile(written, path, &error)) << error;
  const std::vector<std::string> lines = LinesOf(tw::testing::ReadFile(path));
  // Writes the first `count` lines of the good file, each with its CR LF, so a cut falls between
  // two lines and not inside one.
  const auto writeLines = [&](std::size_t count, const std::string& replaced49 = "") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i == 48 && !replaced49.empty() ? replaced49 : lines[i]) + "\r\n";
    tw::testing::WriteFile(path, text);
  };
  // Cut at line 50: lines 1 to 49 are taken, and the first line missing is told.
  writeLines(49);
  // Starts from the defaults with two texts marked "kept". Fields beyond the cut must still hold
  // the marks, while the baud must change from the default 600 to the 9600 in the file.
  SInstrumentConfiguration read = DefaultConfiguration(twl72);
  read.positions[0] = "kept";
  read.temperatureSerial = "kept";
  int bad = 0;
  EXPECT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kShort);
  // The number told counts from 1: with 49 lines present, the first one missing is 50.
  EXPECT_EQ(bad, 50);
  EXPECT_EQ(read.baud, "9600") << "line 3 taken";
  EXPECT_EQ(read.stationaryStopGo, written.stationaryStopGo) << "line 49 taken";
  EXPECT_EQ(read.positions[0], "kept");
  EXPECT_EQ(read.temperatureSerial, "kept");
  // A Boolean line that holds something else stops the reading there.
  writeLines(104);
  std::string text = tw::testing::ReadFile(path);
  const std::size_t line42 = [&] {
    std::size_t at = 0;
    for (int i = 1; i < 42; ++i) at = text.find("\r\n", at) + 2;
    return at;
  }();
  // Replaces the text up to the CR LF and leaves the line end, so the file still has 104 lines and
  // only the value is wrong.
  text.replace(line42, text.find("\r\n", line42) - line42, "maybe");
  tw::testing::WriteFile(path, text);
  EXPECT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kShort);
  EXPECT_EQ(bad, 42);
  // An empty file is ignored; a missing one cannot be read.
  tw::testing::WriteFile(path, "");
  // Taken after the two short reads, which have already changed `read`; from here on neither an
  // empty nor a missing file may touch it.
  const SInstrumentConfiguration before = read;
  EXPECT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kEmpty);
  EXPECT_EQ(read, before);
  EXPECT_EQ(ReadConfigurationFile(PathOf("none.ini"), &read, &bad), EConfigurationRead::kUnreadable);
  EXPECT_EQ(read, before);
}

TEST(InstrumentConfigFile, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  TWL69 twl69(host);
  const std::filesystem::path folder = tw::testing::SandboxDir() / "locked";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "TWL69.ini").string();
  std::string error;
  ASSERT_TRUE(WriteConfigurationFile(DefaultConfiguration(twl69), path, &error)) << error;
  const std::string before = tw::testing::ReadFile(path);
  SInstrumentConfiguration changed = DefaultConfiguration(twl69);
  changed.baud = "9600";
  ::chmod(folder.c_str(), 0555);
  // The result is kept and checked later, so the folder gets its permissions back before a check
  // can end the test. A folder closed to writing stops new names in it but not the opening of a
  // file already there, so the failure expected here rests on the writer making a new entry in the
  // folder.
  const bool saved = WriteConfigurationFile(changed, path, &error);
  ::chmod(folder.c_str(), 0755);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(saved);
    // rfind with position 0 asks whether the text begins so; what follows is left open.
    EXPECT_EQ(error.rfind("Can't open the configuration file!", 0), 0u) << error;
    EXPECT_EQ(tw::testing::ReadFile(path), before);
  }
  // A missing parent folder fails for root as well, so the form of the message, with the path on
  // its second line, is checked for every user.
  const std::string nowhere = (folder / "no such folder" / "TWL69.ini").string();
  EXPECT_FALSE(WriteConfigurationFile(changed, nowhere, &error));
  EXPECT_EQ(error.rfind("Can't open the configuration file!\r\n" + nowhere + ": ", 0), 0u) << error;
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// The text counts ports from 1 and the result from 0: "1" gives 0 and "255" gives 254. "0" and
// "256" lie outside the range, and a blank, a prefix or a decimal point makes the whole text
// refused.
TEST(InstrumentConfigFile, ComPortTexts) {
  struct SRow {
    const char* text;
    bool taken;
    int port;
  };
  for (const SRow& row : std::vector<SRow>{
           {"1", true, 0}, {"12", true, 11}, {"255", true, 254}, {"0", false, 0}, {"COM1", false, 0},
           {" 1", false, 0}, {"", false, 0}, {"256", false, 0}, {"1.5", false, 0}}) {
    // 77 is no row's expected port, so a call that returns true without storing a port is noticed.
    uint8_t port = 77;
    EXPECT_EQ(ComPortOfText(row.text, &port), row.taken) << row.text;
    if (row.taken) {
      EXPECT_EQ(port, row.port) << row.text;
    }
  }
}
