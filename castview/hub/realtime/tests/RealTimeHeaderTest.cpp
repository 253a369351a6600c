// The header form at a real-time start: what the user answers reaches the
// raw file that CastviewAcq archives, every line with its "** ".
#include "castview/hub/realtime/tests/RealTimeFixture.h"
#include "castview/outputs/headerform/HeaderForm.h"

namespace CV2004 {
namespace {

class RealTimeHeader : public RealTimeFixture {
 protected:
  // The start command, its start dialog answered with Start and then the
  // Header Information dialog by `answer`.
  void StartAnswering(std::function<void(HWND)> answer) {
    m_driver.OnDialog("Start Real-Time Data Acquisition",
                      [&](HWND d) { EXPECT_TRUE(m_driver.Click(d, IDC_START_ACQUISITION)); });
    m_driver.OnDialog("Header Information", std::move(answer));
    Provider()->OnRealtimeStartCommand();
  }
};

// The header of a raw file: everything up to and with its "*END*" line.
std::string HeaderOf(const std::string& raw) {
  const std::size_t end = raw.find("*END*");
  return end == std::string::npos ? raw : raw.substr(0, raw.find('\n', end) + 1);
}

TEST_F(RealTimeHeader, TheAnswersAndPastedNotesReachTheRawFileWithTheirPrefix) {
  LoadConfiguration();
  ForgetHeaderAnswers();
  SHeaderForm& form = CurrentSetup().m_headerForm;
  form.m_nHeaderChoice = 1;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(1, "Station:");
  WriteAcqSettings("Rate=max\nScanLimit=50\n");
  GateOnAnswers();
  int modalWhileAsked = -1;
  StartAnswering([&](HWND d) {
    modalWhileAsked = GetClientManager()->GetModalStateCount();
    EXPECT_TRUE(m_driver.SetText(d, IDC_HEADER_ANSWER_FIRST, "Aurora"));
    EXPECT_TRUE(m_driver.SetText(d, IDC_HEADER_ANSWER_FIRST + 1, "7"));
    // Notes pasted from this system end their lines with LF alone.
    EXPECT_TRUE(m_driver.SetText(d, IDC_HEADER_NOTES, "Calm sea\nWind 5 kn\r\nSwell 1 m\n"));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && GetDataProvider()->GetScanCounter() >= 50; }))
      << Log();
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  EXPECT_GT(modalWhileAsked, 0);
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 0);

  const std::string header = HeaderOf(tw::testing::ReadFile(Path("cast.hex")));
  EXPECT_NE(header.find("** Ship: Aurora\r\n** Station: 7\r\n** Calm sea\r\n** Wind 5 kn\r\n** Swell 1 m\r\n*END*"),
            std::string::npos)
      << header;
  // Every header line that CastviewAcq did not write itself has the prefix.
  std::size_t at = 0;
  for (std::size_t next; (next = header.find("\r\n", at)) != std::string::npos; at = next + 2) {
    const std::string line = header.substr(at, next - at);
    EXPECT_TRUE(line.rfind("*", 0) == 0) << line;
  }
}

TEST_F(RealTimeHeader, TheDefaultHeaderIsWrittenWithoutAQuestion) {
  LoadConfiguration();
  SHeaderForm& form = CurrentSetup().m_headerForm;
  form.m_nHeaderChoice = 2;
  form.SetPrompt(0, "Ship: Aurora");
  form.SetPrompt(2, "Operator: Kim");
  WriteAcqSettings("Rate=max\nScanLimit=20\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && GetDataProvider()->GetScanCounter() >= 20; }))
      << Log();
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  const std::string header = HeaderOf(tw::testing::ReadFile(Path("cast.hex")));
  EXPECT_NE(header.find("** Ship: Aurora\r\n** \r\n** Operator: Kim\r\n*END*"), std::string::npos) << header;
}

TEST_F(RealTimeHeader, CancellingTheQuestionStartsNothing) {
  LoadConfiguration();
  CurrentSetup().m_headerForm.m_nHeaderChoice = 1;
  StartAnswering([&](HWND d) { EXPECT_TRUE(m_driver.Click(d, IDCANCEL)); });
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(RealTime()->GetState(), 0u);
  EXPECT_EQ(RealTime()->GetAcqProcessId(), 0u);
  EXPECT_FALSE(std::filesystem::exists(Path("cast.hex")));
}

}  // namespace
}  // namespace CV2004
