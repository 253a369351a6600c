// The factory, the firmware-range list and the option tables the classes set.
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "tools/endurance/qle/AdaptivePumpedIDO.h"
#include "tools/endurance/qle/EquipmentList.h"
#include "tools/endurance/qle/Oxbow.h"
#include "tools/endurance/qle/TWL81.h"
#include "tools/endurance/qle/TWL83.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

namespace {

// Like the shared helper, but lets a test see what the factory did to its flag. The flag is copied
// out on every call, whether or not an instrument came back, so one variable can serve many calls
// without being reset.
std::unique_ptr<CMooredInstrument> Create(int model, int comm, int firmware, int* created = nullptr) {
  // A start value that differs from the 1 expected after a normal creation, so a flag the factory
  // left alone shows up as -7.
  int flag = -7;
  std::unique_ptr<CMooredInstrument> instrument(
      CMooredInstrument::CreateMooredInstrument(model, comm, firmware, flag));
  if (created) *created = flag;
  return instrument;
}

// One row of the table: the three factory arguments, then what the new object must report. Rows
// are filled by position, so a member added or moved here shifts the meaning of every row.
struct FactoryCase {
  int model, comm, firmware;
  // A type_index can be stored and compared by value, which a type_info can't, as it is not
  // copyable. It has no default constructor, so each row must supply one.
  std::type_index type;
  int minInterval, maxInterval;
  // These hold what the getters return, not the lengths of the option tables. The row {7, 2, 1}
  // has 1 for batteries, yet a later test reads a second battery entry from that same instrument;
  // the 2009 prototype has -1.
  int batteries, pressures, pumps, realTimeComms, form;
  // Null means that the name is not checked for that row.
  const char* name;
};

// Checks each row straight after construction, before any setter has run, so the values are the
// constructors' own defaults.
TEST(EnduranceFactory, EveryModelInterfaceAndRangeGetsItsClass) {
  // Some rows pass a firmware number outside the known ranges on purpose. {1, 1, 7} still gives
  // the class for that interface and keeps 7 as its firmware, but the name then has an empty text
  // after "Firmware". {0, 3, 9} likewise gives the same class as {0, 0, 0}. For {2, 1, 1} the
  // firmware number picks the class while the interface only empties the firmware text.
  const FactoryCase cases[] = {
      {0, 0, 0, typeid(CTWL66), 15, 32767, 3, 3, 4, 0, 66, "TWL 66\r\n"},
      {0, 3, 9, typeid(CTWL66), 15, 32767, 3, 3, 4, 0, 66, "TWL 66\r\n"},
      {1, 0, 0, typeid(CTWL66pRS232_LE1_8), 10, 14400, 3, 3, 4, 0, 66,
       "Model = TWL 66plus RS-232\r\nFirmware Less than 2.0\r\n"},
      {1, 0, 1, typeid(CTWL66pRS232_GE2_0), 10, 14400, 3, 3, 4, 0, 66,
       "Model = TWL 66plus RS-232\r\nFirmware 2.0 and higher, less than 2.4c\r\n"},
      {1, 0, 2, typeid(CTWL66pRS232_ge2_4_lt2_5), 10, 14400, 3, 3, 4, 0, 66, nullptr},
      {1, 0, 3, typeid(CTWL66pRS232_ge2_5), 10, 14400, 3, 3, 4, 0, 66, nullptr},
      {1, 1, 7, typeid(CTWL66pRS485_LE1_2), 10, 14400, 3, 3, 4, 1, 66,
       "Model = TWL 66plus RS-485\r\nFirmware \r\n"},
      {1, 2, 0, typeid(CTWL66pIM_LE1_2), 10, 14400, 3, 3, 4, 1, 66, nullptr},
      {1, 2, 1, typeid(CTWL66pIM_GE2_0), 10, 14400, 3, 3, 4, 1, 66, nullptr},
      {1, 2, 2, typeid(CTWL66pIM_ge2_3), 10, 14400, 3, 3, 4, 1, 66,
       "Model = TWL 66plus IM\r\nFirmware 2.3 and higher\r\n"},
      {2, 0, 0, typeid(CTWL69p_LE1_6), 10, 14400, 3, 1, 3, 0, 66, nullptr},
      {2, 1, 1, typeid(CTWL69p_GE2_0), 10, 14400, 3, 2, 3, 0, 66,
       "Model = TWL 69plus Moored Mode\r\nFirmware \r\n"},
      {2, 0, 2, typeid(CTWL69p_ge2_5), 10, 14400, 3, 2, 3, 0, 66,
       "Model = TWL 69plus Moored Mode\r\nFirmware 2.5 and higher\r\n"},
      {3, 0, 0, typeid(CTWL81SM_RS232_LE1_6), 10, 14400, 2, 2, 0, 0, 81, nullptr},
      {3, 0, 1, typeid(CTWL81SM_RS232_GE2_0_LT2_6), 5, 14400, 2, 2, 0, 0, 81, nullptr},
      {3, 0, 2, typeid(CTWL81SM_RS232_GE2_6_LT3_0_NEP), 10, 14400, 2, 2, 0, 0, 81,
       "Model = TWL 81 SM RS-232\r\nFirmware 2.6 and higher, less than 3.0, no external power "
       "option\r\n"},
      {3, 0, 3, typeid(CTWL81SM_RS232_GE2_6_LT3_0_EP), 10, 14400, 2, 2, 0, 0, 81, nullptr},
      {3, 0, 4, typeid(CTWL81SM_RS232_GE3_0), 6, 14400, 2, 2, 0, 1, 81, nullptr},
      {3, 1, 0, typeid(CTWL81SM_RS485_LT1_3), 10, 14400, 2, 2, 0, 2, 81, nullptr},
      {3, 1, 1, typeid(CTWL81SM_RS485_GE2_0_LT3_0), 10, 14400, 2, 2, 0, 2, 81, nullptr},
      {3, 1, 2, typeid(CTWL81SM_RS485_GE3_0), 6, 14400, 2, 2, 0, 2, 81,
       "Model = TWL 81 SM RS-485\r\nFirmware 3.0 and higher\r\n"},
      {3, 2, 0, typeid(CTWL81IM_LE1_4), 10, 14400, 2, 2, 0, 3, 81, nullptr},
      {3, 2, 1, typeid(CTWL81IM_GE2_0), 10, 14400, 2, 2, 0, 3, 81, nullptr},
      {3, 2, 2, typeid(CTWL81IM_GE3_0), 6, 14400, 2, 2, 0, 3, 81,
       "Model = TWL 81 IM\r\nFirmware 3.0 and higher\r\n"},
      {4, 0, 0, typeid(CTWL81SMP_RS232_LE2_6), 10, 14400, 2, 2, 0, 0, 81, nullptr},
      {4, 0, 1, typeid(CTWL81SMP_RS232_GE2_6_LT3_0_NEP), 10, 14400, 2, 2, 0, 0, 81, nullptr},
      {4, 0, 2, typeid(CTWL81SMP_RS232_GE2_6_LT3_0_EP), 10, 14400, 2, 2, 2, 0, 81, nullptr},
      {4, 0, 3, typeid(CTWL81SMP_RS232_GE3_0), 6, 14400, 2, 2, 0, 1, 81, nullptr},
      {4, 0, 4, typeid(CTWL81SMP_RS232_GE4_0), 6, 14400, 1, 2, 0, 6, 81,
       "Model = TWL 81 SMP RS-232\r\nFirmware 4.0 and higher\r\n"},
      {4, 1, 0, typeid(CTWL81SMP_RS485_LT2_3), 10, 14400, 2, 2, 0, 2, 81, nullptr},
      {4, 1, 1, typeid(CTWL81SMP_RS485_GE2_3_LT3_0), 10, 14400, 2, 2, 0, 2, 81, nullptr},
      {4, 1, 2, typeid(CTWL81SMP_RS485_GE3_0), 6, 14400, 2, 2, 0, 2, 81,
       "Model = TWL 81 SMP RS-485\r\nFirmware 3.0 and higher\r\n"},
      {4, 2, 0, typeid(CTWL81IMP_GE2_0), 10, 14400, 2, 2, 0, 3, 81, nullptr},
      {4, 2, 1, typeid(CTWL81IMP_GE3_0), 6, 14400, 2, 2, 2, 3, 81, nullptr},
      {4, 2, 2, typeid(CTWL81IMP_GE4_0), 6, 14400, 1, 2, 2, 3, 81,
       "Model = TWL 81 IMP\r\nFirmware 4.0 and higher\r\n"},
      {5, 0, 3, typeid(CTWL81SMP_IDO_RS232_GE1_0), 10, 21600, 1, 1, 0, 5, 81,
       "Model = TWL 81 SMP IDO RS-232\r\nFirmware \r\n"},
      {5, 2, 0, typeid(CTWL81IMP_IDO_GE4_0), 10, 21600, -1, 2, 0, 4, 81,
       "Model = TWL 81 IMP IDO\r\nFirmware 4.0 (prototype version, 2009)\r\n"},
      {5, 2, 1, typeid(CTWL81IMP_IDO_GE1_1__2010), 10, 21600, 1, 1, 0, 4, 81,
       "Model = TWL 81 IMP IDO\r\nFirmware 1.1 and higher (production version, 2010 & later)\r\n"},
      {6, 0, 0, typeid(CTWL81_SMP_ODO), 10, 21600, 1, 1, 0, 5, 81,
       "Model = TWL 81 SMP ODO RS-232\r\nFirmware 1.0 and higher\r\n"},
      {6, 2, 5, typeid(CTWL81_IMP_ODO), 10, 21600, 1, 1, 0, 4, 81,
       "Model = TWL 81 IMP ODO\r\nFirmware \r\n"},
      {7, 0, 0, typeid(CTWL83_RS232_LT2_0), 0, 14400, 2, 2, 0, 1, 83,
       "Model = TWL 83 RS-232\r\nFirmware less than 2.0\r\n"},
      {7, 0, 1, typeid(CTWL83_RS232_GE2_0_LT3_1), 0, 14400, 2, 2, 0, 1, 83, nullptr},
      {7, 0, 2, typeid(CTWL83_RS232_GE3_1), 0, 14400, 2, 2, 0, 1, 83, nullptr},
      {7, 2, 0, typeid(CTWL83_IM_LT1_1), 10, 14400, 1, 2, 0, 3, 83, nullptr},
      {7, 2, 1, typeid(CTWL83_IM_GE1_1), 10, 14400, 1, 2, 0, 3, 83,
       "Model = TWL 83 IM\r\nFirmware 1.1 and higher\r\n"},
  };
  for (const FactoryCase& c : cases) {
    // Adds the three arguments to any failure message of this round; without it a failure would
    // not say which row it came from.
    SCOPED_TRACE(testing::Message() << c.model << "," << c.comm << "," << c.firmware);
    int created = 0;
    auto instrument = Create(c.model, c.comm, c.firmware, &created);
    // Has to be an ASSERT: the lines below dereference the pointer, so the test must stop on null.
    ASSERT_NE(instrument, nullptr);
    // typeid on the dereferenced pointer gives the class of the object itself, not of the base
    // pointer. The match is exact, so a class derived from the expected one fails too.
    EXPECT_EQ(std::type_index(typeid(*instrument)), c.type);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(instrument->GetInstrumentNumber(), c.model);
    EXPECT_EQ(instrument->GetCommType(), c.comm);
    EXPECT_EQ(instrument->GetFirmwareRev(), c.firmware);
    // The table holds plain ints, and the cast avoids comparing signed with unsigned. A negative
    // limit in a row would turn into a huge number.
    EXPECT_EQ(instrument->GetMinSampleInterval(), static_cast<unsigned>(c.minInterval));
    EXPECT_EQ(instrument->GetMaxSampleInterval(), static_cast<unsigned>(c.maxInterval));
    EXPECT_EQ(instrument->GetBatterySelect(), c.batteries);
    EXPECT_EQ(instrument->GetPressureSelect(), c.pressures);
    EXPECT_EQ(instrument->GetPumpSelect(), c.pumps);
    EXPECT_EQ(instrument->GetRealTimeComms(), c.realTimeComms);
    EXPECT_EQ(instrument->GetSampleParameterForm(), c.form);
    // No sensor is chosen yet at this point, for any class in the table; -1 is not a valid index
    // into m_pressureSensors.
    EXPECT_EQ(instrument->GetPressureSensorIndex(), -1);
    // Guards the comparison as well as skipping it, since a null pointer must not be compared with
    // a string.
    if (c.name) {
      EXPECT_EQ(instrument->GetName(), c.name);
    }
  }
}

// Separates two outcomes that the flag alone can't: both the logger and a refused combination
// leave it at -7, so only the pointer tells whether an instrument was made.
TEST(EnduranceFactory, UnknownCombinationsGiveNoObjectAndTheLoggerLeavesTheFlag) {
  int created = 0;
  // The interface -5 and firmware 99 are ignored for model 8: the logger comes back with its own 3
  // and 0.
  auto logger = Create(8, -5, 99, &created);
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(std::type_index(typeid(*logger)), std::type_index(typeid(CTWL97)));
  EXPECT_EQ(created, -7);
  EXPECT_EQ(logger->GetCommType(), 3);
  EXPECT_EQ(logger->GetFirmwareRev(), 0);
  EXPECT_EQ(logger->GetName(), "TWL 97 Temperature Logger");

  // Each row breaks one argument. {1, 0, 4} is one past the last of four ranges, {1, 3, 0} has an
  // interface that model 1 lacks, {3, 0, -1} is below the first range, and {9, 0, 0} and {-1, 0,
  // 0} lie on either side of the known models.
  const int none[][3] = {{1, 0, 4}, {1, 3, 0}, {2, 0, 3}, {3, 3, 0}, {3, 0, -1}, {4, 2, 3},
                         {5, 1, 0}, {5, 2, 2}, {6, 1, 0}, {7, 1, 0}, {7, 2, 2}, {9, 0, 0},
                         {-1, 0, 0}};
  for (const auto& c : none) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
    EXPECT_EQ(Create(c[0], c[1], c[2], &created), nullptr);
    // Create starts from a fresh -7 every time, so this looks at the present call and not at a
    // value left by the one before.
    EXPECT_EQ(created, -7);
  }
}

