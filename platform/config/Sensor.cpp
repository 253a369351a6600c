#include "platform/config/Sensor.h"

#include "platform/config/SensorKinds.h"

namespace {

struct SSensorType {
  int id;
  const char* name;
  CSensor* (*make)();
};

template <class T>
CSensor* Make() {
  return new T;
}

const SSensorType kSensorTypes[] = {
    {SENSOR_ALTIMETER, "Altimeter", Make<CAltimeterSensor>},
    {SENSOR_FREE, "Free", Make<CFreeSensor>},
    {SENSOR_BOTTOM_CONTACT, "Bottom Contact", Make<CBottomContactSensor>},
    {SENSOR_TEMPERATURE, "Temperature", Make<CTemperatureSensor>},
    {SENSOR_CONDUCTIVITY, "Conductivity", Make<CConductivitySensor>},
    {SENSOR_TEMPERATURE_TWL82, "Temperature, TWL 82", Make<CTemperatureTWL82Sensor>},
    {SENSOR_PAR, "PAR/Irradiance", Make<CPAR_Sensor>},
    {SENSOR_SPAR, "SPAR/Surface Irradiance", Make<CSPAR_Sensor>},
    {SENSOR_TRANSMISSOMETER, "Transmissometer", Make<CTransmissometerSensor>},
    {SENSOR_TURBIDITY, "Turbidity", Make<CTurbiditySensor>},
    {SENSOR_PH, "pH", Make<CpH_Sensor>},
    {SENSOR_ORP, "ORP", Make<CORP_Sensor>},
    {SENSOR_GTD_DO, "GTD-DO", Make<CGTD_DO_Sensor>},
    {SENSOR_GTD_N2, "GTD-N2", Make<CGTD_N2_Sensor>},
    {SENSOR_OPTODE, "Oxygen, Optode", Make<COptodeSensor>},
    {SENSOR_WETLABS_RS232, "WET Labs, RS-232", Make<CWETLabsSerialSensor>},
    {SENSOR_FLUOROMETER, "Fluorometer", Make<CFluorometerSensor>},
    {SENSOR_OXYGEN_CURRENT, "Oxygen Current, Beckman", Make<COxCurrentBeckmanSensor>},
    {SENSOR_OXYGEN_TWL85, "Oxygen, TWL 85", Make<COxTWL_85_Sensor>},
    {SENSOR_OXYGEN_TEMPERATURE, "Oxygen Temperature, Beckman", Make<COxTempBeckmanSensor>},
    {SENSOR_PRESSURE_DIGIQUARTZ, "Pressure, Digiquartz", Make<CPressureDigiquartzSensor>},
    {SENSOR_PRESSURE_DIGIQUARTZ_TC, "Pressure, Digiquartz with TC",
     Make<CPressureDigiquartzTC_Sensor>},
    {SENSOR_PRESSURE_STRAIN_GAUGE_TC, "Pressure, Strain Gauge with TC",
     Make<CPressureStrainGaugeTC_Sensor>},
    {SENSOR_PRESSURE_VOLTAGE, "Pressure, Voltage Output", Make<CPressureVoltageSensor>},
    {SENSOR_PRESSURE_TWL91, "Pressure, TWL 91", Make<CPressureTWL91Sensor>},
    {SENSOR_PRESSURE_STRAIN_GAUGE, "Pressure, Strain Gauge", Make<CPressureStrainGaugeSensor>},
    {SENSOR_USER_POLYNOMIAL, "User Polynomial", Make<CUserPolynomialSensor>},
    {SENSOR_OXYGEN_TWL85F, "Oxygen, TWL 85F", Make<COxTWL_F_Sensor>},
    {SENSOR_OXYGEN_TWL98, "Oxygen, TWL 98", Make<COxTWL_98_Sensor>},
};

const SSensorType* FindType(int id) {
  for (const SSensorType& t : kSensorTypes)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

#define TW_COEF(name) v.Real(#name, #name, name)

CSensor::~CSensor() = default;

const char* CSensor::GetSensorName() const { return GetSensorTypeName(m_nSensorID); }

void CSensor::SetSerialNum(const char* text) { m_serialNum = CleanFieldText(text ? text : ""); }

void CSensor::SetCalDate(const char* text) { m_calDate = CleanFieldText(text ? text : ""); }

void CSensor::Fields(CFieldVisitor& v) {
  v.Text("SerialNumber", "Serial number", m_serialNum);
  v.Text("CalibrationDate", "Calibration date", m_calDate);
  Coefficients(v);
}

void CSensor::Coefficients(CFieldVisitor&) {}

CFieldValues CSensor::CollectFields() const {
  CFieldCollector collector;
  // Collecting only reads the fields.
  const_cast<CSensor*>(this)->Fields(collector);
  return collector.m_values;
}

CSensor* CSensor::Clone() const {
  CSensor* copy = CreateSensorObject(m_nSensorID);
  if (copy) CopySensorObject(copy, this);
  return copy;
}

bool IsKnownSensorType(int sensorID) { return FindType(sensorID) != nullptr; }

const char* GetSensorTypeName(int sensorID) {
  const SSensorType* t = FindType(sensorID);
  return t ? t->name : "Unknown";
}

CSensor* CreateSensorObject(int sensorID) {
  const SSensorType* t = FindType(sensorID);
  return t ? t->make() : nullptr;
}

BOOL CopySensorObject(CSensor* destination, const CSensor* source) {
  if (!destination || !source || destination->GetSensorID() != source->GetSensorID()) return FALSE;
  if (destination == source) return TRUE;
  CFieldApplier applier(source->CollectFields(), "sensor");
  destination->Fields(applier);
  return applier.Failed() ? FALSE : TRUE;
}

BOOL SensorObjectsEqual(const CSensor* a, const CSensor* b) {
  if (!a || !b) return a == b;
  if (a->GetSensorID() != b->GetSensorID()) return FALSE;
  return a->CollectFields() == b->CollectFields() ? TRUE : FALSE;
}

void CFreeSensor::Coefficients(CFieldVisitor&) {}

void CAltimeterSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(ScaleFactor);
  TW_COEF(Offset);
}

void CBottomContactSensor::Coefficients(CFieldVisitor&) {}

void CTemperatureSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(G);
  TW_COEF(H);
  TW_COEF(I);
  TW_COEF(J);
  TW_COEF(F0);
  TW_COEF(A0);
  TW_COEF(A1);
  TW_COEF(A2);
  TW_COEF(A3);
  TW_COEF(Slope);
  TW_COEF(Offset);
}

void CConductivitySensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(G);
  TW_COEF(H);
  TW_COEF(I);
  TW_COEF(J);
  TW_COEF(PCOR);
  TW_COEF(TCOR);
  TW_COEF(WBOTC);
  TW_COEF(A);
  TW_COEF(B);
  TW_COEF(C);
  TW_COEF(D);
  TW_COEF(M);
  TW_COEF(Slope);
  TW_COEF(Offset);
  v.Flag("UseGHIJ", "Use G, H, I, J coefficients", m_bUseGHIJ);
}

void CTemperatureTWL82Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(A0);
  TW_COEF(A1);
  TW_COEF(A2);
  TW_COEF(A3);
  TW_COEF(Slope);
  TW_COEF(Offset);
}

void CPAR_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(M);
  TW_COEF(B);
  TW_COEF(CalibrationConstant);
  TW_COEF(Multiplier);
  TW_COEF(Offset);
}

void CSPAR_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(ConversionFactor);
  TW_COEF(RatioMultiplier);
}

void CTransmissometerSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(M);
  TW_COEF(B);
  TW_COEF(PathLength);
}

void CTurbiditySensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(ScaleFactor);
  TW_COEF(Offset);
}

void CpH_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(Slope);
  TW_COEF(Offset);
}

void CORP_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(M);
  TW_COEF(B);
  TW_COEF(Offset);
}

void CGTD_DO_Sensor::Coefficients(CFieldVisitor&) {}
void CGTD_N2_Sensor::Coefficients(CFieldVisitor&) {}
void COptodeSensor::Coefficients(CFieldVisitor&) {}

void CWETLabsSerialSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(ScaleFactor0);
  TW_COEF(DarkCounts0);
  TW_COEF(ScaleFactor1);
  TW_COEF(DarkCounts1);
  TW_COEF(ScaleFactor2);
  TW_COEF(DarkCounts2);
}

