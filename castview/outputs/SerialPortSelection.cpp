/*
 * Fills the lists on the serial-port pages and carries the user's choices back into the bound
 * settings fields. ProbeSerialPorts updates one shared table, IsSerialPortUsable reads it, and
 * FillPortCombo turns it into a list. The control classes build on one another: Attach finds the
 * combo boxes and shows the current values, Store copies the selections back, and Enable switches
 * the boxes on or off. Attach must come first, because the combo pointers are null until then and
 * Store and Enable do nothing.
 */
#include "castview/outputs/SerialPortSelection.h"

#include <array>
#include <cstdio>

#include "platform/config/69OxbowCTD.h"
#include "platform/config/87ThermosalCTD.h"
#include "platform/config/CTD.h"
#include "platform/mfc/Controls.h"
#include "platform/serial/SuperCom.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

// COM1 to COM16 are always offered, whatever the system reports for them.
constexpr int kAlwaysOffered = 16;

// Starts with entries 0 to 15 TRUE, so a port list has content even before the first probe. The
// reference lets ProbeSerialPorts overwrite entries in place.
std::array<BOOL, kSerialPortCount>& UsablePorts() {
  static std::array<BOOL, kSerialPortCount> ports = [] {
    std::array<BOOL, kSerialPortCount> table{};
    for (int i = 0; i < kAlwaysOffered; ++i) table[static_cast<std::size_t>(i)] = TRUE;
    return table;
  }();
  return ports;
}

// In these tables the text is what the user sees and the number is what StoreSelection later
// writes to the settings field.
const TWUtility::SComboItem kBaudRates[] = {{"300", 300},   {"600", 600},   {"1200", 1200},  {"2400", 2400},
                                            {"4800", 4800}, {"9600", 9600}, {"19200", 19200}};
const TWUtility::SComboItem kNmeaBaudRates[] = {{"4800", 4800}, {"9600", 9600}};
// Parity travels as its character code, so choosing Even puts 'E' (69) into the integer field.
const TWUtility::SComboItem kParities[] = {{"None", 'N'}, {"Even", 'E'}, {"Odd", 'O'}};
const TWUtility::SComboItem kDataBits[] = {{"7", 7}, {"8", 8}};
const TWUtility::SComboItem kStopBits[] = {{"1", 1}, {"2", 2}};

// N is deduced from the array, so the count passed on cannot drift from the table when an entry is
// added.
template <std::size_t N>
void Fill(CComboBox* combo, const TWUtility::SComboItem (&items)[N], int value) {
  if (combo) TWUtility::FillCombo(combo, items, static_cast<int>(N), value);
}

// Null when there is no page or the page has no such control; callers test for it. The cast is
// unchecked, so the id must belong to a combo box.
CComboBox* ComboOf(CWnd* page, UINT id) { return page ? static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id))) : nullptr; }

void EnableCombo(CComboBox* combo, BOOL enable) {
  if (combo) combo->EnableWindow(enable);
}

const char* const kInstrumentNames[] = {"TWL 66 Oxbow CTD",
                                        "TWL 66plus Oxbow CTD",
                                        "TWL 69 Oxbow CTD",
                                        "TWL 69plus Oxbow CTD",
                                        "TWL 71 Oxbow Thermosalinograph",
                                        "TWL 72 Stowlog CTD",
                                        "TWL 87 Wakeline Thermosalinograph",
                                        "TWL 89 Darter CTD",
                                        "TWL 264plus/267plus CTD",
                                        "TWL 48271S UCTD",
                                        "TWL 66plus V2 Oxbow CTD",
                                        "TWL 69plus V2 Oxbow CTD",
                                        "TWL 71 V2 Oxbow Thermosalinograph",
                                        "TWL Glider Payload CTD",
                                        "TWL 81 Minnow",
                                        "TWL 72plus Stowlog CTD"};

}  // namespace

// A port that is in use still counts, so it stays selectable while something holds it.
BOOL SerialPortExists(int port) {
  const int state = ComPortPresent(port);
  return state == COM_PORT_FREE || state == COM_PORT_IN_USE;
}

