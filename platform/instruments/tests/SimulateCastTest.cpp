// SimulateCast writes the files of a cast that the suite's readers take:
// the header, the scans, the bottle log and the configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/DataFileHeader.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using namespace CalcCTD;
using tw::testing::ReadFile;

// Runs the program to its end with both output streams discarded, so a test sees only the exit
// code and the files left behind. A result of -1 means the process could not be started, which
// none of the expected codes matches.
int SimulateCast(std::vector<std::string> args) {
  args.insert(args.begin(), tw::testing::BinPath("SimulateCast").string());
  tw::os::ProcessOptions options;
  options.output = options.error = tw::os::ChildStream::Null;
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(args, options, &started)) return -1;
  // The wait has to come before the exit code is read: a process that is still running has only
  // the placeholder STILL_ACTIVE to report.
  WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.process, &code);
  CloseHandle(started.process);
  return static_cast<int>(code);
}

// Splits at CR LF and keeps empty lines. Text after the last CR LF is dropped: "a\r\nb" gives only
// "a", so a file's last line counts only when it is terminated.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(SimulateCast, ADeckUnitCastWithBottles) {
  ASSERT_EQ(SimulateCast({"--type", "8", "--out", "cast", "--nmea", "--depth", "80", "--bottles", "60,20"}), 0);
  CConfigCTD holder;
  // The configuration is loaded first because both the header reader and the scan calculation
  // below take the instrument from it.
  ASSERT_EQ(holder.SelectConFile("cast.xmlcon"), 1) << holder.GetLastError();
  CCTD* ctd = holder.GetCTD();
  ASSERT_EQ(ctd->GetCTD_ID(), CTD_264PLUS);
  CReadDataFileHeader header;
  ASSERT_TRUE(header.Read("cast.hex", ctd));
  EXPECT_EQ(header.m_temperatureSN, ctd->GetSensor(0)->GetSerialNum());
  EXPECT_EQ(header.m_nNMEA_Appended, 1);
  EXPECT_EQ(header.m_b264ScansAveraged, 1);
  // The .hdr file must be, byte for byte, the beginning of the .hex file.
  EXPECT_EQ(ReadFile("cast.hdr"), ReadFile("cast.hex").substr(0, ReadFile("cast.hdr").size()));

  // Every scan decodes; the bottle log's first scans carry the confirm bit.
  const std::vector<std::string> lines = Lines(ReadFile("cast.hex"));
  // Index of the line that ends the header. The scans start on the next line, so i - first numbers
  // them from 1.
  std::size_t first = 0;
  while (first < lines.size() && lines[first] != "*END*") ++first;
  ASSERT_LT(first, lines.size());
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd, 1), 0);
  std::vector<int> confirmed;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    // A scan is written as hex digits, two characters for each byte of its length.
    ASSERT_EQ(static_cast<int>(lines[i].size()), 2 * ctd->GetScanLen());
    ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(lines[i].size()), lines[i].c_str()), kScanUsable);
    // Folds consecutive scans with the bit set into one entry that ends up holding the run's last
    // scan. With the bit in scans 101 to 105, 101 is pushed, then overwritten by 102 and so on up
    // to 105; a later scan that does not follow directly opens a new entry.
    if (CCalc::m_pSharedCalc->GetChannel(43, 0) == 1.0 &&
        (confirmed.empty() || confirmed.back() != static_cast<int>(i - first) - 1))
      confirmed.push_back(static_cast<int>(i - first));
    else if (CCalc::m_pSharedCalc->GetChannel(43, 0) == 1.0)
      confirmed.back() = static_cast<int>(i - first);
  }
  CCalc::CleanupSharedCalc();
  const std::vector<std::string> bl = Lines(ReadFile("cast.bl"));
  // One heading line and one line for each of the two bottles.
  ASSERT_EQ(bl.size(), 3u);
  EXPECT_NE(bl[0].find("cast.bl"), std::string::npos) << bl[0];
  int order = 0, position = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, firstScan = 0, lastScan = 0;
  char month[8] = {};
  // The width in %7s leaves room for the terminator in month[8]. A result of 10 means that every
  // field was converted.
  ASSERT_EQ(std::sscanf(bl[1].c_str(), "%d, %d, %7s %d %d %d:%d:%d, %d, %d", &order, &position, month, &day, &year,
                        &hour, &minute, &second, &firstScan, &lastScan),
            10)
      << bl[1];
  EXPECT_EQ(order, 1);
  EXPECT_STREQ(month, "Mar");
  EXPECT_EQ(lastScan, firstScan + 36);
  ASSERT_EQ(confirmed.size(), 2u) << "two runs of the bottle-confirm bit";
  // The entry is the run's last scan, so a run of five that begins at firstScan ends at firstScan
  // + 4.
  EXPECT_EQ(confirmed[0], firstScan + 4) << "five scans from the firing on";
}