// Uses a single instrument and overwrites its public fields, which shows that the short names
// follow the current field values and not the class that was built.
TEST(EnduranceFactory, ShortNamesAndTexts) {
  const char* models[] = {"TWL66",          "TWL66plus", "TWL69plus", "TWL81",
                          "TWL81_PUMP",     "TWL81_PUMP_IDO", "TWL81_PUMP_ODO", "TWL83", "TWL97"};
  // This combination has limits of 6 and 14400 seconds, which the warning text at the end of the
  // test repeats.
  auto instrument = Create(3, 0, 4);
  // Runs one step past both ends, where the name must be empty. The range test in the expected
  // value also keeps -1 and 9 from indexing the array.
  for (int i = -1; i <= 9; ++i) {
    instrument->m_nInstrumentNumber = i;
    EXPECT_EQ(instrument->GetModelShortName(), (i >= 0 && i <= 8) ? models[i] : "");
    // True for models 3 to 6, so the pumped, IDO and ODO variants count as well as the plain 81.
    EXPECT_EQ(instrument->IsTWL81(), i >= 3 && i <= 6);
  }
  const char* comms[] = {"RS-232", "RS-485", "IM", "USB"};
  for (int i = -1; i <= 4; ++i) {
    instrument->m_nCommType = i;
    EXPECT_EQ(instrument->GetCommShortName(), (i >= 0 && i <= 3) ? comms[i] : "");
  }
  const char* types81[] = {"Autonomous", "Polled", "Serial Sync", ""};
  const char* types83[] = {"Autonomous Interval", "Autonomous Continuous", "Polled Low Power",
                           "Polled High Power", ""};
  // Both fields get the same number, but the lists differ in length: 3 is already unknown to the
  // 81, while the 83 still has "Polled High Power" there and runs out at 4. The index for the 81
  // is therefore held at its last, empty entry.
  for (int i = 0; i <= 4; ++i) {
    instrument->m_nSamplingType = i;
    instrument->m_nSampleMode = i;
    EXPECT_EQ(instrument->GetTWL81SampleTypeString(), types81[i < 3 ? i : 3]);
    EXPECT_EQ(instrument->GetTWL83SampleTypeString(), types83[i]);
  }
  // By now the loops have left the model at 9 and the interface at 4, yet the limits are still
  // those set at construction.
  EXPECT_EQ(instrument->GetSampleIntervalWarn(), "Sample interval must be between 6 and 14400 seconds.");
  EXPECT_EQ(instrument->GetNCycleWarn(), "NCycles must be between 1 and 100 seconds");
  EXPECT_EQ(instrument->GetNAvgWarn(), "NAvg must be between 1 and 100");
}