// The short circuit means the first 16 ports are never queried; index 16 (COM17) is the first one
// asked about. Every entry is rewritten, so a repeated probe also drops ports that have gone.
void ProbeSerialPorts() {
  for (int port = 0; port < kSerialPortCount; ++port)
    UsablePorts()[static_cast<std::size_t>(port)] = port < kAlwaysOffered || SerialPortExists(port);
}

// The range test comes before the lookup, so -1 or 255 gives FALSE instead of reading outside the
// table.
BOOL IsSerialPortUsable(int port) {
  return port >= 0 && port < kSerialPortCount && UsablePorts()[static_cast<std::size_t>(port)];
}

void FillPortCombo(CComboBox* combo, int currentPort) {
  if (!combo) return;
  combo->ResetContent();
  int selected = -1;
  for (int port = 0; port < kSerialPortCount; ++port) {
    if (!IsSerialPortUsable(port)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "COM%d", port + 1);
    const int index = combo->AddString(text);
    // The port number rides along as item data because the list skips unusable ports, so a
    // position does not tell the port. With COM17 to COM19 absent, for example, COM20 has port
    // number 19 but is only the seventeenth entry added.
    combo->SetItemData(index, static_cast<DWORD_PTR>(port));
    if (port == currentPort) selected = index;
  }
  // When the current port is not listed the first entry is selected instead, and a later Store
  // then writes that entry's port into the field.
  if (combo->GetCount() > 0) combo->SetCurSel(selected >= 0 ? selected : 0);
}

// Works out all values in locals and writes the record only at the end, so a return of 0 leaves
// both the record and the text untouched. Port number and stop bits are never changed. The nmea
// argument matters only for types 2 and 5.
int SetInstrumentSerialDefaults(CCTD* configuration, SSerialPortConfig* settings, std::string* text, BOOL nmea) {
  if (!configuration || !settings) return 0;
  const int type = configuration->GetCTD_ID();
  // The limits match the 16 entries of kInstrumentNames, which is indexed with the type below; a
  // new type needs a name there and a higher limit here.
  if (type < 0 || type > 15) return 0;
  const bool nmeaAdded = configuration->GetbNMEA_Added() != 0;
  // Types without a case of their own, such as 1 or 7, keep these values: 9600 baud, 8 data bits,
  // no parity.
  int baud = 9600, dataBits = 8, parity = 'N';
  const char* name = kInstrumentNames[type];
  const char* suffix = "";
  switch (type) {
    case 0:
      baud = nmeaAdded ? 9600 : 600;
      dataBits = 7;
      parity = 'E';
      if (nmeaAdded) suffix = " with NMEA added";
      break;
    case 2:
      dataBits = 7;
      parity = 'E';
      if (nmeaAdded || nmea) {
        baud = 9600;
        suffix = " with NMEA added";
      } else {
        // Without NMEA the pressure sensor decides: a non-zero sensor type gives 600 baud, zero
        // gives 1200. A configuration that is not a C69OxbowCTD also gets 1200.
        const auto* oxbow = dynamic_cast<const C69OxbowCTD*>(configuration);
        baud = oxbow && oxbow->GetPressureSensorType().GetValue() != 0 ? 600 : 1200;
      }
      break;
    case 5:
      baud = !nmeaAdded && !nmea ? 600 : 9600;
      dataBits = 7;
      parity = 'E';
      break;
    case 4:
    case 12:
      dataBits = 7;
      parity = 'E';
      break;
    case 6: {
      const auto* thermosal = dynamic_cast<const C87ThermosalCTD*>(configuration);
      baud = thermosal && thermosal->GetbUseJunctionBox() ? 9600 : 4800;
      break;
    }
    case 8:
      baud = 19200;
      // The table entry names two instruments, so the message gets a narrower name.
      name = "TWL 264plus CTD";
      suffix = " with RS-232C";
      break;
    // These types have no defaults; returning here keeps the record as the caller had it.
    case 9:
    case 13:
    case 14:
      return 0;
    default:
      break;
  }
  settings->m_nBaudRate = baud;
  settings->m_nDataBits = dataBits;
  settings->m_nParity = parity;
  if (text) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "Defaults for %s%s:\nBaud Rate = %d\nData Bits = %d\nParity = %s", name, suffix,
                  baud, dataBits, parity == 'E' ? "Even" : parity == 'O' ? "Odd" : "None");
    *text = buffer;
  }
  return 1;
}

