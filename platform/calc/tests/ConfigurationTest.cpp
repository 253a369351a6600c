// Which variables the configurations of the configuration library support,
// how many ordinals they allow, their substitutes, and the shared state made
// for a configuration.
#include <gtest/gtest.h>

#include <memory>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"

namespace {

using namespace CalcCTD;

// The calc is made afresh for each call, and a unit of -2 means that the unit it was created with
// stays. Ordinals count from 0, so ordinal 1 asks for a second sensor. An id that CreateCalcObject
// doesn't know also answers false.
bool Supported(CCTD* ctd, int id, int unit = -2, int ordinal = 0) {
  std::unique_ptr<CCalc> calc(CreateCalcObject(id));
  if (!calc) return false;
  if (unit != -2) calc->SetUnitID(unit);
  calc->SetOrdinal(ordinal);
  return calc->IsSupported(ctd) != 0;
}

TEST(CalcConfiguration, AProfilingCtdWithItsOptions) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69PLUS));
  ASSERT_TRUE(ctd);
  for (int id : {81, 12, 70, 15, 62, 74, 17, 18, 0, 72, 84, 85, 8, 148, 20, 79, 83, 54, 127, 2, 19, 37, 8000})
    EXPECT_TRUE(Supported(ctd.get(), id)) << id;
  // Ids 39 and 40 are refused here but accepted further down, once NMEA data is added to the same
  // configuration. The order of the steps in this test therefore matters.
  for (int id : {115, 120, 55, 51, 39, 40, 117, 125, 13, 82, 99})
    EXPECT_FALSE(Supported(ctd.get(), id)) << id;
  EXPECT_FALSE(Supported(ctd.get(), 81, 6, 1)) << "one temperature sensor";
  EXPECT_EQ(OrdinalsAllowed(81, ctd.get()), 1);

  // The default pressure sensor is a compensated strain gauge: the variable
  // of a plain strain gauge finds it as its substitute.
  EXPECT_TRUE(Supported(ctd.get(), 67));
  EXPECT_FALSE(Supported(ctd.get(), 64));
  EXPECT_FALSE(Supported(ctd.get(), 65));
  std::unique_ptr<CCalc> strain(CreateCalcObject(64));
  // FindSubstitute hands back a new object that the caller owns, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<CCalc> substitute(CV2004::FindSubstitute(strain.get(), ctd.get()));
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->GetCalcID(), 67);
  // Changing the sensor type swaps the supported pressure variable from 67 to 65. The pressureID
  // expected near the end of the test depends on this setting too.
  ASSERT_EQ(ctd->SetSetting("PressureSensorType", 0), 1);
  EXPECT_TRUE(Supported(ctd.get(), 65)) << "a quartz sensor";

  ASSERT_EQ(ctd->SetbNMEA_Added(1), 1);
  ASSERT_EQ(ctd->SetNumVoltAdd(2), 1);
  EXPECT_TRUE(Supported(ctd.get(), 39));
  EXPECT_TRUE(Supported(ctd.get(), 40));
  EXPECT_EQ(OrdinalsAllowed(89, ctd.get()), 2);
  const int voltage = ctd->AddExtVoltFrom();
  // The coefficients are filled in before the sensor is handed over. The test never deletes it, so
  // it relies on the configuration to own it after ReplaceSensor.
  auto* oxygen = new COxTWL_85_Sensor();
  oxygen->Soc = 0.45;
  oxygen->m_bUse2007Equation = 1;
  ASSERT_TRUE(ctd->ReplaceSensor(voltage, oxygen));
  EXPECT_TRUE(Supported(ctd.get(), 57, 63));
  EXPECT_TRUE(Supported(ctd.get(), 55, 40));
  // Two voltages were added but only one carries an oxygen sensor, so ordinal 1 finds nothing.
  EXPECT_FALSE(Supported(ctd.get(), 55, 40, 1));

  // The info must reflect the changes made above, not the defaults: 65 comes from the changed
  // pressure sensor type, and 0.45 from the replaced sensor. The sensor's m_bUse2007Equation
  // arrives as bUseNewerEquation.
  SCalcConfigInfo info;
  ASSERT_EQ(GetCalcConfigInfo(ctd.get(), &info), 1);
  EXPECT_EQ(info.instrumentType, CTD_69PLUS);
  EXPECT_EQ(info.pressureID, 65);
  EXPECT_EQ(info.scanInterval, ctd->GetScanInterval());
  EXPECT_EQ(info.oxygenTWL[0].Soc, 0.45);
  EXPECT_EQ(info.oxygenTWL[0].bUseNewerEquation, 1);
}

TEST(CalcConfiguration, ThermosalinographsHaveTheirOwnVariables) {
  std::unique_ptr<CCTD> tsg(CreateCTDObject(CTD_87));
  ASSERT_TRUE(tsg);
  EXPECT_TRUE(Supported(tsg.get(), 115));
  EXPECT_TRUE(Supported(tsg.get(), 120));
  EXPECT_FALSE(Supported(tsg.get(), 81));
  EXPECT_FALSE(Supported(tsg.get(), 12));
  std::unique_ptr<CCalc> t(CreateCalcObject(81));
  std::unique_ptr<CCalc> substitute(CV2004::FindSubstitute(t.get(), tsg.get()));
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->GetCalcID(), 115);
  // The variable that has a substitute is the one to omit for this instrument; the substitute
  // itself, 115, must stay.
  EXPECT_TRUE(SDialogData::OmitSpecialCase(81, CTD_87));
  EXPECT_FALSE(SDialogData::OmitSpecialCase(115, CTD_87));
}

