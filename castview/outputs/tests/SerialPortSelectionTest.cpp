// Port presence through the serial layer on pseudo-terminals, the port
// list, the instruments' serial defaults and the port-selection controls.
#include <gtest/gtest.h>

#include <memory>

#include "castview/outputs/SerialPortSelection.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/87ThermosalCTD.h"
#include "platform/config/CTD.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/TestDriver.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"

namespace CV2004 {
namespace {

// Every port from COM17 up absent but COM20, a pseudo-terminal.
class PortMap : public ::testing::Test {
 protected:
  // Port numbers are zero-based, so 16 is COM17 and kCom20 (19) is COM20. The lower sixteen are
  // left unmapped here because the port list is expected to show them whether or not a device is
  // behind them.
  void SetUp() override {
    ASSERT_TRUE(m_pty.Valid());
    for (int port = 16; port < kSerialPortCount; ++port)
      tw::serial::SetPortDevice(port, port == kCom20 ? m_pty.SlaveName() : "/nonexistent/tty");
  }
  // The port goes back to the serial layer before its mapping is cleared, since a test may leave
  // it initialised. The probe comes last so that it sees the restored mapping and not this
  // fixture's devices.
  void TearDown() override {
    ComReset(kCom20);
    for (int port = 16; port < kSerialPortCount; ++port) tw::serial::ClearPortDevice(port);
    ProbeSerialPorts();
  }
  static constexpr int kCom20 = 19;
  tw::serial::CPseudoTerminal m_pty;
};

TEST_F(PortMap, PresenceIsAbsentFreeOrHeld) {
  // 25 is COM26, one of the ports mapped to a path that does not exist.
  EXPECT_EQ(ComPortPresent(25), COM_PORT_ABSENT);
  EXPECT_FALSE(SerialPortExists(25));
  EXPECT_EQ(ComPortPresent(kCom20), COM_PORT_FREE);
  EXPECT_TRUE(SerialPortExists(kCom20));
  // Initialising the port here turns it from free to in use. SerialPortExists is true in both
  // states, so a port held by a program still counts as existing.
  ASSERT_TRUE(ComInit(kCom20));
  EXPECT_EQ(ComPortPresent(kCom20), COM_PORT_IN_USE);
  EXPECT_TRUE(SerialPortExists(kCom20));
}

TEST_F(PortMap, TheListHoldsTheFirstSixteenAndThePortsPresent) {
  // SetUp changes the mapping without probing, so the probe has to run before the list is filled.
  ProbeSerialPorts();
  tw::mfc::TestDriver driver;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VSCROLL, CRect(0, 0, 80, 200), &parent, 100));
  FillPortCombo(&combo, kCom20);
  // Sixteen fixed entries plus COM20. From here on list index and port number differ: COM20 is
  // port 19 but sits at index 16, which is why the item data carries the port number.
  ASSERT_EQ(combo.GetCount(), 17);
  CString text;
  for (int i = 0; i < 16; ++i) {
    combo.GetLBText(i, text);
    EXPECT_EQ(std::string(text), "COM" + std::to_string(i + 1));
    EXPECT_EQ(combo.GetItemData(i), static_cast<DWORD_PTR>(i));
  }
  combo.GetLBText(16, text);
  EXPECT_EQ(std::string(text), "COM20");
  EXPECT_EQ(combo.GetCurSel(), 16);
  // A port saved as COM40 that is gone: COM1.
  FillPortCombo(&combo, 39);
  EXPECT_EQ(combo.GetCurSel(), 0);

