/*
 * Walks the channels of a configuration and writes fixed coefficients into each sensor, chosen by
 * its sensor ID. Small helpers fill the coefficient sets that are long or that two sensor classes
 * share, and the switch adds what belongs to one class. Nothing is random or remembered between
 * calls, so the same configuration gets the same numbers each time, and existing values in the
 * assigned fields are overwritten.
 */
#include "platform/instruments/Calibration.h"

#include <string>

#include "platform/config/SensorKinds.h"

namespace tw::instruments {
namespace {

// Fills both coefficient sets, the frequency one (G to J with F0) and the count polynomial (A0 to
// A3), so the sensor has values whichever of them the instrument's conversion reads.
void Temperature(CTemperatureSensor& s) {
  s.G = 4.3e-3;
  s.H = 6.4e-4;
  s.I = 2.3e-5;
  s.J = 2.1e-6;
  s.F0 = 1000.0;
  // The count polynomial of the instruments that digitise a thermistor.
  s.A0 = 2.01e-5;
  s.A1 = 2.37e-4;
  s.A2 = 0.0;
  s.A3 = 9.0e-8;
  s.Slope = 1.0;
  s.Offset = 0.0;
}

void Conductivity(CConductivitySensor& s) {
  s.G = -1.0;
  s.H = 0.15;
  s.I = -2.0e-4;
  s.J = 4.0e-5;
  s.PCOR = -9.57e-8;
  s.TCOR = 3.25e-6;
  s.WBOTC = 1.5e-8;
  s.Slope = 1.0;
  // The flag goes with the G, H, I, J set filled above; a change to another set of coefficients
  // has to change both.
  s.m_bUseGHIJ = 1;
}

void Digiquartz(CPressureDigiquartzSensor& s) {
  s.C1 = -4.8e4;
  s.C2 = -0.25;
  s.C3 = 0.0;
  s.D1 = 0.039;
  s.D2 = 0.0;
  s.T1 = 30.0;
  s.T2 = 1.0e-4;
  s.Slope = 1.0;
}

// The temperature, pressure and time-constant terms the voltage and the
// frequency oxygen sensors share.
template <class Oxygen>
void OxygenTerms(Oxygen& s) {
  // Being a template, this needs no common base class: any sensor type with these field names will
  // do. The scale and offset are left to the caller, since they differ between the two sensors.
  s.A = -3.1e-3;
  s.B = 1.6e-4;
  s.C = -2.9e-6;
  s.E = 0.036;
  s.Tau20 = 1.5;
  s.D1 = 1.9e-4;
  s.D2 = -4.6e-2;
  // Selects the equation together with its terms, so both sensors are switched the same way.
  s.m_bUse2007Equation = 1;
}

}  // namespace

// Serial numbers start again at 4711 on each call and follow channel order. With temperature,
// conductivity, a free channel and pressure, the numbers are 4711, 4712, none and 4713.
void FillTypicalCalibration(CCTD& ctd) {
  int serial = 4711;
  for (int channel = 0; channel < ctd.GetSensorCount(); ++channel) {
    CSensor* sensor = ctd.GetSensor(channel);
    if (sensor == nullptr) continue;
    // A free channel gets no serial number or date and uses up no number, so adding one does not
    // renumber the sensors after it.
    if (sensor->GetSensorID() != SENSOR_FREE) {
      sensor->SetSerialNum(std::to_string(serial++).c_str());
      sensor->SetCalDate("05-Mar-24");
    }
    // The sensor ID alone decides the static_cast in each case, and nothing checks it at run time.
    // A new case must name the class that really carries that ID, or the writes land in the wrong
    // fields.
    switch (sensor->GetSensorID()) {
      case SENSOR_TEMPERATURE:
        Temperature(*static_cast<CTemperatureSensor*>(sensor));
        break;
      case SENSOR_CONDUCTIVITY:
        Conductivity(*static_cast<CConductivitySensor*>(sensor));
        break;
      case SENSOR_TEMPERATURE_TWL82: {
        auto* s = static_cast<CTemperatureTWL82Sensor*>(sensor);
        s->A0 = 2.01e-5;
        s->A1 = 2.37e-4;
        s->A3 = 9.0e-8;
        s->Slope = 1.0;
        break;
      }
      case SENSOR_PRESSURE_DIGIQUARTZ:
        Digiquartz(*static_cast<CPressureDigiquartzSensor*>(sensor));
        break;
      case SENSOR_PRESSURE_DIGIQUARTZ_TC: {
        auto* s = static_cast<CPressureDigiquartzTC_Sensor*>(sensor);
        // The temperature-compensated sensor is accepted as a plain Digiquartz one, so the common
        // terms are written once and only the two AD590 terms are added here.
        Digiquartz(*s);
        s->AD590M = 1.28e-2;
        s->AD590B = -9.0;
        break;
      }
      case SENSOR_PRESSURE_STRAIN_GAUGE_TC: {
        auto* s = static_cast<CPressureStrainGaugeTC_Sensor*>(sensor);
        s->PTEMPA0 = -65.0;
        s->PTEMPA1 = 5.0e-2;
        s->PTEMPA2 = -1.0e-7;
        s->PTCA0 = 5.2e5;
        s->PTCA1 = 2.0;
        s->PTCA2 = -1.0e-2;
        s->PTCB0 = 25.0;
        s->PTCB1 = -1.0e-3;
        s->PTCB2 = 0.0;
        s->PA0 = -10.0;
        s->PA1 = 1.5e-3;
        s->PA2 = 0.0;
        break;
      }
      case SENSOR_PRESSURE_STRAIN_GAUGE: {
        auto* s = static_cast<CPressureStrainGaugeSensor*>(sensor);
        s->A0 = -10.0;
        s->A1 = 1.5e-3;
        break;
      }
      case SENSOR_PRESSURE_VOLTAGE: {
        auto* s = static_cast<CPressureVoltageSensor*>(sensor);
        s->Slope = 200.0;
        break;
      }
      case SENSOR_OXYGEN_TWL85: {
        auto* s = static_cast<COxTWL_85_Sensor*>(sensor);
        OxygenTerms(*s);
        s->Soc = 0.45;
        s->Offset = -0.5;
        s->H1 = -3.3e-2;
        s->H2 = 5000.0;
        s->H3 = 1450.0;
        break;
      }
      case SENSOR_OXYGEN_TWL85F: {
        auto* s = static_cast<COxTWL_F_Sensor*>(sensor);
        OxygenTerms(*s);
        // The scale and offset are of another order than the voltage sensor's (2.5e-4 against
        // 0.45, -800 against -0.5), because this one works on a frequency.
        s->Soc = 2.5e-4;
        s->FOffset = -800.0;
        break;
      }
      case SENSOR_OXYGEN_CURRENT: {
        auto* s = static_cast<COxCurrentBeckmanSensor*>(sensor);
        s->M = 1.0;
        s->B = 0.0;
        s->K = 2.0;
        s->TCOR = -0.033;
        s->WT = 0.67;
        s->PCOR = 1.5e-4;
        break;
      }
      case SENSOR_OXYGEN_TEMPERATURE: {
        auto* s = static_cast<COxTempBeckmanSensor*>(sensor);
        s->K = 10.0;
        s->C = -5.0;
        break;
      }
      case SENSOR_ALTIMETER:
        static_cast<CAltimeterSensor*>(sensor)->ScaleFactor = 20.0;
        break;
      case SENSOR_PAR: {
        auto* s = static_cast<CPAR_Sensor*>(sensor);
        s->M = 1.0;
        s->CalibrationConstant = 1e10;
        s->Multiplier = 1.0;
        break;
      }
      case SENSOR_SPAR: {
        auto* s = static_cast<CSPAR_Sensor*>(sensor);
        s->ConversionFactor = 1000.0;
        s->RatioMultiplier = 1.0;
        break;
      }
      case SENSOR_TRANSMISSOMETER: {
        auto* s = static_cast<CTransmissometerSensor*>(sensor);
        s->M = 20.0;
        s->PathLength = 0.25;
        break;
      }
      case SENSOR_TURBIDITY:
        static_cast<CTurbiditySensor*>(sensor)->ScaleFactor = 20.0;
        break;
      case SENSOR_FLUOROMETER: {
        auto* s = static_cast<CFluorometerSensor*>(sensor);
        s->ScaleFactor = 10.0;
        s->m_nUnits = 1;
        break;
      }
      case SENSOR_USER_POLYNOMIAL:
        static_cast<CUserPolynomialSensor*>(sensor)->A1 = 1.0;
        break;
      case SENSOR_WETLABS_RS232: {
        auto* s = static_cast<CWETLabsSerialSensor*>(sensor);
        s->ScaleFactor0 = s->ScaleFactor1 = s->ScaleFactor2 = 1e-3;
        s->DarkCounts0 = s->DarkCounts1 = s->DarkCounts2 = 50.0;
        break;
      }
      // Sensors without a case keep the coefficients they had, though they already have their
      // serial number and calibration date.
      default:
        break;
    }
  }
}

}  // namespace tw::instruments
