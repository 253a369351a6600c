// The shared file across casts, read from disk as it grows: the settings
// documents in XML form, the CalcTest header, files made and replaced, the
// scans still queued at the end, failed writes; and the hub feeding both
// converted-data outputs at once.
#include <cstdlib>
#include <thread>

#include "castview/hub/ClientManager.h"
#include "platform/config/ConfigCTD.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

class SharedFileOutput : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    CDiagnostics::Initialize(LogPath().c_str(), CDiagnostics::LOG_INFORMATION, 1);
    ASSERT_TRUE(m_output.FinalConstruct());
    AddTwoVariables(m_settings);
    m_settings.m_bEnabled = 1;
    m_settings.m_bFormatXML = 1;
    m_settings.SetFilePath(Path());
  }
  void TearDown() override {
    m_output.StopThread();
    CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }
  static std::string LogPath() { return (tw::testing::SandboxDir() / "castview.log").string(); }
  static std::string Path() { return (tw::testing::SandboxDir() / "shared.xml").string(); }
  int Apply() { return m_output.OnChangeSettings(m_ctd.get(), &m_settings); }
  // A scan through the output's queue, and the line it makes.
  std::string Send(double value) {
    CProcessedData* record = new CProcessedData(2);
    record->m_pValues[0] = record->m_pValues[1] = value;
    m_output.QueueProcessedData(record);
    char text[200];
    if (m_settings.m_bFormatXML)
      std::snprintf(text, sizeof text, "<Scan index='%d'><Field0>%.4f</Field0><Field1>%.3f</Field1></Scan>\r\n",
                    m_nIndex++, value, value);
    else
      std::snprintf(text, sizeof text, "%15.4f%14.3f\r\n", value, value);
    return text;
  }
  // A scan the output is to drop (it takes no index).
  void SendDropped(double value) {
    CProcessedData* record = new CProcessedData(2);
    record->m_pValues[0] = record->m_pValues[1] = value;
    m_output.QueueProcessedData(record);
  }
  // What the file holds once the output has handled everything queued.
  std::string File() {
    m_output.WaitForEmptyQueue();
    return tw::testing::ReadFile(Path());
  }
  void BeginCast() {
    m_host.stopped = false;
    m_nIndex = 0;
    m_output.BeginNewCast();
  }
  void EndCast() {
    m_output.EndOfCast();
    m_host.stopped = true;
  }

  CTextexportSharedFile m_output;
  CSharedFileOutputData m_settings;
  int m_nIndex = 0;
};

TEST_F(SharedFileOutput, InXmlFormAChangeDuringTheCastAppendsADocumentAndDropsTheNextScan) {
  ASSERT_EQ(Apply(), 1);
  EXPECT_FALSE(m_output.IsFileOpen());  // between casts: made at the next cast
  BeginCast();
  std::string expected = m_settings.MakeSettingsXML();
  for (int i = 0; i < 3; ++i) expected += Send(i);
  ASSERT_EQ(File(), expected);
  m_settings.m_dSecondsBetweenUpdates = 0.5;
  ASSERT_EQ(Apply(), 1);
  expected += m_settings.MakeSettingsXML();
  ASSERT_EQ(File(), expected);
  SendDropped(3);  // its variables may be those of the old settings
  expected += Send(4);
  ASSERT_EQ(File(), expected);
  // The same settings again: no document, though the next scan goes too.
  ASSERT_EQ(Apply(), 1);
  SendDropped(5);
  expected += Send(6);
  EndCast();
  EXPECT_EQ(tw::testing::ReadFile(Path()), expected);
  EXPECT_FALSE(m_output.IsFileOpen());
}

TEST_F(SharedFileOutput, SwitchedOnDuringACastTheFileIsMadeAtOnce) {
  m_settings.m_bEnabled = 0;
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  EXPECT_FALSE(m_output.IsFileOpen());
  m_settings.m_bEnabled = 1;
  ASSERT_EQ(Apply(), 1);
  EXPECT_TRUE(m_output.IsFileOpen());
  EXPECT_EQ(tw::testing::ReadFile(Path()), m_settings.MakeSettingsXML());
  EndCast();
}

TEST_F(SharedFileOutput, TheSecondCastOnThePathReplacesTheFirst) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  Send(1);
  Send(2);
  File();
  EndCast();
  BeginCast();
  const std::string line = Send(3);
  EndCast();
  EXPECT_EQ(tw::testing::ReadFile(Path()), line);
  EXPECT_EQ(line, "         3.0000         3.000\r\n");
}

TEST_F(SharedFileOutput, ScansStillQueuedAtTheEndAreWrittenBeforeTheFileCloses) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += Send(i);
  EndCast();  // stopped by the user, with scans still waiting
  EXPECT_EQ(tw::testing::ReadFile(Path()), expected);
}

