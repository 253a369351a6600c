#pragma once
// The calculation classes. Channel classes show what the raw decoding put
// into the shared state; derived classes compute from its temperature,
// conductivity and pressure through the library's formulas; running
// classes keep a window or a sum over the cast. The statics of the classes
// with settings read the library's static settings.
#include <deque>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/calc/Formulas.h"
#include "tools/seawater/DepthFormula.h"

// A value the raw decoding supplies as it is (sensor channels, status words,
// times of the scan): temperatures, conductivities and pressures are
// converted to the unit chosen.
class CChannelCalc : public CCalc {
 public:
  explicit CChannelCalc(int calcID) : CCalc(calcID) {}
  CCalc* Clone() const override { return new CChannelCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

// The second temperature of a TWL 71, shown as identifier 96.
class CTempTWL7Calc : public CChannelCalc {
 public:
  CTempTWL7Calc();
  CCalc* Clone() const override { return new CTempTWL7Calc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

// The named user polynomial sensor (87): its name replaces the table's.
class CUserPolynomialCalc : public CChannelCalc {
 public:
  CUserPolynomialCalc() : CChannelCalc(87) {}
  CCalc* Clone() const override { return new CUserPolynomialCalc(*this); }
  std::string FullName() const override;
  bool IsEqual(const CCalc& other) const override;
  BOOL InitializeFrom(const CalcCTD::SCalcConfigInfo& info) override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  void SetSensorName(const std::string& name) { m_sensorName = name; }
  const std::string& GetSensorName() const { return m_sensorName; }

 private:
  std::string m_sensorName;
};

// A fluorometer whose units come from its sensor (91, and 92 its corrected
// chlorophyll).
class CFluoroTurnerSCUFA_Calc : public CChannelCalc {
 public:
  CFluoroTurnerSCUFA_Calc() : CChannelCalc(91) {}
  explicit CFluoroTurnerSCUFA_Calc(int calcID) : CChannelCalc(calcID) {}
  CCalc* Clone() const override { return new CFluoroTurnerSCUFA_Calc(*this); }
  // Takes the unit the configuration gives the fluorometer of this ordinal.
  void SetSCUFA_Units(const CalcCTD::SCalcConfigInfo& info);
};

class CFluoroTurnerSCUFA_CorChlCalc : public CFluoroTurnerSCUFA_Calc {
 public:
  CFluoroTurnerSCUFA_CorChlCalc() : CFluoroTurnerSCUFA_Calc(92) {}
  CCalc* Clone() const override { return new CFluoroTurnerSCUFA_CorChlCalc(*this); }
};

// A variable that no configuration computes here: listed in the table for
// files that carry it (buoyancy, stability, marks, scans per bin, the
// user-defined variable, TEOS-10 in real time) and for "no variable" (99).
class CNotComputedCalc : public CCalc {
 public:
  explicit CNotComputedCalc(int calcID) : CCalc(calcID) {}
  CCalc* Clone() const override { return new CNotComputedCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo&) const override { return FALSE; }
};

// A user-defined variable (86): a name of the user's.
class CUserDefinedCalc : public CNotComputedCalc {
 public:
  CUserDefinedCalc() : CNotComputedCalc(86) {}
  CCalc* Clone() const override { return new CUserDefinedCalc(*this); }
  std::string FullName() const override;
  bool IsEqual(const CCalc& other) const override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  void SetUserName(const std::string& name) { m_userName = name; }
  const std::string& GetUserName() const { return m_userName; }

 private:
  std::string m_userName;
};

// The flag column: always 0 when computed.
class CFlagCalc : public CCalc {
 public:
  CFlagCalc() : CCalc(20) {}
  CCalc* Clone() const override { return new CFlagCalc(*this); }
  double Calculate() override { return 0.0; }
};

// Counters of the shared state: 8 bottles fired, 148 bottle position, 72 scan
// count (from 1).
class CCounterCalc : public CCalc {
 public:
  explicit CCounterCalc(int calcID) : CCalc(calcID) {}
  CCalc* Clone() const override { return new CCounterCalc(*this); }
  double Calculate() override;
};

// Times of the scan: 84 elapsed (seconds, minutes, hours, Julian days from
// the upload time), 85 computer time (seconds since 1970).
class CTimeCalc : public CCalc {
 public:
  explicit CTimeCalc(int calcID) : CCalc(calcID) {}
  CCalc* Clone() const override { return new CTimeCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

// Position of the scan (39, 40): the NMEA data of the scan when the scans
// carry it, else the position of the file header.
class CPositionCalc : public CCalc {
 public:
  explicit CPositionCalc(int calcID) : CCalc(calcID) {}
  CCalc* Clone() const override { return new CPositionCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

// The base of the variables computed from a sensor pair's temperature,
// conductivity and pressure.
class CSeawaterCalc : public CCalc {
 public:
  explicit CSeawaterCalc(int calcID) : CCalc(calcID) {}

 protected:
  // Whether the pair of the ordinal, and pressure, are there.
  static bool HasPair(const CalcCTD::SCalcConfigInfo& info, int ordinal);
  // Temperature (IPTS-68), salinity and pressure of the pair; false when any is bad.
  bool Inputs(int ordinal, double* t68, double* s, double* p) const;
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

#define TW_SEAWATER_CALC(Name)                                            \
  class Name : public CSeawaterCalc {                                    \
   public:                                                               \
    explicit Name(int calcID) : CSeawaterCalc(calcID) {}                 \
    CCalc* Clone() const override { return new Name(*this); }            \
    double Calculate() override;                                         \
  };

TW_SEAWATER_CALC(CSalinityCalc)              // 70
TW_SEAWATER_CALC(CDensityCalc)               // 15, in its density unit
TW_SEAWATER_CALC(CPotentialTempCalc)         // 62
TW_SEAWATER_CALC(CSoundVelocityCalc)         // 74
TW_SEAWATER_CALC(CSpecificVolumeAnomalyCalc) // 79
TW_SEAWATER_CALC(CThermostericAnomalyCalc)   // 83
TW_SEAWATER_CALC(COxSaturationCalc)          // 54, Weiss
TW_SEAWATER_CALC(COxSolubilityCalc)          // 127, Garcia and Gordon
TW_SEAWATER_CALC(CNitrogenSaturationCalc)    // 108

#undef TW_SEAWATER_CALC

// Specific conductance (78): conductivity at 25 degrees Celsius, C / (1 +
// 0.02 (T - 25)); -99 where the divisor vanishes. Needs no pressure.
class CSpecificConductanceCalc : public CSeawaterCalc {
 public:
  CSpecificConductanceCalc() : CSeawaterCalc(78) {}
  CCalc* Clone() const override { return new CSpecificConductanceCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

// Differences of the second sensor pair from the first (13, 16, 71, 82).
class CDifferenceCalc : public CSeawaterCalc {
 public:
  explicit CDifferenceCalc(int calcID) : CSeawaterCalc(calcID) {}
  CCalc* Clone() const override { return new CDifferenceCalc(*this); }
  double Calculate() override;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

class CDepthCalc : public CSeawaterCalc {
 public:
  CDepthCalc() : CSeawaterCalc(17) {}
  CCalc* Clone() const override { return new CDepthCalc(*this); }
  double Calculate() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  BOOL IsSaltWater() const { return m_nUnitID == 31 || m_nUnitID == 15; }
  static double GetLatitude();
  static void SetLatitude(double latitude);

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;

 private:
  nsTWLCalc::CSquaredSineOfLatitude m_squaredSine;
};

class CPotentialTempAnomalyCalc : public CSeawaterCalc {
 public:
  CPotentialTempAnomalyCalc() : CSeawaterCalc(63) {}
  CCalc* Clone() const override { return new CPotentialTempAnomalyCalc(*this); }
  double Calculate() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  static double GetA0();
  static double GetA1();
  // 0: a1 multiplies the salinity, 1: the sigma-theta.
  static int GetA1_Multiplier();
};

// theta - thetaB - (thetaZ / salinityZ) (S - salinityB), theta referred to
// the reference pressure.
class CPlumeAnomalyCalc : public CSeawaterCalc {
 public:
  CPlumeAnomalyCalc() : CSeawaterCalc(61) {}
  CCalc* Clone() const override { return new CPlumeAnomalyCalc(*this); }
  double Calculate() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
};

// A least-squares slope over the latest scans of a cast (window of time).
class CTimeWindowSlope {
 public:
  void Reset() { m_points.clear(); }
  // Adds a point (the bad flag is left out of the fit) and gives the slope of
  // the points within the window: linear fit, 0 with fewer than two good
  // points or all at one time.
  double Add(double t, double value, int windowScans);

 private:
  std::deque<std::pair<double, double>> m_points;
};

// Variables that keep state over the scans of a cast. Each scan is taken in
// once, however often its value is asked for.
class CRunningCalc : public CSeawaterCalc {
 public:
  explicit CRunningCalc(int calcID) : CSeawaterCalc(calcID) {}
  void Reset() override;
  double Calculate() override;
  BOOL InitializeFrom(const CalcCTD::SCalcConfigInfo& info) override;

 protected:
  // The value of the current scan, computed once per scan.
  virtual double Update() = 0;
  // Scans in a window of that many seconds (odd windows are not needed here).
  static int WindowScans(double seconds);
  double ScanTime() const;

 private:
  uint64_t m_lastScan = 0;
  double m_lastValue = CalcCTD::kBadFlag;
};

class CDescentRateCalc : public CRunningCalc {
 public:
  CDescentRateCalc() : CRunningCalc(18) {}
  CCalc* Clone() const override { return new CDescentRateCalc(*this); }
  void Reset() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  static double GetWindowSize();
  static void SetWindowSize(double seconds);

 protected:
  double Update() override;
  CTimeWindowSlope m_window;
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
};

class CAccelerationCalc : public CDescentRateCalc {
 public:
  CAccelerationCalc();
  CCalc* Clone() const override { return new CAccelerationCalc(*this); }
  void Reset() override;
  static double GetWindowSize() { return CDescentRateCalc::GetWindowSize(); }

 protected:
  double Update() override;

 private:
  double m_previousRate = 0.0;
};

// Geopotential anomaly (37, J/kg) and dynamic metres (19): the specific
// volume anomaly integrated over pressure while the pressure rises.
class CGeopotentialCalc : public CRunningCalc {
 public:
  explicit CGeopotentialCalc(int calcID) : CRunningCalc(calcID) {}
  CCalc* Clone() const override { return new CGeopotentialCalc(*this); }
  void Reset() override;

 protected:
  double Update() override;

 private:
  bool m_first = true;
  double m_sum = 0.0;
  double m_increment = 0.0;
  double m_previousPressure = CalcCTD::kBadFlag;
  double m_previousAnomaly = CalcCTD::kBadFlag;
};

// Average sound velocity from the surface: depth over travel time, taken
// once pressure and salinity pass their minimums, in steps of 0.5 m or more.
class CAvgSoundVelocityCalc : public CRunningCalc {
 public:
  CAvgSoundVelocityCalc() : CRunningCalc(2) {}
  CCalc* Clone() const override { return new CAvgSoundVelocityCalc(*this); }
  void Reset() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;
  static double GetLatitude();
  static double GetMinPressure();
  static double GetMinSalinity();
  static double GetPressureWindowSize();
  static double GetTimeWindowSize();
  static void SetPressureWindowSize(double decibars);
  static void SetTimeWindowSize(double seconds);

 protected:
  double Update() override;

 private:
  bool m_first = true;
  double m_lastDepth = 0.0;
  double m_depthSum = 0.0;
  double m_travelTime = 0.0;
  double m_average = 0.0;  // m/s
};

// TWL 85 oxygen (55) from the sensor voltage of its ordinal, with the slope
// of the voltage over the oxygen window when the tau correction is on and
// the pressure hysteresis correction when that is on.
class COxTWL_Calc : public CRunningCalc {
 public:
  COxTWL_Calc() : CRunningCalc(55) {}
  CCalc* Clone() const override { return new COxTWL_Calc(*this); }
  BOOL InitializeFrom(const CalcCTD::SCalcConfigInfo& info) override;
  void Reset() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;

  static double GetWindowSize();
  static void SetWindowSize(double seconds);
  // The two equations (ml/l).
  static double Oxygen(const CalcCTD::SOxTWLCoefficients& sensor, double p, double t68, double volts,
                       double saturation, double slope);
  static double Oxygen2007(const CalcCTD::SOxTWLCoefficients& sensor, double p, double t90, double volts,
                           double saturation, double slope);
  // The same with a sensor of the configuration library; the bad flag for
  // a sensor that is not a TWL 85 or TWL 85F.
  static double Oxygen(const COxTWL_Base* sensor, double p, double t68, double volts, double saturation,
                       double slope);
  static double Oxygen2007(const COxTWL_Base* sensor, double p, double t90, double volts, double saturation,
                           double slope);

  static int m_bDoOxygenHysteresisCorrection;
  static int m_bDoOxygenTauCorrection;

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
  double Update() override;

 private:
  CalcCTD::SOxTWLCoefficients m_sensor;
  CTimeWindowSlope m_window;
  bool m_firstVoltage = true;
  double m_previousInput = 0.0;
  double m_previousCorrected = 0.0;
};

// Oxygen from a current sensor (51), with the slope of the current over the
// oxygen window when the tau correction is on.
class COxBeckmanCalc : public CRunningCalc {
 public:
  COxBeckmanCalc() : CRunningCalc(51) {}
  CCalc* Clone() const override { return new COxBeckmanCalc(*this); }
  BOOL InitializeFrom(const CalcCTD::SCalcConfigInfo& info) override;
  void Reset() override;
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive) override;

  static double GetWindowSize();
  static void SetWindowSize(double seconds);
  static double BeckmanOxygen(const CalcCTD::SOxCurrentCoefficients& sensor, int hasSensorTemperature, double p,
                              double t68, double current, double sensorTemperature, double saturation,
                              double slope);
  static double BeckmanOxygen(const COxCurrentBeckmanSensor* sensor, int hasSensorTemperature, double p,
                              double t68, double current, double sensorTemperature, double saturation,
                              double slope);

 protected:
  BOOL ConfigurationSupports(const CalcCTD::SCalcConfigInfo& info) const override;
  double Update() override;

 private:
  CalcCTD::SOxCurrentCoefficients m_sensor;
  int m_hasSensorTemperature = 0;
  CTimeWindowSlope m_window;
};

// A TEOS-10 variable (8000 to 8022) of its pair's water, at the position of
// the scan (its NMEA data, else the file header's): the bad flag where no
// position is known.
class CTeos10Calc : public CSeawaterCalc {
 public:
  explicit CTeos10Calc(int calcID) : CSeawaterCalc(calcID) {}
  CCalc* Clone() const override { return new CTeos10Calc(*this); }
  double Calculate() override;
};