// The counts and texts come from static functions, so no instrument is needed. The counts must
// agree with the factory: model 3 on interface 0 has five ranges, matching firmware 0 to 4 in the
// class table.
TEST(EquipmentList, RangeCountsAndTexts) {
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(3, 0), 5);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(1, 0), 4);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(5, 2), 2);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(5, 1), 0);
  // The logger has no firmware ranges, although the factory does create it; a count of 0 doesn't
  // mean that the model is unknown.
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(8, 3), 0);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(9, 0), 0);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(-1, 0), 0);
  EXPECT_EQ(CEquipmentList::GetNumberOfFirmwareRevs(3, -1), 0);

  struct Text {
    int model, comm, rev;
    bool shortForm;
    const char* text;
  };
  // The long form is one line; the short form moves the power option to a second line and
  // capitalises it. Range numbers are per model: the external power range is 2 for model 4 but 3
  // for model 3. The trailing space in "4.0 " and "1.1 and higher " is part of the expected text.
  // Numbers outside the ranges give an empty string.
  const Text texts[] = {
      {0, 0, 0, false, "all revisions"},
      {1, 0, 2, false, "2.4c and higher, less than 2.5"},
      {4, 0, 1, false, "2.6 and higher, less than 3.0, no external power option"},
      {4, 0, 1, true, "2.6 and higher, less than 3.0\r\nNo External Power Option"},
      {4, 0, 2, true, "2.6 and higher, less than 3.0\r\nExternal Power Option"},
      {3, 0, 3, true, "2.6 and higher, less than 3.0\r\nExternal Power Option"},
      {5, 2, 0, true, "4.0 "},
      {5, 2, 1, true, "1.1 and higher "},
      {4, 0, 3, true, "3.0 and higher, less than 4.0"},
      {7, 2, 1, false, "1.1 and higher"},
      {7, 2, 2, false, ""},
      {7, 2, -1, true, ""},
      {8, 3, 0, false, ""},
      {9, 0, 0, false, ""},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(testing::Message() << t.model << "," << t.comm << "," << t.rev);
    EXPECT_EQ(CEquipmentList::GetFirmwareVersionString(t.model, t.comm, t.rev, t.shortForm), t.text);
  }
}

