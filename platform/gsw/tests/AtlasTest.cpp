// Reading the atlas: the installed one is found beside the library; a
// missing or damaged one is refused with its reason, reported once, and
// leaves every function that needs it at 9e15.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gsw/Gsw.h"
#include "platform/gsw/SaarAtlas.h"

namespace {

using tw::gsw::SaarAtlas;

void WriteGzipped(const std::string& path, const std::string& text) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  gzclose(file);
}

TEST(GswAtlas, TheInstalledAtlasIsFoundBesideTheLibrary) {
  EXPECT_EQ(tw::gsw::AtlasPath(), std::string(TW_BIN_DIR) + "/gsw_data_v3_0.dat.gz");
  ASSERT_NE(tw::gsw::ProcessAtlas(), nullptr);
  EXPECT_NEAR(gsw_saar(300, 260, 16) * 35.16504 / 35 * 35.5 + 35.16504 / 35 * 35.5, 35.671358392019094, 1e-10);
}

// The atlas keeps what one position needs while the position stays: the
// values down a cast at one position are those found when every call
// comes from another position (ocean, land, the Panama barrier, the
// Baltic, outside), to the bit, for the ratio and the anomaly alike.
TEST(GswAtlas, APositionKeptFromScanToScanGivesTheSameValuesAsAFreshOne) {
  const double positions[][2] = {{260.0, 16.0}, {-80.2, 8.9}, {278.0, 9.5}, {20.0, 57.0}, {10.0, 48.0},
                                 {330.0, -60.0}, {0.0, 95.0}, {-122.33, 47.606}};
  std::vector<double> pressures;
  for (double p = -5.0; p < 6500.0; p += 37.3) pressures.push_back(p);
  std::vector<std::vector<double>> byPosition, byPressure(std::size(positions));
  for (const auto& at : positions) {
    byPosition.emplace_back();
    for (double p : pressures) {
      byPosition.back().push_back(gsw_saar(p, at[0], at[1]));
      byPosition.back().push_back(gsw_deltasa_atlas(p, at[0], at[1]));
    }
  }
  for (double p : pressures)
    for (std::size_t i = 0; i < std::size(positions); ++i) {
      byPressure[i].push_back(gsw_saar(p, positions[i][0], positions[i][1]));
      byPressure[i].push_back(gsw_deltasa_atlas(p, positions[i][0], positions[i][1]));
    }
  for (std::size_t i = 0; i < std::size(positions); ++i)
    for (std::size_t k = 0; k < byPosition[i].size(); ++k)
      ASSERT_EQ(std::bit_cast<uint64_t>(byPosition[i][k]), std::bit_cast<uint64_t>(byPressure[i][k]))
          << positions[i][0] << " " << positions[i][1] << " " << pressures[k / 2];
  EXPECT_GT(gsw_saar(1000.0, 260.0, 16.0), 0.0);
}

