// The water sampler in a real cast: the firing control built with the
// input settings, its commands down the real pipe to CastviewAcq, the
// stand-in's confirmations back as status frames, and the bottle log beside
// the archive.
#include <regex>

#include "castview/hub/realtime/RealTimeTexts.h"

#include "castview/hub/realtime/tests/RealTimeFixture.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/FiringSequence.h"

namespace CV2004 {
namespace {

using RealTimeBottleFire = RealTimeFixture;

CFireBottleControlImp* Control() {
  return dynamic_cast<CFireBottleControlImp*>(RealTimeFixture::RealTime()->GetFireBottleControl());
}

void UseSampler(int type, int sequence, int bottles) {
  SWaterSamplerData& sampler = GetProgramSetupManager()->GetCurrentSetup().m_waterSampler;
  sampler.m_nType = type;
  sampler.m_nFiringSequence = sequence;
  sampler.m_nNumberOfBottles = bottles;
  // Table-driven firing takes each position once: 7, 2, then the others.
  const int positions[] = {7, 2, 1, 3, 4, 5, 6, 8};
  for (int i = 0; i < bottles; ++i) sampler.m_positions[i] = i < 8 ? positions[i] : i + 1;
}

TEST_F(RealTimeBottleFire, ConfirmedFiringsReachTheBottleLog) {
  LoadConfiguration();
  UseSampler(kSamplerCarousel, kFireTableDriven, 8);
  RealTime()->OnInputSettingsChange();
  ASSERT_NE(Control(), nullptr);
  // The second command the stand-in answers for another bottle: that answer
  // counts only as a confirmation of that bottle would.
  WriteAcqSettings("Rate=200\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && RealTime()->IsArchiving(); })) << Log();
  ASSERT_TRUE(PumpUntil([] { return Control()->IsFireBottleCommandEnabled() != 0; }));
  Control()->FireBottle();
  ASSERT_TRUE(PumpUntil([] { return Control()->GetBottlesFired() == 1; })) << AcqLog();
  EXPECT_EQ(Control()->GetNextBottle(), 2);
  EXPECT_EQ(GetBottleFiringSequence(), std::vector<int>{7});
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();

  // The stand-in's own confirmation names the scan of the firing.
  const std::string acqLog = AcqLog();
  std::smatch found;
  ASSERT_TRUE(std::regex_search(acqLog, found, std::regex("Status 11: 00000007 ([0-9A-F]{8}) "))) << acqLog;
  const int scan = static_cast<int>(std::stoul(found[1].str(), nullptr, 16));
  const std::string log = tw::testing::ReadFile(Path("cast.bl"));
  // Line 2 is the reset the sampler reported as the cast began, as the
  // field's readers of bottle logs expect it.
  ASSERT_TRUE(std::regex_search(log, found,
                                std::regex("^(.*)\r\nRESET [A-Z][a-z]{2} \\d\\d \\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
                                           "1, 7, [A-Z][a-z]{2} \\d\\d \\d{4} \\d\\d:\\d\\d:\\d\\d, (\\d+), (\\d+)\r\n$")))
      << log;
  EXPECT_EQ(found[1].str(), Path("cast.bl"));
  EXPECT_EQ(std::stoi(found[2].str()), scan);  // archiving began with the first scan
  const int length = std::stoi(found[3].str()) - scan;
  EXPECT_GE(length, 1);
  EXPECT_LE(length, 36);
}

TEST_F(RealTimeBottleFire, ADataPathTooLongForTheBottleLogRefusesTheStart) {
  LoadConfiguration();
  UseSampler(kSamplerCarousel, kFireSequential, 12);
  RealTime()->OnInputSettingsChange();
  ASSERT_NE(Control(), nullptr);
  std::string path = Path("");
  path += std::string(260 - path.size() - 4, 'a') + ".hex";
  ASSERT_EQ(path.size(), 260u);
  CurrentSetup().m_strDataFilePath = path;
  // (A program setup cannot hold so long a path, so the start is asked of
  // the link directly, as the data provider asks it.)
  EXPECT_EQ(RealTime()->OnStart(), static_cast<int>(IDS_BOTTLE_LOG_FAILED));
  EXPECT_EQ(RealTime()->GetState(), 0u);
  EXPECT_FALSE(RealTime()->HasRunningMonitor());
  EXPECT_EQ(RealTime()->GetAcqProcessId(), 0u);
  EXPECT_NE(Log().find("Bad path for .bl file"), std::string::npos) << Log();
  GetClientManager()->EndOfCast();
}

TEST_F(RealTimeBottleFire, NoSamplerNoControl) {
  LoadConfiguration();
  RealTime()->OnInputSettingsChange();
  EXPECT_EQ(RealTime()->GetFireBottleControl(), nullptr);
  UseSampler(kSamplerGO1015, kFireSequential, 12);
  RealTime()->OnInputSettingsChange();
  EXPECT_NE(RealTime()->GetFireBottleControl(), nullptr);
  // A second rebuild ends the first control.
  RealTime()->OnInputSettingsChange();
  EXPECT_NE(RealTime()->GetFireBottleControl(), nullptr);
}

}  // namespace
}  // namespace CV2004

namespace CV2004 {
namespace {

TEST_F(RealTimeBottleFire, TheDialogReopensAtItsPlaceWhenTheControlIsRebuilt) {
  LoadConfiguration();
  UseSampler(kSamplerCarousel, kFireUserInput, 12);
  RealTime()->OnInputSettingsChange();
  ASSERT_NE(Control(), nullptr);
  ASSERT_TRUE(m_driver.ChooseCommand(Frame()->GetSafeHwnd(), ID_SHOW_FIRE_BOTTLE_CONTROL));
  tw::mfc::TestDriver::PumpPending();
  HWND dialog = Control()->GetDialog();
  ASSERT_NE(dialog, nullptr);
  ::SetWindowPos(dialog, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RealTime()->OnInputSettingsChange();
  tw::mfc::TestDriver::PumpPending();
  dialog = Control()->GetDialog();
  ASSERT_NE(dialog, nullptr);
  RECT rect{};
  ::GetWindowRect(dialog, &rect);
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 80);
  // 61233 again closes it, and the next control comes without it.
  ASSERT_TRUE(m_driver.ChooseCommand(Frame()->GetSafeHwnd(), ID_SHOW_FIRE_BOTTLE_CONTROL));
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Control()->GetDialog(), nullptr);
  RealTime()->OnInputSettingsChange();
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(Control()->GetDialog(), nullptr);
}

}  // namespace
}  // namespace CV2004