TEST(SimulateCast, FormatsThatDoNotSuitAndWrongWords) {
  // Exit code 1 stands for a command line that cannot be accepted, 2 for an accepted one that
  // cannot be carried out, such as an unsuitable format or a missing configuration.
  EXPECT_EQ(SimulateCast({"--type", "3", "--out", "c", "--format", "dat"}), 2) << ".dat is the TWL 264plus's";
  EXPECT_EQ(SimulateCast({"--type", "3", "--out", "c", "--format", "xml"}), 2);
  EXPECT_EQ(SimulateCast({"--type", "16", "--out", "c"}), 1);
  EXPECT_EQ(SimulateCast({"--type", "3"}), 1);
  EXPECT_EQ(SimulateCast({"--type", "3", "--out", "c", "--depth", "deep"}), 1);
  EXPECT_EQ(SimulateCast({"--config", "missing.xmlcon", "--out", "c"}), 2);
  EXPECT_EQ(SimulateCast({"--type", "6", "--out", "tsg", "--nmea"}), 0);
  EXPECT_NE(ReadFile("tsg.hex").find("t1="), std::string::npos);
  ASSERT_EQ(SimulateCast({"--type", "8", "--out", "bin", "--format", "dat"}), 0);
  const std::string dat = ReadFile("bin.dat");
  const std::size_t end = dat.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  CConfigCTD holder;
  ASSERT_EQ(holder.SelectConFile("bin.xmlcon"), 1);
  // The 7 is the length of "*END*\r\n". What follows is binary, one byte per byte of scan, and
  // must divide into whole scans.
  EXPECT_EQ((dat.size() - end - 7) % static_cast<std::size_t>(holder.GetCTD()->GetScanLen()), 0u);
}

}  // namespace

TEST(SimulateCast, ItsUsageListsTheInstrumentTypes) {
  // RunProgram is used here because the helper above discards the error text that this test reads.
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("SimulateCast"), {"--type", "16", "--out", "x"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("usage: SimulateCast"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("     8  TWL 264plus/267plus CTD\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("    15  TWL 72plus Stowlog CTD\n"), std::string::npos) << run.err;
}

TEST(SimulateCast, AFullDiskFailsAndLeavesThePreviousFiles) {
  // The raw file's name leads to a full device; the header before it is written whole.
  std::filesystem::create_symlink("/dev/full", "cast.hex");
  {
    // The inner block closes the stream, so the old content is on disk before the program starts.
    std::ofstream previous("cast.hdr", std::ios::binary);
    previous << "previous";
  }
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("SimulateCast"), {"--type", "8", "--out", "cast"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("SimulateCast: cannot write cast.hex: There is not enough space on the disk."),
            std::string::npos)
      << run.err;
  // The failure comes after the new header was written, so an unchanged cast.hdr shows that
  // finished files do not replace old ones until the raw file has succeeded too.
  EXPECT_EQ(ReadFile("cast.hdr"), "previous");
  EXPECT_FALSE(std::filesystem::exists("cast.xmlcon"));
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
