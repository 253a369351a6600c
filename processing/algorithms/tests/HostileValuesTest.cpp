// Values no instrument reports (1e20, -1e20, infinities, not a number) in the
// pressure column of a cast, first scan and mid-cast, through every library
// that works on the frame: each run ends, with its output and the rest of
// the data, or with its message and 0, never walking or looping on them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "processing/algorithms/filter/FilterData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/algorithms/section/SectionData.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/algorithms/spikecut/SpikecutData.h"
#include "processing/algorithms/split/SplitData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

using FRun = std::function<int(const std::string& input, const std::string& output)>;

// Binds an entry and its settings into one callable, so that libraries with different record types
// fit in one table. Each call builds a new driver and record, and no setting carries over from the
// run before. The lambda copies both arguments because it outlives this call.
template <typename TRecord>
FRun Library(int (*entry)(TRecord*), std::function<void(TRecord&)> setup) {
  return [entry, setup](const std::string& input, const std::string& output) {
    SDriver<TRecord> driver(input, output);
    setup(driver.record);
    return entry(&driver.record);
  };
}

// Gives the record n list entries, all made from identifier 81. The settings vector filled beside
// it needs the same length, one value per entry.
template <typename TRecord>
void Entries(TRecord& r, int n) {
  for (int i = 0; i < n; ++i) r.m_CalcArray.Add(CreateCalcObject(81));
}

struct SLibrary {
  const char* name;
  FRun run;
};

std::vector<SLibrary> Libraries() {
  return {
      {"sensorlag", Library<SSensorlag_Data>(DoSensorlag, [](SSensorlag_Data& r) {
         // Two entries serve three data columns: pressure is not aligned, so they belong to
         // temperature and conductivity.
         Entries(r, 2);
         r.m_AdvanceValues = {0.5, -0.25};
       })},
      {"heatlag", Library<SHeatlag_Data>(DoHeatlag, [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; })},
      {"heavecut", Library<SHeavecutData>(DoHeavecut, [](SHeavecutData& r) { r.m_dMinVelocity = 0.1; })},
      {"kernelsmooth", Library<SKernelsmoothData>(DoKernelsmooth, [](SKernelsmoothData& r) {
         Entries(r, 2);
         r.m_FilterParams.resize(2);
         // Entry 0 is the pressure column, so the median window passes over the hostile value
         // itself.
         r.m_FilterParams[0].FilterType = CKernelsmoothParam::kMedian;
       })},
      {"spikecut", Library<SSpikecutData>(DoSpikecut, [](SSpikecutData& r) {
         Entries(r, 3);
         r.m_SelectArray = {1, 1, 1};
       })},
      {"filter", Library<SFilterData>(DoFilter, [](SFilterData& r) {
         Entries(r, 3);
         r.m_FilterChoice = {1, 1, 2};
       })},
      {"saltprops", Library<SSaltpropsData>(DoSaltprops, [](SSaltpropsData& r) {
         r.m_CalcArray.Add(CreateCalcObject(8000));
       })},
      {"split", Library<SSplitData>(DoSplit, [](SSplitData&) {})},
      {"section", Library<SSectionData>(DoSection, [](SSectionData& r) {
         r.m_dMinimum = 10.0;
         r.m_dMaximum = 50.0;
       })},
      {"bin average, pressure", Library<SSlabmeanData>(DoSlabmean, [](SSlabmeanData& r) { r.m_nBinType = 0; })},
      {"bin average, raw, upcast", Library<SSlabmeanData>(DoSlabmean, [](SSlabmeanData& r) {
         r.m_nBinType = 1;
         r.m_CastToProcess.SetValue(2);
       })},
      {"bin average, scans", Library<SSlabmeanData>(DoSlabmean, [](SSlabmeanData& r) { r.m_nBinType = 3; })},
  };
}

class HostileValues : public ::testing::TestWithParam<bool> {
 protected:
  // Held by the fixture so that it lasts through all the runs of a test.
  FixedLocalTime time;
};

TEST_P(HostileValues, EveryLibraryEndsWithTheRestOfTheDataOrItsMessage) {
  const double hostile[] = {1e20, -1e20, HUGE_VAL, -HUGE_VAL, std::nan("")};
  // The first scan, then two on the way down, where the pressure would have been 15 and 70 dbar.
  for (const std::size_t at : {std::size_t{0}, std::size_t{150}, std::size_t{700}}) {
    for (const double value : hostile) {
      // Down to 100 dbar and back up, 24 scans a second.
      SCnvFile file;
      file.names = {Name(65, 3), Name(81, 6), Name(12, 58), Name(20)};
      file.binary = GetParam();
      file.interval = 1.0 / 24.0;
      file.scans = MakeScans(2000, 4, [](int s, int c) {
        // Pressure grows by 0.1 a scan, reaches 100 at scan 1000 and is back at 0.1 at scan 1999;
        // at 24 scans a second that is 2.4 dbar a second.
        const double p = s < 1000 ? 0.1 * s : 0.1 * (2000 - s);
        return c == 0 ? p : c == 1 ? 12.0 - 0.01 * p : c == 2 ? 3.9 - 0.001 * p : 0.0;
      });
      // Set after the scans are made, so temperature and conductivity keep the values that belong
      // to the real pressure.
      file.scans[at][0] = value;
      const std::string input = file.Write("cast.cnv");
      for (const SLibrary& library : Libraries()) {
        SCOPED_TRACE(std::string(library.name) + ", scan " + std::to_string(at) + ": " + std::to_string(value));
        const fs::path output = SandboxDir() / "out.cnv";
        // Without this, a run that returned 1 but wrote nothing could pass on the out.cnv of the
        // library before it.
        fs::remove(output);
        // Cleared for each run, or an earlier library's message would satisfy the check that a
        // failure says why.
        tw::os::ClearShownMessageBoxes();
        const int result = library.run(input, output.string());
        if (result == 0) {
          EXPECT_FALSE(Errors().empty()) << "a failure says why";
        } else {
          EXPECT_EQ(result, 1);
          const bool split = std::string(library.name) == "split";
          // Split's result is read from a file with a letter put before the name given: dout.cnv
          // for out.cnv.
          const SCnvRead read = ReadCnv(split ? (SandboxDir() / "dout.cnv").string() : output.string());
          ASSERT_TRUE(read.ok);
          EXPECT_GT(read.scans.size(), 1u) << "the rest of the data";
          // The input has 2000 scans, so a few more are allowed. Output that grew with the value,
          // such as a bin for each step up to 1e20, would break the bound.
          EXPECT_LT(read.scans.size(), 2010u);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, HostileValues, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "binary" : "ascii"; });

}  // namespace
