// A real-time cast through the real CastviewAcq: the start-up conversation,
// the scans into the hub, the statuses that set the upload time, the stop,
// and what the link does when CastviewAcq fails in each of its ways.
#include <algorithm>

#include "castview/hub/acqframes/AcqProtocol.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "castview/hub/realtime/tests/RealTimeFixture.h"

namespace CV2004 {
namespace {

using RealTimeCast = RealTimeFixture;

// Where each text first appears in the text; npos when it does not.
std::vector<std::size_t> Positions(const std::string& text, const std::vector<std::string>& parts) {
  std::vector<std::size_t> at;
  for (const std::string& part : parts) at.push_back(text.find(part));
  return at;
}

TEST_F(RealTimeCast, AWholeCastRunsFromTheStartCommandToTheChildsExit) {
  LoadConfiguration();
  m_companions.header = "** Ship: Test";
  ASSERT_TRUE(RealTime()->PrepareHeaderContents());
  WriteAcqSettings("Rate=max\nScanLimit=300\n");
  GateOnAnswers();
  Start();
  ASSERT_NE(GetMonitorDialog(), nullptr);
  ASSERT_TRUE(PumpUntilChildRuns());
  // Data flowing: the dialog closed, every scan the stand-in sends reached the hub.
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && Provider()->GetScanCounter() >= 300; }))
      << Log();
  EXPECT_EQ(GetMonitorDialog(), nullptr);
  EXPECT_TRUE(RealTime()->HasState(kStateAcquiring));
  EXPECT_TRUE(RealTime()->IsUploadTimeSet());
  EXPECT_TRUE(RealTime()->IsArchiving());
  EXPECT_EQ(m_companions.offsets.size(), 1u);
  EXPECT_EQ(Provider()->GetScanCounter(), 300);

  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  const std::string acqLog = AcqLog();
  const auto at = Positions(acqLog, {"Command: 0007", "Command: 0004", "Command: 0002", "Command: 0003",
                                     "Command: 000D"});
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << acqLog;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << acqLog;
  EXPECT_EQ(kill(m_lastChild, 0), -1);
  EXPECT_NE(Log().find("Send CastviewAcq: 0003"), std::string::npos);
}

}  // namespace
}  // namespace CV2004
