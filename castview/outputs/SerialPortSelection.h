#pragma once
// Serial-port selection: the table of usable ports, the port list of a
// combo box, the instruments' default line settings, and the small controls
// the serial-port pages are made of.
#include <string>

#include "castview/outputs/KeptSettings.h"
#include "platform/mfc/Afx.h"

class CCTD;
class CComboBox;

namespace CV2004 {

// Port numbers 0 (COM1) to 254.
inline constexpr int kSerialPortCount = 255;

// Fills the program-wide table of usable ports: COM1 to COM16 always, the
// others when present.
void ProbeSerialPorts();
// Whether the table says the port is usable.
BOOL IsSerialPortUsable(int port);
// TRUE when the port is present, free or in use.
BOOL SerialPortExists(int port);
// "COM%d" for every usable port, the current one selected (the first when
// it is not in the list).
void FillPortCombo(CComboBox* combo, int currentPort);
// The instrument's default baud rate, data bits and parity into the record,
// and their text; 1 when set, 0 when the instrument has none.
int SetInstrumentSerialDefaults(CCTD* configuration, SSerialPortConfig* settings, std::string* text, BOOL nmea);

// A port list bound to an integer field and a control of the page.
class CSerialPortSingle {
 public:
  CSerialPortSingle(int* port, UINT portControl) : m_pnPort(port), m_nPortControl(portControl) {}
  virtual ~CSerialPortSingle() = default;
  virtual void Attach(CWnd* page);
  virtual void Store();
  virtual void Enable(BOOL enable);
  void Refill();

 protected:
  // The selected entry's item data into the field; unchanged without a selection.
  static void StoreSelection(CComboBox* combo, int* field);
  CComboBox* m_pPortCombo = nullptr;

 private:
  int* m_pnPort;
  UINT m_nPortControl;
};

// With a baud list of 4800 and 9600.
class CSerialPortNMEA : public CSerialPortSingle {
 public:
  CSerialPortNMEA(int* port, UINT portControl, int* baud, UINT baudControl)
      : CSerialPortSingle(port, portControl), m_pnBaud(baud), m_nBaudControl(baudControl) {}
  void Attach(CWnd* page) override;
  void Store() override;
  void Enable(BOOL enable) override;

 private:
  int* m_pnBaud;
  UINT m_nBaudControl;
  CComboBox* m_pBaudCombo = nullptr;
};

// With baud rate, parity and data bits lists.
class CSerialPortCombos : public CSerialPortSingle {
 public:
  CSerialPortCombos(SSerialPortConfig* config, UINT portControl, UINT baudControl, UINT parityControl,
                    UINT dataBitsControl)
      : CSerialPortSingle(&config->m_nPort, portControl),
        m_pConfig(config),
        m_nBaudControl(baudControl),
        m_nParityControl(parityControl),
        m_nDataBitsControl(dataBitsControl) {}
  void Attach(CWnd* page) override;
  void Store() override;
  void Enable(BOOL enable) override;
  // Selects the record's baud rate, data bits and parity again.
  void ResetComboValues();

 protected:
  SSerialPortConfig* m_pConfig;

 private:
  UINT m_nBaudControl, m_nParityControl, m_nDataBitsControl;
  CComboBox* m_pBaudCombo = nullptr;
  CComboBox* m_pParityCombo = nullptr;
  CComboBox* m_pDataBitsCombo = nullptr;
};

// With a stop bits list too.
class CSerialPortCombosEx : public CSerialPortCombos {
 public:
  CSerialPortCombosEx(SSerialPortConfig* config, UINT portControl, UINT baudControl, UINT parityControl,
                      UINT dataBitsControl, UINT stopBitsControl)
      : CSerialPortCombos(config, portControl, baudControl, parityControl, dataBitsControl),
        m_nStopBitsControl(stopBitsControl) {}
  void Attach(CWnd* page) override;
  void Store() override;
  void Enable(BOOL enable) override;

 private:
  UINT m_nStopBitsControl;
  CComboBox* m_pStopBitsCombo = nullptr;
};

}  // namespace CV2004
