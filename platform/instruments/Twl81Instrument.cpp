/*
 * Words two replies, the configuration data and the calibration coefficients, from a CCTD
 * configuration, and fits such a configuration to a device type. ConfigureTwl81ForDevice is the
 * one function here that changes the configuration, and it belongs before the replies, since the
 * configuration data reports the pressure setting it makes. The replies are built from small
 * helpers that each return finished lines ending in CR LF, so the pieces are joined without
 * separators.
 */
#include "platform/instruments/Twl81Instrument.h"

#include <cstdio>

#include "platform/config/Minnow.h"
#include "platform/config/SensorKinds.h"

namespace tw::instruments {

namespace {

std::string Element(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">\r\n";
}

// Coefficients as the firmware prints them, to the last digit a double holds.
std::string Coefficient(const char* name, double value) {
  // The longest finite value, with sign and a three-digit exponent, takes 23 characters, so 40 are
  // enough. 1.5 is printed as 1.500000000000000e+00.
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", value);
  return Element(name, text);
}

// The coefficients come in as finished elements and are placed after the serial number and the
// calibration date, which each sensor has whatever its kind.
std::string Calibration(const char* format, const char* id, const CSensor& sensor, const std::string& coefficients) {
  return std::string("<Calibration format='") + format + "' id='" + id + "'>\r\n" +
         Element("SerialNum", sensor.GetSerialNum()) + Element("CalDate", sensor.GetCalDate()) + coefficients +
         "</Calibration>\r\n";
}

}  // namespace

// The text may stand anywhere in the device type, but its case must match.
bool IsTwl83(const std::string& deviceType) { return deviceType.find("TWL83") != std::string::npos; }

void ConfigureTwl81ForDevice(CCTD& configuration, const std::string& deviceType) {
  // A configuration of another class gives null here and is left as it is.
  auto* minnow = dynamic_cast<CMinnow*>(&configuration);
  if (!minnow) return;
  // The conditional binds more loosely than the ors, so all three searches belong to its second
  // branch. A TWL83 has pressure unless its type contains "plusIM"; other types have it only with
  // "SMP", "IMP" or "SIP" in them.
  const bool pressure = IsTwl83(deviceType) ? deviceType.find("plusIM") == std::string::npos
                                            : deviceType.find("SMP") != std::string::npos ||
                                                  deviceType.find("IMP") != std::string::npos ||
                                                  deviceType.find("SIP") != std::string::npos;
  minnow->SetPressureSensorPresent(pressure ? 1 : 0);
  // "IDO" is looked for first and wins if both are there. With neither, the oxygen setting stays
  // as it was, unlike the pressure setting, which is written either way.
  if (deviceType.find("IDO") != std::string::npos)
    minnow->SetOxygenSensorPresent(MINNOW_OXYGEN_FREQUENCY);
  else if (deviceType.find("ODO") != std::string::npos)
    minnow->SetOxygenSensorPresent(MINNOW_OXYGEN_TWL98);
}

// The attributes follow the tag name directly, so text that is not empty must bring its own
// leading space.
std::string Twl81ConfigurationData(const CCTD& configuration, const std::string& attributes, bool echo,
                                   bool executedTag) {
  // Null for a configuration that is not a CMinnow; the reply is still made, with
  // PressureInstalled "no".
  const auto* minnow = dynamic_cast<const CMinnow*>(&configuration);
  char interval[32];
  // %g drops trailing zeros, so 6.0 is sent as "6" and 0.5 as "0.5".
  std::snprintf(interval, sizeof interval, "%g", configuration.GetScanInterval());
  std::string text = "<ConfigurationData" + attributes + ">\r\n";
  text += Element("PressureInstalled", minnow && minnow->GetPressureSensorPresent() ? "yes" : "no");
  // Reference pressure, sample mode and latitude are fixed text, whatever the configuration holds.
  text += Element("ReferencePressure", "10.000");
  text += Element("SampleInterval", interval);
  text += Element("SampleMode", "interval sample");
  text += Element("Latitude", "30.00000");
  // Echo and the executed tag are told by the caller, as the configuration is not asked for them.
  text += Element("EchoCharacters", echo ? "yes" : "no");
  text += Element("OutputExecutedTag", executedTag ? "yes" : "no");
  return text + "</ConfigurationData>\r\n";
}

// The elements come in channel order. With `conductivity` false the conductivity sensor's block is
// left out and the others stay. As above, the attributes need their leading space.
std::string Twl81CalibrationCoefficients(const CCTD& configuration, const std::string& attributes,
                                         bool conductivity) {
  std::string text = "<CalibrationCoefficients" + attributes + ">\r\n";
  for (int channel = 0; channel < configuration.GetSensorCount(); ++channel) {
    const CSensor* sensor = configuration.GetSensor(channel);
    // A channel may have no sensor; it is passed over and the later ones are still sent.
    if (!sensor) continue;
    // The class of the sensor picks the format and the coefficients. The first cast that succeeds
    // decides, and a sensor of none of these classes adds nothing.
    if (const auto* t = dynamic_cast<const CTemperatureSensor*>(sensor)) {
      text += Calibration("TEMP1", "Temperature", *t,
                          Coefficient("A0", t->A0) + Coefficient("A1", t->A1) + Coefficient("A2", t->A2) +
                              Coefficient("A3", t->A3));
    } else if (const auto* c = dynamic_cast<const CConductivitySensor*>(sensor); c && conductivity) {
      text += Calibration("WBCOND0", "Conductivity", *c,
                          Coefficient("G", c->G) + Coefficient("H", c->H) + Coefficient("I", c->I) +
                              Coefficient("J", c->J) + Coefficient("PCOR", c->PCOR) + Coefficient("TCOR", c->TCOR) +
                              Coefficient("WBOTC", c->WBOTC));
    } else if (const auto* p = dynamic_cast<const CPressureStrainGaugeTC_Sensor*>(sensor)) {
      // The tags are the names of the sensor's members, so a pressure sensor of another class,
      // without these members, needs a branch of its own.
      text += Calibration("STRAIN0", "Pressure", *p,
                          Coefficient("PA0", p->PA0) + Coefficient("PA1", p->PA1) + Coefficient("PA2", p->PA2) +
                              Coefficient("PTEMPA0", p->PTEMPA0) + Coefficient("PTEMPA1", p->PTEMPA1) +
                              Coefficient("PTEMPA2", p->PTEMPA2) + Coefficient("PTCA0", p->PTCA0) +
                              Coefficient("PTCA1", p->PTCA1) + Coefficient("PTCA2", p->PTCA2) +
                              Coefficient("PTCB0", p->PTCB0) + Coefficient("PTCB1", p->PTCB1) +
                              Coefficient("PTCB2", p->PTCB2) + Coefficient("POFFSET", p->POFFSET));
    } else if (const auto* o = dynamic_cast<const COxTWL_F_Sensor*>(sensor)) {
      // Both oxygen branches use the id "Oxygen"; a reader tells them apart by the format, OXYGEN0
      // or OXYGEN1.
      text += Calibration("OXYGEN0", "Oxygen", *o,
                          Coefficient("SOC", o->Soc) + Coefficient("FOFFSET", o->FOffset) + Coefficient("A", o->A) +
                              Coefficient("B", o->B) + Coefficient("C", o->C) + Coefficient("E", o->E) +
                              Coefficient("TAU20", o->Tau20));
    } else if (const auto* x = dynamic_cast<const COxTWL_98_Sensor*>(sensor)) {
      // Here the tags are the member names with OX before them, A0 becoming OXA0, which keeps them
      // distinct from the temperature sensor's A0 to A3.
      text += Calibration("OXYGEN1", "Oxygen", *x,
                          Coefficient("OXA0", x->A0) + Coefficient("OXA1", x->A1) + Coefficient("OXA2", x->A2) +
                              Coefficient("OXB0", x->B0) + Coefficient("OXB1", x->B1) + Coefficient("OXC0", x->C0) +
                              Coefficient("OXC1", x->C1) + Coefficient("OXC2", x->C2) +
                              Coefficient("OXTA0", x->TA0) + Coefficient("OXTA1", x->TA1) +
                              Coefficient("OXTA2", x->TA2) + Coefficient("OXTA3", x->TA3) + Coefficient("OXE", x->E));
    }
  }
  // When no sensor gave a block, the opening and closing tags are still sent.
  return text + "</CalibrationCoefficients>\r\n";
}

}  // namespace tw::instruments
