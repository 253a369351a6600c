// The TWL 97's thermistor text, and the compliance test (E. C. Test) over a
// simulated TWL 83plus: the state once, then the whole memory in 1024-byte
// blocks pass after pass until Cancel.
#include <filesystem>

#include "platform/instruments/MemoryImage.h"
#include "terminals/usbdevices/ComplianceTest.h"
#include "terminals/usbdevices/TWL97Panels.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;
namespace fs = std::filesystem;

// The expected texts fit the Steinhart-Hart equation with the ratio as the resistance: 1/T = A0 +
// A1 ln r + A3 (ln r)^3, less 273.15. For 10000, ln r is 9.21034, the sum is 0.00335402 and T is
// 298.1497 K, shown as 24.9997. A ratio of 0 has no logarithm and shows -99.9000.
TEST(Thermistor, TheTemperatureOfTheAdcRatioAsThePanelShowsIt) {
  struct {
    double ratio;
    const char* shown;
  } cases[] = {{10000, "24.9997"}, {5000, "41.5721"}, {0, "-99.9000"}};
  for (const auto& c : cases) {
    SInstrumentState state;
    state.A0 = 1.129148e-3;
    state.A1 = 2.34125e-4;
    state.A2 = 0;
    state.A3 = 8.76741e-8;
    state.ADCRatio = c.ratio;
    EXPECT_EQ(ThermistorTemperatureText(state), c.shown) << c.ratio;
  }
}

// The search resumes one character after each hit, so overlapping occurrences count too.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ProgramTest, TheComplianceTestUploadsTheMemoryPassAfterPassUntilCancel) {
  // 2500 bytes make three blocks a pass: 1024 at 0, 1024 at 1024 and the remaining 452 at 2048.
  auto& instrument = Plug("TWL83plus", "0831234",
                          std::make_unique<tw::instruments::CSeededMemoryImage>(2500, 1, 1, 3));
  Start({"/ECTest"});
  ASSERT_TRUE(Rescan());
  const fs::path file = tw::testing::SandboxDir() / "ectest.xml";
  driver.AnswerFileDialog(file.string());
  ASSERT_TRUE(driver.Click(Main(), IDC_EC_TEST));
  ASSERT_TRUE(dialog->IsTaskRunning());
  EXPECT_EQ(dialog->GetTask(), TASK_COMPLIANCE_TEST);
  // The 452-byte block ends a pass, so three of them mean three whole passes before Cancel.
  ASSERT_TRUE(PumpUntil([&] { return CommandCount(instrument, "UploadData:2048,452") >= 3; }));
  ASSERT_TRUE(driver.Click(Main(), IDC_CANCEL_TASK));
  ASSERT_TRUE(WaitForTaskEnd());
  EXPECT_EQ(dialog->GetTask(), TASK_NONE);
  EXPECT_EQ(Status(), "");
  const int passes = CommandCount(instrument, "UploadData:0,1024");
  EXPECT_GE(passes, 3);
  // Cancel may stop a pass between its first and second block, so the second may have been asked
  // for once less.
  EXPECT_GE(CommandCount(instrument, "UploadData:1024,1024"), passes - 1);
  const std::string text = tw::testing::ReadFile(file);
  // One state and one XML header, however many passes the file holds.
  EXPECT_EQ(Count(text, "<StatusData"), 1);
  EXPECT_EQ(Count(text, "<?xml"), 1);
}

TEST_F(ProgramTest, TheComplianceTestStopsWithAMessageWhenItsFileCannotBeWritten) {
  Plug("TWL83plus", "0831234", std::make_unique<tw::instruments::CSeededMemoryImage>(2500, 1, 1, 3));
  Start({"/ECTest"});
  ASSERT_TRUE(Rescan());
  const fs::path full = tw::testing::SandboxDir() / "full.xml";
  // /dev/full opens normally and fails writes with "no space left", so the error comes from
  // writing and not from opening.
  fs::create_symlink("/dev/full", full);
  driver.AnswerFileDialog(full.string());
  std::string said;
  driver.AnswerBox("*", "*", [&](const std::string&, const std::string& text, UINT) {
    said = text;
    return IDOK;
  });
  ASSERT_TRUE(driver.Click(Main(), IDC_EC_TEST));
  // Nothing clicks Cancel here: the task has to end by itself after the failed write.
  ASSERT_TRUE(WaitForTaskEnd());
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(dialog->GetTask(), TASK_NONE);
}

}  // namespace
}  // namespace usbtest