  // The controls: the lists filled from the record and read back.
  SSerialPortConfig config;
  // None of these values is the first choice by accident: the port list now stands at index 0
  // after the COM40 case, so index 16 after Attach must come from this record.
  config.m_nPort = kCom20;
  config.m_nBaudRate = 4800;
  config.m_nParity = 'E';
  config.m_nDataBits = 7;
  config.m_nStopBits = 2;
  CComboBox baud, parity, bits, stop;
  ASSERT_TRUE(baud.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 80, 200), &parent, 101));
  ASSERT_TRUE(parity.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 80, 200), &parent, 102));
  ASSERT_TRUE(bits.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 80, 200), &parent, 103));
  ASSERT_TRUE(stop.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 80, 200), &parent, 104));
  // The ids go in the order port, baud, parity, data bits, stop bits, matching the combos created
  // above. Those must exist before Attach, which fills them. The record is passed by address and
  // Store writes back to it, so it has to outlive the controls.
  CSerialPortCombosEx controls(&config, 100, 101, 102, 103, 104);
  controls.Attach(&parent);
  EXPECT_EQ(combo.GetCurSel(), 16);
  EXPECT_EQ(baud.GetCount(), 7);
  baud.GetLBText(baud.GetCurSel(), text);
  EXPECT_EQ(std::string(text), "4800");
  parity.GetLBText(parity.GetCurSel(), text);
  EXPECT_EQ(std::string(text), "Even");
  stop.GetLBText(stop.GetCurSel(), text);
  EXPECT_EQ(std::string(text), "2");
  // Choices by index: 2 is port 2 (COM3), 6 is the last of the seven rates (19200), then odd
  // parity, 8 data bits and 1 stop bit. The record is checked after Store has copied them.
  combo.SetCurSel(2);
  baud.SetCurSel(6);
  parity.SetCurSel(2);
  bits.SetCurSel(1);
  stop.SetCurSel(0);
  controls.Store();
  EXPECT_EQ(config.m_nPort, 2);
  EXPECT_EQ(config.m_nBaudRate, 19200);
  EXPECT_EQ(config.m_nParity, 'O');
  EXPECT_EQ(config.m_nDataBits, 8);
  EXPECT_EQ(config.m_nStopBits, 1);
  controls.Enable(FALSE);
  EXPECT_FALSE(combo.IsWindowEnabled());
  EXPECT_FALSE(stop.IsWindowEnabled());
  parent.DestroyWindow();
}

