#pragma once
// The sensor classes, one per sensor type. Coefficients start at 0, flags at
// 0 and texts empty. What each coefficient means is written down in
// platform/config/README.md.
#include <string>

#include "platform/config/Sensor.h"

// Each class's own fields, in the order the files list them.
#define TW_SENSOR_CLASS_OF(Name, Base, Type)                                         \
 public:                                                                             \
  Name() : Base(Type) {}                                                             \
  Name(const Name&) = default;                                                       \
  Name& operator=(const Name&) = default;                                            \
  bool operator==(const Name& o) const { return SensorObjectsEqual(this, &o) != 0; } \
  bool operator!=(const Name& o) const { return !(*this == o); }                     \
                                                                                     \
 protected:                                                                          \
  void Coefficients(CFieldVisitor& v) override;                                      \
                                                                                     \
 public:
#define TW_SENSOR_CLASS(Name, Type) TW_SENSOR_CLASS_OF(Name, CSensor, Type)

class CFreeSensor : public CSensor {
  TW_SENSOR_CLASS(CFreeSensor, SENSOR_FREE)
};

class CAltimeterSensor : public CSensor {
  TW_SENSOR_CLASS(CAltimeterSensor, SENSOR_ALTIMETER)
  double ScaleFactor = 0, Offset = 0;
};

class CBottomContactSensor : public CSensor {
  TW_SENSOR_CLASS(CBottomContactSensor, SENSOR_BOTTOM_CONTACT)
};

// Frequency temperature (ITS-90 G, H, I, J with F0) and, on instruments that
// digitise a thermistor, the count polynomial A0 to A3.
class CTemperatureSensor : public CSensor {
  TW_SENSOR_CLASS(CTemperatureSensor, SENSOR_TEMPERATURE)
  double G = 0, H = 0, I = 0, J = 0, F0 = 0;
  double A0 = 0, A1 = 0, A2 = 0, A3 = 0;
  double Slope = 0, Offset = 0;
};

// Frequency conductivity: G, H, I, J with the pressure and temperature
// corrections PCOR and TCOR and the cell's thermal expansion WBOTC, or the
// older A, B, C, D, M; m_bUseGHIJ (set by whoever fills G to J) chooses.
class CConductivitySensor : public CSensor {
  TW_SENSOR_CLASS(CConductivitySensor, SENSOR_CONDUCTIVITY)
  double G = 0, H = 0, I = 0, J = 0, PCOR = 0, TCOR = 0, WBOTC = 0;
  double A = 0, B = 0, C = 0, D = 0, M = 0;
  double Slope = 0, Offset = 0;
  int m_bUseGHIJ = 0;
};

class CTemperatureTWL82Sensor : public CSensor {
  TW_SENSOR_CLASS(CTemperatureTWL82Sensor, SENSOR_TEMPERATURE_TWL82)
  double A0 = 0, A1 = 0, A2 = 0, A3 = 0, Slope = 0, Offset = 0;
};

class CPAR_Sensor : public CSensor {
  TW_SENSOR_CLASS(CPAR_Sensor, SENSOR_PAR)
  double M = 0, B = 0, CalibrationConstant = 0, Multiplier = 0, Offset = 0;
};

class CSPAR_Sensor : public CSensor {
  TW_SENSOR_CLASS(CSPAR_Sensor, SENSOR_SPAR)
  double ConversionFactor = 0, RatioMultiplier = 0;
};

class CTransmissometerSensor : public CSensor {
  TW_SENSOR_CLASS(CTransmissometerSensor, SENSOR_TRANSMISSOMETER)
  double M = 0, B = 0, PathLength = 0;
};

class CTurbiditySensor : public CSensor {
  TW_SENSOR_CLASS(CTurbiditySensor, SENSOR_TURBIDITY)
  double ScaleFactor = 0, Offset = 0;
};

class CpH_Sensor : public CSensor {
  TW_SENSOR_CLASS(CpH_Sensor, SENSOR_PH)
  double Slope = 0, Offset = 0;
};

class CORP_Sensor : public CSensor {
  TW_SENSOR_CLASS(CORP_Sensor, SENSOR_ORP)
  double M = 0, B = 0, Offset = 0;
};

