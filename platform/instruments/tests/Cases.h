/*
 * Holds the table of instrument set-ups that the parameterised decode test runs through, and the
 * function that turns an entry into a ready configuration. Each entry pairs an instrument type
 * with a function that changes a newly created object of that type. MakeConfiguration creates the
 * object, applies the function and then fills in calibrations, so a test gets its own
 * configuration and shares no state with another.
 */
#pragma once
// The configurations the simulated casts of the tests are made for: every
// instrument type, with the options that change its scan layout.
#include <functional>
#include <memory>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace instruments_test {

struct SCase {
  // Becomes part of the test's name in GoogleTest, so it must be unique and use only letters and
  // digits. One test also looks up "Twl264plus" by this text.
  const char* name;
  int type;
  std::function<void(CCTD&)> setup;
  // Handed to the cast's SetNmeaAppended. When false, the decode test expects each scan to be 14
  // characters shorter than the configuration's scan bytes give.
  bool nmeaAppended = true;
};

inline void AddSensor(CCTD& ctd, int channel, CSensor* sensor) { ctd.ReplaceSensor(channel, sensor); }

inline const SCase kCases[] = {
    {"Twl66StrainGauge", CTD_66, [](CCTD&) {}},
    {"Twl66QuartzNmeaVoltages", CTD_66,
     [](CCTD& c) {
       c.SetSetting("PressureSensorType", 0);
       c.SetbNMEA_Added(1);
       c.SetbScanTimeAdded(1);
       c.SetNumVoltAdd(2);
       // The channel is asked for after the options above are set, so that the index fits the
       // layout they leave.
       AddSensor(c, c.AddExtVoltFrom(), new CPAR_Sensor());
     }},
    {"Twl66plusQuartzTcAndTwl82", CTD_66PLUS,
     [](CCTD& c) {
       c.SetSetting("PressureSensorType", 1);
       c.SetSerialSensor(1);
       c.SetNumVoltAdd(1);
     }},
    {"Twl69StrainGauge", CTD_69, [](CCTD&) {}},
    {"Twl69QuartzNmea", CTD_69,
     [](CCTD& c) {
       c.SetSetting("PressureSensorType", 0);
       c.SetbNMEA_Added(1);
       c.SetbNMEA_TimeAdded(1);
     }},
    {"Twl69plusProfile", CTD_69PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 4); }},
    {"Twl69plusMooredWetLabs", CTD_69PLUS,
     [](CCTD& c) {
       c.SetSetting("Mode", 1);
       c.SetSerialSensor(10);
     }},
    {"Twl71RemoteTwl7", CTD_71,
     [](CCTD& c) {
       c.SetSetting("RemoteTempType", 1);
       c.SetbNMEA_Added(1);
     }},
    {"Twl72", CTD_72,
     [](CCTD& c) {
       c.SetNumVoltAdd(2);
       c.SetbSPAR_Added(1);
     }},
    {"Twl87", CTD_87,
     [](CCTD& c) {
       c.SetSetting("OutputSalinity", 1);
       c.SetSetting("UseJunctionBox", 1);
       c.SetSetting("TWL82Added", 1);
       c.SetbNMEA_Added(1);
     }},
    {"Twl89", CTD_89, [](CCTD& c) { c.SetNumVoltAdd(1); }},
    {"Twl264plus", CTD_264PLUS,
     [](CCTD& c) {
       c.SetbNMEA_Added(1);
       c.SetbScanTimeAdded(1);
       c.SetbSPAR_Added(1);
       AddSensor(c, c.AddExtVoltFrom(), new COxTWL_85_Sensor());
       AddSensor(c, c.AddExtVoltFrom() + 1, new CTransmissometerSensor());
     }},
    {"Twl264plusNmeaNotAppended", CTD_264PLUS, [](CCTD& c) { c.SetbNMEA_Added(1); }, false},
    {"Twl264plusThrough267plus", CTD_264PLUS,
     [](CCTD& c) {
       c.SetSetting("DeckUnit", 2);
       c.SetSetting("ScansToAvg", 4);
       c.SetbNMEA_Added(1);
       c.SetbNMEA_TimeAdded(1);
     }},
    {"Twl48271S", CTD_48271S, [](CCTD&) {}},
    {"Twl66plusV2", CTD_66PLUS_V2, [](CCTD& c) { c.SetSetting("PressureSensorType", 0); }},
    {"Twl69plusV2", CTD_69PLUS_V2, [](CCTD& c) { c.SetSetting("PressureSensorType", 0); }},
    {"Twl71V2Twl82", CTD_71_V2, [](CCTD& c) { c.SetSetting("RemoteTempType", 2); }},
    {"GliderPayloadOxygen", CTD_PAYLOAD, [](CCTD& c) { c.SetSetting("NumFreqAdd", 1); }},
    {"Twl81PressureOxygen", CTD_81,
     [](CCTD& c) {
       c.SetSetting("PressureSensorPresent", 1);
       c.SetSetting("OxygenSensorPresent", 1);
     }},
    {"Twl72plusRealTime", CTD_72PLUS,
     [](CCTD& c) {
       // The cast is valid only because this entry's type is CTD_72PLUS; a setup copied to another
       // type must not keep it.
       static_cast<C72PlusCTD&>(c).SetExternalVoltageExported(1, 1);
       static_cast<C72PlusCTD&>(c).SetExternalVoltageExported(4, 1);
     }},
    {"Twl72plusMemory", CTD_72PLUS, [](CCTD& c) { c.SetSetting("Mode", 0); }},
};

// The case's configuration with typical calibrations.
inline std::unique_ptr<CCTD> MakeConfiguration(const SCase& c) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(c.type));
  c.setup(*ctd);
  // Calibrations come last, so that sensors added or switched on by the setup are there to be
  // filled.
  tw::instruments::FillTypicalCalibration(*ctd);
  return ctd;
}

}  // namespace instruments_test
