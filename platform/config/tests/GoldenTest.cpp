// The files byte for byte, for one configuration of each file layout, so
// that a change of format cannot pass unnoticed: simulated instruments,
// converters and other programs read these files.
#include <gtest/gtest.h>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/testing/Sandbox.h"

namespace {

// The expected files are read from the source tree through a path fixed at build time, while the
// files under test are written under relative names.
std::string Golden(const std::string& name) {
  return tw::testing::ReadFile(std::string(TW_TEST_SOURCE_DIR) + "/golden/" + name);
}

// Each value set here ends up in the expected files, so a change to one needs the files in the
// golden directory changed with it.
std::unique_ptr<CCTD> Sample() {
  auto c = std::make_unique<C69OxbowCTD>();
  c->Setn0P5_SecInterval(1);
  // This creates channel 3, so it has to come before the ReplaceSensor call that puts the
  // altimeter there.
  c->SetNumVoltAdd(1);
  c->SetbNMEA_Added(1);
  auto* t = static_cast<CTemperatureSensor*>(c->GetSensor(0));
  t->SetSerialNum("4711");
  t->SetCalDate("12 Mar 2024");
  t->G = 4.3e-3;
  t->H = 6.2e-4;
  t->I = 2.1e-5;
  t->J = 1.8e-6;
  t->F0 = 1000;
  auto* s = static_cast<CConductivitySensor*>(c->GetSensor(1));
  s->SetSerialNum("2233w");
  s->G = -10.05;
  s->H = 1.523;
  s->PCOR = -9.57e-8;
  s->TCOR = 3.25e-6;
  s->m_bUseGHIJ = 1;
  auto* p = static_cast<CPressureStrainGaugeSensor*>(c->GetSensor(2));
  p->SetSerialNum("P 100");
  p->A0 = -55.5;
  p->A1 = 0.125;
  p->A2 = -1e-9;
  EXPECT_TRUE(c->ReplaceSensor(3, new CAltimeterSensor));
  static_cast<CAltimeterSensor*>(c->GetSensor(3))->ScaleFactor = 15;
  return c;
}

}  // namespace

TEST(ConfigGolden, FilesOfOneConfigurationByteForByte) {
  std::unique_ptr<CCTD> c = Sample();
  ASSERT_TRUE(WriteConFile(c.get(), "sample.con"));
  ASSERT_TRUE(WriteConFile(c.get(), "sample.xmlcon"));
  // Without options the sensor document carries no "sensor options" comment, so the expected file
  // must not have one either.
  ASSERT_TRUE(
      Config2004::CSensorHeaderInsert::WriteSensorsXML(c.get(), "sample.sensors.xml", nullptr));
  EXPECT_EQ(tw::testing::ReadFile("sample.con"), Golden("sample.con"));
  EXPECT_EQ(tw::testing::ReadFile("sample.xmlcon"), Golden("sample.xmlcon"));
  EXPECT_EQ(tw::testing::ReadFile("sample.sensors.xml"), Golden("sample.sensors.xml"));
}