// Serial sensors that send engineering values: no coefficients.
class CGTD_DO_Sensor : public CSensor {
  TW_SENSOR_CLASS(CGTD_DO_Sensor, SENSOR_GTD_DO)
};

class CGTD_N2_Sensor : public CSensor {
  TW_SENSOR_CLASS(CGTD_N2_Sensor, SENSOR_GTD_N2)
};

class COptodeSensor : public CSensor {
  TW_SENSOR_CLASS(COptodeSensor, SENSOR_OPTODE)
};

// Three channels, each counts less dark counts times its scale factor.
class CWETLabsSerialSensor : public CSensor {
  TW_SENSOR_CLASS(CWETLabsSerialSensor, SENSOR_WETLABS_RS232)
  double ScaleFactor0 = 0, DarkCounts0 = 0;
  double ScaleFactor1 = 0, DarkCounts1 = 0;
  double ScaleFactor2 = 0, DarkCounts2 = 0;
};

// A named sensor: the user's name for it goes with the variable.
class CFluorometerSensor : public CSensor {
  TW_SENSOR_CLASS(CFluorometerSensor, SENSOR_FLUOROMETER)
  const char* GetActualName() const { return m_actualName.c_str(); }
  void SetActualName(const char* text);
  // The fluorometer's output units: 0 raw fluorescence units, 1 chlorophyll in ug/l.
  int GetUnits() const { return m_nUnits; }
  double ScaleFactor = 0, Offset = 0;
  int m_nUnits = 0;

 private:
  std::string m_actualName;
};

class COxCurrentBeckmanSensor : public CSensor {
  TW_SENSOR_CLASS(COxCurrentBeckmanSensor, SENSOR_OXYGEN_CURRENT)
  double M = 0, B = 0, K = 0, TCOR = 0, WT = 0, PCOR = 0;
};

class COxTempBeckmanSensor : public CSensor {
  TW_SENSOR_CLASS(COxTempBeckmanSensor, SENSOR_OXYGEN_TEMPERATURE)
  double K = 0, C = 0;
};

// The oxygen sensors of the maker's own make share this base, so that the
// oxygen calibration and hysteresis code can take any of them.
class COxTWL_Base : public CSensor {
 protected:
  explicit COxTWL_Base(int type) : CSensor(type) {}
  COxTWL_Base(const COxTWL_Base&) = default;
  COxTWL_Base& operator=(const COxTWL_Base&) = default;
};

// Voltage oxygen: the original equation (Soc, Boc, Offset, TCOR, PCOR, Tau)
// or, with m_bUse2007Equation, the newer one (Soc, Offset, A, B, C, E, Tau20,
// D0 to D2, H1 to H3).
class COxTWL_85_Sensor : public COxTWL_Base {
  TW_SENSOR_CLASS_OF(COxTWL_85_Sensor, COxTWL_Base, SENSOR_OXYGEN_TWL85)
  double Soc = 0, Boc = 0, Offset = 0, TCOR = 0, PCOR = 0, Tau = 0;
  double A = 0, B = 0, C = 0, E = 0, Tau20 = 0, D0 = 0, D1 = 0, D2 = 0, H1 = 0, H2 = 0, H3 = 0;
  int m_bUse2007Equation = 0;
  int m_bEnableHysteresisCorrection = 0;
};

// Frequency oxygen; m_bUse2007Equation is set by whoever fills the sensor.
class COxTWL_F_Sensor : public COxTWL_Base {
  TW_SENSOR_CLASS_OF(COxTWL_F_Sensor, COxTWL_Base, SENSOR_OXYGEN_TWL85F)
  double Soc = 0, FOffset = 0, A = 0, B = 0, C = 0, D1 = 0, D2 = 0, E = 0, Tau20 = 0;
  double H1 = 0, H2 = 0, H3 = 0;
  int m_bUse2007Equation = 0;
};

