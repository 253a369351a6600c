/*
 * Creates sensors by type number and gives each class one list of its fields, from which
 * collecting, copying and comparing are all built. Fields visits the two texts and then calls the
 * virtual Coefficients; a CFieldCollector passed through it reads the values as text, a
 * CFieldApplier writes them. CopySensorObject joins the two, and Clone adds the creation from
 * kSensorTypes. A member left out of its class's Coefficients is therefore not collected, copied
 * or compared.
 */
#include "platform/config/Sensor.h"

#include "platform/config/SensorKinds.h"

namespace {

struct SSensorType {
  int id;
  const char* name;
  CSensor* (*make)();
};

// Gives each class a plain function that creates it, so that the table can hold a pointer to it.
template <class T>
CSensor* Make() {
  return new T;
}

// Rows are found by id, so their order is free and gaps in the numbers do no harm. Each class must
// report the id of its own row: Clone creates by id, and CopySensorObject refuses two sensors
// whose ids differ.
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

namespace {
// The coefficients of a sensor, each under its own name.
struct SReal {
  const char* name;
  double* value;
};
// Each name serves as both key and label, and the Real without bounds is used, so a coefficient
// has no narrower range of its own. Names must differ within a class, as CFieldApplier wants every
// key once.
void Reals(CFieldVisitor& v, std::initializer_list<SReal> reals) {
  for (const SReal& r : reals) v.Real(r.name, r.name, *r.value);
}
}  // namespace
// Takes key and address from the one member name: TW_R(PCOR) becomes SReal{"PCOR", &PCOR}.
// Renaming a member thus renames its key, and files written with the old key no longer fit.
#define TW_R(name) \
  SReal { #name, &name }

CSensor::~CSensor() = default;

// This is the type's name from the table; a name given with SetActualName does not show here.
const char* CSensor::GetSensorName() const { return GetSensorTypeName(m_nSensorID); }

// Null counts as empty text and so clears the number.
void CSensor::SetSerialNum(const char* text) { m_serialNum = CleanFieldText(text ? text : ""); }

void CSensor::SetCalDate(const char* text) { m_calDate = CleanFieldText(text ? text : ""); }

void CSensor::Fields(CFieldVisitor& v) {
  v.Text("SerialNumber", "Serial number", m_serialNum);
  v.Text("CalibrationDate", "Calibration date", m_calDate);
  Coefficients(v);
}

void CSensor::Coefficients(CFieldVisitor&) {}

// Fields hands out non-const references since the same visit also lets CFieldApplier write, hence
// the cast in this const method.
CFieldValues CSensor::CollectFields() const {
  CFieldCollector collector;
  // Collecting only reads the fields.
  const_cast<CSensor*>(this)->Fields(collector);
  return collector.m_values;
}

// The caller owns the copy. The result is null when the type number is not in the table.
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

// The values pass through text: the source's fields are collected and applied to the destination.
// FormatReal's text reads back as the same double, so no digits are lost. A value outside its
// bounds, such as a Flag of 2, makes the copy fail, and fields visited before it have then already
// been changed.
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
  // Keys and texts are compared in visiting order; labels play no part.
  return a->CollectFields() == b->CollectFields() ? TRUE : FALSE;
}

void CFreeSensor::Coefficients(CFieldVisitor&) {}

void CAltimeterSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(ScaleFactor), TW_R(Offset)});
}

void CBottomContactSensor::Coefficients(CFieldVisitor&) {}

void CTemperatureSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(G), TW_R(H), TW_R(I), TW_R(J), TW_R(F0), TW_R(A0), TW_R(A1), TW_R(A2), TW_R(A3),
            TW_R(Slope), TW_R(Offset)});
}

void CConductivitySensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(G), TW_R(H), TW_R(I), TW_R(J), TW_R(PCOR), TW_R(TCOR), TW_R(WBOTC), TW_R(A),
            TW_R(B), TW_R(C), TW_R(D), TW_R(M), TW_R(Slope), TW_R(Offset)});
  // Both sets of coefficients are kept whichever the flag picks, so switching it loses nothing.
  v.Flag("UseGHIJ", "Use G, H, I, J coefficients", m_bUseGHIJ);
}

void CTemperatureTWL82Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(A0), TW_R(A1), TW_R(A2), TW_R(A3), TW_R(Slope), TW_R(Offset)});
}

void CPAR_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(M), TW_R(B), TW_R(CalibrationConstant), TW_R(Multiplier), TW_R(Offset)});
}

void CSPAR_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(ConversionFactor), TW_R(RatioMultiplier)});
}

void CTransmissometerSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(M), TW_R(B), TW_R(PathLength)});
}

void CTurbiditySensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(ScaleFactor), TW_R(Offset)});
}

void CpH_Sensor::Coefficients(CFieldVisitor& v) { Reals(v, {TW_R(Slope), TW_R(Offset)}); }

