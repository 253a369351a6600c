// Raw scans handed to the shared decoding: what damaged scans give, the
// TWL 264plus status word and pump option, scans without their NMEA
// position, the TWL 87 line, the TWL 72plus memory samples and the
// TWL 267plus conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/calc/Decoder87.h"
#include "platform/calc/RawScan.h"
#include "platform/calc/SensorEquations.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/TW_ConfigCTD.h"

namespace {

using namespace CalcCTD;

// A TWL 66 with a compensated strain gauge: T, C (3 bytes each), P (3 + 2).
std::unique_ptr<CCTD> Twl66() {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_66));
  auto* t = static_cast<CTemperatureSensor*>(ctd->GetSensor(0));
  t->G = 4.3e-3;
  t->H = 6.4e-4;
  t->I = 2.3e-5;
  t->J = 2.1e-6;
  t->F0 = 1000.0;
  auto* c = static_cast<CConductivitySensor*>(ctd->GetSensor(1));
  c->G = -1.0;
  c->H = 0.15;
  c->I = -2.0e-4;
  c->J = 4.0e-5;
  c->m_bUseGHIJ = 1;
  auto* p = static_cast<CPressureStrainGaugeTC_Sensor*>(ctd->GetSensor(2));
  p->PTCB0 = 25.0;
  p->PA1 = 1.5e-3;
  return ctd;
}

class RawScan : public ::testing::Test {
 protected:
  void TearDown() override {
    CCalc::CleanupSharedCalc();
    CSharedCalc::s_options = Config2004::CCommandLineIniOptions();
  }
  static int Decode(const std::string& scan) {
    return CCalc::CalculateShared(static_cast<int>(scan.size()), scan.c_str());
  }
  static double Channel(int id, int ordinal = 0) { return CCalc::m_pSharedCalc->GetChannel(id, ordinal); }
};

TEST_F(RawScan, AScanOfTheLayoutAndDamagedOnes) {
  std::unique_ptr<CCTD> ctd = Twl66();
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  // 4096 Hz, 6000 Hz, counts 1000 with compensation 2000.
  const std::string good = "100000" "177000" "0003E8" "07D0";
  ASSERT_EQ(Decode(good), kScanUsable);
  EXPECT_NEAR(Channel(36, 0), 4096.0, 1e-9);
  EXPECT_NEAR(Channel(36, 1), 6000.0, 1e-9);
  const double t = Channel(81);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 40.0);
  EXPECT_NE(Channel(12), kBadFlag);
  // psia = 1.5e-3 x (1000 - 0) x 25 / 25: below the atmosphere.
  EXPECT_NEAR(Channel(67), (1.5 - 14.7) * 0.6894759, 1e-9);
  // Real-time scans carry their line end; the text is taken up to its last digit.
  EXPECT_EQ(Decode(good + "\r\n"), kScanUsable);
  EXPECT_EQ(CCalc::CalculateShared(static_cast<int>(good.size()) + 3, (good + "\r\n").c_str()), kScanUsable);

  const std::string damaged[] = {
      "",                             // empty
      good.substr(0, good.size() - 2),  // one byte short
      good + "00",                    // one byte long
      "10000G" + good.substr(6),      // not hexadecimal
      good.substr(0, 9) + " " + good.substr(10),  // a blank inside
  };
  for (const std::string& scan : damaged) {
    ASSERT_EQ(Decode(good), kScanUsable);
    EXPECT_EQ(Decode(scan), kScanUnusable) << scan;
    EXPECT_EQ(Channel(81), kBadFlag) << "an unusable scan leaves no old value";
    EXPECT_EQ(Channel(67), kBadFlag);
  }
  // The length given is all that is read: a longer buffer behind it changes nothing.
  EXPECT_EQ(CCalc::CalculateShared(static_cast<int>(good.size()) - 4, good.c_str()), kScanUnusable);
  std::vector<char> exact(good.begin(), good.end());  // no terminator
  EXPECT_EQ(CCalc::CalculateShared(static_cast<int>(exact.size()), exact.data()), kScanUsable);
  EXPECT_EQ(CCalc::CalculateShared(10, nullptr), kScanUnusable);
  EXPECT_EQ(CCalc::CalculateSharedForSplitOnly(4, "1000"), kBadFlag);
}

