// What each instrument type answers: scan lengths from its raw scan layout,
// intervals, channels and sensors, for the settings the callers use.
#include <gtest/gtest.h>

#include <functional>

#include "platform/config/TW_ConfigCTD.h"

namespace {

// A wrong T is recorded as a failure by the check; ASSERT cannot be used here, since the function
// returns a reference. T may also be a base class of the object.
template <class T>
T& As(CCTD& c) {
  T* typed = dynamic_cast<T*>(&c);
  EXPECT_NE(typed, nullptr);
  return *typed;
}

struct Row {
  const char* what;
  int type;
  std::function<void(CCTD&)> setup;
  int scanLen;  // bytes for the TWL 264plus, hexadecimal characters otherwise
  double interval;
  // There can be more sensors than channels, because serial sensors and surface PAR count as
  // sensors but get no channel: the 66plus row has 5 channels and 7 sensors. voltFrom is the index
  // where the external voltages begin.
  int channels, locked, voltFrom, voltAdd, sensors;
};

}  // namespace

TEST(ConfigGetters, TableOfTypesAndSettings) {
  const Row rows[] = {
      {"66: strain gauge by default", CTD_66, [](CCTD&) {}, 22, 10, 3, 3, 3, 0, 3},
      {"66: Digiquartz, two voltages, NMEA and scan time", CTD_66,
       [](CCTD& c) {
         auto& t = As<C66OxbowCTD>(c);
         EXPECT_TRUE(t.SetPressureSensorType(PRESSURE66_DIGIQUARTZ));
         EXPECT_TRUE(t.SetNumVoltAdd(2));
         EXPECT_FALSE(t.SetNumVoltAdd(5));
         // The NMEA position adds 7 bytes; with 9 for temperature, conductivity and pressure, 4
         // for two voltages and 4 for the scan time that makes 24 bytes, or 48 characters.
         EXPECT_TRUE(t.SetbNMEA_Added(1));
         EXPECT_TRUE(t.SetbScanTimeAdded(1));
         EXPECT_FALSE(t.SetbDepthAdded(1));  // the TWL 66 has no NMEA depth
         EXPECT_TRUE(t.SetnSampleInterval(15));
         EXPECT_EQ(t.GetPressureSensorType(), 0);
         EXPECT_EQ(t.FindSensor(SENSOR_PRESSURE_DIGIQUARTZ, 0), 2);
         EXPECT_STREQ(t.GetChannelName(3), "A/D voltage");
         // Channel 3 is an added voltage and open to change; 2 is the pressure channel, the last
         // of the three locked ones.
         EXPECT_TRUE(t.CanChangeSensor(3));
         EXPECT_FALSE(t.CanChangeSensor(2));
       },
       48, 15, 5, 3, 3, 2, 5},
      {"66: no pressure sensor", CTD_66,
       [](CCTD& c) {
         As<C66OxbowCTD>(c).SetPressureSensorType(PRESSURE66_NONE);
         for (int type = 44; type <= 49; ++type) EXPECT_EQ(c.FindSensor(type, 0), -1);
       },
       12, 10, 2, 2, 2, 0, 2},
      {"66plus: quartz TC, two voltages, two gas-tension devices", CTD_66PLUS,
       [](CCTD& c) {
         auto& t = As<C66OxbowPlusCTD>(c);
         t.SetPressureSensorType(PRESSURE66_DIGIQUARTZ_TC);
         t.SetNumVoltAdd(2);
         EXPECT_TRUE(t.SetSerialSensor(4));
         EXPECT_FALSE(t.SetSampleInterval(0.4));
         EXPECT_TRUE(t.SetSampleInterval(2.5));
         EXPECT_EQ(t.GetSerialSensor(), 4);
         EXPECT_EQ(t.FindSensor(SENSOR_GTD_DO, 0), 5);
         EXPECT_EQ(t.FindSensor(SENSOR_GTD_N2, 0), 6);
       },
       // T, C, P 3 + 2, voltages 2 x 2, GTD 7 and 10, time 4
       72, 2.5, 5, 3, 3, 2, 7},
      {"66plus V2: quartz and the TWL 98", CTD_66PLUS_V2,
       [](CCTD& c) {
         As<C66V2OxbowCTD>(c).SetPressureSensorType(PRESSURE66_DIGIQUARTZ);
         c.SetSerialSensor(11);
         EXPECT_EQ(c.FindSensor(SENSOR_OXYGEN_TWL98, 0), 3);
       },
       38, 10, 3, 3, 3, 0, 4},
      {"69: strain gauge, one second", CTD_69,
       [](CCTD& c) {
         EXPECT_EQ(As<C69OxbowCTD>(c).GetRefBitIndex(), 0);
         // The unit is half a second: 2 gives the row's interval of 1 second.
         EXPECT_EQ(As<C69OxbowCTD>(c).Getn0P5_SecInterval(), 2);
       },
       18, 1, 3, 3, 3, 0, 3},
      {"69: Digiquartz TC, half seconds, everything appended", CTD_69,
       [](CCTD& c) {
         auto& t = As<C69OxbowCTD>(c);
         t.SetPressureSensorType(0);
         t.Setn0P5_SecInterval(1);
         t.SetbSPAR_Added(1);
         t.SetbNMEA_Added(1);
         t.SetbDepthAdded(1);
         t.SetbNMEA_TimeAdded(1);
         t.SetbScanTimeAdded(1);
         // FindSensor also answers for sensors past the channel list: surface PAR is at 3 though
         // the channels end at 2. It raises the sensor count to 4 and leaves the channel count at
         // 3.
         EXPECT_EQ(t.FindSensor(SENSOR_SPAR, 0), 3);
         EXPECT_EQ(t.GetNumChannel(), 3);  // surface PAR is no channel of the list
       },
       62, 0.5, 3, 3, 3, 0, 4},
      {"69plus: profiling, four scans averaged", CTD_69PLUS,
       [](CCTD& c) {
         // Four averaged scans make one second, so a single scan takes a quarter of a second; the
         // V2 row below gets 0.5 from two.
         EXPECT_TRUE(As<C69OxbowPlusCTD>(c).SetnScansToAvg(4));
         EXPECT_EQ(As<C69OxbowPlusCTD>(c).GetMode(), 0);
       },
       22, 1, 3, 3, 3, 0, 3},
      {"69plus: moored samples carry the time", CTD_69PLUS,
       [](CCTD& c) {
         // Mode 1 adds 8 characters of time to the 22 of profiling, and the interval then comes
         // from SetnSampleInterval.
         As<C69OxbowPlusCTD>(c).SetMode(1);
         As<C69OxbowPlusCTD>(c).SetnSampleInterval(30);
       },
       30, 30, 3, 3, 3, 0, 3},
      {"69plus V2: its own type", CTD_69PLUS_V2,
       [](CCTD& c) { EXPECT_TRUE(As<C69OxbowPlusCTD>(c).SetnScansToAvg(2)); }, 22, 0.5, 3, 3, 3, 0,
       3},
      {"71: TWL 7 remote temperature and a voltage", CTD_71,
       [](CCTD& c) {
         As<C71ThermosalCTD>(c).SetRemoteTempType(REMOTE_TEMP_TWL7);
         c.SetNumVoltAdd(1);
         // The name counts from 1 and GetDuplicateOrdinal from 0, so the second temperature is ",
         // 2" in one and 1 in the other.
         EXPECT_EQ(c.SensorNameOrdinal(2), "Temperature, 2");
         EXPECT_EQ(c.GetDuplicateOrdinal(2), 1);
       },
       22, 10, 4, 3, 3, 1, 4},
      {"71: TWL 82 remote temperature", CTD_71,
       [](CCTD& c) {
         // Unlike the TWL 7, this sensor takes no channel: it stands at 2 behind two channels, and
         // the scan still grows from 12 to 18 characters.
         As<C71ThermosalCTD>(c).SetRemoteTempType(REMOTE_TEMP_TWL82);
         EXPECT_EQ(c.FindSensor(SENSOR_TEMPERATURE_TWL82, 0), 2);
       },
       18, 10, 2, 2, 2, 0, 3},
      {"71 V2: NMEA depth but no NMEA time", CTD_71_V2,
       [](CCTD& c) {
         EXPECT_FALSE(c.SetbNMEA_TimeAdded(1));
         EXPECT_FALSE(c.SetbNMEA_PC(1));
         EXPECT_TRUE(c.SetbDepthAdded(1));
       },
       18, 10, 2, 2, 2, 0, 2},
      {"72: eight scans a second", CTD_72,
       [](CCTD& c) {
         // The argument is a code, not a rate: 3 gives 0.125 seconds. The refused 4 must leave it
         // in place.
         EXPECT_TRUE(As<C72StowlogCTD>(c).SetDataOutputRate(3));
         EXPECT_FALSE(As<C72StowlogCTD>(c).SetDataOutputRate(4));
         EXPECT_EQ(c.FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0), 2);
       },
       18, 0.125, 3, 3, 3, 0, 3},
      {"87: text lines, TWL 82 through the junction box", CTD_87,
       [](CCTD& c) {
         As<C87ThermosalCTD>(c).SetbUseJunctionBox(1);
         As<C87ThermosalCTD>(c).SetbTWL82Added(1);
       },
       0, 10, 2, 2, 2, 0, 3},
      {"89: sixteen scans averaged", CTD_89,
       [](CCTD& c) { As<C89DarterCTD>(c).SetnScansToAvg(16); }, 22, 1, 3, 3, 3, 0, 3},
      {"264plus: every channel", CTD_264PLUS,
       [](CCTD& c) {
         auto& t = As<C264PlusCTD>(c);
         t.SetnScansToAvg(24);
         // The offset is in bytes: 5 frequencies of 3 bytes make 15, 8 voltages of 1.5 bytes make
         // 12, together 27. Three more bytes follow, giving 30.
         EXPECT_EQ(t.GetiDigiquartzTemp(), 27);
         EXPECT_EQ(t.GetNumFreqChannels(), 5);
         EXPECT_EQ(t.SensorNameOrdinal(3), "Temperature, 2");
         EXPECT_TRUE(t.CanChangeSensor(3));
         EXPECT_FALSE(t.Is267plus());
       },
       30, 1, 13, 3, 5, 8, 13},
      {"264plus: suppressed channels, surface PAR, NMEA, TWL 267plus", CTD_264PLUS,
       [](CCTD& c) {
         auto& t = As<C264PlusCTD>(c);
         // One suppressed frequency leaves 4 of 5, and one suppressed voltage word takes two
         // voltages with it, so 8 become 6; hence 10 channels.
         t.SetNumFreqSuppress(1);
         t.SetNumVoltWordSuppress(1);
         t.SetbSPAR_Added(1);
         t.SetbNMEA_Added(1);
         EXPECT_TRUE(t.SetDeckUnit(DECK_UNIT_267PLUS));
         EXPECT_TRUE(t.Is267plus());
         // 12 bytes of frequencies, 9 of voltages, 3 of surface PAR and 7 of NMEA position come
         // first: 31. With the 3 bytes from there on the scan is 34.
         EXPECT_EQ(t.GetiDigiquartzTemp(), 31);
         EXPECT_STREQ(C264PlusCTD::GetDeckUnitDescription(2), "TWL 267plus");
       },
       34, 1.0 / 24, 10, 3, 4, 6, 11},
      {"48271S", CTD_48271S, [](CCTD&) {}, 22, 0.0625, 3, 3, 3, 0, 3},
      {"payload: oxygen on an added frequency channel", CTD_PAYLOAD,
       [](CCTD& c) {
         auto& t = As<CPayloadCTD>(c);
         EXPECT_FALSE(t.SetSampleInterval(0));
         EXPECT_FALSE(t.SetSampleInterval(3601));
         EXPECT_TRUE(t.SetSampleInterval(60));
         // The channel has to be added before ReplaceSensor, since index 3 does not exist until
         // then.
         EXPECT_TRUE(t.SetNumFreqAdd(1));
         EXPECT_TRUE(t.ReplaceSensor(3, new COxTWL_F_Sensor));
         // This kind of sensor does not fit an added frequency channel, and the refusal must leave
         // the oxygen sensor to be found at 3 below.
         EXPECT_FALSE(t.ReplaceSensor(3, new CTemperatureTWL82Sensor));
         EXPECT_EQ(t.FindSensor(SENSOR_OXYGEN_TWL85F, 0), 3);
       },
       36, 60, 4, 3, 4, 0, 4},
      {"81: pressure and frequency oxygen", CTD_81,
       [](CCTD& c) {
         auto& t = As<CMinnow>(c);
         EXPECT_TRUE(t.SetPressureSensorPresent(1));
         // The order of the calls does not set the order of the channels: oxygen is found at 2 and
         // pressure at 3, although pressure was switched on first.
         EXPECT_TRUE(t.SetOxygenSensorPresent(MINNOW_OXYGEN_FREQUENCY));
         EXPECT_FALSE(t.SetSampleInterval(0.25));
         EXPECT_TRUE(t.SetSampleInterval(1.5));
         EXPECT_TRUE(t.SetLatitude(-45.5));
         EXPECT_FALSE(t.SetLatitude(91));
         EXPECT_EQ(t.FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE_TC, 0), 3);
         EXPECT_EQ(t.FindSensor(SENSOR_OXYGEN_TWL85F, 0), 2);
       },
       36, 1.5, 4, 4, 4, 0, 4},
      {"81: pressure and the TWL 98", CTD_81,
       [](CCTD& c) {
         As<CMinnow>(c).SetPressureSensorPresent(1);
         As<CMinnow>(c).SetOxygenSensorPresent(MINNOW_OXYGEN_TWL98);
         EXPECT_EQ(c.FindSensor(SENSOR_OXYGEN_TWL98, 0), 2);
       },
       42, 10, 4, 4, 4, 0, 4},
      {"72plus: two exported voltages and two WET Labs ports", CTD_72PLUS,
       [](CCTD& c) {
         auto& t = As<C72PlusCTD>(c);
         EXPECT_EQ(t.GetExternalVoltageSensor(0), nullptr);
         EXPECT_TRUE(t.ReplaceSensor(3, new CAltimeterSensor));
         EXPECT_NE(t.GetExternalVoltageSensor(0), nullptr);
         // Voltages 2 and 5 of the eight are exported at 4 characters each, which brings the scan
         // to 30. The other six remain channels but take no room in it.
         EXPECT_TRUE(t.SetExternalVoltageExported(2, 1));
         EXPECT_TRUE(t.SetExternalVoltageExported(5, 1));
         EXPECT_TRUE(t.SetSerialSensorSetting(0, 10));
         EXPECT_TRUE(t.SetSerialSensorSetting(1, 10));
         EXPECT_EQ(t.GetSerialSensors(0).size(), 1u);
         EXPECT_EQ(t.GetSerialSensors(1)[0]->GetSensorID(), SENSOR_WETLABS_RS232);
         EXPECT_STREQ(t.GetInstrumentBaudDescription(), "9600");
         EXPECT_STREQ(t.GetChannelName(0), "Temperature");
         EXPECT_EQ(t.GetSensor(3)->GetSensorID(), SENSOR_ALTIMETER);  // kept through the changes
       },
       30, 0.0625, 11, 3, 3, 8, 13},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<CCTD> c(CreateCTDObject(r.type));
    ASSERT_TRUE(c);
    r.setup(*c);
    EXPECT_EQ(c->GetScanLen(), r.scanLen);
    EXPECT_DOUBLE_EQ(c->GetScanInterval(), r.interval);
    EXPECT_DOUBLE_EQ(c->GetScanIntervalCalc(), r.interval);
    EXPECT_EQ(c->GetNumChannel(), r.channels);
    EXPECT_LE(c->GetNumChannel(), c->GetNumChannelMax());
    EXPECT_EQ(c->GetNumChannelLock(), r.locked);
    EXPECT_EQ(c->AddExtVoltFrom(), r.voltFrom);
    EXPECT_EQ(c->GetNumVoltAdd(), r.voltAdd);
    EXPECT_EQ(c->GetSensorCount(), r.sensors);
    // The layout's fields follow each other without gaps.
    int offset = 0;
    for (const SScanField& f : c->GetScanLayout()) {
      // The running sum is where this field has to begin, so a gap or an overlap shows at the
      // first field after it.
      EXPECT_EQ(f.offset, offset);
      offset += f.bytes;
    }
    EXPECT_EQ(offset, c->GetScanBytes());
    // Optimised look-ups give the same channels.
    std::vector<int> plain;
    // Occurrences 0 and 1 are folded into one number: a temperature at 0 and 3 gives 3, a missing
    // type gives -11. The answers must be taken before Optimize(1), or there would be nothing
    // plain to compare with.
    for (int type = 0; type < 80; ++type)
      plain.push_back(c->FindSensor(type, 0) * 10 + c->FindSensor(type, 1));
    c->Optimize(1);
    for (int type = 0; type < 80; ++type)
      EXPECT_EQ(c->FindSensor(type, 0) * 10 + c->FindSensor(type, 1), plain[type]) << type;
    // Temperature and conductivity are always channels 0 and 1.
    EXPECT_EQ(c->FindSensor(SENSOR_TEMPERATURE, 0), 0);
    EXPECT_EQ(c->FindSensor(SENSOR_CONDUCTIVITY, 0), 1);
  }
}