TEST(SerialDefaults, EveryInstrumentType) {
  // Rows with result 0 expect the preset 1, 1 and 'X' with an empty text, meaning the call left
  // everything alone. For types 2 and 5 the nmea flag raises 600 baud to 9600; it changes the
  // heading for type 2 but not for type 5.
  struct SCase {
    int type;
    BOOL nmea;
    int result, baud, dataBits, parity;
    const char* text;
  } cases[] = {
      {0, FALSE, 1, 600, 7, 'E', "Defaults for TWL 66 Oxbow CTD:\nBaud Rate = 600\nData Bits = 7\nParity = Even"},
      {1, FALSE, 1, 9600, 8, 'N', "Defaults for TWL 66plus Oxbow CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
      {2, FALSE, 1, 600, 7, 'E', "Defaults for TWL 69 Oxbow CTD:\nBaud Rate = 600\nData Bits = 7\nParity = Even"},
      {2, TRUE, 1, 9600, 7, 'E',
       "Defaults for TWL 69 Oxbow CTD with NMEA added:\nBaud Rate = 9600\nData Bits = 7\nParity = Even"},
      {3, FALSE, 1, 9600, 8, 'N', "Defaults for TWL 69plus Oxbow CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
      {4, FALSE, 1, 9600, 7, 'E',
       "Defaults for TWL 71 Oxbow Thermosalinograph:\nBaud Rate = 9600\nData Bits = 7\nParity = Even"},
      {5, FALSE, 1, 600, 7, 'E', "Defaults for TWL 72 Stowlog CTD:\nBaud Rate = 600\nData Bits = 7\nParity = Even"},
      {5, TRUE, 1, 9600, 7, 'E', "Defaults for TWL 72 Stowlog CTD:\nBaud Rate = 9600\nData Bits = 7\nParity = Even"},
      {6, FALSE, 1, 4800, 8, 'N',
       "Defaults for TWL 87 Wakeline Thermosalinograph:\nBaud Rate = 4800\nData Bits = 8\nParity = None"},
      {7, FALSE, 1, 9600, 8, 'N', "Defaults for TWL 89 Darter CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
      {8, FALSE, 1, 19200, 8, 'N',
       "Defaults for TWL 264plus CTD with RS-232C:\nBaud Rate = 19200\nData Bits = 8\nParity = None"},
      {9, FALSE, 0, 1, 1, 'X', ""},
      {10, FALSE, 1, 9600, 8, 'N',
       "Defaults for TWL 66plus V2 Oxbow CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
      {11, FALSE, 1, 9600, 8, 'N',
       "Defaults for TWL 69plus V2 Oxbow CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
      {12, FALSE, 1, 9600, 7, 'E',
       "Defaults for TWL 71 V2 Oxbow Thermosalinograph:\nBaud Rate = 9600\nData Bits = 7\nParity = Even"},
      {13, FALSE, 0, 1, 1, 'X', ""},
      {14, FALSE, 0, 1, 1, 'X', ""},
      {15, FALSE, 1, 9600, 8, 'N',
       "Defaults for TWL 72plus Stowlog CTD:\nBaud Rate = 9600\nData Bits = 8\nParity = None"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " nmea " << c.nmea);
    std::unique_ptr<CCTD> configuration(CreateCTDObject(c.type));
    ASSERT_NE(configuration, nullptr);
    SSerialPortConfig settings;
    // Presets that no instrument default uses, so a field the call failed to write shows up as a
    // mismatch.
    settings.m_nBaudRate = 1;
    settings.m_nDataBits = 1;
    settings.m_nParity = 'X';
    settings.m_nStopBits = 2;
    std::string text;
    EXPECT_EQ(SetInstrumentSerialDefaults(configuration.get(), &settings, &text, c.nmea), c.result);
    EXPECT_EQ(settings.m_nBaudRate, c.baud);
    EXPECT_EQ(settings.m_nDataBits, c.dataBits);
    EXPECT_EQ(settings.m_nParity, c.parity);
    EXPECT_EQ(settings.m_nStopBits, 2);  // never changed
    EXPECT_EQ(text, c.text);
  }
  // The TWL 69 with a Digiquartz; the TWL 87 with its junction box.
  std::unique_ptr<C69OxbowCTD> oxbow(static_cast<C69OxbowCTD*>(CreateCTDObject(2)));
  // Guards the next step: if the sensor type were already 0, setting it would change nothing and
  // the contrast with 600 baud would be lost.
  ASSERT_NE(oxbow->GetPressureSensorType().GetValue(), 0);  // the strain gauge: 600 above
  oxbow->SetPressureSensorType(0);
  SSerialPortConfig settings;
  // A null text pointer is accepted when just the settings are wanted.
  ASSERT_EQ(SetInstrumentSerialDefaults(oxbow.get(), &settings, nullptr, FALSE), 1);
  EXPECT_EQ(settings.m_nBaudRate, 1200);
  // The cast is unchecked and relies on type 6 creating this class, as the one above relies on
  // type 2.
  std::unique_ptr<C87ThermosalCTD> thermosal(static_cast<C87ThermosalCTD*>(CreateCTDObject(6)));
  thermosal->SetbUseJunctionBox(1);
  ASSERT_EQ(SetInstrumentSerialDefaults(thermosal.get(), &settings, nullptr, FALSE), 1);
  // The same record still held 1200 from the call before, so 9600 was written by this one; without
  // the junction box the table gives 4800.
  EXPECT_EQ(settings.m_nBaudRate, 9600);
  EXPECT_EQ(SetInstrumentSerialDefaults(nullptr, &settings, nullptr, FALSE), 0);
}

}  // namespace
}  // namespace CV2004
