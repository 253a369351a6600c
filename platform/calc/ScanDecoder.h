#pragma once
// The raw decoder of the instrument types whose scans are fixed fields of
// hexadecimal text (every type but the TWL 87): it reads the fields of the
// configuration's scan layout into frequencies, counts and voltages, and
// turns each sensor's reading into engineering units with its coefficients
// (SensorEquations.h). README.md, "Raw scans", gives the layouts.
#include <array>
#include <memory>
#include <vector>

#include "platform/calc/RawScan.h"
#include "platform/calc/SharedCalc.h"

namespace CalcCTD {

class CSharedCalcScan : public CSharedCalc {
 public:
  CSharedCalcScan();
  ~CSharedCalcScan() override;

  // Keeps its own copy of the configuration. Without a configuration there
  // is nothing to decode and every scan is unusable.
  int Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) override;
  int Decode(int length, const char* scan) override;
  double DecodePressureOnly(int length, const char* scan) override;
  void Reset() override;

  const CCTD* GetConfiguration() const { return m_configuration.get(); }

 protected:
  // What one channel's fields gave in the current scan.
  struct SReading {
    double primary = 0.0;    // frequency (Hz), count or voltage
    double secondary = 0.0;  // the pressure sensor's compensation count
    const uint8_t* serial = nullptr;
    int serialBytes = 0;
    bool hasPrimary = false;
    bool hasSecondary = false;
  };

  // Text to bytes for the layout the length names; null when the text is
  // not a scan of this configuration (the caller reports it unusable).
  const SScanLayout* ReadBytes(int length, const char* scan);
  // Fields to readings and readings to channels; kScanUsable or kScanPumpOff.
  int DecodeBytes(const SScanLayout& layout);
  // The frequency of a frequency field; a type with its own frequency
  // words (the TWL 69) replaces it.
  virtual double FrequencyOf(int channel, const uint8_t* field, int bytes);
  // Sets every channel this decoder fills to the bad flag.
  void MarkAllBad();

  uint8_t m_bytes[kMaxScanBytes] = {};

 private:
  struct SChannelPlan {
    int kind = 0;
    int sensorType = SENSOR_FREE;
    const CSensor* sensor = nullptr;
    int ordinal = 0;            // among the sensors of its type
    int frequencyOrdinal = -1;  // its number among the frequency channels (variable 36)
    int voltageOrdinal = -1;    // its number among the voltage channels (variable 89)
    int wetLabsFirst = 0;       // the first of its three channels (variable 177)
    int pressureID = -1;        // the variable it fills as a pressure sensor, -1 when none
    int stage = 3;              // 0 temperature, 1 pressure, 2 conductivity, 3 the rest
  };

  void BuildPlan();
  void ReadFields(const SScanLayout& layout);
  void Evaluate(int channel);
  double TemperatureForOrdinal(int ordinal) const;
  void SetOutput(int calcID, int ordinal, double value) { SetChannel(calcID, ordinal, value); }

  std::unique_ptr<CCTD> m_configuration;
  SScanLayout m_full;
  SScanLayout m_withoutPosition;
  std::vector<SChannelPlan> m_plan;
  std::vector<int> m_order;  // channels in the order their values depend on each other
  std::vector<SReading> m_readings;
  std::vector<std::pair<int, int>> m_outputs;  // (identifier, ordinal) this decoder fills
  std::array<double, 2> m_temperature{};       // ITS-90 of the scan, by sensor ordinal
  double m_pressure = 0.0;                     // the primary pressure of the scan
  int m_primaryPressureID = -1;
  int m_instrumentType = 0;  // the configuration's, read once per setup
  int m_statusWord = -1;  // the TWL 264plus status word of the scan, -1 when none
  int m_lastModulo = -1;
  int m_moduloErrors = 0;
};

}  // namespace CalcCTD
