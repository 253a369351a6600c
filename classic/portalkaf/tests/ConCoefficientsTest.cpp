// The pressure coefficients of a CTD's .con file, from the files the
// configuration library writes for the simulated instruments and from small
// files of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/main/ConCoefficients.h"
#include "platform/config/CTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/SensorKinds.h"
#include "platform/instruments/Calibration.h"
#include "platform/testing/Sandbox.h"

using portalkaf::ConFields;
using portalkaf::ECoefficientSet;
using portalkaf::ReadConCoefficients;
using portalkaf::SConCoefficients;

namespace {

// The .con file of a simulated CTD of configuration type `type`, and its configuration.
std::string WriteSimulatedCon(int type, std::unique_ptr<CCTD>* configuration = nullptr) {
  // The path depends on the type alone, so a second call for the same type writes the same file
  // again and returns an equal path.
  std::unique_ptr<CCTD> ctd(CreateCTDObject(type));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string path = (tw::testing::SandboxDir() / ("ctd" + std::to_string(type) + ".con")).string();
  EXPECT_NE(WriteConFile(ctd.get(), path.c_str()), 0) << Config2004::CCTDImportExport::GetLastError();
  // Moved out only now, because WriteConFile still needed the object; a caller that passes no
  // pointer lets it be destroyed on return.
  if (configuration) *configuration = std::move(ctd);
  return path;
}

// Line `n` (from 1) of a file, without its line end.
std::string Line(const std::string& path, int n) {
  const std::string text = tw::testing::ReadFile(path);
  std::size_t start = 0;
  // Each step goes past one CR LF, hence the 2. The file must have at least `n` lines, as a failed
  // find is not caught here.
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// A file of 39 lines of the .con's shape, lines 11, 12, 13, 14 and 39 given.
std::string Synthetic(const std::string& name, const std::string& sensor, const std::string& line12,
                      const std::string& line13, const std::string& line14, const std::string& line39,
                      int lines = 39) {
  std::string text;
  for (int n = 1; n <= lines; ++n) {
    const std::string line = n == 11   ? sensor
                             : n == 12 ? line12
                             : n == 13 ? line13
                             : n == 14 ? line14
                             : n == 39 ? line39
                                       : "line " + std::to_string(n);
    text += line + "\r\n";
  }
  const std::string path = (tw::testing::SandboxDir() / name).string();
  tw::testing::WriteFile(path, text);
  return path;
}

}  // namespace

TEST(ConCoefficients, ATwl69FileGivesItsStrainGaugeCoefficients) {
  std::unique_ptr<CCTD> ctd;
  const std::string path = WriteSimulatedCon(CTD_69, &ctd);
  const SConCoefficients read = ReadConCoefficients(path, ECoefficientSet::kTwl69Or72, "TWL69");
  EXPECT_EQ(read.message, "");
  EXPECT_EQ(read.caption, "Pressure sensor " + Line(path, 11) + " coefficients");
  const std::vector<std::string> line13 = classic::Split(Line(path, 13), ' ');
  ASSERT_EQ(line13.size(), 4u);
  EXPECT_EQ(read.values, (std::vector<std::string>{line13[1], line13[0], line13[3]})) << "A0, A1, A2 as written";
  const auto* pressure = dynamic_cast<const CPressureStrainGaugeSensor*>(
      ctd->GetSensor(ctd->FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0)));
  ASSERT_NE(pressure, nullptr);
  ASSERT_EQ(read.values.size(), 3u);
  // Compared for exact equality with the sensor that was written, so the text in the file has to
  // carry enough digits to give the same number back.
  EXPECT_EQ(classic::NumberOf(read.values[0]), pressure->A0);
  EXPECT_EQ(classic::NumberOf(read.values[1]), pressure->A1);
  EXPECT_EQ(classic::NumberOf(read.values[2]), pressure->A2);
}

TEST(ConCoefficients, TheFilesCodeMustBeATwl69sOrATwl72sAndTheConfiguredCtds) {
  struct SRow {
    int type;
    const char* ctd;
    bool taken;
    std::string message;  // after the path for the first
  };
  // Written ahead of the table because the refusal message begins with this path. The row's own
  // call in the loop writes the same type and so gets the same path.
  const std::string p69plus = WriteSimulatedCon(CTD_69PLUS);
  // Two checks are told apart here: a code that is neither CTD's is refused with the path in the
  // message, while a TWL 69 or TWL 72 code that differs from the configured CTD gets a message
  // naming the file's type.
  for (const SRow& row : std::vector<SRow>{
           {CTD_72, "TWL72", true, ""},
           {CTD_69PLUS, "TWL69", false, p69plus + "is not an TWL69 or TWL72 configuration file"},
           {CTD_69, "TWL72", false, "This .con file is not for an TWL 69, please select another"},
           {CTD_72, "TWL69", false, "This .con file is not for an TWL 72, please select another"},
       }) {
    SCOPED_TRACE(std::to_string(row.type) + " for " + row.ctd);
    const SConCoefficients read = ReadConCoefficients(WriteSimulatedCon(row.type), ECoefficientSet::kTwl69Or72, row.ctd);
    EXPECT_EQ(read.message, row.message);
    EXPECT_EQ(read.values.size(), row.taken ? 3u : 0u) << "the A boxes empty when refused";
    EXPECT_NE(read.caption, "") << "the caption names the sensor whatever the outcome";
  }
}