TEST(GswAtlas, MissingOrDamagedFilesAreRefusedWithTheirReason) {
  std::string error;
  EXPECT_EQ(SaarAtlas::Read("no-such-atlas.dat.gz", &error), nullptr);
  EXPECT_EQ(error, "cannot open it");

  // The real atlas cut short: not a whole gzip stream.
  {
    std::ifstream whole(std::string(TW_BIN_DIR) + "/gsw_data_v3_0.dat.gz", std::ios::binary);
    std::string bytes(200000, '\0');
    whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream cut("cut.dat.gz", std::ios::binary);
    cut.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(SaarAtlas::Read("cut.dat.gz", &error), nullptr);
  EXPECT_NE(error.find("not a whole gzip file"), std::string::npos) << error;

  // Blanks that would decompress to gigabytes are given up at the atlas's largest text.
  WriteGzipped("blanks.dat.gz", std::string(372826 * 64 + 1, ' '));
  EXPECT_EQ(SaarAtlas::Read("blanks.dat.gz", &error), nullptr);
  EXPECT_EQ(error, "it holds more text than the atlas can be");

  WriteGzipped("short.dat.gz", "0\n4\n8\n");
  EXPECT_EQ(SaarAtlas::Read("short.dat.gz", &error), nullptr);
  EXPECT_EQ(error, "it holds 3 numbers, not 372826");

  WriteGzipped("words.dat.gz", "0\n4\nabc\n");
  EXPECT_EQ(SaarAtlas::Read("words.dat.gz", &error), nullptr);
  EXPECT_EQ(error, "line 3 is not a number");

  // The right count of numbers on the wrong grid.
  std::string zeros;
  for (int i = 0; i < 372826; ++i) zeros += "0\n";
  WriteGzipped("zeros.dat.gz", zeros);
  EXPECT_EQ(SaarAtlas::Read("zeros.dat.gz", &error), nullptr);
  EXPECT_EQ(error, "its grid is not 0 to 360 E by -86 to 90 N every 4 degrees");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Gunzipped(const std::string& path) {
  std::string text;
  gzFile file = gzopen(path.c_str(), "rb");
  char buffer[1 << 16];
  for (int n; file && (n = gzread(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  if (file) gzclose(file);
  return text;
}

// The build's packer, run as the build runs it: its exit code and what it said.
int Pack(const std::string& from, const std::string& to, std::string* said = nullptr) {
  const std::string command =
      std::string(TW_PACK_GSW_ATLAS) + " '" + from + "' '" + to + "' 2> pack.err";
  const int status = std::system(command.c_str());
  if (said) *said = ReadBytes("pack.err");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both fields at positions of ocean, land, the Panama barrier and the
// Baltic, down the water column, to the bit.
std::vector<uint64_t> Fields(const SaarAtlas& atlas) {
  const double positions[][2] = {{260.0, 16.0}, {-80.2, 8.9}, {278.0, 9.5}, {20.0, 57.0},
                                 {10.0, 48.0},  {330.0, -60.0}, {-122.33, 47.606}};
  std::vector<uint64_t> values;
  for (const auto& at : positions)
    for (double p = 0.0; p < 6500.0; p += 97.0) {
      values.push_back(std::bit_cast<uint64_t>(atlas.Saar(p, at[0], at[1])));
      values.push_back(std::bit_cast<uint64_t>(atlas.DeltaSa(p, at[0], at[1])));
    }
  return values;
}

TEST(GswAtlas, ThePackedAtlasIsTakenOnlyBesideTheGzipFileItWasPackedFrom) {
  const std::string installed = ReadBytes(std::string(TW_BIN_DIR) + "/gsw_data_v3_0.dat.gz");
  WriteBytes("text.dat.gz", installed);
  WriteBytes("atlas.dat.gz", installed);
  const std::string packed = tw::gsw::PackedAtlasPath("atlas.dat.gz");
  EXPECT_EQ(packed, "atlas.dat.gz.packed");
  ASSERT_EQ(Pack("atlas.dat.gz", packed), 0);
  EXPECT_FALSE(std::ifstream(packed + ".tmp")) << "nothing is left beside it";

  std::string error;
  const std::unique_ptr<SaarAtlas> fromText = SaarAtlas::Read("text.dat.gz", &error);
  ASSERT_NE(fromText, nullptr) << error;
  const std::unique_ptr<SaarAtlas> fromPacked = SaarAtlas::Read("atlas.dat.gz", &error);
  ASSERT_NE(fromPacked, nullptr) << error;
  EXPECT_EQ(Fields(*fromPacked), Fields(*fromText));
  EXPECT_NE(fromText->DeltaSa(1000.0, 260.0, 16.0), 0.0);

  // The packed numbers are the ones read: with the anomalies zeroed there,
  // the atlas read has none.
  std::string bytes = ReadBytes(packed);
  const std::size_t anomalies = 40 + sizeof(double) * (91 + 45 + 45 + 91 * 45 + 91 * 45 * 45);
  ASSERT_EQ(bytes.size(), anomalies + sizeof(double) * 91 * 45 * 45);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(anomalies), bytes.end(), '\0');
  WriteBytes(packed, bytes);
  std::unique_ptr<SaarAtlas> read = SaarAtlas::Read("atlas.dat.gz", &error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->DeltaSa(1000.0, 260.0, 16.0), 0.0);

  // Beside another gzip file (the same text compressed otherwise: the same
  // checksum and length, another size), or cut short, it is passed over.
  const std::string text = Gunzipped("text.dat.gz");
  ASSERT_FALSE(text.empty());
  WriteGzipped("atlas.dat.gz", text);
  ASSERT_NE(ReadBytes("atlas.dat.gz").size(), installed.size());
  read = SaarAtlas::Read("atlas.dat.gz", &error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(Fields(*read), Fields(*fromText));
  WriteBytes("atlas.dat.gz", installed);
  WriteBytes(packed, bytes.substr(0, bytes.size() - 8));
  read = SaarAtlas::Read("atlas.dat.gz", &error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(Fields(*read), Fields(*fromText));
}

TEST(GswAtlas, ThePackerRefusesWhatIsNoAtlasAndWritesNothing) {
  std::string said;
  WriteGzipped("short.dat.gz", "0\n4\n8\n");
  EXPECT_EQ(Pack("short.dat.gz", "short.packed", &said), 1);
  EXPECT_NE(said.find("short.dat.gz cannot be packed: it holds 3 numbers, not 372826"), std::string::npos) << said;
  WriteBytes("plain.dat", "0\n4\n8\n");
  EXPECT_EQ(Pack("plain.dat", "plain.packed", &said), 1);
  EXPECT_NE(said.find("plain.dat cannot be packed: it is no gzip file"), std::string::npos) << said;
  EXPECT_FALSE(std::ifstream("short.packed"));
  EXPECT_FALSE(std::ifstream("plain.packed"));
}

// The child's part of the test below, run before main in a fresh process of
// this program: a process reads the atlas once, and a child forked from one
// whose earlier tests read it would never try the missing one.
[[maybe_unused]] const bool g_missingAtlasChild = [] {
  if (std::getenv("TW_GSW_MISSING_ATLAS_CHILD") == nullptr) return false;
  bool allInvalid = true;
  for (int call = 0; call < 3; ++call) {
    allInvalid = allInvalid && gsw_sa_from_sp(35, 100, 200, -30) == kGswInvalid;
    allInvalid = allInvalid && gsw_sp_from_sa(35, 100, 200, -30) == kGswInvalid;
    allInvalid = allInvalid && gsw_sstar_from_sa(35, 100, 200, -30) == kGswInvalid;
    allInvalid = allInvalid && gsw_deltasa_from_sp(35, 100, 20, 60) == kGswInvalid;
  }
  // Functions that need no atlas carry on.
  const bool othersWork = gsw_ct_from_t(35, 10, 100) < 1e10 && gsw_rho(35, 10, 100) < 1e10;
  std::_Exit(allInvalid && othersWork ? 0 : 1);
}();

// In a child process whose setting points at a missing atlas: every call that
// needs it gives 9e15 and standard error carries one report.
TEST(GswAtlas, AMissingAtlasIsReportedOnceAndItsFunctionsGiveTheInvalidMarker) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    setenv("TW_GSW_DATA", "absent/gsw_data_v3_0.dat.gz", 1);
    setenv("TW_GSW_MISSING_ATLAS_CHILD", "1", 1);
    execl("/proc/self/exe", "platform_gsw_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string reported;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(reported,
            "TW_GSW_3_01: the Absolute Salinity Anomaly Ratio atlas 'absent/gsw_data_v3_0.dat.gz' cannot be "
            "used: cannot open it. Absolute Salinity and the quantities that need it are given as 9e15 "
            "(invalid).\n");
}

}  // namespace