// Pins the positions of table entries as well as their contents, because a choice is kept as an
// index: kWizardScript, for one, writes battery 1 with the comment "Lithium (42 Amp-hr)".
// Reordering a table would change what a stored number selects.
TEST(EnduranceFactory, OxbowTablesAndPressureOverrides) {
  auto twl66 = Create(0, 0, 0);
  EXPECT_EQ(twl66->m_pressureSensors[2].strName, "Digiquartz");
  EXPECT_DOUBLE_EQ(twl66->m_pressureSensors[2].dValue, 0.245);
  EXPECT_EQ(twl66->m_pumps[3].strName, "8T Low Pwr 2000 RPM");
  EXPECT_EQ(twl66->m_batteries[1].strName, "Lithium (42 Amp-hr)");
  EXPECT_EQ(twl66->m_nMaxAuxSensors, 4);
  EXPECT_EQ(twl66->GetNeedsDeploymentTemp(), 1);
  EXPECT_EQ(twl66->GetHasNCyles(), 0);

  auto rs232 = Create(1, 0, 3);
  EXPECT_EQ(rs232->m_nParosIntegrationTime, 1);
  EXPECT_EQ(rs232->GetHasDelayAfterSampling(), 1);
  // Stops the test before entry 6 is read if the list has another length. Names and currents are
  // parallel lists joined by index, and the currents are text, not numbers.
  ASSERT_EQ(rs232->m_arrAuxSensorNames.size(), 8u);
  EXPECT_EQ(rs232->m_arrAuxSensorNames[6], "TWL 98");
  EXPECT_EQ(rs232->m_arrAuxSensorCurrents[6], "0.035");

  // The sixth type of this firmware is "Other", and it starts with no current.
  auto ge20 = Create(2, 0, 1);
  ASSERT_EQ(ge20->m_arrAuxSensorNames.size(), ge20->m_arrAuxSensorCurrents.size());
  EXPECT_EQ(ge20->m_arrAuxSensorNames[5], "Other");
  EXPECT_EQ(ge20->m_arrAuxSensorCurrents[5], "0.0");
  EXPECT_EQ(ge20->m_nParosIntegrationTime, 0);
  EXPECT_EQ(ge20->m_nDeployedPump, 0);
  EXPECT_EQ(ge20->m_nPumpMode, 1);

  // For this firmware the choice of sensor also resets the sampling values: two cycles, a base
  // time of 2.45 and a demand for even cycle counts.
  ge20->SetPressureSensorIndex(C69Plus::PRESSURE_SENSOR_DIGIQUARTZ);
  EXPECT_EQ(ge20->m_nNCycles, 2);
  EXPECT_DOUBLE_EQ(ge20->m_dBaseSampleTime, 2.45);
  EXPECT_EQ(ge20->GetNeedsEvenNCyles(), 1);
  // Switching back must undo all three, or a user who changed their mind would keep the Digiquartz
  // values with a strain gauge.
  ge20->SetPressureSensorIndex(C69Plus::PRESSURE_SENSOR_STRAIN_GAUGE);
  EXPECT_EQ(ge20->m_nNCycles, 1);
  EXPECT_DOUBLE_EQ(ge20->m_dBaseSampleTime, 2.5);
  EXPECT_EQ(ge20->GetNeedsEvenNCyles(), 0);

  auto im = Create(1, 2, 0);
  EXPECT_EQ(im->GetHasParosIntegration(), 0);
  // Same coupling of sensor and cycles in another class, again tried in both directions.
  im->SetPressureSensorIndex(C66Plus::PRESSURE_SENSOR_DIGIQUARTZ);
  EXPECT_EQ(im->m_nNCycles, 2);
  EXPECT_EQ(im->GetNeedsEvenNCyles(), 1);
  im->SetPressureSensorIndex(C66Plus::PRESSURE_SENSOR_STRAIN_GAUGE);
  EXPECT_EQ(im->m_nNCycles, 1);
  EXPECT_EQ(im->GetNeedsEvenNCyles(), 0);

  // The others only store the index.
  auto ge2 = Create(1, 2, 1);
  ge2->SetPressureSensorIndex(2);
  EXPECT_EQ(ge2->GetPressureSensorIndex(), 2);
  // The cycle count stays at 1, where the class tested just before would have gone to 2.
  EXPECT_EQ(ge2->m_nNCycles, 1);
}

