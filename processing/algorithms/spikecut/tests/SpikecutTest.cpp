// Wild edit: the two passes over a block, the minimum distance, the last
// block judged on the file's last scans, the columns never edited, and
// blocks that could never end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/spikecut/SpikecutData.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// Columns: pressure, temperature (edited), flag; the temperature's value per scan.
SRun Edit(int scans, const std::function<double(int)>& temperature, double minDelta = 0.0, int perBlock = 100) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(20)};
  file.scans = MakeScans(scans, 3, [&](int s, int c) { return c == 0 ? s : c == 1 ? temperature(s) : 0.0; });
  return RunLibrary<SSpikecutData>(DoSpikecut, file, [&](SSpikecutData& r) {
    r.m_dMinDelta = minDelta;
    r.m_nScansPerBlock = perBlock;
    for (int selected : {1, 1, 1}) {  // the flag is not editable: two entries are used
      r.m_CalcArray.Add(CreateCalcObject(81));
      r.m_SelectArray.push_back(selected);
    }
  });
}

const auto kOneSpike = [](int s) { return s == 40 ? 50.0 : 10.0; };

TEST(Spikecut, ASpikeAmongEqualValuesGoesUnlessItIsWithinTheMinimumDistance) {
  SRun out = Edit(100, kOneSpike, 39.9);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Column(1)[40], kBad);
  EXPECT_EQ(out.read.Column(1)[39], 10.0);
  EXPECT_EQ(out.read.Column(0), out.input.Column(0));  // pressure was selected and is steady
  EXPECT_EQ(out.read.Line("# spikecut_vars"), "# spikecut_vars = " + Name(67, 3) + " " + Name(81, 6));
  EXPECT_EQ(out.read.Line("# spikecut_pass2_mindelta"), "# spikecut_pass2_mindelta = 3.990e+001");
  EXPECT_EQ(out.read.Line("# spikecut_npoint"), "# spikecut_npoint = 100");
  EXPECT_EQ(out.read.Line("# spikecut_pass1_nstd"), "# spikecut_pass1_nstd = 2.0");
  EXPECT_EQ(out.read.Line("# spikecut_excl"), "# spikecut_excl_bad_scans = no");
  out = Edit(100, kOneSpike, 100.0);
  EXPECT_EQ(out.read.Column(1)[40], 50.0);
}

TEST(Spikecut, TheLastBlockIsJudgedOnTheLastFullBlockOfScans) {
  // Scan 200 alone would be a single value, left as it is; with scans 101 to
  // 199 before it, it is a spike.
  SRun out = Edit(201, [](int s) { return s == 200 ? 50.0 : 10.0; });
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.scans.size(), 201u);
  EXPECT_EQ(out.read.Column(1)[200], kBad);
  // A file of whole blocks gives exactly its scans.
  out = Edit(200, kOneSpike);
  EXPECT_EQ(out.read.scans.size(), 200u);
  EXPECT_EQ(out.read.Line("# nvalues").substr(0, 15), "# nvalues = 200");
}

TEST(Spikecut, ABlockWithOneGoodValueAndTheFlagColumnAreLeftAlone) {
  const SRun out = Edit(100, [](int s) { return s == 7 ? 12.0 : kBad; });
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Column(1), out.input.Column(1));
  EXPECT_EQ(out.read.Column(2), out.input.Column(2));
}

TEST(Spikecut, ABlockOfNoScansIsRefused) {
  const SRun out = Edit(10, kOneSpike, 0.0, 0);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, scans per block must be at least 1 (0 given)"});
}

}  // namespace
