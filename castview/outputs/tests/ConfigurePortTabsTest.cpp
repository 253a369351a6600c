// The Serial Ports and TCP/IP Ports tabs on a sheet, driven as a user would:
// the CTD group by the instrument, its defaults, the discovery of ports over
// the serial layer's map, the read-only form, and the refused port numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/ConfigurePortTabs.h"
#include "castview/outputs/SerialPortSelection.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/TestDriver.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

// Puts the two port pages on a bare property sheet instead of running the whole Configure Inputs
// dialog. That lets a script call SaveAndValidate and UpdateCtdPortState on the page objects
// themselves. The pages live on the stack of Run, so the references given to a script are good
// only while it runs.
class PortTabs : public ::testing::Test {
 protected:
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // Runs a sheet with the serial tab and the TCP/IP tab; `script` drives it.
  void Run(int serialMode, int readOnly, const std::function<void(HWND, CConfigureInputsTabSerialPorts&,
                                                                   CConfigureInputsTabWindowsSocketsAcq&)>& script) {
    CBuildDlg serialBuilder, tcpBuilder;
    BuildSerialPortsTabTemplate(serialBuilder);
    BuildTcpIpPortsTabTemplate(tcpBuilder);
    // The placement is adjusted over both templates at once, and before the pages are made from
    // them, so that they fit the same sheet.
    CBuildDlg::AdjustPlacementForPropertySheet({&serialBuilder, &tcpBuilder});
    CConfigureInputsTabSerialPorts serial(serialBuilder, setup, serialOutput, remoteDisplayPort, holder, serialMode);
    // The third argument is 1 only when serialMode is 0; Run(3, 1, ...) therefore passes 0 here
    // and 1 for readOnly.
    CConfigureInputsTabWindowsSocketsAcq tcp(tcpBuilder, setup, serialMode ? 0 : 1, readOnly);
    CPropertySheet sheet("Ports");
    // This flag removes the Apply button from the sheet.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&serial);
    sheet.AddPage(&tcp);
    driver.OnDialog("Ports", [&](HWND d) {
      script(d, serial, tcp);
      // DoModal returns only when the sheet is gone. A script that did not close it, or that left
      // early through an ASSERT, is finished here with Cancel; the window check covers a script
      // that has already closed it.
      if (::IsWindow(d)) driver.Click(d, IDCANCEL);
    });
    sheet.DoModal();
  }
  // Builds an instrument, applies the settings and only then gives it to the holder. A refused key
  // stops Load before the holder has the configuration.
  void Load(int type, std::vector<std::pair<const char*, int>> settings) {
    CCTD* configuration = CreateCTDObject(type);
    for (auto [key, value] : settings) ASSERT_EQ(configuration->SetSetting(key, value), 1) << key;
    holder.SetCTD(configuration);
  }

  TestDriver driver;
  CProgramSetupData setup;
  SSerialPortConfig serialOutput;
  int remoteDisplayPort = 3;
  CConfigCTD holder;
};

TEST_F(PortTabs, AGpibInterfaceDisablesTheCtdGroupAndSaysWhy) {
  // ComputerInterface 1 is the GPIB choice and 0 the RS-232C one, as the note on the tab and the
  // switch below show.
  Load(CTD_264PLUS, {{"ComputerInterface", 1}});
  Run(0, 0, [&](HWND d, CConfigureInputsTabSerialPorts& serial, CConfigureInputsTabWindowsSocketsAcq&) {
    for (int id : {IDC_CTD_PORT, IDC_CTD_BAUD, IDC_CTD_PARITY, IDC_CTD_DATA_BITS, IDC_CTD_SET_DEFAULTS})
      EXPECT_FALSE(TestDriver::IsEnabled(d, id)) << id;
    EXPECT_EQ(TestDriver::Text(d, IDC_CTD_PORT_NOTE),
              "CTD Serial Port selection is not available because IEEE-488 (GPIB) computer interface was selected on "
              "Instrument Configuration tab.");
    // Switching the instrument to RS-232C enables the group at once.
    holder.GetCTD()->SetComputerInterface(0);
    // The instrument was changed behind the page's back, through the holder, so the page is told
    // to read it again.
    serial.UpdateCtdPortState();
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_CTD_PORT));
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_CTD_SET_DEFAULTS));
    // Only the fixed beginning is compared: "Defaults for " is 13 characters long, and what
    // follows is left open.
    EXPECT_EQ(TestDriver::Text(d, IDC_CTD_PORT_NOTE).substr(0, 13), "Defaults for ");
  });
}

