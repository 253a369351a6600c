// Every instrument type through both files and back, equal in every value.
#include <gtest/gtest.h>

#include "platform/config/tests/TestConfigs.h"
#include "platform/testing/Sandbox.h"

using configtest::FullConfiguration;

TEST(ConfigRoundTrip, EveryTypeThroughBothFilesComesBackEqual) {
  for (int type = 0; type < kInstrumentTypeCount; ++type) {
    SCOPED_TRACE("instrument type " + std::to_string(type));
    // A new object shows that the defaults survive both formats; the full configuration does the
    // same for values that were set.
    for (bool full : {false, true}) {
      std::unique_ptr<CCTD> original =
          full ? FullConfiguration(type) : std::unique_ptr<CCTD>(CreateCTDObject(type));
      ASSERT_TRUE(original);
      EXPECT_EQ(original->GetCTD_ID(), type);
      std::string stem = "cfg" + std::to_string(type) + (full ? "full" : "default");
      for (const char* ext : {".xmlcon", ".con"}) {
        std::string path = stem + ext;
        ASSERT_TRUE(WriteConFile(original.get(), path.c_str()))
            << path << ": " << Config2004::CCTDImportExport::GetLastError();
        // Each file is read by a holder of its own, so an object left from the file before cannot
        // pass for the one just read.
        CConfigCTD holder;
        ASSERT_TRUE(holder.SelectConFile(path.c_str())) << path << ": " << holder.GetLastError();
        EXPECT_EQ(holder.m_selCTD_ID, type);
        EXPECT_TRUE(CTD_ObjectsEqual(holder.GetCTD(), original.get())) << path;
        // Writing what was read gives the same bytes again.
        std::string again = stem + "again" + ext;
        ASSERT_TRUE(WriteConFile(holder.GetCTD(), again.c_str()));
        EXPECT_EQ(tw::testing::ReadFile(again), tw::testing::ReadFile(path)) << path;
        std::string report = holder.GetCTD()->GetReportText(path.c_str());
        EXPECT_NE(report.find(original->GetCTD_Name()), std::string::npos);
        EXPECT_NE(report.find("\r\n"), std::string::npos);
      }
    }
  }
}

TEST(ConfigRoundTrip, CopiesAreEqualAndIndependent) {
  for (int type = 0; type < kInstrumentTypeCount; ++type) {
    SCOPED_TRACE("instrument type " + std::to_string(type));
    std::unique_ptr<CCTD> full = FullConfiguration(type);
    std::unique_ptr<CCTD> copy(CreateCTDObject(type));
    // Checked before the copy, so that the equality two lines on cannot come from a comparison
    // that holds for any pair.
    EXPECT_FALSE(CTD_ObjectsEqual(copy.get(), full.get()));
    ASSERT_TRUE(CopyCTDObject(copy.get(), full.get()));
    EXPECT_TRUE(CTD_ObjectsEqual(copy.get(), full.get()));
    copy->GetSensor(0)->SetSerialNum("changed");
    EXPECT_FALSE(CTD_ObjectsEqual(copy.get(), full.get()));
    // The copy must have sensors of its own: text set in it may not appear in the source.
    EXPECT_STRNE(full->GetSensor(0)->GetSerialNum(), "changed");
    // Another type is refused and nothing changes.
    std::unique_ptr<CCTD> other(CreateCTDObject((type + 1) % kInstrumentTypeCount));
    // The remainder wraps the last type round to 0, so the target is of a different type for each
    // pass.
    EXPECT_FALSE(CopyCTDObject(other.get(), full.get()));
  }
  CConfigCTD a;
  // release() gives up the unique_ptr's ownership, so the object belongs to the holder from here
  // on.
  a.SetCTD(FullConfiguration(CTD_69).release());
  CConfigCTD b = a;
  EXPECT_TRUE(CTD_ObjectsEqual(a.GetCTD(), b.GetCTD()));
  // Copying a holder copies its CTD as well: equal values at different addresses, so that the
  // later change through b does not reach a.
  EXPECT_NE(a.GetCTD(), b.GetCTD());
  b.GetCTD()->GetSensor(1)->SetCalDate("1 Jan 2001");
  EXPECT_FALSE(CTD_ObjectsEqual(a.GetCTD(), b.GetCTD()));
}

TEST(ConfigRoundTrip, NumbersAreWrittenExactlyWithThreeDigitExponents) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0e+000"},
               {1.5, "1.5e+000"},
               {-0.1, "-1e-001"},
               {1.0 / 3, "3.333333333333333e-001"},
               {4.9e-324, "5e-324"},
               {1e100, "1e+100"},
               {123456.789, "1.23456789e+005"}};
  for (const Case& c : cases) {
    // The text is the shortest that reads back as the same double, which need not match the
    // literal: 4.9e-324 is the smallest positive double and comes out as "5e-324".
    EXPECT_EQ(FormatReal(c.value), c.text);
    double back = 0;
    ASSERT_TRUE(ParseReal(FormatReal(c.value), back));
    EXPECT_EQ(back, c.value);
  }
  double v = 0;
  for (const char* bad : {"", " 1", "1 ", "1x", "--1", "e5"})
    EXPECT_FALSE(ParseReal(bad, v)) << bad;
  int i = 0;
  // Whole numbers are as strict: no plus sign, no blank, no decimal point, and 99999999999 must be
  // refused because it does not fit an int.
  for (const char* bad : {"", "+1", " 1", "1.0", "99999999999"})
    EXPECT_FALSE(ParseInt(bad, i)) << bad;
}
