// The static settings and a variable list through real XML files of the
// suite's writer and reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libs/xml/TWLXML.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/StaticData.h"
#include "platform/testing/Sandbox.h"

namespace {

using namespace CalcCTD;
using namespace TWLXML;

// A document record that writes and reads given children of its root.
struct Root : IDocObj {
  // Null members are skipped, so a test sets just the part it needs. The record does not own what
  // they point to, which must outlive the call to Write or Read.
  SCalcStaticData* statics = nullptr;
  CCalcArray* list = nullptr;
  LONG ReadXML(CInputNode* node) override {
    LONG r = XML_OK;
    if (statics) r = node->ReadChildObject("MiscellaneousDataForCalculations", statics);
    // The list is read only if the settings, when present, were read without error, so the first
    // failure is the one returned. WriteXML keeps the same order.
    if (r == XML_OK && list) r = ReadCalcArrayXML(node, "CalcArray", *list);
    return r;
  }
  LONG WriteXML(COutputNode* node) override {
    LONG r = XML_OK;
    if (statics) r = node->WriteChildObject("MiscellaneousDataForCalculations", statics);
    if (r == XML_OK && list) r = WriteCalcArrayXML(node, "CalcArray", *list);
    return r;
  }
};

void Write(const char* path, Root& root) {
  std::unique_ptr<CWriteDoc> doc(CDocFactory::CreateWriteDoc(0));
  ASSERT_EQ(doc->Open(path), XML_OK);
  ASSERT_EQ(doc->AppendRootNode("Setup", &root), XML_OK);
  // The result of Close is checked too, since the tests read the file back right afterwards.
  ASSERT_EQ(doc->Close(), XML_OK);
}

LONG Read(const char* path, Root& root) {
  std::unique_ptr<CReadDoc> doc(CDocFactory::CreateReadDoc(1));
  // Failures come back as a code and not as an assertion, because one test expects reading to
  // fail.
  if (doc->Open(path) != XML_OK) return XML_E_FAIL;
  return doc->GetRootNode("Setup", &root);
}

class CalcXml : public ::testing::Test {
 protected:
  // The tests change settings shared by the whole library, so the defaults are put back after each
  // one.
  void TearDown() override { SCalcStaticData().SetCalcLibraryStaticData(); }
};

TEST_F(CalcXml, DefaultSettingsAreWrittenAsTheSetupFilesHoldThem) {
  SCalcStaticData defaults;
  Root root;
  root.statics = &defaults;
  Write("defaults.xml", root);
  // The exact text matters: CRLF line ends, a blank before the closing bracket of an opening tag,
  // six decimals for numbers and plain integers for switches. The two leading blanks come from the
  // element's place below the root.
  const std::string expected =
      "  <MiscellaneousDataForCalculations >\r\n"
      "    <Latitude value=\"0.000000\" />\r\n"
      "    <DescentRateAndAcceleration >\r\n"
      "      <WindowSize value=\"2.000000\" />\r\n"
      "    </DescentRateAndAcceleration>\r\n"
      "    <Oxygen >\r\n"
      "      <WindowSize value=\"2.000000\" />\r\n"
      "      <ApplyHysteresisCorrection value=\"1\" />\r\n"
      "      <ApplyTauCorrection value=\"1\" />\r\n"
      "    </Oxygen>\r\n"
      "    <AverageSoundVelocity >\r\n"
      "      <MinimumPressure value=\"20.000000\" />\r\n"
      "      <MinimumSalinity value=\"20.000000\" />\r\n"
      "      <PressureWindowSize value=\"20.000000\" />\r\n"
      "      <TimeWindowSize value=\"60.000000\" />\r\n"
      "    </AverageSoundVelocity>\r\n"
      "    <PlumeAnomaly >\r\n"
      "      <ThetaB value=\"0.000000\" />\r\n"
      "      <SalinityB value=\"0.000000\" />\r\n"
      "      <ThetaZSalinityZRatio value=\"0.000000\" />\r\n"
      "      <ReferencePressure value=\"0.000000\" />\r\n"
      "    </PlumeAnomaly>\r\n"
      "    <PotentialTempAnomaly >\r\n"
      "      <A0 value=\"0.000000\" />\r\n"
      "      <A1 value=\"0.000000\" />\r\n"
      "      <A1Multiplier value=\"0\" />\r\n"
      "    </PotentialTempAnomaly>\r\n"
      "  </MiscellaneousDataForCalculations>\r\n";
  const std::string file = tw::testing::ReadFile("defaults.xml");
  // The text is searched for and not compared with the whole file, so the lines around the element
  // do not matter.
  EXPECT_NE(file.find(expected), std::string::npos) << file;
}

TEST_F(CalcXml, SettingsRoundTripAndMissingFieldsKeepTheirValues) {
  // The fields are all moved off their defaults, so one that is not written or not read shows as a
  // difference. The fractions fit into six decimals and are exact in binary, which allows
  // comparison for equality.
  SCalcStaticData written;
  written.m_dLatitude = -45.125;
  written.m_dDescentRateWindowSize = 3.5;
  written.m_dOxygenWindowSize = 4.25;
  written.m_bApplyHysteresisCorrection = 0;
  written.m_bApplyTauCorrection = 0;
  written.m_dAvgSVMinimumPressure = 12.5;
  written.m_dAvgSVMinimumSalinity = 30.5;
  written.m_dAvgSVPressureWindowSize = 15.0;
  written.m_dAvgSVTimeWindowSize = 45.0;
  written.m_dPlumeThetaB = 2.5;
  written.m_dPlumeSalinityB = 34.5;
  written.m_dPlumeThetaZSalinityZRatio = -0.125;
  written.m_dPlumeReferencePressure = 1000.0;
  written.m_dPotentialTempAnomalyA0 = 1.5;
  written.m_dPotentialTempAnomalyA1 = -0.25;
  written.m_nPotentialTempAnomalyA1Multiplier = 1;
  Root root;
  root.statics = &written;
  Write("settings.xml", root);

  SCalcStaticData read;
  // Makes sure that the equality after reading comes from the file and was not there before.
  EXPECT_NE(read, written);
  Root back;
  back.statics = &read;
  ASSERT_EQ(Read("settings.xml", back), XML_OK);
  EXPECT_EQ(read, written);

  tw::testing::WriteFile("partial.xml",
                         "<Setup><MiscellaneousDataForCalculations><Oxygen><WindowSize value=\"9\"/></Oxygen>"
                         "</MiscellaneousDataForCalculations></Setup>");
  // Starts from the changed record and not from defaults, so a reader that reset absent fields
  // would be noticed. Just the oxygen window moves, from 4.25 to 9.
  SCalcStaticData partial = written;
  back.statics = &partial;
  ASSERT_EQ(Read("partial.xml", back), XML_OK);
  SCalcStaticData expected = written;
  expected.m_dOxygenWindowSize = 9.0;
  EXPECT_EQ(partial, expected);
}

TEST_F(CalcXml, SettingsMoveIntoAndOutOfTheLibrary) {
  SCalcStaticData settings;
  settings.m_dLatitude = 12.0;
  settings.m_dDescentRateWindowSize = 5.0;
  settings.m_dOxygenWindowSize = 7.0;
  settings.m_bApplyTauCorrection = 0;
  settings.m_dAvgSVMinimumSalinity = 1.0;
  settings.m_dPotentialTempAnomalyA1 = 0.5;
  settings.SetCalcLibraryStaticData();
  // One field of the record feeds several classes: the latitude goes to depth and to average sound
  // velocity, and the window sizes below also go to two classes each.
  EXPECT_EQ(CDepthCalc::GetLatitude(), 12.0);
  EXPECT_EQ(CAvgSoundVelocityCalc::GetLatitude(), 12.0);
  EXPECT_EQ(CDescentRateCalc::GetWindowSize(), 5.0);
  EXPECT_EQ(CAccelerationCalc::GetWindowSize(), 5.0);
  EXPECT_EQ(COxTWL_Calc::GetWindowSize(), 7.0);
  EXPECT_EQ(COxBeckmanCalc::GetWindowSize(), 7.0);
  EXPECT_EQ(COxTWL_Calc::m_bDoOxygenTauCorrection, 0);
  EXPECT_EQ(CAvgSoundVelocityCalc::GetMinSalinity(), 1.0);
  EXPECT_EQ(CPotentialTempAnomalyCalc::GetA1(), 0.5);
  // Callers set the oxygen flag on the variable; the record takes it back.
  COxTWL_Calc::m_bDoOxygenTauCorrection = 1;
  // 60 is what `settings` already holds by default, so the tau switch remains the one expected
  // difference.
  CAvgSoundVelocityCalc::SetTimeWindowSize(60.0);
  SCalcStaticData taken;
  taken.GetCalcLibraryStaticData();
  SCalcStaticData expected = settings;
  expected.m_bApplyTauCorrection = 1;
  EXPECT_EQ(taken, expected);
  taken.SetDefault();
  EXPECT_EQ(taken, SCalcStaticData());

  FILE* report = std::fopen("report.txt", "wb");
  settings.Report(report);
  // Closing flushes the report, so the text can be read back complete.
  std::fclose(report);
  const std::string text = tw::testing::ReadFile("report.txt");
  EXPECT_NE(text.find("Latitude for depth and average sound velocity = 12"), std::string::npos) << text;
  EXPECT_NE(text.find("Apply oxygen tau correction = no"), std::string::npos) << text;
}

TEST_F(CalcXml, VariableListsRoundTripWithTheirSettings) {
  CCalcArray list;
  // Stores the object in the list and returns the same pointer, so the caller can still set what
  // belongs to its class alone.
  auto add = [&](int id, int unit, int ordinal) {
    CCalc* calc = CreateCalcObject(id);
    calc->SetUnitID(unit);
    calc->SetOrdinal(ordinal);
    list.Add(calc);
    return calc;
  };
  add(81, 9, 1);
  add(17, 15, 0);
  add(18, 24, 0);
  add(55, 61, 1);
  add(63, 8, 0);
  // The cast relies on identifier 87 creating a CUserPolynomialCalc. The name holds characters
  // that XML must escape, so it tests the writer and the reader together.
  static_cast<CUserPolynomialCalc*>(add(87, -1, 2))->SetSensorName("Gas Tension <a&b>");
  static_cast<CUserDefinedCalc*>(add(86, -1, 0))->SetUserName("my variable");
  add(8004, 81, 1);
  // An empty entry at index 8 has to keep its place in the file, or the sizes and positions would
  // no longer agree after reading.
  list.Add(nullptr);
  EXPECT_EQ(list.CheckForNull(), 1);

  SCalcStaticData settings;
  settings.m_dDescentRateWindowSize = 3.0;
  settings.m_dLatitude = 33.5;
  settings.m_dPotentialTempAnomalyA0 = 0.75;
  // The list writes settings taken from the library along with its variables, so they must be
  // there before Write.
  settings.SetCalcLibraryStaticData();
  Root root;
  root.list = &list;
  Write("list.xml", root);

  // Reading the list puts the variables' settings back into the library.
  SCalcStaticData().SetCalcLibraryStaticData();
  CCalcArray read;
  Root back;
  back.list = &read;
  ASSERT_EQ(Read("list.xml", back), XML_OK);
  ASSERT_EQ(read.GetSize(), list.GetSize());
  EXPECT_TRUE(read.IsEqual(list));
  EXPECT_EQ(static_cast<CUserPolynomialCalc*>(read.GetAt(5))->GetSensorName(), "Gas Tension <a&b>");
  EXPECT_EQ(read.GetAt(8), nullptr);
  // 3 is not the default of 2 that was restored above, so it can only have come from the file.
  EXPECT_EQ(CDescentRateCalc::GetWindowSize(), 3.0);
  EXPECT_EQ(CDepthCalc::GetLatitude(), 33.5);
  EXPECT_EQ(CPotentialTempAnomalyCalc::GetA0(), 0.75);

  CCalcArray copy(list);
  EXPECT_TRUE(copy == list);
  // Changes the unit of the copy's first variable from 9 to 6. If both lists shared their objects,
  // the change would show in both and they would still be equal.
  copy.GetAt(0)->SetUnitID(6);
  EXPECT_FALSE(copy == list);
  copy.Empty();
  EXPECT_EQ(copy.GetSize(), 0);
}

TEST_F(CalcXml, DamagedListsAreRefusedOrReadAsEmptyEntries) {
  // Size announces three entries but two are given: index 0 has an unknown identifier, index 1 is
  // absent, and index 2 is good.
  tw::testing::WriteFile("damaged.xml",
                         "<Setup><CalcArray Size=\"3\">"
                         "<CalcArrayItem index=\"0\"><CalcID value=\"4242\"/></CalcArrayItem>"
                         "<CalcArrayItem index=\"2\"><CalcID value=\"70\"/><Calc><Ordinal value=\"1\"/></Calc>"
                         "</CalcArrayItem></CalcArray></Setup>");
  CCalcArray read;
  Root back;
  back.list = &read;
  ASSERT_EQ(Read("damaged.xml", back), XML_OK);
  // The length comes from the Size attribute, and the good entry keeps its index 2 instead of
  // moving up.
  ASSERT_EQ(read.GetSize(), 3);
  EXPECT_EQ(read.GetAt(0), nullptr) << "unknown identifier";
  EXPECT_EQ(read.GetAt(1), nullptr) << "missing entry";
  ASSERT_NE(read.GetAt(2), nullptr);
  EXPECT_EQ(read.GetAt(2)->GetOrdinal(), 1);

  tw::testing::WriteFile("huge.xml", "<Setup><CalcArray Size=\"2000000000\"/></Setup>");
  // A size of two billion must be refused as an error. The list still held three entries from the
  // file before, and it is empty afterwards.
  EXPECT_NE(Read("huge.xml", back), XML_OK);
  EXPECT_EQ(read.GetSize(), 0);
}

}  // namespace
