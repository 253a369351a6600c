// A converted simulated cast (data conversion's checked output) through the
// six editing libraries in a row, as a batch runs them, in ASCII and in
// binary: every output is read back by the calculation library's scan
// reader, keeps its scans and bad values, and records every pass in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "processing/algorithms/filter/FilterData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/algorithms/spikecut/SpikecutData.h"

using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// The simulated TWL 69plus cast as data conversion wrote it: pressure,
// temperature, conductivity, salinity, depth, scan count, bottles fired and
// flag at 0.5 s.
std::string ConvertedCast() {
  return ReadFile(std::string(TW_TEST_SOURCE_DIR) + "/../unitize/tests/golden/twl69plus.cnv");
}

// The scans in the file's own format after its header.
void WriteScans(const std::string& path, const std::string& header, const SCnvRead& read, bool binary) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(header.data(), 1, header.size(), f);
  for (const auto& scan : read.scans)
    StoreValues(scan.data(), read.variables.data(), static_cast<int>(read.variables.size()), binary ? 0 : 3, f);
  std::fclose(f);
}

template <typename TRecord>
int Pass(const std::string& in, const std::string& out, const std::function<void(TRecord&)>& setup,
         int (*entry)(TRecord*)) {
  SDriver<TRecord> driver(in, out);
  setup(driver.record);
  return entry(&driver.record);
}

class Chain : public ::testing::TestWithParam<bool> {};

TEST_P(Chain, SixPassesInARow) {
  FixedLocalTime time;
  std::string cast = ConvertedCast();
  ASSERT_FALSE(cast.empty());
  const std::string first = (SandboxDir() / "cast.cnv").string();
  tw::testing::WriteFile(first, cast);
  SCnvRead original = ReadCnv(first);
  ASSERT_GT(original.scans.size(), 50u);
  ASSERT_EQ(original.variables.size(), 8u);
  // A conductivity that conversion could not make: bad it stays through every pass.
  original.scans[20][2] = kBad;
  std::string header = cast.substr(0, cast.find("*END*\r\n") + 7);
  if (GetParam()) header.replace(header.find("# file_type = ascii"), 19, "# file_type = binary");
  WriteScans(first, header, original, GetParam());
  cast = ReadFile(first);
  const SCnvRead input = ReadCnv(first);
  ASSERT_EQ(input.binary, GetParam());
  ASSERT_EQ(input.scans[20][2], kBad);

  auto path = [](int i) { return (SandboxDir() / ("step" + std::to_string(i) + ".cnv")).string(); };
  // The list entries of each library belong to the columns it may change.
  ASSERT_EQ(Pass<SSensorlag_Data>(first, path(1), [](SSensorlag_Data& r) {
              for (double advance : {0.5, 0.0}) {  // temperature, conductivity (pressure and depth are never aligned)
                r.m_CalcArray.Add(CreateCalcObject(81));
                r.m_AdvanceValues.push_back(advance);
              }
            }, DoSensorlag), 1);
  ASSERT_EQ(Pass<SHeatlag_Data>(path(1), path(2), [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; }, DoHeatlag), 1);
  ASSERT_EQ(Pass<SHeavecutData>(path(2), path(3), [](SHeavecutData& r) {
              r.m_dMinVelocity = 0.1;
              r.m_bRemoveSurfaceSoak = 0;
            }, DoHeavecut), 1);
  ASSERT_EQ(Pass<SKernelsmoothData>(path(3), path(4), [](SKernelsmoothData& r) {
              CKernelsmoothParam none, boxcar;
              boxcar.FilterType = CKernelsmoothParam::kBoxcar;
              boxcar.WindowSize = 5;
              for (const CKernelsmoothParam& p : {none, boxcar}) {  // pressure, temperature
                r.m_CalcArray.Add(CreateCalcObject(81));
                r.m_FilterParams.push_back(p);
              }
            }, DoKernelsmooth), 1);
  ASSERT_EQ(Pass<SSpikecutData>(path(4), path(5), [](SSpikecutData& r) {
              r.m_nScansPerBlock = 20;
              for (int selected : {0, 0, 1, 1}) {  // pressure, temperature, condSm, sal
                r.m_CalcArray.Add(CreateCalcObject(81));
                r.m_SelectArray.push_back(selected);
              }
            }, DoSpikecut), 1);
  ASSERT_EQ(Pass<SFilterData>(path(5), path(6), [](SFilterData& r) {
              for (int choice : {0, 0, 1, 2}) {
                r.m_CalcArray.Add(CreateCalcObject(81));
                r.m_FilterChoice.push_back(choice);
              }
            }, DoFilter), 1);

  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const SCnvRead out = ReadCnv(path(i));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.binary, GetParam());
    EXPECT_EQ(out.scans.size(), input.scans.size());
    const std::string count = "# nvalues = " + std::to_string(input.scans.size()) + " ";
    EXPECT_EQ(out.Line("# nvalues = ").substr(0, count.size()), count);
    EXPECT_EQ(out.scans[20][2], kBad);
    EXPECT_EQ(out.Column(5), input.Column(5));  // the scan count is never changed
    // Every reader of the field splits the rows and spans on blanks.
    if (!GetParam()) {
      EXPECT_EQ(RowSplitFault(path(i)), "");
    }
  }
  // The header records every pass, in the order they ran, before the file type.
  const SCnvRead last = ReadCnv(path(6));
  int previous = last.IndexOf("# bad_flag");
  for (const char* word : {"sensorlag", "heatlag", "heavecut", "kernelsmooth", "spikecut", "filter"}) {
    const int date = last.IndexOf(std::string("# ") + word + "_date = Mar 06 2026 09:05:03, ");
    EXPECT_GT(date, previous) << word;
    EXPECT_EQ(last.header[static_cast<std::size_t>(date + 1)].rfind(std::string("# ") + word + "_in = ", 0), 0u) << word;
    previous = date;
  }
  EXPECT_GT(last.IndexOf("# file_type"), previous);
  // The lines of the raw file come through every pass unchanged.
  EXPECT_EQ(ReadFile(path(6)).substr(0, cast.find("# nquan")), cast.substr(0, cast.find("# nquan")));
}

INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, Chain, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "binary" : "ascii"; });

}  // namespace