void CORP_Sensor::Coefficients(CFieldVisitor& v) { Reals(v, {TW_R(M), TW_R(B), TW_R(Offset)}); }

// These three classes add no coefficients, so a collection holds just the serial number and the
// calibration date.
void CGTD_DO_Sensor::Coefficients(CFieldVisitor&) {}
void CGTD_N2_Sensor::Coefficients(CFieldVisitor&) {}
void COptodeSensor::Coefficients(CFieldVisitor&) {}

void CWETLabsSerialSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(ScaleFactor0), TW_R(DarkCounts0), TW_R(ScaleFactor1), TW_R(DarkCounts1),
            TW_R(ScaleFactor2), TW_R(DarkCounts2)});
}

void CFluorometerSensor::SetActualName(const char* text) {
  m_actualName = CleanFieldText(text ? text : "");
}

void CFluorometerSensor::Coefficients(CFieldVisitor& v) {
  v.Text("ActualName", "Name", m_actualName);
  Reals(v, {TW_R(ScaleFactor), TW_R(Offset)});
  // Visited as an Int, not a Flag, so reports show the number 0 or 1 instead of No or Yes.
  v.Int("Units", "Units", m_nUnits, 0, 1);
}

void COxCurrentBeckmanSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(M), TW_R(B), TW_R(K), TW_R(TCOR), TW_R(WT), TW_R(PCOR)});
}

void COxTempBeckmanSensor::Coefficients(CFieldVisitor& v) { Reals(v, {TW_R(K), TW_R(C)}); }

void COxTWL_85_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(Soc), TW_R(Boc), TW_R(Offset), TW_R(TCOR), TW_R(PCOR), TW_R(Tau), TW_R(A), TW_R(B),
            TW_R(C), TW_R(E), TW_R(Tau20), TW_R(D0), TW_R(D1), TW_R(D2), TW_R(H1), TW_R(H2),
            TW_R(H3)});
  // The flags do not affect which coefficients are visited: all 17 are collected with either
  // setting.
  v.Flag("Use2007Equation", "Use the 2007 equation", m_bUse2007Equation);
  v.Flag("EnableHysteresisCorrection", "Hysteresis correction", m_bEnableHysteresisCorrection);
}

// The offset goes by FOffset here, not Offset as in COxTWL_85_Sensor, so the fields of one class
// cannot be applied to the other.
void COxTWL_F_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(Soc), TW_R(FOffset), TW_R(A), TW_R(B), TW_R(C), TW_R(D1), TW_R(D2), TW_R(E),
            TW_R(Tau20), TW_R(H1), TW_R(H2), TW_R(H3)});
  v.Flag("Use2007Equation", "Use the 2007 equation", m_bUse2007Equation);
}

void COxTWL_98_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(A0), TW_R(A1), TW_R(A2), TW_R(B0), TW_R(B1), TW_R(C0), TW_R(C1), TW_R(C2),
            TW_R(TA0), TW_R(TA1), TW_R(TA2), TW_R(TA3), TW_R(E)});
}

void CPressureDigiquartzSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(C1), TW_R(C2), TW_R(C3), TW_R(D1), TW_R(D2), TW_R(T1), TW_R(T2), TW_R(T3),
            TW_R(T4), TW_R(T5), TW_R(Slope), TW_R(Offset)});
}

// The base list comes first, then the two added coefficients. The call must stay qualified: a
// virtual call would come back to this method without end.
void CPressureDigiquartzTC_Sensor::Coefficients(CFieldVisitor& v) {
  CPressureDigiquartzSensor::Coefficients(v);
  Reals(v, {TW_R(AD590M), TW_R(AD590B)});
}

void CPressureStrainGaugeTC_Sensor::Coefficients(CFieldVisitor& v) {
  Reals(v,
        {TW_R(PA0), TW_R(PA1), TW_R(PA2), TW_R(PTEMPA0), TW_R(PTEMPA1), TW_R(PTEMPA2), TW_R(PTCA0),
         TW_R(PTCA1), TW_R(PTCA2), TW_R(PTCB0), TW_R(PTCB1), TW_R(PTCB2), TW_R(POFFSET)});
}

void CPressureVoltageSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(Slope), TW_R(Offset)});
}

void CPressureTWL91Sensor::Coefficients(CFieldVisitor& v) { Reals(v, {TW_R(Offset)}); }

void CPressureStrainGaugeSensor::Coefficients(CFieldVisitor& v) {
  Reals(v, {TW_R(A0), TW_R(A1), TW_R(A2), TW_R(Offset)});
}

void CUserPolynomialSensor::SetActualName(const char* text) {
  m_actualName = CleanFieldText(text ? text : "");
}

// The name is an ordinary field, so two sensors with equal coefficients but different names
// compare unequal.
void CUserPolynomialSensor::Coefficients(CFieldVisitor& v) {
  v.Text("ActualName", "Name", m_actualName);
  Reals(v, {TW_R(A0), TW_R(A1), TW_R(A2), TW_R(A3)});
}
