#pragma once
// The TWL 72plus Stowlog CTD: real-time data (or its .hex files), or XML
// uploaded from its memory.
#include <vector>

#include "platform/config/CTD.h"
#include "platform/config/Range.h"

class C72PlusCTD : public CCTD {
 public:
  C72PlusCTD();
  // The configuration file's use: 1 real-time data and .hex files, 0 XML
  // uploaded from the instrument's memory.
  CRange<int> GetMode() const { return m_mode; }
  int GetbDeckUnit() const { return m_bDeckUnit; }
  CRange<int> GetBaudConsole() const { return m_baudConsole; }
  // The console baud rate as text ("9600").
  const char* GetInstrumentBaudDescription() const;
  int GetbHistoricRate() const { return m_bHistoricRate; }
  // The sensor on external voltage v (0 to 7), or null when it is free.
  CSensor* GetExternalVoltageSensor(int v) const;
  int GetExternalVoltageExported(int v) const;
  // The serial sensor setting of RS-232 port 0 or 1, and the sensors it adds.
  int GetSerialSensorSetting(int port) const;
  std::vector<CSensor*> GetSerialSensors(int port) const;
  int GetSerialSensor() const override { return GetSerialSensorSetting(0); }

  int SetMode(int value) { return SetSetting("Mode", value); }
  int SetbDeckUnit(int on) { return SetSetting("DeckUnit", on); }
  int SetBaudConsole(int value) { return SetSetting("BaudConsole", value); }
  int SetbHistoricRate(int on) { return SetSetting("HistoricRate", on); }
  int SetExternalVoltageExported(int v, int on);
  int SetSerialSensorSetting(int port, int value);

  // Uploaded memory data come at 16 scans a second; real-time data at the
  // interval their header gives.
  double GetScanInterval() const override { return 0.0625; }
  int GetNumChannelMax() const override { return 11; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  // Only exported voltages are sent; serial sensors go only into uploads.
  bool ChannelInScan(int channel) const override;

 private:
  CRange<int> m_mode{1, 0, 1};
  int m_bDeckUnit = 0;
  CRange<int> m_baudConsole{3, 0, 7};
  int m_bHistoricRate = 0;
  int m_bVoltageExported[8] = {};
  int m_nSerialSetting[2] = {};
};