// Compares neighbouring firmware ranges and models whose constructors differ in a few values, so
// that a value copied from one class to another by mistake is caught.
TEST(EnduranceFactory, OxygenAndRecorderConstructorValues) {
  auto ido = Create(5, 2, 1);
  EXPECT_EQ(ido->GetHasIDO(), 1);
  EXPECT_EQ(ido->GetHasAdaptivePumpControl(), 1);
  EXPECT_EQ(ido->GetIsAdaptivePumpControlEnabled(), 1);
  EXPECT_DOUBLE_EQ(ido->m_dQuiescentCurrent, 0.000055);
  EXPECT_EQ(ido->m_pressureSensors[0].strName, "Strain gauge");
  auto odo = Create(6, 0, 0);
  EXPECT_DOUBLE_EQ(odo->GetDeploymentTau(), 5.5);
  auto prototype = Create(5, 2, 0);
  EXPECT_EQ(prototype->GetHasAdaptivePumpControl(), 0);
  // The strain gauge is entry 1 here but entry 0 in the production version above, so a sensor
  // index can't be carried over between the two.
  EXPECT_EQ(prototype->m_pressureSensors[1].strName, "Strain gauge");

  auto im83 = Create(7, 2, 1);
  EXPECT_EQ(im83->GetDeployedBattery(), 0);
  // Entry 1 is "TWL Custom" for this recorder and "Alkaline" for the RS-232 one below; a battery
  // index only has meaning together with its class.
  EXPECT_EQ(im83->m_batteries[1].strName, "TWL Custom");
  EXPECT_DOUBLE_EQ(im83->m_dCommTime, 0.0);
  // The temporary instrument lives until the end of the full expression, which is long enough for
  // its member to be read.
  EXPECT_DOUBLE_EQ(Create(7, 2, 0)->m_dCommTime, 0.5);
  auto rs83 = Create(7, 0, 0);
  EXPECT_EQ(rs83->m_batteries[1].strName, "Alkaline");
  EXPECT_EQ(rs83->GetHasNAvg(), 1);

  auto smp = Create(4, 0, 0);
  // Written as a product to show the derating: 8.8 times 0.65 is 5.72, so the table holds the
  // reduced capacity and not the nominal one.
  EXPECT_DOUBLE_EQ(smp->m_batteries[0].dValue, 8.8 * 0.65);
  EXPECT_EQ(smp->m_batteries[1].strName, "TWL Custom");
  EXPECT_EQ(smp->GetSetPumpTime(), 1);
  EXPECT_EQ(Create(3, 1, 0)->GetHasNCyles(), 1);
}

}  // namespace
