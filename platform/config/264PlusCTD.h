#pragma once
// The TWL 264plus CTD with its deck unit (or its Holdfast, or a TWL 267plus
// that sends its scans in the TWL 267plus layout). Its scans are binary
// words: five frequency channels, four words of two A/D voltages, then the
// appended data; frequency channels and voltage words can be suppressed
// from the end.
#include "platform/config/CTD.h"
#include "platform/config/Range.h"

enum { DECK_UNIT_264 = 0, DECK_UNIT_HOLDFAST = 1, DECK_UNIT_267PLUS = 2 };

class C264PlusCTD : public CCTD {
 public:
  C264PlusCTD();
  int GetnScansToAvg() const { return m_nScansToAvg; }
  int GetNumFreqSuppress() const { return m_nNumFreqSuppress; }
  int GetNumVoltWordSuppress() const { return m_nNumVoltWordSuppress; }
  // Where the data come from: 0 deck unit, 1 Holdfast, 2 TWL 267plus.
  CRange<int> GetDeckUnit() const { return m_deckUnit; }
  int GetDataSource() const { return m_deckUnit; }
  int Is267plus() const { return m_deckUnit == DECK_UNIT_267PLUS; }
  // The byte of a scan that holds the high bits of the pressure sensor's
  // temperature; the status bits follow in the next byte.
  int GetiDigiquartzTemp() const;
  int SetnScansToAvg(int scans) { return SetSetting("ScansToAvg", scans); }
  int SetNumFreqSuppress(int count) { return SetSetting("NumFreqSuppress", count); }
  int SetNumVoltWordSuppress(int count) { return SetSetting("NumVoltWordSuppress", count); }
  int SetDeckUnit(int value) { return SetSetting("DeckUnit", value); }
  // Bytes, not hexadecimal characters.
  int GetScanLen() const override { return GetScanBytes(); }
  double GetScanInterval() const override { return m_nScansToAvg / 24.0; }
  int GetNumChannelMax() const override { return 13; }

  // The text of a deck-unit setting; "" outside 0 to 2.
  static const char* GetDeckUnitDescription(int deckUnit);
  // "RS-232C" (0), "IEEE-488 (GPIB)" (1); empty for another value.
  static const char* GetComputerInterfaceDescription(int computerInterface);

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  void ScanLayout(std::vector<SScanField>& fields) const override;

 private:
  int m_nScansToAvg = 1;
  int m_nNumFreqSuppress = 0;
  int m_nNumVoltWordSuppress = 0;
  CRange<int> m_deckUnit{DECK_UNIT_264, 0, 2};
};
