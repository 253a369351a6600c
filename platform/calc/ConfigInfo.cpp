/*
 * Turns an instrument configuration into the summary the calculations work from: how many channels
 * each variable identifier has, which identifiers stand for temperature, conductivity and
 * pressure, and the oxygen coefficients. GetCalcConfigInfo drives it, resetting the summary and
 * then filling it from the sensors first and the fields of the raw scan last. Counts go through
 * SetCount, which adds up, so a later step can see and extend what an earlier one entered. The
 * coefficient helpers report by their result whether a sensor of a fitting class was there, and
 * that becomes the matching has-flag.
 */
#include "platform/calc/ConfigInfo.h"

#include <algorithm>

#include "platform/config/TW_ConfigCTD.h"

namespace CalcCTD {
namespace {

// Adds to the count rather than replacing it, so two calls for one identifier sum up. Identifiers
// outside the table, such as the -1 of PressureCalcID, and counts of zero or less change nothing.
void SetCount(SCalcConfigInfo& info, int calcID, int count) {
  if (calcID >= 0 && calcID < kMaxChannelCalcID && count > 0)
    info.channelCount[static_cast<std::size_t>(calcID)] += count;
}

// Asks for ordinal 0, 1, 2 and so on until FindSensor gives a negative channel; the first ordinal
// that fails is the count.
int CountSensors(const CCTD& ctd, int sensorType) {
  int n = 0;
  while (ctd.FindSensor(sensorType, n) >= 0) ++n;
  return n;
}

}  // namespace

int FindOxygenTWLChannel(const CCTD& configuration, int n) {
  for (int channel = 0; channel < configuration.GetSensorCount(); ++channel) {
    const int type = configuration.GetSensor(channel)->GetSensorID();
    // n is only decremented on a channel of either oxygen type, so both types share one numbering
    // in channel order: with a TWL85F on channel 3 and a TWL85 on channel 5, n = 1 gives 5.
    if ((type == SENSOR_OXYGEN_TWL85 || type == SENSOR_OXYGEN_TWL85F) && n-- == 0) return channel;
  }
  return -1;
}

int PressureCalcID(int sensorType, int instrumentType) {
  switch (sensorType) {
    case SENSOR_PRESSURE_DIGIQUARTZ:
    case SENSOR_PRESSURE_DIGIQUARTZ_TC:
      return 65;
    case SENSOR_PRESSURE_STRAIN_GAUGE_TC:
      // The converters of the glider payload and the TWL 81 name their strain
      // gauges as the instrument's own pressure.
      if (instrumentType == CTD_81) return 64;
      if (instrumentType == CTD_PAYLOAD) return 95;
      return 67;
    case SENSOR_PRESSURE_STRAIN_GAUGE:
      return 64;
    case SENSOR_PRESSURE_VOLTAGE:
    case SENSOR_PRESSURE_TWL91:
      return 95;
    default:
      return -1;
  }
}

// The values are gathered in a local copy and handed over only on success, so a false result
// leaves the caller's coefficients untouched.
bool OxygenTWLCoefficients(const COxTWL_Base* sensor, SOxTWLCoefficients* coefficients) {
  if (sensor == nullptr || coefficients == nullptr) return false;
  SOxTWLCoefficients k;
  if (const auto* s = dynamic_cast<const COxTWL_85_Sensor*>(sensor)) {
    k.Soc = s->Soc;
    k.Voffset = s->Offset;
    k.bUseNewerEquation = s->m_bUse2007Equation;
    // The time constant has to match the equation chosen by the flag: Tau20 belongs to the newer
    // one, Tau to the other.
    k.Tau20 = s->m_bUse2007Equation ? s->Tau20 : s->Tau;
    k.A = s->A;
    k.B = s->B;
    k.C = s->C;
    k.E = s->E;
    k.D1 = s->D1;
    k.D2 = s->D2;
    k.H1 = s->H1;
    k.H2 = s->H2;
    k.H3 = s->H3;
    k.Boc = s->Boc;
    k.Tcor = s->TCOR;
    k.Pcor = s->PCOR;
    k.bEnableHysteresisCorrection = s->m_bEnableHysteresisCorrection;
  } else if (const auto* f = dynamic_cast<const COxTWL_F_Sensor*>(sensor)) {
    k.Soc = f->Soc;
    k.Voffset = f->FOffset;
    k.bUseNewerEquation = 1;
    k.Tau20 = f->Tau20;
    k.A = f->A;
    k.B = f->B;
    k.C = f->C;
    k.E = f->E;
    k.D1 = f->D1;
    k.D2 = f->D2;
    k.H1 = f->H1;
    k.H2 = f->H2;
    k.H3 = f->H3;
  } else {
    return false;
  }
  *coefficients = k;
  return true;
}

// Leaves k and c alone; GetCalcConfigInfo takes those from the oxygen temperature sensor of the
// same ordinal.
bool OxygenCurrentCoefficients(const COxCurrentBeckmanSensor* sensor, SOxCurrentCoefficients* coefficients) {
  if (sensor == nullptr || coefficients == nullptr) return false;
  coefficients->m = sensor->M;
  coefficients->b = sensor->B;
  coefficients->tau = sensor->K;
  coefficients->tcor = sensor->TCOR;
  coefficients->wt = sensor->WT;
  coefficients->pcor = sensor->PCOR;
  return true;
}

// Gives 0 for a null summary, a null configuration or a negative instrument identifier; in the
// last two cases the summary has already been reset, so no values of an earlier call remain.
int GetCalcConfigInfo(const CCTD* configuration, SCalcConfigInfo* info) {
  if (info == nullptr) return 0;
  *info = SCalcConfigInfo();
  if (configuration == nullptr || configuration->GetCTD_ID() < 0) return 0;
  const CCTD& ctd = *configuration;
  SCalcConfigInfo& i = *info;
  const int type = ctd.GetCTD_ID();
  i.instrumentType = type;
  i.scanInterval = ctd.GetScanInterval();
  i.bNMEA_Added = ctd.GetbNMEA_Added();
  i.bNMEA_TimeAdded = ctd.GetbNMEA_TimeAdded();
  i.bSystemTimeAdded = ctd.GetbScanTimeAdded();
  if (const auto* minnow = dynamic_cast<const CMinnow*>(&ctd)) {
    i.bHasLatitude = minnow->GetLatitudeOption();
    i.latitude = minnow->GetLatitude();
  }

  // Temperature and conductivity: a thermosalinograph's own variables on
  // the TWL 87, the in-line pair elsewhere.
  const bool thermosalinograph = type == CTD_87;
  i.temperatureID = thermosalinograph ? 115 : 81;
  i.conductivityID = thermosalinograph ? 120 : 12;
  const int temperatures = CountSensors(ctd, SENSOR_TEMPERATURE);
  // On a TWL 71 with two temperatures, the usual identifier gets one channel and 96 gets two; with
  // one temperature only the usual identifier is counted.
  const bool remoteTwl7 = (type == CTD_71 || type == CTD_71_V2) && temperatures > 1;
  SetCount(i, i.temperatureID, remoteTwl7 ? 1 : std::min(temperatures, 2));
  if (remoteTwl7) SetCount(i, 96, 2);  // its second temperature is shown as ordinal 1
  SetCount(i, i.conductivityID, std::min(CountSensors(ctd, SENSOR_CONDUCTIVITY), 2));
  SetCount(i, thermosalinograph ? 123 : 116, CountSensors(ctd, SENSOR_TEMPERATURE_TWL82));
  if (const auto* tsg = dynamic_cast<const C87ThermosalCTD*>(&ctd)) SetCount(i, 122, tsg->GetbOutputSalinity());

  // The order of this list is a priority: once pressureID is set the remaining types are skipped,
  // so a Digiquartz beside a strain gauge gives 65 alone, with one channel.
  for (int sensorType : {SENSOR_PRESSURE_DIGIQUARTZ, SENSOR_PRESSURE_DIGIQUARTZ_TC, SENSOR_PRESSURE_STRAIN_GAUGE_TC,
                         SENSOR_PRESSURE_STRAIN_GAUGE, SENSOR_PRESSURE_VOLTAGE, SENSOR_PRESSURE_TWL91}) {
    if (i.pressureID < 0 && ctd.FindSensor(sensorType, 0) >= 0) {
      i.pressureID = PressureCalcID(sensorType, type);
      SetCount(i, i.pressureID, 1);
    }
  }
  // Must follow the sensor loop, because the fixed reference pressure only stands in when no
  // pressure sensor was found.
  if (const auto* minnow = dynamic_cast<const CMinnow*>(&ctd);
      minnow && i.pressureID < 0 && minnow->GetReferencePressureOption()) {
    i.bReferencePressure = 1;
    i.referencePressure = minnow->GetReferencePressure();
    i.pressureID = PressureCalcID(SENSOR_PRESSURE_STRAIN_GAUGE_TC, type);
    SetCount(i, i.pressureID, 1);
  }

  SetCount(i, 36, ctd.GetNumFreqChannels());
  SetCount(i, 89, ctd.GetNumVoltAdd());
  // Three channels for each sensor, without a cap: two sensors give 6.
  SetCount(i, 177, 3 * CountSensors(ctd, SENSOR_WETLABS_RS232));
  SetCount(i, 1, std::min(CountSensors(ctd, SENSOR_ALTIMETER), 1));
  SetCount(i, 59, std::min(CountSensors(ctd, SENSOR_PAR), 1));
  SetCount(i, 77, std::min(CountSensors(ctd, SENSOR_SPAR), 1));
  SetCount(i, 30, std::min(CountSensors(ctd, SENSOR_TRANSMISSOMETER), 2));
  SetCount(i, 31, std::min(CountSensors(ctd, SENSOR_TURBIDITY), 2));
  SetCount(i, 87, std::min(CountSensors(ctd, SENSOR_USER_POLYNOMIAL), 3));
  const int fluorometers = std::min(CountSensors(ctd, SENSOR_FLUOROMETER), 2);
  SetCount(i, 91, fluorometers);
  SetCount(i, 92, fluorometers);
  SetCount(i, 52, std::min(CountSensors(ctd, SENSOR_OXYGEN_CURRENT), 2));
  SetCount(i, 56, std::min(CountSensors(ctd, SENSOR_OXYGEN_TEMPERATURE), 2));
  // Both types are summed before the cap, in step with the joint numbering of
  // FindOxygenTWLChannel: one of each gives 2.
  SetCount(i, 57, std::min(CountSensors(ctd, SENSOR_OXYGEN_TWL85) + CountSensors(ctd, SENSOR_OXYGEN_TWL85F), 2));

  // Two passes match the cap of two on the oxygen and fluorometer counts above. A dynamic_cast of
  // a null pointer or of another class gives null, which the helpers answer with false, so the
  // flag becomes 0.
  for (int n = 0; n < 2; ++n) {
    const auto k = static_cast<std::size_t>(n);
    const auto* twl85 = dynamic_cast<const COxTWL_Base*>(ctd.GetSensor(FindOxygenTWLChannel(ctd, n)));
    i.hasOxygenTWL[k] = OxygenTWLCoefficients(twl85, &i.oxygenTWL[k]) ? 1 : 0;
    const auto* current =
        dynamic_cast<const COxCurrentBeckmanSensor*>(ctd.GetSensor(ctd.FindSensor(SENSOR_OXYGEN_CURRENT, n)));
    i.hasOxygenCurrent[k] = OxygenCurrentCoefficients(current, &i.oxygenCurrent[k]) ? 1 : 0;
    // k and c share a structure with the current coefficients but have their own flag, since
    // either sensor can be configured without the other.
    if (const auto* s = dynamic_cast<const COxTempBeckmanSensor*>(
            ctd.GetSensor(ctd.FindSensor(SENSOR_OXYGEN_TEMPERATURE, n)))) {
      i.hasOxygenSensorTemperature[k] = 1;
      i.oxygenCurrent[k].k = s->K;
      i.oxygenCurrent[k].c = s->C;
    }
    if (const auto* s = dynamic_cast<const CFluorometerSensor*>(
            ctd.GetSensor(ctd.FindSensor(SENSOR_FLUOROMETER, n))))
      i.fluorometerUnit[k] = s->GetUnits() == 1 ? 45 : 87;
  }
  for (int n = 0; n < 3; ++n) {
    if (const auto* s = dynamic_cast<const CUserPolynomialSensor*>(
            ctd.GetSensor(ctd.FindSensor(SENSOR_USER_POLYNOMIAL, n))))
      i.userPolynomialName[static_cast<std::size_t>(n)] = s->GetActualName();
  }

  // What the raw scan carries besides the sensors.
  for (const SScanField& field : ctd.GetScanLayout()) {
    // Each field adds one channel to every identifier it supplies, so a kind listed twice in the
    // layout counts twice.
    switch (field.kind) {
      case FIELD_INSTRUMENT_TIME:
        SetCount(i, 126, 1);
        break;
      case FIELD_NMEA_POSITION:
        SetCount(i, 39, 1);
        SetCount(i, 40, 1);
        break;
      case FIELD_NMEA_TIME:
        SetCount(i, 117, 1);
        SetCount(i, 125, 1);
        break;
      case FIELD_SCAN_TIME:
        SetCount(i, 85, 1);
        break;
      case FIELD_STATUS_264:
        for (int id : {9, 42, 43, 69}) SetCount(i, id, 1);
        break;
      default:
        break;
    }
  }
  // Has to come after the layout loop: a status field may already have counted 9, and adding the
  // bottom contact sensor would then make it 2.
  if (CountSensors(ctd, SENSOR_BOTTOM_CONTACT) > 0 && i.Channels(9) == 0) SetCount(i, 9, 1);
  return 1;
}

}  // namespace CalcCTD