// Every pair of characters: two digits of either case give their byte,
// anything else refuses the text; lengths that are not whole bytes too.
TEST(HexText, EveryPairOfCharactersAndLengths) {
  const auto digit = [](int c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  // The pair under test in each place of a scan (the rest "A5"): of 20
  // bytes, sixteen characters at a time and the last sixteen over some of
  // them; of 5 bytes, two at a time.
  constexpr int kMaxBytes = 20;
  for (const int length : {kMaxBytes, 5})
    for (int first = 0; first < 256; ++first)
      for (int second = 0; second < 256; ++second)
        for (int place = 0; place < length; ++place) {
          char text[2 * kMaxBytes];
          for (int i = 0; i < length; ++i) {
            text[2 * i] = 'A';
            text[2 * i + 1] = '5';
          }
          text[2 * place] = static_cast<char>(first);
          text[2 * place + 1] = static_cast<char>(second);
          uint8_t bytes[kMaxBytes] = {};
          const bool digits = digit(first) >= 0 && digit(second) >= 0;
          ASSERT_EQ(HexToBytes(text, 2 * length, bytes), digits) << first << " " << second << " at " << place;
          if (digits) {
            ASSERT_EQ(bytes[place], 16 * digit(first) + digit(second));
            for (int i = 0; i < length; ++i) {
              if (i != place) {
                ASSERT_EQ(bytes[i], 0xA5);
              }
            }
          }
        }
  uint8_t bytes[8] = {};
  EXPECT_TRUE(HexToBytes("", 0, bytes));
  EXPECT_FALSE(HexToBytes("0A1", 3, bytes)) << "half a byte";
  EXPECT_FALSE(HexToBytes("0A", -2, bytes));
  EXPECT_FALSE(HexToBytes(nullptr, 2, bytes));
  EXPECT_FALSE(HexToBytes("0A", 2, nullptr));
  // Only `chars` are read: what follows them is never looked at.
  ASSERT_TRUE(HexToBytes("0123456789abcdEFzz", 16, bytes));
  const uint8_t expected[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST_F(RawScan, ReadingsThatMakeNoPhysicalSenseGiveTheBadFlag) {
  std::unique_ptr<CCTD> ctd = Twl66();
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  // A temperature frequency of 0 Hz has no logarithm; the conductivity still reads.
  ASSERT_EQ(Decode("000000" "177000" "0003E8" "07D0"), kScanUsable);
  EXPECT_EQ(Channel(81), kBadFlag);
  EXPECT_EQ(Channel(12), kBadFlag) << "its temperature correction needs the temperature";
  EXPECT_NE(Channel(67), kBadFlag);
}

TEST_F(RawScan, TheDeckUnitsStatusWordAndThePumpOption) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  ASSERT_EQ(ctd->SetbNMEA_Added(1), 1);
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  const int status = static_cast<const C264PlusCTD&>(*ctd).GetiDigiquartzTemp();
  ASSERT_GT(status, 0);
  const int bytes = ctd->GetScanBytes();
  ASSERT_EQ(ctd->GetScanLen(), bytes) << "the TWL 264plus counts bytes";
  const auto scan = [&](uint8_t bits, uint8_t modulo, bool position = true) {
    std::vector<uint8_t> b(static_cast<std::size_t>(bytes), 0x11);
    b[static_cast<std::size_t>(status)] = 0x83;
    b[static_cast<std::size_t>(status + 1)] = static_cast<uint8_t>(0xD0 | bits);
    b[static_cast<std::size_t>(status + 2)] = modulo;
    if (!position) b.erase(b.begin() + status - 7, b.begin() + status);
    std::string hex(2 * b.size() + 1, '\0');
    BytesToHex(b.data(), static_cast<int>(b.size()), hex.data());
    hex.pop_back();
    return hex;
  };
  ASSERT_EQ(Decode(scan(0x1, 7)), kScanUsable);
  EXPECT_EQ(Channel(69), 1.0);
  EXPECT_EQ(Channel(9), 0.0);
  EXPECT_EQ(Channel(43), 0.0);
  EXPECT_EQ(Channel(42), static_cast<double>(0x83D107));
  EXPECT_NE(Channel(39), kBadFlag);
  ASSERT_EQ(Decode(scan(0x6, 8)), kScanUsable) << "the pump option is off";
  EXPECT_EQ(Channel(9), 1.0);
  EXPECT_EQ(Channel(43), 1.0);
  EXPECT_EQ(Channel(11), 0.0) << "the modulo count moved on by one";
  ASSERT_EQ(Decode(scan(0x1, 10)), kScanUsable);
  EXPECT_EQ(Channel(11), 1.0) << "a scan went missing";

  Config2004::CCommandLineIniOptions options;
  options.m_bPump = 1;
  CCalc::SetCommandLineIniOptions(options);
  EXPECT_EQ(Decode(scan(0x0, 11)), kScanPumpOff);
  EXPECT_NEAR(Channel(36, 0), 0x111111 / 256.0, 1e-9) << "decoded all the same";
  EXPECT_EQ(Decode(scan(0x1, 12)), kScanUsable);

  // Configured but not appended: 7 bytes shorter, the position is none.
  const std::string short_ = scan(0x1, 13, false);
  ASSERT_EQ(static_cast<int>(short_.size()), 2 * bytes - 14);
  ASSERT_EQ(Decode(short_), kScanUsable);
  EXPECT_EQ(Channel(39), kBadFlag);
  EXPECT_EQ(Channel(69), 1.0) << "the status word moved 7 bytes forward";
}

TEST_F(RawScan, TheThermosalinographsLine) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_87));
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  ASSERT_EQ(Decode("t1= 12.3456, c1= 3.45678, s= 34.5678, t2= 12.3500, lat= 47.60600, lon=-122.33000, nt=1709647200\r\n"),
            kScanUsable);
  EXPECT_DOUBLE_EQ(Channel(115), 12.3456);
  EXPECT_DOUBLE_EQ(Channel(120), 3.45678);
  EXPECT_DOUBLE_EQ(Channel(122), 34.5678);
  EXPECT_DOUBLE_EQ(Channel(123), 12.35);
  EXPECT_DOUBLE_EQ(Channel(40), -122.33);
  EXPECT_DOUBLE_EQ(Channel(117), 1709647200.0);
  EXPECT_DOUBLE_EQ(Channel(125), 1709647200.0 - 946684800.0);
  ASSERT_EQ(Decode("t1= 12.3456"), kScanUsable);
  EXPECT_EQ(Channel(120), kBadFlag);
  for (const char* bad : {"", "c1= 3.4", "t1= 12.3, t1= 12.4", "t1= 12.3, x= 1", "t1= twelve", "t1= 12.3,",
                          "t1= 12.3, lat= 47.6", "t1 12.3"})
    EXPECT_EQ(Decode(bad), kScanUnusable) << bad;
  const std::string tooLong = "t1= 12.3" + std::string(300, ' ');
  EXPECT_EQ(Decode(tooLong), kScanUnusable);

  S87Values v;
  v.t1 = 1.5;
  v.hasC1 = true;
  v.c1 = 3.0;
  v.hasSV = true;
  v.sv = 1490.25;
  EXPECT_EQ(Format87Line(v), "t1=  1.5000, c1= 3.00000, sv=1490.250");
}

