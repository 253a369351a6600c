// What a person relies on in a real-time cast through the real CastviewAcq:
// the values of the live cast are those of the playback of its archive
// (depth by the scans' NMEA latitude, the scan count and elapsed time, no
// scan counted twice), downcast targets fire with the command line's
// switch, the bottle log reads back with its reset line, and the archive's
// header tells the computer's time and one station.
#include <ctime>
#include <sstream>

#include "castview/hub/realtime/tests/RealTimeFixture.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "castview/outputs/WaterSamplerData.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcClasses.h"
#include "platform/utility/DateTime.h"
#include "processing/algorithms/unitize/BottleScanRangeData.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CV2004 {
namespace {

// The rows of a text output: its values split on blanks.
std::vector<std::vector<double>> Rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double value = 0; fields >> value;) row.push_back(value);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The shared-file output in the hub's table, with one difference: the hub
// goes on to the next scan only once the output has written the last. The
// hub skips an output whose queue is behind (a display must not lag), and a
// cast at full speed on a loaded machine lets the writer fall behind; the
// values are the test's matter here, every scan of them. In the output's
// place while it lives.
class CWrittenScanByScan : public CClient {
 public:
  explicit CWrittenScanByScan(CTextexportSharedFile* output) : m_pOutput(output) {
    GetClientManager()->SetClient(kSharedFileOutput, this);
  }
  ~CWrittenScanByScan() override { GetClientManager()->SetClient(kSharedFileOutput, m_pOutput); }
  CWrittenScanByScan(const CWrittenScanByScan&) = delete;
  CWrittenScanByScan& operator=(const CWrittenScanByScan&) = delete;
  int BeginNewCast() override { return m_pOutput->BeginNewCast(); }
  void EndOfCast() override { m_pOutput->EndOfCast(); }
  BOOL IsQueueBackedUp() override { return m_pOutput->IsQueueBackedUp(); }
  BOOL IsUpdateDue(int scanNumber) override { return m_pOutput->IsUpdateDue(scanNumber); }
  void QueueProcessedData(CProcessedData* data) override {
    m_pOutput->QueueProcessedData(data);
    m_pOutput->WaitForEmptyQueue();
  }
  void OnProcessedData(CProcessedData* data) override { m_pOutput->OnProcessedData(data); }
  CCalcArrayInterface* GetCalcArray() override { return m_pOutput->GetCalcArray(); }
  void InitializeAllCalcObjects(CCTD* configuration) override { m_pOutput->InitializeAllCalcObjects(configuration); }

 private:
  CTextexportSharedFile* m_pOutput;
};

class RealTimeValues : public RealTimeFixture {
 protected:
  // A TWL 264plus whose scans carry the ship's NMEA position.
  void LoadNmeaConfiguration() {
    LoadConfiguration();
    m_ctd->SetbNMEA_Added(1);
    const std::string path = Path("ship.xmlcon");
    ASSERT_NE(WriteConFile(m_ctd.get(), path.c_str()), 0);
    ASSERT_EQ(GetClientManager()->SelectConfigurationFile(path.c_str()), 0);
    CurrentSetup().m_bNmeaAppendToEveryScan = 1;
  }
  // The shared-file output of the scan count, the elapsed seconds and the
  // depth in salt water.
  static void OutputScanTimeAndDepth(const std::string& path) {
    CTextOutputClientsData text;
    CSharedFileOutputData& shared = text.m_SharedFileOutputData;
    shared.m_variables.Add(MakeVariable(72, -1, 0, 0));
    shared.m_variables.Add(MakeVariable(84, 52, 0, 3));
    shared.m_variables.Add(MakeVariable(17, 31, 0, 3));
    shared.m_bFormatXML = 0;
    shared.m_bEnabled = 1;
    shared.SetFilePath(path);
    GetClientManager()->OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text,
                                               SAlarmSettingsPC());
  }
  // A cast of `scans` scans at full speed, to its end.
  void RunCast(int scans, const std::string& settings = "") {
    WriteAcqSettings("Rate=max\nScanLimit=" + std::to_string(scans) + "\n" + settings);
    GateOnAnswers();
    Start();
    ASSERT_TRUE(PumpUntilChildRuns());
    ASSERT_TRUE(PumpUntil([scans] { return GetDataProvider()->GetScanCounter() >= scans; })) << Log();
    RealTime()->OnStop();
    ASSERT_TRUE(PumpUntilEnded()) << Log();
  }
};

