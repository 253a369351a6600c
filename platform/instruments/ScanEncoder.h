#pragma once
// Makes the raw scans an instrument of a configuration sends for a state of
// the water: each sensor's calibration equation (the calculation library's)
// is inverted for the reading that gives the water's value, and the
// readings are written into the fields of the configuration's scan layout.
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/RawScan.h"
#include "platform/instruments/Ocean.h"

namespace tw::instruments {

// What a scan carries besides the sensors.
struct SScanExtras {
  double unixTime = 0.0;  // the scan's moment, seconds since 1 January 1970 (UTC)
  double latitude = 0.0;
  double longitude = 0.0;
  int newFix = 0;
  double nmeaDepth = 0.0;  // metres below the ship
  bool pumpOn = true;
  bool bottleConfirm = false;
  bool bottomContact = false;
  int modulo = 0;        // the TWL 264plus modulo count
  int rawScanCount = 0;  // TWL 267plus: the 24 Hz scans made so far
  // The instrument's timebase (TWL 69): measured = gain x true + offset.
  double timebaseGain = 1.0;
  double timebaseOffset = 0.0;
};

class CScanEncoder {
 public:
  explicit CScanEncoder(const CCTD& configuration);
  ~CScanEncoder();

  const CCTD& Configuration() const { return *m_configuration; }
  // The bytes of a scan (every fixed-layout type); with `withNmeaPosition`
  // false the NMEA position is left out as the acquisition does when it is
  // not appended.
  std::vector<uint8_t> EncodeBytes(const SWaterState& water, const SScanExtras& extras,
                                   bool withNmeaPosition = true);
  // The same as hexadecimal text.
  std::string EncodeHex(const SWaterState& water, const SScanExtras& extras, bool withNmeaPosition = true);
  // A TWL 69 reference scan: the high or the low reference as the
  // instrument's timebase measures it; the other fields of the scan as `water` gives them.
  std::string Encode69Reference(const SWaterState& water, const SScanExtras& extras, bool low,
                                bool withNmeaPosition = true);
  // The TWL 267plus scan of a TWL 264plus configuration.
  std::string Encode267plus(const SWaterState& water, const SScanExtras& extras, bool withNmeaPosition = true);
  // The TWL 87's text line.
  std::string Encode87(const SWaterState& water, const SScanExtras& extras);
  // A TWL 72plus memory sample line.
  std::string Encode72PlusSample(const SWaterState& water, const SScanExtras& extras);

 private:
  struct SReading {
    double primary = 0.0;    // Hz, counts or volts
    double secondary = 0.0;  // compensation counts
    std::vector<uint8_t> serial;
  };
  void ComputeReadings(const SWaterState& water, const SScanExtras& extras);
  void WriteFields(const CalcCTD::SScanLayout& layout, const SScanExtras& extras, uint8_t* bytes) const;

  std::unique_ptr<CCTD> m_configuration;
  std::vector<SChannel> m_channels;
  std::vector<SReading> m_readings;
  CalcCTD::SScanLayout m_layouts[2];  // with and without the NMEA position
};

}  // namespace tw::instruments