void CFluorometerSensor::SetActualName(const char* text) {
  m_actualName = CleanFieldText(text ? text : "");
}

void CFluorometerSensor::Coefficients(CFieldVisitor& v) {
  v.Text("ActualName", "Name", m_actualName);
  TW_COEF(ScaleFactor);
  TW_COEF(Offset);
  v.Int("Units", "Units", m_nUnits, 0, 1);
}

void COxCurrentBeckmanSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(M);
  TW_COEF(B);
  TW_COEF(K);
  TW_COEF(TCOR);
  TW_COEF(WT);
  TW_COEF(PCOR);
}

void COxTempBeckmanSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(K);
  TW_COEF(C);
}

void COxTWL_85_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(Soc);
  TW_COEF(Boc);
  TW_COEF(Offset);
  TW_COEF(TCOR);
  TW_COEF(PCOR);
  TW_COEF(Tau);
  TW_COEF(A);
  TW_COEF(B);
  TW_COEF(C);
  TW_COEF(E);
  TW_COEF(Tau20);
  TW_COEF(D0);
  TW_COEF(D1);
  TW_COEF(D2);
  TW_COEF(H1);
  TW_COEF(H2);
  TW_COEF(H3);
  v.Flag("Use2007Equation", "Use the 2007 equation", m_bUse2007Equation);
  v.Flag("EnableHysteresisCorrection", "Hysteresis correction", m_bEnableHysteresisCorrection);
}

void COxTWL_F_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(Soc);
  TW_COEF(FOffset);
  TW_COEF(A);
  TW_COEF(B);
  TW_COEF(C);
  TW_COEF(D1);
  TW_COEF(D2);
  TW_COEF(E);
  TW_COEF(Tau20);
  TW_COEF(H1);
  TW_COEF(H2);
  TW_COEF(H3);
  v.Flag("Use2007Equation", "Use the 2007 equation", m_bUse2007Equation);
}

void COxTWL_98_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(A0);
  TW_COEF(A1);
  TW_COEF(A2);
  TW_COEF(B0);
  TW_COEF(B1);
  TW_COEF(C0);
  TW_COEF(C1);
  TW_COEF(C2);
  TW_COEF(TA0);
  TW_COEF(TA1);
  TW_COEF(TA2);
  TW_COEF(TA3);
  TW_COEF(E);
}

void CPressureDigiquartzSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(C1);
  TW_COEF(C2);
  TW_COEF(C3);
  TW_COEF(D1);
  TW_COEF(D2);
  TW_COEF(T1);
  TW_COEF(T2);
  TW_COEF(T3);
  TW_COEF(T4);
  TW_COEF(T5);
  TW_COEF(Slope);
  TW_COEF(Offset);
}

void CPressureDigiquartzTC_Sensor::Coefficients(CFieldVisitor& v) {
  CPressureDigiquartzSensor::Coefficients(v);
  TW_COEF(AD590M);
  TW_COEF(AD590B);
}

void CPressureStrainGaugeTC_Sensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(PA0);
  TW_COEF(PA1);
  TW_COEF(PA2);
  TW_COEF(PTEMPA0);
  TW_COEF(PTEMPA1);
  TW_COEF(PTEMPA2);
  TW_COEF(PTCA0);
  TW_COEF(PTCA1);
  TW_COEF(PTCA2);
  TW_COEF(PTCB0);
  TW_COEF(PTCB1);
  TW_COEF(PTCB2);
  TW_COEF(POFFSET);
}

void CPressureVoltageSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(Slope);
  TW_COEF(Offset);
}

void CPressureTWL91Sensor::Coefficients(CFieldVisitor& v) { TW_COEF(Offset); }

void CPressureStrainGaugeSensor::Coefficients(CFieldVisitor& v) {
  TW_COEF(A0);
  TW_COEF(A1);
  TW_COEF(A2);
  TW_COEF(Offset);
}

void CUserPolynomialSensor::SetActualName(const char* text) {
  m_actualName = CleanFieldText(text ? text : "");
}

void CUserPolynomialSensor::Coefficients(CFieldVisitor& v) {
  v.Text("ActualName", "Name", m_actualName);
  TW_COEF(A0);
  TW_COEF(A1);
  TW_COEF(A2);
  TW_COEF(A3);
}
