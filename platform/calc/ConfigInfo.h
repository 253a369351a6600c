#pragma once
// What the variables need to know of an instrument configuration, taken from
// the configuration library in one place (GetCalcConfigInfo), so every
// variable decides from the same summary whether it can be computed.
#include <array>
#include <string>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/Formulas.h"

class COxTWL_Base;
class COxCurrentBeckmanSensor;

namespace CalcCTD {

// Identifiers below this bound can stand for a channel of a configuration.
inline constexpr int kMaxChannelCalcID = 256;
// Ordinals (sensors of a kind, or channel numbers) a variable can have.
inline constexpr int kMaxOrdinals = 16;

struct SCalcConfigInfo {
  int instrumentType = -1;  // the configuration library's type, -1 without configuration
  double scanInterval = 0.0;  // seconds per scan
  int bNMEA_Added = 0;        // position appended to the scans
  int bNMEA_TimeAdded = 0;    // NMEA time appended
  int bSystemTimeAdded = 0;   // computer time appended
  int bHasLatitude = 0;       // the configuration carries a latitude (TWL 81 option)
  double latitude = 0.0;
  // No pressure sensor, but a pressure the instrument stands at (TWL 81
  // option): the primary pressure channel holds it for every scan.
  int bReferencePressure = 0;
  double referencePressure = 0.0;
  // Per channel identifier (temperatures 81, 96, ...; conductivities 12, ...;
  // pressures 64, 65, 67, 95; frequency channels 36, voltages 89, ...): how
  // many ordinals the configuration gives values for.
  std::array<int, kMaxChannelCalcID> channelCount{};
  // The identifiers of the primary temperature, conductivity and pressure
  // channels the derived variables are computed from (-1: none).
  int temperatureID = 81;
  int conductivityID = 12;
  int pressureID = -1;
  // Oxygen sensors by ordinal.
  std::array<int, 2> hasOxygenTWL{};
  std::array<SOxTWLCoefficients, 2> oxygenTWL{};
  std::array<int, 2> hasOxygenCurrent{};
  std::array<SOxCurrentCoefficients, 2> oxygenCurrent{};
  std::array<int, 2> hasOxygenSensorTemperature{};  // sensor of type 39 beside the current sensor
  // Names of the user polynomial sensors and the fluorometer units by ordinal.
  std::array<std::string, 3> userPolynomialName{};
  std::array<int, 2> fluorometerUnit{};

  int Channels(int calcID) const {
    return calcID >= 0 && calcID < kMaxChannelCalcID ? channelCount[static_cast<std::size_t>(calcID)] : 0;
  }
};

// The coefficients of an oxygen sensor of the configuration library: a
// TWL 85 (voltage) or TWL 85F (frequency, the offset in Hz standing for the
// voltage offset) sensor, respectively an oxygen current sensor (its K is
// the lag). False for null or another kind of sensor.
bool OxygenTWLCoefficients(const COxTWL_Base* sensor, SOxTWLCoefficients* coefficients);
bool OxygenCurrentCoefficients(const COxCurrentBeckmanSensor* sensor, SOxCurrentCoefficients* coefficients);

// The channel of the n-th oxygen sensor of the maker's own (TWL 85 voltage or
// TWL 85F frequency, in channel order), or -1: ordinal n of variables 55 and 57.
int FindOxygenTWLChannel(const CCTD& configuration, int n);

// The variable that shows a pressure sensor's reading raw, -1 for a sensor
// type that is no pressure sensor.
int PressureCalcID(int sensorType, int instrumentType);

// Fills `info` from the configuration; 0 (info without instrument) when there
// is no configuration or it cannot be read.
int GetCalcConfigInfo(const CCTD* configuration, SCalcConfigInfo* info);

}  // namespace CalcCTD