TEST(ConfigGetters, NamesSerialSettingsAndHexadecimal) {
  EXPECT_STREQ(GetInstrumentName(CTD_69), "TWL 69 Oxbow CTD");
  EXPECT_STREQ(GetInstrumentName(CTD_72PLUS), "TWL 72plus Stowlog CTD");
  // An unknown type gives an empty name rather than null, whereas CreateCTDObject gives null for
  // it.
  EXPECT_STREQ(GetInstrumentName(16), "");
  EXPECT_EQ(CreateCTDObject(16), nullptr);
  EXPECT_EQ(CreateCTDObject(-1), nullptr);
  EXPECT_STREQ(GetSerialSensorName(5), "GTD-N2, GTD-DO");
  EXPECT_EQ(GetSerialSensorTypes(5), (std::vector<int>{SENSOR_GTD_N2, SENSOR_GTD_DO}));
  EXPECT_TRUE(GetSerialSensorTypes(12).empty());
  EXPECT_STREQ(GetSensorTypeName(SENSOR_OXYGEN_TWL85), "Oxygen, TWL 85");
  EXPECT_EQ(CreateSensorObject(16), nullptr);

  unsigned char bytes[3] = {};
  EXPECT_TRUE(CCTD::HexToBin("0aFf7c", 6, bytes));
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0x7C);
  // 'g' is no hexadecimal digit, and the next call fails on an odd count, since two digits make
  // one byte.
  EXPECT_FALSE(CCTD::HexToBin("0g", 2, bytes));
  EXPECT_FALSE(CCTD::HexToBin("0a1", 3, bytes));

  // Sensors: copies, comparison, texts cleaned on the way in.
  COxTWL_F_Sensor a;
  a.Soc = 0.5;
  // Line ends are taken out, not cut at: the digits behind them remain.
  a.SetSerialNum("12\r\n34");
  EXPECT_STREQ(a.GetSerialNum(), "1234");
  COxTWL_F_Sensor b = a;
  EXPECT_TRUE(a == b);
  b.Tau20 = 1;
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(CopySensorObject(&b, &a));
  EXPECT_TRUE(SensorObjectsEqual(&a, &b));
  CTemperatureSensor t;
  EXPECT_FALSE(CopySensorObject(&t, &a));
  EXPECT_FALSE(SensorObjectsEqual(&t, &a));
  // The caller owns what Clone returns, hence the unique_ptr.
  std::unique_ptr<CSensor> clone(a.Clone());
  EXPECT_TRUE(SensorObjectsEqual(clone.get(), &a));
  // The setter shortens a long text to the limit, while the XML reader in the file tests refuses
  // one.
  a.SetCalDate(std::string(60, 'x').c_str());
  EXPECT_EQ(std::string(a.GetCalDate()).size(), kMaxFieldText);
}