TEST_F(PortTabs, SetToDefaultsGivesTheInstrumentsLineAndKeepsThePort) {
  Load(CTD_87, {{"UseJunctionBox", 1}});
  // The line starts at 1200, 7 and E, values that all differ from the expected 9600, 8 and N, so a
  // default that was not applied would show. Port 5 must survive, since Set to Defaults covers the
  // line settings and not the port choice.
  setup.m_instrumentPort.m_nPort = 5;
  setup.m_instrumentPort.m_nBaudRate = 1200;
  setup.m_instrumentPort.m_nDataBits = 7;
  setup.m_instrumentPort.m_nParity = 'E';
  Run(0, 0, [&](HWND d, CConfigureInputsTabSerialPorts& serial, CConfigureInputsTabWindowsSocketsAcq&) {
    EXPECT_TRUE(driver.Click(d, IDC_CTD_SET_DEFAULTS));
    EXPECT_EQ(TestDriver::Text(d, IDC_CTD_BAUD), "9600");
    // The click fills the controls; the values are checked in the setup only after this call has
    // stored them.
    EXPECT_EQ(serial.SaveAndValidate(), 1);
  });
  EXPECT_EQ(setup.m_instrumentPort.m_nBaudRate, 9600);
  EXPECT_EQ(setup.m_instrumentPort.m_nDataBits, 8);
  EXPECT_EQ(setup.m_instrumentPort.m_nParity, 'N');
  EXPECT_EQ(setup.m_instrumentPort.m_nPort, 5);
}

TEST_F(PortTabs, DiscoverPortsRefillsEveryListFromTheSerialLayersMap) {
  tw::serial::CPseudoTerminal pty;
  ASSERT_TRUE(pty.Valid());
  // Ports count from zero, so 19 is COM20 and 24, used further down, is COM25.
  constexpr int kCom20 = 19;
  // Ports from index 16 up get a device that does not exist, except COM20, so that the ports of
  // the machine running the test cannot change the counts. The lists then hold the first 16 ports
  // and COM20, which makes 17.
  for (int port = 16; port < kSerialPortCount; ++port)
    tw::serial::SetPortDevice(port, port == kCom20 ? pty.SlaveName() : "/nonexistent/tty");
  ProbeSerialPorts();
  Run(0, 0, [&](HWND d, CConfigureInputsTabSerialPorts&, CConfigureInputsTabWindowsSocketsAcq&) {
    for (int id : {IDC_CTD_PORT, IDC_SAMPLER_PORT, IDC_SERIAL_OUT_PORT, IDC_REMOTE_DISPLAY_PORT, IDC_NMEA_PORT})
      EXPECT_EQ(TestDriver::Items(d, id).size(), 17u) << id;
    // Mapping the device does not refill the lists; the Discover click does. COM25 joins as the
    // 18th and last entry.
    tw::serial::SetPortDevice(24, pty.SlaveName());
    EXPECT_TRUE(driver.Click(d, IDC_DISCOVER_PORTS));
    for (int id : {IDC_CTD_PORT, IDC_SAMPLER_PORT, IDC_SERIAL_OUT_PORT, IDC_REMOTE_DISPLAY_PORT, IDC_NMEA_PORT}) {
      const std::vector<std::string> items = TestDriver::Items(d, id);
      ASSERT_EQ(items.size(), 18u) << id;
      EXPECT_EQ(items.back(), "COM25") << id;
    }
  });
  // The port map belongs to the serial layer and outlives this test, so the entries are cleared
  // and the ports probed again. A failed ASSERT inside the script leaves only the lambda, so this
  // still runs.
  for (int port = 16; port < kSerialPortCount; ++port) tw::serial::ClearPortDevice(port);
  ProbeSerialPorts();
}

