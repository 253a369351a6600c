#pragma once
// What the outputs' tests share: a host whose switches the test sets, an
// instrument with its calculations set up, and records of its variables.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/PublisherOwner.h"
#include "castview/outputs/TextexportSettings.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "libs/xml/TWLXML.h"
#include "platform/calc/Calc.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Sensor.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Messages.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

class CTestOutputHost : public COutputHost {
 public:
  bool HasDataProvider() override { return true; }
  bool AreOutputsEnabled() override { return enabled; }
  bool IsDataProviderStopped() override { return stopped; }
  bool IsCalcTest() override { return calcTest; }
  bool IsAutomaticPlayback() override { return automatic; }
  std::string GetTempFolder() override { return tw::testing::SandboxDir().string(); }
  std::string GetVersionText() override { return "7.23.1"; }
  std::string GetDataFilePath() override { return dataFile; }
  std::string GetConfigurationSettingsPath() override { return configurationFile; }
  std::string GetIniFilePath() override { return iniFile; }

  bool enabled = true;
  bool stopped = true;
  bool calcTest = false;
  bool automatic = false;
  std::string dataFile = "cast.hex";
  std::string configurationFile;
  std::string iniFile;
};

// The test's diagnostics log.
inline std::string OutputsLogPath() { return (tw::testing::SandboxDir() / "castview.log").string(); }

inline int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Temperature (ITS-90) of the given ordinal, or any identifier.
inline CTextexportVariable* MakeVariable(int calcID, int unitID, int ordinal, int digits) {
  auto* variable = new CTextexportVariable;
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  variable->SetCalc(calc);
  variable->m_nDecimalDigits = digits;
  variable->MakeFormat();
  return variable;
}

// Handles this thread's messages (the publishers' notifications) until
// `ready` holds; false when it did not within a generous safety limit.
inline bool PumpUntil(const std::function<bool()>& ready) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The clients a publisher serves.
inline int PublisherClients(TWSockets::CRemotePublisherEx* publisher) {
  TWSockets::SPublisherThreadStatus status[16];
  int count = 0;
  publisher->GetStatus(status, 16, &count);
  return count;
}

// A root holding one settings element.
template <class Settings>
class CRoot : public TWLXML::IDocObj {
 public:
  explicit CRoot(const char* element) : m_element(element) {}
  LONG ReadXML(TWLXML::CInputNode* node) override { return node->ReadChildObject(m_element, &m_settings); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return node->WriteChildObject(m_element, &m_settings); }
  Settings m_settings;

 private:
  const char* m_element;
};

template <class Settings>
inline LONG Read(const std::string& path, CRoot<Settings>* root) {
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (doc->Open(path.c_str()) != 0) return -1;
  return doc->GetRootNode("Root", root);
}

template <class Settings>
inline LONG Write(const std::string& path, CRoot<Settings>* root) {
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  if (doc->Open(path.c_str()) != 0) return -1;
  const LONG result = doc->AppendRootNode("Root", root);
  doc->Close();
  return result;
}

class OutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOutputHost(&m_host);
    m_ctd = std::make_unique<C264PlusCTD>();
    tw::instruments::FillTypicalCalibration(*m_ctd);
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    ASSERT_TRUE(CProgramSetupManager::Create());
  }
  void TearDown() override {
    CProgramSetupManager::Cleanup();
    CCastviewCalculator::SetCTD(nullptr);
    SetOutputHost(nullptr);
  }
  // Scans of scansToAverage / 24 s each.
  void SetScanInterval(int scansToAverage) {
    m_ctd->SetnScansToAvg(scansToAverage);
    CCastviewCalculator::SetupSharedCalc();
  }
  // An altimeter and a bottom-contact switch on the first two voltage
  // channels, the calculations set up again.
  void AddAltimeterAndBottomContact() {
    const int channel = m_ctd->AddExtVoltFrom();
    ASSERT_TRUE(m_ctd->ReplaceSensor(channel, CreateSensorObject(SENSOR_ALTIMETER)));
    ASSERT_TRUE(m_ctd->ReplaceSensor(channel + 1, CreateSensorObject(SENSOR_BOTTOM_CONTACT)));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  }
  // Temperature with 4 digits, and again with 3.
  static void AddTwoVariables(CTextexportData& list) {
    list.m_variables.Add(MakeVariable(81, 6, 0, 4));
    list.m_variables.Add(MakeVariable(81, 6, 0, 3));
  }

  CTestOutputHost m_host;
  std::unique_ptr<C264PlusCTD> m_ctd;
};

// An outputs test with the diagnostics log open and a pseudo-terminal
// behind one serial port, whose master the test reads as the far end.
class SerialPortOutputsTest : public OutputsTest {
 protected:
  explicit SerialPortOutputsTest(int port) : m_nPort(port) {}
  void SetUp() override {
    OutputsTest::SetUp();
    TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    ASSERT_TRUE(m_pty.Valid());
    tw::serial::SetPortDevice(m_nPort, m_pty.SlaveName());
  }
  void TearDown() override {
    tw::serial::ClearPortDevice(m_nPort);
    TWUtility::CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }

  int m_nPort;
  tw::serial::CPseudoTerminal m_pty;
};

// The hub as it stands with its fixed consumers, the diagnostics log open,
// and a simulated cast to feed it.
class HubOutputsTest : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    // The hub computes with its own configuration.
    auto* configuration = new C264PlusCTD;
    tw::instruments::FillTypicalCalibration(*configuration);
    GetConfigCTD()->SetCTD(configuration);
    CCastviewCalculator::SetCTD(configuration);
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    m_cast = std::make_unique<tw::instruments::CSimulatedCast>(*configuration);
    SetClientManager(&m_hub);
    m_port = tw::testing::FreePort();
    GetProgramSetupManager()->GetCurrentSetup().m_nRemoteProcessedDataPort = m_port;
    ASSERT_TRUE(m_hub.CreateFixedClients(nullptr));
  }
  void TearDown() override {
    m_hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    GetConfigCTD()->DeleteCTD();
    TWUtility::CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }
  void Scan(int i) {
    const std::string text = m_cast->ScanText(i) + "\r\n";
    m_hub.OnData(text.c_str(), static_cast<int>(text.size()));
  }
  static int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
  }

  tw::mfc::TestDriver m_driver;
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
  CClientManagerImp m_hub;
  int m_port = 0;
};

}  // namespace CV2004