TEST_F(RawScan, TheMemorySamplesOfTheTwl72plus) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_72PLUS));
  ASSERT_EQ(ctd->SetSetting("Mode", 0), 1);
  ASSERT_EQ(static_cast<C72PlusCTD&>(*ctd).SetExternalVoltageExported(2, 1), 1);
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  CParse72PlusScan& parser = CSharedCalc72Plus::m_parse72PlusScan;
  char scan[256];
  const auto parse = [&](const std::string& line, int size = sizeof scan) {
    std::strcpy(scan, "untouched");
    return parser.ParseScan(line.c_str(), static_cast<int>(line.size()), scan, size);
  };
  // Fields the configuration does not send (V0) are passed over.
  const std::string sample = "<S T=\"100000\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" V0=\"FFFF\" V2=\"8000\" />";
  ASSERT_TRUE(parse(sample));
  EXPECT_STREQ(scan, "1000001770000003E807D08000");
  EXPECT_EQ(static_cast<int>(std::strlen(scan)), ctd->GetScanLen());
  ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(std::strlen(scan)), scan), kScanUsable);
  EXPECT_NEAR(Channel(89, 2), 5.0 * 0x8000 / 65535.0, 1e-12) << "the third voltage channel";

  for (const char* frame : {"", "<TWLDataUploadFile>", "<InstrumentData Samples=\"3\">", "]]></InstrumentHeader>",
                            "</InstrumentData>", "* header line", "   "}) {
    EXPECT_TRUE(parse(frame)) << frame;
    EXPECT_STREQ(scan, "") << frame;
  }
  for (const char* refused : {"</TWLDataUploadFile>", "1000001770000003E807D08000", "garbage",
                              "<S T=\"100000\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" />",             // V2 missing
                              "<S T=\"10000\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" V2=\"8000\" />",   // short field
                              "<S T=\"10000G\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" V2=\"8000\" />",  // no digit
                              "<S T=\"100000\" T=\"100000\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" V2=\"8000\" />",
                              "<S T=\"100000\" C=\"177000\" P=\"0003E8\" PT=\"07D0\" V2=\"8000\"",     // not closed
                              "<S T=\"100000 C=\"177000\" />"})
    EXPECT_FALSE(parse(refused)) << refused;
  EXPECT_FALSE(parse(sample, 20)) << "the scan does not fit";

  // In place, as data conversion calls it on its line buffer.
  char line[256];
  std::strcpy(line, sample.c_str());
  ASSERT_TRUE(parser.ParseScan(line, static_cast<int>(sizeof line)));
  EXPECT_STREQ(line, "1000001770000003E807D08000");
}