// ---- the controls

void CSerialPortSingle::StoreSelection(CComboBox* combo, int* field) {
  // A selection of -1 means nothing is chosen, and the field then keeps its old value.
  if (!combo || !field) return;
  const int index = combo->GetCurSel();
  if (index >= 0) *field = static_cast<int>(combo->GetItemData(index));
}

void CSerialPortSingle::Attach(CWnd* page) {
  m_pPortCombo = ComboOf(page, m_nPortControl);
  Refill();
}

// Selects from the bound field, not from what the box shows, so a choice not yet stored is lost
// unless Store runs first.
void CSerialPortSingle::Refill() {
  if (m_pPortCombo && m_pnPort) FillPortCombo(m_pPortCombo, *m_pnPort);
}

void CSerialPortSingle::Store() { StoreSelection(m_pPortCombo, m_pnPort); }

void CSerialPortSingle::Enable(BOOL enable) { EnableCombo(m_pPortCombo, enable); }

// The baud field is read even when the page has no baud list, so the pointer given to the
// constructor must be valid.
void CSerialPortNMEA::Attach(CWnd* page) {
  CSerialPortSingle::Attach(page);
  m_pBaudCombo = ComboOf(page, m_nBaudControl);
  Fill(m_pBaudCombo, kNmeaBaudRates, *m_pnBaud);
}

void CSerialPortNMEA::Store() {
  CSerialPortSingle::Store();
  StoreSelection(m_pBaudCombo, m_pnBaud);
}

void CSerialPortNMEA::Enable(BOOL enable) {
  CSerialPortSingle::Enable(enable);
  EnableCombo(m_pBaudCombo, enable);
}

void CSerialPortCombos::Attach(CWnd* page) {
  CSerialPortSingle::Attach(page);
  m_pBaudCombo = ComboOf(page, m_nBaudControl);
  m_pParityCombo = ComboOf(page, m_nParityControl);
  m_pDataBitsCombo = ComboOf(page, m_nDataBitsControl);
  ResetComboValues();
}

// Leaves the port list alone, so defaults newly written to the record can be shown without
// disturbing the port the user picked.
void CSerialPortCombos::ResetComboValues() {
  Fill(m_pBaudCombo, kBaudRates, m_pConfig->m_nBaudRate);
  Fill(m_pParityCombo, kParities, m_pConfig->m_nParity);
  Fill(m_pDataBitsCombo, kDataBits, m_pConfig->m_nDataBits);
}

void CSerialPortCombos::Store() {
  CSerialPortSingle::Store();
  StoreSelection(m_pBaudCombo, &m_pConfig->m_nBaudRate);
  StoreSelection(m_pParityCombo, &m_pConfig->m_nParity);
  StoreSelection(m_pDataBitsCombo, &m_pConfig->m_nDataBits);
}

void CSerialPortCombos::Enable(BOOL enable) {
  CSerialPortSingle::Enable(enable);
  EnableCombo(m_pBaudCombo, enable);
  EnableCombo(m_pParityCombo, enable);
  EnableCombo(m_pDataBitsCombo, enable);
}

// Stop bits are filled here and not in ResetComboValues, which fits SetInstrumentSerialDefaults
// leaving them unchanged.
void CSerialPortCombosEx::Attach(CWnd* page) {
  CSerialPortCombos::Attach(page);
  m_pStopBitsCombo = ComboOf(page, m_nStopBitsControl);
  Fill(m_pStopBitsCombo, kStopBits, m_pConfig->m_nStopBits);
}

void CSerialPortCombosEx::Store() {
  CSerialPortCombos::Store();
  StoreSelection(m_pStopBitsCombo, &m_pConfig->m_nStopBits);
}

void CSerialPortCombosEx::Enable(BOOL enable) {
  CSerialPortCombos::Enable(enable);
  EnableCombo(m_pStopBitsCombo, enable);
}

}  // namespace CV2004