// Optical oxygen: phase to oxygen with A0 to A2, B0, B1, C0 to C2, the
// temperature polynomial TA0 to TA3 and E.
class COxTWL_98_Sensor : public COxTWL_Base {
  TW_SENSOR_CLASS_OF(COxTWL_98_Sensor, COxTWL_Base, SENSOR_OXYGEN_TWL98)
  double A0 = 0, A1 = 0, A2 = 0, B0 = 0, B1 = 0, C0 = 0, C1 = 0, C2 = 0;
  double TA0 = 0, TA1 = 0, TA2 = 0, TA3 = 0, E = 0;
};

// Quartz pressure: period to pressure with C1 to C3, D1, D2 and the
// temperature polynomial T1 to T5, then Slope and Offset.
class CPressureDigiquartzSensor : public CSensor {
 public:
  CPressureDigiquartzSensor() : CSensor(SENSOR_PRESSURE_DIGIQUARTZ) {}
  CPressureDigiquartzSensor(const CPressureDigiquartzSensor&) = default;
  CPressureDigiquartzSensor& operator=(const CPressureDigiquartzSensor&) = default;
  double C1 = 0, C2 = 0, C3 = 0, D1 = 0, D2 = 0, T1 = 0, T2 = 0, T3 = 0, T4 = 0, T5 = 0;
  double Slope = 0, Offset = 0;

 protected:
  explicit CPressureDigiquartzSensor(int type) : CSensor(type) {}
  void Coefficients(CFieldVisitor& v) override;
};

// The same with the compensating temperature read from an AD590
// (AD590M, AD590B).
class CPressureDigiquartzTC_Sensor : public CPressureDigiquartzSensor {
 public:
  CPressureDigiquartzTC_Sensor() : CPressureDigiquartzSensor(SENSOR_PRESSURE_DIGIQUARTZ_TC) {}
  CPressureDigiquartzTC_Sensor(const CPressureDigiquartzTC_Sensor&) = default;
  CPressureDigiquartzTC_Sensor& operator=(const CPressureDigiquartzTC_Sensor&) = default;
  double AD590M = 0, AD590B = 0;

 protected:
  void Coefficients(CFieldVisitor& v) override;
};

// Strain gauge with temperature compensation: counts with PA0 to PA2,
// PTEMPA0 to PTEMPA2, PTCA0 to PTCA2, PTCB0 to PTCB2 and POFFSET.
class CPressureStrainGaugeTC_Sensor : public CSensor {
  TW_SENSOR_CLASS(CPressureStrainGaugeTC_Sensor, SENSOR_PRESSURE_STRAIN_GAUGE_TC)
  double PA0 = 0, PA1 = 0, PA2 = 0, PTEMPA0 = 0, PTEMPA1 = 0, PTEMPA2 = 0;
  double PTCA0 = 0, PTCA1 = 0, PTCA2 = 0, PTCB0 = 0, PTCB1 = 0, PTCB2 = 0, POFFSET = 0;
};

class CPressureVoltageSensor : public CSensor {
  TW_SENSOR_CLASS(CPressureVoltageSensor, SENSOR_PRESSURE_VOLTAGE)
  double Slope = 0, Offset = 0;
};

class CPressureTWL91Sensor : public CSensor {
  TW_SENSOR_CLASS(CPressureTWL91Sensor, SENSOR_PRESSURE_TWL91)
  double Offset = 0;
};

// Strain gauge: psia = A0 + A1 n + A2 n^2 for counts n, then Offset (dbar).
class CPressureStrainGaugeSensor : public CSensor {
  TW_SENSOR_CLASS(CPressureStrainGaugeSensor, SENSOR_PRESSURE_STRAIN_GAUGE)
  double A0 = 0, A1 = 0, A2 = 0, Offset = 0;
};

// A named sensor: A0 + A1 V + A2 V^2 + A3 V^3.
class CUserPolynomialSensor : public CSensor {
  TW_SENSOR_CLASS(CUserPolynomialSensor, SENSOR_USER_POLYNOMIAL)
  const char* GetActualName() const { return m_actualName.c_str(); }
  void SetActualName(const char* text);
  double A0 = 0, A1 = 0, A2 = 0, A3 = 0;

 private:
  std::string m_actualName;
};

#undef TW_SENSOR_CLASS
#undef TW_SENSOR_CLASS_OF