// Nonzero mode and read-only arguments stand for a running acquisition. Only the serial outputs,
// the remote display and the NMEA port may still be changed then.
TEST_F(PortTabs, WhileRunningTheCtdAndSamplerPortsAndEveryTcpPortAreFixed) {
  Load(CTD_69PLUS, {});
  Run(3, 1, [&](HWND d, CConfigureInputsTabSerialPorts&, CConfigureInputsTabWindowsSocketsAcq& tcp) {
    for (int id : {IDC_CTD_PORT, IDC_CTD_BAUD, IDC_CTD_SET_DEFAULTS, IDC_DISCOVER_PORTS, IDC_SAMPLER_PORT})
      EXPECT_FALSE(TestDriver::IsEnabled(d, id)) << id;
    for (int id : {IDC_SERIAL_OUT_PORT, IDC_SERIAL_OUT_STOP_BITS, IDC_REMOTE_DISPLAY_PORT, IDC_NMEA_PORT, IDC_NMEA_BAUD})
      EXPECT_TRUE(TestDriver::IsEnabled(d, id)) << id;
    ASSERT_TRUE(driver.SelectTab(d, 1));
    EXPECT_EQ(TestDriver::Text(d, IDC_PORTS_NOTICE),
              "Port numbers cannot be changed during data acquisition or playback of archived data.");
    for (int id : {IDC_COMMAND_PORT, IDC_STATUS_PORT, IDC_CONVERTED_PORT, IDC_RAW_PORT})
      EXPECT_FALSE(TestDriver::IsEnabled(d, id)) << id;
    EXPECT_EQ(TestDriver::Text(d, IDC_COMMAND_PORT), "49167");
    // A read-only tab still answers 1, so it does not hold up the OK of a sheet.
    EXPECT_EQ(tcp.SaveAndValidate(), 1);
  });
}

TEST_F(PortTabs, APortOutsideItsRangeOrEqualToAnotherIsRefusedAndTheTabStaysOpen) {
  // Each row edits one port and leaves the others at their defaults. In the last row 49161 is a
  // valid number, but the converted data port already has it, so the pair is refused.
  struct Case {
    int edit;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_COMMAND_PORT, "", "The port for \"Receive commands\" must be a number from 1 to 65535."},
      {IDC_STATUS_PORT, "0", "The port for \"Send status\" must be a number from 1 to 65535."},
      {IDC_RAW_PORT, "70000", "The port for \"Send raw data\" must be a number from 1 to 65535."},
      {IDC_RAW_PORT, "49161", "The ports for \"Send converted data\" and \"Send raw data\" must be different."},
  };
  // Every row opens a new sheet on the same setup. That works because a refusal stores nothing,
  // which the checks after Run confirm.
  for (const Case& c : cases) {
    Run(0, 0, [&](HWND d, CConfigureInputsTabSerialPorts&, CConfigureInputsTabWindowsSocketsAcq& tcp) {
      ASSERT_TRUE(driver.SelectTab(d, 1));
      EXPECT_TRUE(driver.SetText(d, c.edit, c.text));
      driver.AnswerBox("", c.message, IDOK);
      EXPECT_EQ(tcp.SaveAndValidate(), 0) << c.text;
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.edit) << "the refused edit has the focus";
      // Trying to leave the tab checks the page a second time and shows the message again, so a
      // second answer is needed.
      driver.AnswerBox("", c.message, IDOK);
      EXPECT_FALSE(::SendMessage(d, PSM_SETCURSEL, 0, 0)) << "leaving the tab is refused too";
      EXPECT_TRUE(TestDriver::IsVisible(d, c.edit));
    });
    EXPECT_EQ(setup.m_nRemoteBottleFireCommandPort, 49167) << "nothing stored";
    EXPECT_EQ(setup.m_nRemoteRawDataPort, 49160);
  }
  // Both ends of the range, 1 and 65535, are accepted.
  Run(0, 0, [&](HWND d, CConfigureInputsTabSerialPorts&, CConfigureInputsTabWindowsSocketsAcq& tcp) {
    ASSERT_TRUE(driver.SelectTab(d, 1));
    EXPECT_TRUE(driver.SetText(d, IDC_COMMAND_PORT, "65535"));
    EXPECT_TRUE(driver.SetText(d, IDC_RAW_PORT, "1"));
    EXPECT_EQ(tcp.SaveAndValidate(), 1);
  });
  EXPECT_EQ(setup.m_nRemoteBottleFireCommandPort, 65535);
  EXPECT_EQ(setup.m_nRemoteRawDataPort, 1);
}

// The sheet opens on the serial page, and the TCP/IP page is never selected. Its SaveAndValidate
// then answers 0 without any message, the same value that a refused number gives.
TEST_F(PortTabs, TabsNeverShownStoreNothing) {
  Run(0, 0, [&](HWND, CConfigureInputsTabSerialPorts& serial, CConfigureInputsTabWindowsSocketsAcq& tcp) {
    EXPECT_EQ(tcp.SaveAndValidate(), 0);
    EXPECT_EQ(serial.SaveAndValidate(), 1);
  });
}

}  // namespace
}  // namespace CV2004