TEST(ConCoefficients, FieldsCountEveryPairOfBlanksAsOne) {
  struct SRow {
    const char* item;
    std::vector<std::string> fields;
  };
  // Blanks are taken two at a time, and one left over separates too. Five blanks are two pairs and
  // a single, so three separators with two empty fields between them. An empty item gives no
  // fields, not one empty field.
  for (const SRow& row : std::vector<SRow>{{"1 2", {"1", "2"}},
                                           {"1  2", {"1", "2"}},
                                           {"1   2", {"1", "", "2"}},
                                           {"1    2", {"1", "", "2"}},
                                           {"1     2", {"1", "", "", "2"}},
                                           {"", {}}}) {
    EXPECT_EQ(ConFields(row.item), row.fields) << '"' << row.item << '"';
  }
  // Three blanks in item 13 move A2 one field on; blanks and tabs before the first number are dropped.
  const std::string path = Synthetic("blanks.con", "Strain Gauge", "0", " \t1.5   2.5 0 3.5", "0",
                                     "instrument code = 137");
  const SConCoefficients read = ReadConCoefficients(path, ECoefficientSet::kTwl69Or72, "TWL69");
  // The item splits into "1.5", "", "2.5", "0", "3.5"; indexes 1, 0 and 3 then give an empty A0,
  // 1.5 as A1 and 0 as A2.
  EXPECT_EQ(read.values, (std::vector<std::string>{"", "1.5", "0"}));
}

TEST(ConCoefficients, ATwl2plusFileFillsTheTenBoxesWithoutACheck) {
  const std::string path = Synthetic("twl2plus.con", "Digiquartz with Temp Comp", "31.1 -0.002 3.2e-6 0",
                                     "-41000 1.2 17000", "0.038 0 0 0 0 1.0005 -0.01", "instrument code = 999");
  // Code 999 draws no message, since this set does not compare the code with the configured CTD.
  const SConCoefficients read = ReadConCoefficients(path, ECoefficientSet::kTwl2plus, "TWL67plus V2");
  EXPECT_EQ(read.message, "");
  EXPECT_EQ(read.caption, "Pressure sensor Digiquartz with Temp Comp coefficients");
  EXPECT_EQ(read.values, (std::vector<std::string>{"31.1", "-0.002", "3.2e-6", "0", "-41000", "1.2", "17000", "0.038",
                                                   "1.0005", "-0.01"}));
}

TEST(ConCoefficients, ACutOrMissingFileIsToldAndFillsNothing) {
  // Cut after line 20: no code to check.
  const std::string cut = Synthetic("cut.con", "Strain Gauge", "0", "1 2 3 4", "0", "", 20);
  SConCoefficients read = ReadConCoefficients(cut, ECoefficientSet::kTwl69Or72, "TWL69");
  EXPECT_EQ(read.message, cut + "is not an TWL69 or TWL72 configuration file");
  EXPECT_EQ(read.values, std::vector<std::string>{});
  EXPECT_EQ(read.caption, "Pressure sensor Strain Gauge coefficients");
  // Cut before the sensor's line: the caption stays.
  const std::string shorter = Synthetic("shorter.con", "", "", "", "", "", 5);
  read = ReadConCoefficients(shorter, ECoefficientSet::kTwl2plus, "TWL67plus V2");
  // The set that ignores the code still refuses a file that lacks its lines, with wording of its
  // own.
  EXPECT_EQ(read.message, shorter + "is not a TWL 2plus configuration file");
  EXPECT_EQ(read.caption, "");
  // An item 14 without its seventh field.
  const std::string fewer = Synthetic("fewer.con", "Digiquartz", "1 2 3 4", "1 2 3", "1 2 3", "x");
  EXPECT_EQ(ReadConCoefficients(fewer, ECoefficientSet::kTwl2plus, "").values, std::vector<std::string>{});
  // A code that is no number.
  const std::string word = Synthetic("word.con", "Strain Gauge", "0", "1 2 3 4", "0", "instrument code = many");
  // Text where the number belongs ends in the same message as a missing code line.
  EXPECT_EQ(ReadConCoefficients(word, ECoefficientSet::kTwl69Or72, "TWL69").message,
            word + "is not an TWL69 or TWL72 configuration file");
  const std::string missing = (tw::testing::SandboxDir() / "none.con").string();
  read = ReadConCoefficients(missing, ECoefficientSet::kTwl69Or72, "TWL69");
  // Only the beginning is compared; the reason after the colon is left open.
  EXPECT_EQ(read.message.rfind("Error reading " + missing + ": ", 0), 0u) << read.message;
}