TEST_F(RealTimeValues, ALiveCastGivesTheValuesOfThePlaybackOfItsArchiveScanForScan) {
  LoadNmeaConfiguration();
  // The setup's latitude for depth is far from the ship's (47.6 N).
  CDepthCalc::SetLatitude(0.0);
  OutputScanTimeAndDepth(Path("live.txt"));
  CTextexportSharedFile* output = GetClientManager()->GetSharedFileOutput();
  ASSERT_NE(output, nullptr);
  constexpr int kScans = 400;
  {
    CWrittenScanByScan scanByScan(output);
    RunCast(kScans);
  }

  const auto live = Rows(tw::testing::ReadFile(Path("live.txt")));
  ASSERT_EQ(live.size(), static_cast<std::size_t>(kScans));
  for (std::size_t i = 0; i < live.size(); ++i) {
    ASSERT_EQ(live[i].size(), 3u);
    // Each scan counted once: the count and the elapsed time move on every scan.
    EXPECT_EQ(live[i][0], static_cast<double>(i + 1)) << i;
    if (i > 0) {
      EXPECT_GT(live[i][1], live[i - 1][1]) << i;
    }
  }

  // The same archive played by Castview on its own, with the same outputs.
  CurrentSetup().m_playback.m_bEnableSelectedOutputs = 1;
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(Path("play.psa")));
  const auto run = tw::testsupport::RunProgram(
      tw::testing::BinPath("Castview"),
      {"/aa=" + Path("play.psa"), "/c=" + Path("ship.xmlcon"), "/i=" + Path("cast.hex"), "/o=" + Path("played.txt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto played = Rows(tw::testing::ReadFile(Path("played.txt")));
  ASSERT_EQ(played.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) EXPECT_EQ(live[i], played[i]) << "scan " << i + 1;
}

TEST_F(RealTimeValues, DowncastTargetsFireOnTheDowncastWithTheCommandLinesSwitch) {
  m_app.m_arguments = {"/AutoFireOnDowncast"};
  ASSERT_EQ(m_app.ReadCommandLine(), 1);
  ASSERT_TRUE(IsAutoFireOnDowncast());
  LoadConfiguration();
  SWaterSamplerData& sampler = CurrentSetup().m_waterSampler;
  sampler.m_nType = kSamplerCarousel;
  sampler.m_nFiringSequence = kFireAuto;
  sampler.m_nNumberOfBottles = 2;
  sampler.m_autoFire.m_dMinPressureDepth = 10.0;
  sampler.m_autoFire.m_table[0] = SAutoFireRow{1, 30.0, 0};
  sampler.m_autoFire.m_table[1] = SAutoFireRow{2, 60.0, 0};
  RealTime()->OnInputSettingsChange();
  ASSERT_NE(RealTime()->GetFireBottleControl(), nullptr);
  // The simulated cast goes down to 200 m: the deepest scan is about the
  // 5,200th; both targets fire well before it.
  RunCast(3000);
  const std::string acqLog = AcqLog();
  EXPECT_NE(acqLog.find("Status 11: 00000001 "), std::string::npos) << acqLog;
  EXPECT_NE(acqLog.find("Status 11: 00000002 "), std::string::npos) << acqLog;
  SetAutoFireOnDowncast(false);
}

TEST_F(RealTimeValues, TheBottleLogReadsBackAndTheHeaderTellsTheTimeAndOneStation) {
  LoadConfiguration();
  SWaterSamplerData& sampler = CurrentSetup().m_waterSampler;
  sampler.m_nType = kSamplerCarousel;
  sampler.m_nFiringSequence = kFireSequential;
  sampler.m_nNumberOfBottles = 12;
  CurrentSetup().m_headerForm.m_nHeaderChoice = 2;
  CurrentSetup().m_headerForm.SetPrompt(0, "Station: 12");
  RealTime()->OnInputSettingsChange();
  auto* control = dynamic_cast<CFireBottleControlImp*>(RealTime()->GetFireBottleControl());
  ASSERT_NE(control, nullptr);
  WriteAcqSettings("Rate=200\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && RealTime()->IsArchiving(); })) << Log();
  for (int bottle = 1; bottle <= 2; ++bottle) {
    ASSERT_TRUE(PumpUntil([&] { return control->IsFireBottleCommandEnabled() != 0; }));
    control->FireBottle();
    ASSERT_TRUE(PumpUntil([&] { return control->GetBottlesFired() == bottle; })) << AcqLog();
  }
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();

  const std::string log = tw::testing::ReadFile(Path("cast.bl"));
  std::istringstream lines(log);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(second.rfind("RESET ", 0), 0u) << log;
  UN2009::CBottleScanRangeData bottles;
  ASSERT_EQ(bottles.ReadBL_File(Path("cast.bl").c_str()), 1);
  ASSERT_EQ(bottles.GetBottleCount(), 2) << log;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(bottles.GetBottle(i)->m_nBottlePosition, i + 1);
    EXPECT_TRUE(bottles.GetBottle(i)->m_bHasTime);
  }

  // The archive's header: the upload time is the computer's (its clock, not
  // the test's), and the station is the header form's only.
  const std::string archive = tw::testing::ReadFile(Path("cast.hex"));
  const std::string key = "* System UpLoad Time = ";
  const std::size_t at = archive.find(key);
  ASSERT_NE(at, std::string::npos) << archive.substr(0, 2000);
  struct tm upload {};
  ASSERT_NE(strptime(archive.substr(at + key.size(), 20).c_str(), "%b %d %Y %H:%M:%S", &upload), nullptr);
  EXPECT_LT(std::abs(static_cast<double>(timegm(&upload) - std::time(nullptr))), 60.0) << archive.substr(at, 50);
  EXPECT_EQ(Count(archive, "** Station:"), 1u) << archive.substr(0, 2000);
  EXPECT_NE(archive.find("** Station: 12\r\n"), std::string::npos);
}

}  // namespace
}  // namespace CV2004
