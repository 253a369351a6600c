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

class CTemperatureSensor;
class CConductivitySensor;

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
    double primary = 0.0;    // frequency (Hz), count or voltage; the bad flag when the layout has none
    double secondary = 0.0;  // the pressure sensor's compensation count
    const uint8_t* serial = nullptr;
    int serialBytes = 0;
    int twelveBits = 0;      // the code of a twelve-bit voltage, whose volts are the primary
    bool hasPrimary = false;
    bool hasSecondary = false;
    bool isTwelveBit = false;  // the layout fills it from twelve-bit voltages alone
  };

  // The plan of one of the configuration's scan layouts.
  struct SLayoutPlan;
  // Text to bytes for the layout the length names, and that layout's plan;
  // null when the text is not a scan of this configuration (the caller
  // reports it unusable).
  const SLayoutPlan* ReadBytes(int length, const char* scan);
  // Fields to readings and readings to channels; kScanUsable or kScanPumpOff.
  int DecodeBytes(const SLayoutPlan& fields);
  // The frequency of a frequency field; a type with its own frequency
  // words (the TWL 69) replaces it and says so with HasOwnFrequencies, asked
  // once per setup: the other types read the field in line.
  virtual double FrequencyOf(int channel, const uint8_t* field, int bytes);
  virtual bool HasOwnFrequencies() const { return false; }
  static double FieldFrequency(const uint8_t* field, int bytes) { return ReadBigEndian(field, bytes) / 256.0; }
  // Sets every channel this decoder fills to the bad flag.
  void MarkAllBad();

  uint8_t m_bytes[kMaxScanBytes] = {};

 private:
  // What a field gives, decided once per configuration and layout.
  enum class EFieldStep : uint8_t {
    kFrequency,
    kFrequency3,    // the usual three bytes
    kOwnFrequency,  // through FrequencyOf
    kCount,
    kPressureTemperature,
    kVoltage,
    kVoltagePair,
    kVoltagePairBoth,  // both voltages go to channels
    kInstrumentTime,
    kSpar12,
    kSpar16,
    kNmeaPosition,
    kNmeaTime,
    kScanTime,
    kStatus264,
    kNone,
  };
  struct SFieldStep {
    EFieldStep step = EFieldStep::kNone;
    int offset = 0;
    int bytes = 0;
    int channel = -1;               // the channel of a frequency field, -1 for none
    SReading* reading = nullptr;    // the reading it fills, or null
    SReading* second = nullptr;     // the reading of a voltage pair's second voltage channel, or null
  };
  // The most common steps, each kind in a loop of its own.
  struct SFrequencyStep {
    int offset = 0;
    SReading* reading = nullptr;
  };
  struct SVoltagePairStep {
    int offset = 0;
    SReading* first = nullptr;
    SReading* second = nullptr;
  };
 protected:
  // A layout's fields as steps and the channels' readings they fill: the
  // flags of what its fields fill are the same every scan, so only values
  // are written per scan.
  struct SLayoutPlan {
    std::vector<SFrequencyStep> frequencies;   // kFrequency3
    std::vector<SVoltagePairStep> voltagePairs;  // kVoltagePairBoth
    std::vector<SFieldStep> steps;              // the others, in the layout's order
    std::vector<SReading> readings;  // by channel
    bool hasStatus = false;          // the scans carry the TWL 264plus status word
    bool withoutPosition = false;    // the layout without the NMEA position
  };

 private:
  // What a channel's reading becomes, decided once per configuration.
  enum class EChannelStep : uint8_t {
    kNone,
    kFrequencyTemperature,
    kCountTemperature,
    kTemperatureTWL82,
    kConductivity,
    kOxygenTWL85F,
    kSpar,
    kWetLabs,
    kPressureDigiquartz,
    kPressureDigiquartzTC,
    kPressureStrainGaugeTC,
    kPressureStrainGauge,
    kPressureVoltage,
    kPressureTWL91,
    kPressureNone,  // a pressure sensor without an equation of its own here
    kVoltageSensor,
  };
  struct SChannelPlan {
    int channel = 0;
    int kind = 0;
    int sensorType = SENSOR_FREE;
    const CSensor* sensor = nullptr;
    int ordinal = 0;            // among the sensors of its type
    int frequencyOrdinal = -1;  // its number among the frequency channels (variable 36)
    int voltageOrdinal = -1;    // its number among the voltage channels (variable 89)
    int wetLabsFirst = 0;       // the first of its three channels (variable 177)
    int pressureID = -1;        // the variable it fills as a pressure sensor, -1 when none
    int stage = 3;              // 0 temperature, 1 pressure, 2 conductivity, 3 the rest
    EChannelStep step = EChannelStep::kNone;
    bool primaryPressure = false;  // its pressure is the scan's primary pressure
    bool wraps71 = false;          // a TWL 71 conductivity, whose counter wraps
    double* raw = nullptr;         // where the frequency or voltage shows (36, 89)
    double* value = nullptr;       // where its value shows
    double* alsoValue = nullptr;   // a second place (96 of a TWL 71 temperature, 92 of a fluorometer), or the unread slot
    double (*voltage)(const CSensor&, double) = nullptr;  // a voltage sensor's equation
  };

  void BuildPlan();
  void SplitCommonPlans();
  // Takes the second pair out of the temperatures' and conductivities' loops where it may wait.
  void DeferSecondPair();
  void EvaluateSecondTemperatures();
  void EvaluateSecondConductivities();
  void WorkOutDeferredChannels() override;
  void PlanLayout(const SScanLayout& layout, SLayoutPlan& plan) const;
  static void SplitCommonSteps(SLayoutPlan& plan);
  static bool FillsPrimary(EFieldStep step);
  // How many of the plan's steps write each reading's primary value (only
  // the voltage pairs' steps, or all).
  static std::vector<int> PrimaryWriters(const SLayoutPlan& plan, bool pairsOnly);
  static void MarkTwelveBitReadings(SLayoutPlan& plan);
  void ReadFields(const SLayoutPlan& plan);
  void Evaluate(const SChannelPlan& plan, const SReading& r);
  // The two most common equations, for Evaluate and for their own loops.
  void EvaluateTemperature(const CTemperatureSensor& s, bool fromCount, int ordinal, const SReading& r, double* value,
                           double* alsoValue);
  double ConductivityOf(const CConductivitySensor& s, bool fromCount, bool wraps71, int ordinal, const SReading& r,
                        double pressure) const;
  double TemperatureForOrdinal(int ordinal) const;
  double& Output(int calcID, int ordinal) { return *ChannelStorage(calcID, ordinal); }

  std::unique_ptr<CCTD> m_configuration;
  SScanLayout m_full;
  SScanLayout m_withoutPosition;
  std::vector<SChannelPlan> m_plan;
  std::vector<SChannelPlan> m_evaluation;  // the plans in the order their values depend on each other
  std::size_t m_firstCorrected = 0;        // the first plan that needs the corrected temperatures
  // A voltage sensor's plan.
  struct SVoltagePlan {
    int channel = 0;
    const CSensor* sensor = nullptr;
    double (*voltage)(const CSensor&, double) = nullptr;
    double* raw = nullptr;
    double* value = nullptr;
    double* alsoValue = nullptr;
    // The equation's value at each of the 4096 twelve-bit voltages, worked
    // out once by the same equation (so the same doubles); empty when no
    // layout reads the channel as twelve bits.
    std::vector<double> byTwelveBits;
  };
  std::vector<SVoltagePlan> m_voltages;  // evaluated after m_evaluation
  // A channel without an equation that only shows its reading (the frequency or voltage variable).
  struct SRawPlan {
    int channel = 0;
    double* raw = nullptr;
  };
  std::vector<SRawPlan> m_rawOnly;  // after m_evaluation too
  // The frequency temperatures and the conductivities, each kind in a loop of
  // its own: the temperatures before m_evaluation when they are all of the
  // temperature stage, the conductivities (the whole of their stage) where
  // their stage falls, after the correction of the temperatures.
  struct STemperaturePlan {
    int channel = 0;
    int ordinal = 0;
    const CTemperatureSensor* sensor = nullptr;
    double* raw = nullptr;
    double* value = nullptr;
    double* alsoValue = nullptr;
  };
  std::vector<STemperaturePlan> m_frequencyTemperatures;
  struct SConductivityPlan {
    int channel = 0;
    int ordinal = 0;
    const CConductivitySensor* sensor = nullptr;
    bool fromCount = false;
    bool wraps71 = false;
    double* raw = nullptr;
    double* value = nullptr;
  };
  std::vector<SConductivityPlan> m_conductivities;
  // The second pair's temperatures and conductivities, taken out of the
  // loops above when nothing else of the scan needs them: worked out only
  // when a channel of theirs is read (WorkOutDeferredChannels), from the
  // readings and pressure of the scan they belong to.
  std::vector<STemperaturePlan> m_secondTemperatures;
  std::vector<SConductivityPlan> m_secondConductivities;
  const SReading* m_secondReadings = nullptr;
  double m_secondPressure = 0.0;
  SLayoutPlan m_fullPlan;
  SLayoutPlan m_withoutPositionPlan;
  std::array<double, 2> m_temperature{};       // ITS-90 of the scan, by sensor ordinal
  double m_pressure = 0.0;                     // the primary pressure of the scan
  int m_primaryPressureID = -1;
  int m_statusWord = 0;   // the TWL 264plus status word of the scan (when the layout has one)
  int m_lastModulo = -1;
  int m_moduloErrors = 0;
};

}  // namespace CalcCTD
