// The serial-port dialog and the baud table: the ports the layer reports
// present (free or in use), the rate stored, and the table's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/utility/Help.h"
#include "platform/help/HtmlHelp.h"
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"

namespace {

using PT95::CConfigureSerialPort;
using tw::mfc::TestDriver;

// Port numbers here count from zero, so index 2 is COM3 and index 11 is COM12. A test gives the
// driver a handler for the dialog's title before it calls DoModal, which returns only once the
// dialog has been closed; the checks on the open dialog and the click that ends it therefore run
// inside that handler.
class PortDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // No port is present unless a test gives it a device.
    for (int port = 0; port < PT95::kPortCount; ++port) tw::serial::SetPortDevice(port, "");
  }
  void TearDown() override {
    // The device map is not part of the fixture, so each override made in SetUp is taken back
    // here; otherwise later tests in this process would still find the ports absent.
    for (int port = 0; port < PT95::kPortCount; ++port) tw::serial::ClearPortDevice(port);
    tw::mfc::DestroyThreadWindows();
  }
  TestDriver driver;
};

// A rate missing from the table gives 0, not the next higher entry: 14400 lies between 9600 and
// 19200 and still yields 0. The last entry, 115200, wraps to the first, 600.
TEST(BaudTable, TheNextRateWrapsAndARateOutsideTheTableHasNone) {
  EXPECT_EQ(PT95::GetNextBaudRate(115200), 600);
  EXPECT_EQ(PT95::GetNextBaudRate(19200), 33600);
  EXPECT_EQ(PT95::GetNextBaudRate(33600), 38400);
  EXPECT_EQ(PT95::GetNextBaudRate(14400), 0);
  EXPECT_EQ(PT95::GetNextBaudRate(28800), 0);
  EXPECT_EQ(PT95::GetHighestBaudRate(), 115200);
}

// The two fields differ when OK is clicked with nothing chosen: port 5 stays because no list item
// replaces it, while the rate 14400 is overwritten by the 600 that the box fell back to.
TEST_F(PortDialog, WithNoPortTheListIsEmptyAndOkKeepsThePort) {
  PT95::DiscoverSerialPorts();
  CConfigureSerialPort dialog;
  dialog.m_nPort = 5;
  dialog.m_nBaudRate = 14400;
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    EXPECT_TRUE(TestDriver::Items(d, CConfigureSerialPort::IDC_PORT).empty());
    EXPECT_EQ(TestDriver::Selection(d, CConfigureSerialPort::IDC_PORT), -1);
    EXPECT_EQ(TestDriver::Items(d, CConfigureSerialPort::IDC_BAUD),
              (std::vector<std::string>{"600", "1200", "2400", "4800", "9600", "19200", "33600", "38400", "57600",
                                        "115200"}));
    EXPECT_EQ(TestDriver::Text(d, CConfigureSerialPort::IDC_BAUD), "600") << "14400 is not in the table";
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_nPort, 5);
  EXPECT_EQ(dialog.m_nBaudRate, 600);
}

TEST_F(PortDialog, PresentPortsAreListedByNameWithTheirNumberAndDiscoveryFindsNewOnes) {
  tw::serial::CPseudoTerminal com3, com12;
  ASSERT_TRUE(com3.Valid());
  ASSERT_TRUE(com12.Valid());
  // Only index 2 is mapped before discovery; the second pseudo-terminal is already open but stays
  // unmapped, so COM12 is absent when the dialog opens.
  tw::serial::SetPortDevice(2, com3.SlaveName());
  PT95::DiscoverSerialPorts();
  EXPECT_TRUE(PT95::IsSerialPortPresent(2));
  CConfigureSerialPort dialog;
  dialog.m_nPort = 11;
  dialog.m_nBaudRate = 19200;
  TWUtility::CHelp::InitializeHtmlHelpPath("Portalk232.chm");
  // Drops requests recorded earlier, so that the count of one checked below can only come from the
  // Help click in the handler.
  tw::help::ClearRequests();
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, CConfigureSerialPort::IDC_PORT), std::vector<std::string>{"COM3"});
    EXPECT_EQ(TestDriver::Text(d, CConfigureSerialPort::IDC_PORT), "COM3") << "COM12 is not there: the first";
    EXPECT_EQ(TestDriver::Text(d, CConfigureSerialPort::IDC_BAUD), "19200");
    // A port that appears is found again on request, with the dialog's own port selected.
    tw::serial::SetPortDevice(11, com12.SlaveName());
    // Showing COM3 as a fallback did not change m_nPort, which is still 11, so the refreshed list
    // can select COM12.
    EXPECT_TRUE(driver.Click(d, CConfigureSerialPort::IDC_DISCOVER_SERIAL_PORTS));
    EXPECT_EQ(TestDriver::Items(d, CConfigureSerialPort::IDC_PORT), (std::vector<std::string>{"COM3", "COM12"}));
    EXPECT_EQ(TestDriver::Text(d, CConfigureSerialPort::IDC_PORT), "COM12");
    EXPECT_TRUE(driver.Click(d, CConfigureSerialPort::IDC_HELP_BUTTON));
    // COM3 is at position 0 of the list, yet OK must store 2: the result is the port's number, not
    // its place in the list.
    EXPECT_TRUE(driver.SelectCombo(d, CConfigureSerialPort::IDC_PORT, "COM3"));
    EXPECT_TRUE(driver.SelectCombo(d, CConfigureSerialPort::IDC_BAUD, "33600"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_nPort, 2);
  EXPECT_EQ(dialog.m_nBaudRate, 33600);
  // This has to be an ASSERT, because the next line indexes the first request.
  ASSERT_EQ(tw::help::Requests().size(), 1u);
  EXPECT_NE(tw::help::Requests()[0].file.find("Portalk232.chm"), std::string::npos);

  // Cancel changes nothing.
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    // The same dialog object is shown again and starts from the 33600 stored by OK, so a 600 left
    // after Cancel would show up in the last check.
    EXPECT_TRUE(driver.SelectCombo(d, CConfigureSerialPort::IDC_BAUD, "600"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_nBaudRate, 33600);
}

}  // namespace