TEST_F(RawScan, TheTwl267plusScanBecomesATwl264plusScan) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  ASSERT_EQ(ctd->SetSetting("NumFreqSuppress", 2), 1);      // T, C, P
  ASSERT_EQ(ctd->SetSetting("NumVoltWordSuppress", 3), 1);  // two voltages
  ASSERT_EQ(ctd->SetSetting("DeckUnit", 2), 1);
  ASSERT_EQ(ctd->SetbScanTimeAdded(1), 1);
  CConvert267plusto264 converter(ctd.get(), 4);
  // Frequencies x 65536, two 16-bit voltages, the status (temperature x 16,
  // bits, 24 Hz scan count 40), the scan time.
  const std::string in = "10000000" "17700080" "823C0000" "FFFF" "8000" "7A30" "05" "0028" "65E725D8";
  char buffer[128];
  std::strcpy(buffer, in.c_str());
  ASSERT_EQ(converter.DoConvert(buffer, sizeof buffer), 1);
  // 264plus: frequencies x 256 (rounded), the pair of 12-bit voltages, the
  // status word with modulo 40 / 4, the scan time.
  EXPECT_STREQ(buffer, "100000" "177001" "823C00" "FFF800" "7A350A" "65E725D8");
  EXPECT_EQ(static_cast<int>(std::strlen(buffer)), 2 * ctd->GetScanBytes());

  std::string text = in + "\r\n";
  EXPECT_EQ(converter.DoConvert(text), 1) << "its line end is no part of it";
  for (const std::string& bad : {in.substr(2), in + "00", "1000000G" + in.substr(8), std::string()}) {
    std::strcpy(buffer, bad.c_str());
    EXPECT_EQ(converter.DoConvert(buffer, sizeof buffer), 0) << bad;
    EXPECT_STREQ(buffer, "");
  }
  std::strcpy(buffer, in.c_str());
  EXPECT_EQ(converter.DoConvert(buffer, 20), 0) << "the 264plus scan does not fit";
  std::unique_ptr<CCTD> twl66(CreateCTDObject(CTD_66));
  CConvert267plusto264 notA264(twl66.get(), 1);
  std::strcpy(buffer, in.c_str());
  EXPECT_EQ(notA264.DoConvert(buffer, sizeof buffer), 0);
}

}  // namespace