TEST_F(SharedFileOutput, TheCalcTestHeaderEndsWithEnd) {
  m_host.calcTest = true;
  CTextexportSharedFile output;  // takes the switch when made
  ASSERT_TRUE(output.FinalConstruct());
  m_settings.m_bFormatXML = 0;
  m_host.dataFile = "/data/cast01.hex";
  GetProgramSetupManager()->GetCurrentSetup().SetConfigurationFilePath("/data/cast01.xmlcon");
  ASSERT_EQ(output.OnChangeSettings(m_ctd.get(), &m_settings), 1);
  m_host.stopped = false;
  output.BeginNewCast();
  output.EndOfCast();
  const std::string file = tw::testing::ReadFile(Path());
  EXPECT_EQ(file,
            "# Castview version 7.23.1 Shared File Output\r\n# nquan = 2\r\n# units = specified\r\n"
            "# name 0 = t090C: Temperature [ITS-90, deg C]\r\n# name 1 = t090C: Temperature [ITS-90, deg C]\r\n"
            "# Data file name           = /data/cast01.hex\r\n# Instrument configuration = /data/cast01.xmlcon\r\n"
            "# apply oxygen hysteresis correction = yes\r\n# apply oxygen tau correction = yes\r\n*END*\r\n");
  output.StopThread();
}

TEST_F(SharedFileOutput, AnotherProcessReadsTheFileWhileItGrows) {
  m_settings.m_bFormatXML = 0;
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  std::string first = Send(1);
  first += Send(2);
  File();
  const std::string copy = (tw::testing::SandboxDir() / "copy.txt").string();
  ASSERT_EQ(std::system(("cat '" + Path() + "' > '" + copy + "'").c_str()), 0);
  EXPECT_EQ(tw::testing::ReadFile(copy), first);
  const std::string more = Send(3);
  EXPECT_EQ(File(), first + more);
  EndCast();
}

TEST_F(SharedFileOutput, FailuresAreLogged) {
  // A path in a missing folder: logged, and the cast goes on without it.
  m_settings.SetFilePath((tw::testing::SandboxDir() / "missing" / "shared.xml").string());
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  Send(1);
  m_output.WaitForEmptyQueue();
  EndCast();
  EXPECT_NE(tw::testing::ReadFile(LogPath()).find("Shared file output failed to create file " +
                                                  m_settings.GetFilePath() + "."),
            std::string::npos);
  // A full disk: said once for the file, not for every scan.
  m_settings.m_bFormatXML = 0;
  m_settings.SetFilePath("/dev/full");
  ASSERT_EQ(Apply(), 1);
  BeginCast();
  for (int i = 0; i < 3; ++i) Send(i);
  m_output.WaitForEmptyQueue();
  EndCast();
  const std::string log = tw::testing::ReadFile(LogPath());
  const std::string line = "Shared file output failed to write to file /dev/full.";
  ASSERT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
}

// The hub feeds both converted-data outputs a simulated cast.
using HubOutputs = HubOutputsTest;

TEST_F(HubOutputs, ASharedFileThatCannotBeMadeLeavesTheTcpStreamWhole) {
  CTextOutputClientsData text;
  CSharedFileOutputData& shared = text.m_SharedFileOutputData;
  shared.m_bEnabled = 1;
  shared.SetFilePath((tw::testing::SandboxDir() / "missing" / "shared.txt").string());
  shared.m_variables.Add(MakeVariable(81, 6, 0, 4));
  CWindowsSocketOutputData& socket = text.m_WindowsSocketOutputData;
  socket.m_bEnabled = 1;
  socket.m_variables.Add(MakeVariable(81, 6, 0, 4));
  m_hub.OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text, SAlarmSettingsPC());
  tw::testing::CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(m_port));
  auto* output = static_cast<CTextexportWinsock*>(m_hub.GetClient(kWinsockOutput));
  ASSERT_TRUE(PumpUntil([&] { return PublisherClients(output->GetPublisher()) == 1; }));
  ASSERT_EQ(m_hub.BeginNewCast(), 0);
  constexpr int kScans = 8;
  for (int i = 0; i < kScans; ++i) Scan(i);
  std::string received;
  while (CountLines(received) < kScans) {
    const std::string bytes = client.Read(1);
    ASSERT_FALSE(bytes.empty());
    received += bytes;
  }
  m_hub.EndOfCast();
  EXPECT_EQ(received.size(), static_cast<std::size_t>(kScans) * 17u);  // "%15.4f" CR LF
  EXPECT_NE(tw::testing::ReadFile(tw::testing::SandboxDir() / "castview.log")
                .find("Shared file output failed to create file " + shared.GetFilePath() + "."),
            std::string::npos);
}

}  // namespace
}  // namespace CV2004