TEST(CalcConfiguration, TheBottleFiringDeckUnitCarriesItsStatusWord) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  ASSERT_TRUE(ctd);
  for (int id : {9, 42, 43, 69, 65, 81, 12}) EXPECT_TRUE(Supported(ctd.get(), id)) << id;
  EXPECT_EQ(OrdinalsAllowed(36, ctd.get()), ctd->GetNumFreqChannels());
}

TEST(CalcConfiguration, SharedStateForAConfiguration) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69PLUS));
  // SetupSharedCalc returns 0 on success and fills a static pointer, which outlives this test
  // unless CleanupSharedCalc resets it. Salinity is initialized in between, while the shared state
  // exists.
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 0), 0);
  ASSERT_NE(CCalc::m_pSharedCalc, nullptr);
  EXPECT_EQ(CCalc::m_pSharedCalc->GetConfigInfo().instrumentType, CTD_69PLUS);
  std::unique_ptr<CCalc> salinity(CreateCalcObject(70));
  EXPECT_TRUE(salinity->Initialize(ctd.get()));
  CCalc::CleanupSharedCalc();
  EXPECT_EQ(CCalc::m_pSharedCalc, nullptr);
  std::unique_ptr<CCTD> none(CreateCTDObject(-1));
  EXPECT_EQ(CCalc::SetupSharedCalc(none.get(), 0), kSetupNoConfiguration);
}

}  // namespace

namespace {

TEST(CalcConfiguration, OxygenEquationsTakeTheConfigurationsSensors) {
  COxTWL_85_Sensor twl85;
  twl85.Soc = 0.5;
  twl85.Offset = -0.5;
  twl85.m_bUse2007Equation = 1;
  twl85.Tau20 = 1.5;
  CalcCTD::SOxTWLCoefficients k;
  k.Soc = 0.5;
  k.Voffset = -0.5;
  k.Tau20 = 1.5;
  // Both overloads must give exactly the same number, hence no tolerance. The last argument is
  // nonzero so that Tau20 takes part in the result.
  EXPECT_EQ(COxTWL_Calc::Oxygen2007(&twl85, 100.0, 10.0, 2.5, 6.0, 0.01),
            COxTWL_Calc::Oxygen2007(k, 100.0, 10.0, 2.5, 6.0, 0.01));
  COxTWL_F_Sensor frequency;
  frequency.Soc = 2e-4;
  frequency.FOffset = -800.0;
  // The offset is added to the frequency first: 5800 - 800 = 5000, times 2e-4 is 1, times the
  // saturation 6 gives 6.
  EXPECT_NEAR(COxTWL_Calc::Oxygen2007(&frequency, 0.0, 10.0, 5800.0, 6.0, 0.0), 2e-4 * 5000.0 * 6.0, 1e-12);
  COxTWL_98_Sensor optical;
  EXPECT_EQ(COxTWL_Calc::Oxygen(&optical, 0.0, 10.0, 2.5, 6.0, 0.0), CalcCTD::kBadFlag);
  COxCurrentBeckmanSensor current;
  current.M = 2.0;
  current.B = 0.1;
  // The current is scaled to 2.0 * 1.0 + 0.1 = 2.1 and multiplied by 5, giving 10.5; the
  // coefficients left at their defaults add no correction.
  EXPECT_NEAR(COxBeckmanCalc::BeckmanOxygen(&current, 0, 0.0, 10.0, 1.0, 0.0, 5.0, 0.0), 2.1 * 5.0, 1e-12);
  // The cast gives the null pointer a sensor type, which selects this overload. A missing sensor
  // yields the bad flag.
  EXPECT_EQ(COxBeckmanCalc::BeckmanOxygen(static_cast<const COxCurrentBeckmanSensor*>(nullptr), 0, 0.0, 10.0, 1.0,
                                          0.0, 5.0, 0.0),
            CalcCTD::kBadFlag);
}

}  // namespace

namespace {

TEST(CalcConfiguration, AFrequencyOxygenSensorGivesTheOxygenVariables) {
  // The glider payload's added frequency channel and the TWL 81's oxygen
  // count carry a TWL 85F: its coefficients make variable 55 computable.
  std::unique_ptr<CCTD> payload(CreateCTDObject(CTD_PAYLOAD));
  // The channel has to be added before FindSensor can return its index.
  ASSERT_EQ(payload->SetSetting("NumFreqAdd", 1), 1);
  const int channel = payload->FindSensor(SENSOR_OXYGEN_TWL85F, 0);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(CalcCTD::FindOxygenTWLChannel(*payload, 0), channel);
  // There is only one such sensor, and -1 reports that no second one exists.
  EXPECT_EQ(CalcCTD::FindOxygenTWLChannel(*payload, 1), -1);
  std::unique_ptr<CCalc> oxygen(CreateCalcObject(55));
  EXPECT_TRUE(oxygen->IsSupported(payload.get()));
  std::unique_ptr<CCalc> frequency(CreateCalcObject(57));
  frequency->SetUnitID(23);
  EXPECT_TRUE(frequency->IsSupported(payload.get()));
}

}  // namespace
