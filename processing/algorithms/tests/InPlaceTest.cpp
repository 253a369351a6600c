// Every editing library and the TEOS-10 derive rewriting its input in place: a stop in the middle
// and a write that fails part way each leave the input byte for byte as it
// was, and no temporary file behind.
#include <gtest/gtest.h>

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
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/algorithms/spikecut/SpikecutData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// One library's run over a record whose head the test filled.
using FRun = std::function<int(SStepdeckData& head, const std::function<void(SStepdeckData&)>& fill)>;

// Wraps a library so that a test can set the part of the record all libraries share. A new record
// is made for each call; fill sets its paths, stop flag and state word through the base type, then
// setup adds the library's own settings.
template <typename TRecord>
FRun Library(int (*entry)(TRecord*), std::function<void(TRecord&)> setup) {
  return [entry, setup](SStepdeckData&, const std::function<void(SStepdeckData&)>& fill) {
    TRecord record;
    fill(record);
    setup(record);
    return entry(&record);
  };
}

// Adds n entries made from identifier 81, to match the length of the settings vector each library
// gets beside them.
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
         Entries(r, 2);
         r.m_AdvanceValues = {0.5, -0.25};
       })},
      {"heatlag", Library<SHeatlag_Data>(DoHeatlag, [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; })},
      {"heavecut", Library<SHeavecutData>(DoHeavecut, [](SHeavecutData& r) { r.m_bRemoveSurfaceSoak = 0; })},
      {"kernelsmooth", Library<SKernelsmoothData>(DoKernelsmooth, [](SKernelsmoothData& r) {
         Entries(r, 2);
         r.m_FilterParams.resize(2);
         // Entry 1 is temperature; entry 0, pressure, keeps the default parameters.
         r.m_FilterParams[1].FilterType = CKernelsmoothParam::kMedian;
       })},
      {"spikecut", Library<SSpikecutData>(DoSpikecut, [](SSpikecutData& r) {
         Entries(r, 3);
         r.m_SelectArray = {1, 1, 1};
       })},
      {"filter", Library<SFilterData>(DoFilter, [](SFilterData& r) {
         Entries(r, 3);
         // One entry for each of the three choices, so unfiltered and filtered columns meet in one
         // run.
         r.m_FilterChoice = {0, 1, 2};
       })},
      {"saltprops", Library<SSaltpropsData>(DoSaltprops, [](SSaltpropsData& r) {
         r.m_CalcArray.Add(CreateCalcObject(8000));  // a column added before the flag
         r.m_CalcArray.Add(CreateCalcObject(8004));
       })},
  };
}

// Counts the regular files directly in the folder and does not go into subfolders. With the cast
// as the only file, a temporary file left behind would make the count 2.
int FilesIn(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

class InPlace : public ::testing::TestWithParam<bool> {
 protected:
  // Writes 3000 scans, 125 seconds at 24 a second, with pressure rising by 0.05 a scan and a small
  // ripple in conductivity that repeats every 17 scans.
  std::string WriteCast() {
    SCnvFile file;
    file.names = {Name(67, 3), Name(81, 6), Name(12, 58), Name(20)};
    file.binary = GetParam();
    file.interval = 1.0 / 24.0;
    file.scans = MakeScans(3000, 4, [](int s, int c) {
      return c == 0 ? 0.05 * s : c == 1 ? 12.0 - 0.001 * s : c == 2 ? 3.9 + 0.0001 * (s % 17) : 0.0;
    });
    return file.Write("cast.cnv");
  }
  FixedLocalTime time;
};

TEST_P(InPlace, AStopLeavesTheInputAsItWas) {
  const std::string input = WriteCast();
  // Read once for all the libraries: each must leave the file unchanged, which also makes it the
  // right input for the next.
  const std::string before = ReadFile(input);
  for (const SLibrary& library : Libraries()) {
    SCOPED_TRACE(library.name);
    int stop = 1;  // set before the first scan: each library stops at its first check
    int state = 3;
    SStepdeckData unused;
    const int result = library.run(unused, [&](SStepdeckData& r) {
      r.m_pStopFlag = &stop;
      r.m_pStateWord = &state;
      // The same path for input and output is what makes the run in place.
      r.m_strInputPath = r.m_strOutputPath = input;
    });
    // A stop is not a failure, so the result is 1 although the file was not rewritten.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile(input), before);
    EXPECT_EQ(FilesIn(SandboxDir()), 1);
  }
}

TEST_P(InPlace, AWriteThatFailsLeavesTheInputAsItWas) {
  const std::string input = WriteCast();
  const std::string before = ReadFile(input);
  for (const SLibrary& library : Libraries()) {
    SCOPED_TRACE(library.name);
    int stop = 0, state = 3;
    SStepdeckData unused;
    tw::os::ClearShownMessageBoxes();
    int result = 0;
    {
      // The limit ends with this block, before the file is read back. Even at four bytes a value
      // the scans need 48000 bytes, so no library can finish its output under 8192.
      CFileSizeLimit full(8192);  // the file system fills up after the header
      result = library.run(unused, [&](SStepdeckData& r) {
        r.m_pStopFlag = &stop;
        r.m_pStateWord = &state;
        r.m_strInputPath = r.m_strOutputPath = input;
      });
    }
    EXPECT_EQ(result, 0);
    // Must hold before the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(Errors().empty());
    // The path named is that of the output, here the same as the input.
    EXPECT_EQ(Errors().back(), "Error, can't write " + input);
    EXPECT_EQ(ReadFile(input), before);
    EXPECT_EQ(FilesIn(SandboxDir()), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, InPlace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "binary" : "ascii"; });

}  // namespace