namespace {

// Every twelve-bit code of every voltage word of a TWL 264plus, both halves
// of each pair the same code, for the voltage sensors' values.
TEST_F(RawScan, AVoltageSensorGivesItsEquationAtEachTwelveBitVoltage) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  int channel = ctd->AddExtVoltFrom();
  for (int type : {SENSOR_PAR, SENSOR_TRANSMISSOMETER, SENSOR_ALTIMETER, SENSOR_FLUOROMETER, SENSOR_USER_POLYNOMIAL})
    ASSERT_TRUE(ctd->ReplaceSensor(channel++, CreateSensorObject(type))) << type;
  channel = ctd->AddExtVoltFrom();
  auto& par = static_cast<CPAR_Sensor&>(*ctd->GetSensor(channel));
  par.M = 1.0;
  par.B = 0.02;
  par.CalibrationConstant = 1.4e10;
  par.Multiplier = 1.0;
  auto& transmissometer = static_cast<CTransmissometerSensor&>(*ctd->GetSensor(channel + 1));
  transmissometer.M = 21.2;
  transmissometer.B = -0.3;
  transmissometer.PathLength = 0.25;
  auto& altimeter = static_cast<CAltimeterSensor&>(*ctd->GetSensor(channel + 2));
  altimeter.ScaleFactor = 15.0;
  altimeter.Offset = 0.1;
  auto& fluorometer = static_cast<CFluorometerSensor&>(*ctd->GetSensor(channel + 3));
  fluorometer.ScaleFactor = 10.0;
  auto& polynomial = static_cast<CUserPolynomialSensor&>(*ctd->GetSensor(channel + 4));
  polynomial.A0 = 0.5;
  polynomial.A1 = -1.25;
  polynomial.A3 = 3.0e-2;
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);

  std::vector<uint8_t> bytes(static_cast<std::size_t>(ctd->GetScanBytes()), 0x11);
  std::string hex(2 * bytes.size() + 1, '\0');
  for (int code = 0; code < 4096; ++code) {
    for (const SScanField& f : ctd->GetScanLayout())
      if (f.kind == FIELD_VOLTAGE_PAIR) WriteBigEndian(bytes.data() + f.offset, 3, static_cast<uint32_t>(code << 12 | code));
    BytesToHex(bytes.data(), static_cast<int>(bytes.size()), hex.data());
    ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(bytes.size()) * 2, hex.c_str()), kScanUsable);
    const double volts = 5.0 * code / 4095.0;
    for (int k = 0; k < 5; ++k) {
      const CSensor& sensor = *ctd->GetSensor(channel + k);
      const SVoltageValue expected = VoltageSensorValue(sensor, volts);
      ASSERT_GE(expected.calcID, 0);
      // The same double, not a near one.
      ASSERT_EQ(Channel(expected.calcID), expected.value) << sensor.GetSensorID() << " at " << code;
    }
  }
}

}  // namespace
