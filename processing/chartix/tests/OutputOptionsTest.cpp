/*
 * Checks the output options in three ways: unit conversions on fixed numbers, default sizes
 * against the metrics of the screen the test runs on, and records written to XML and read back.
 * The record test writes a file in the sandbox, alters one attribute in its text and reads it into
 * a fresh object. What that object held beforehand therefore shows whether a field was read or
 * left alone.
 */
#include "processing/chartix/OutputOptions.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/mfc/WinUser.h"
#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/OutputOptionsView.h"
#include "processing/chartix/tests/SetupFixtures.h"

using namespace chartixtest;

TEST(OutputOptions, UnitConversionsUseTheInchFactorOfTheirOwn) {
  EXPECT_DOUBLE_EQ(ConvertUnits(kUnitsInches, kUnitsMillimetres, 8.0), 203.2);
  const double inches = ConvertUnits(kUnitsMillimetres, kUnitsInches, 203.2);
  // Millimetres go to inches by 0.03937008, not by dividing by 25.4, so 203.2 gives 8.000000256
  // and the way back from 8 inches is not exact. The six digits of %g hide the difference.
  EXPECT_NEAR(inches, 8.000000256, 1e-12);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%g", inches);
  EXPECT_STREQ(shown, "8");
  // Points pass through millimetres: 72 points are 25.4 mm, and 25.4 * 0.03937008 is 1.000000032.
  EXPECT_NEAR(ConvertUnits(kUnitsPoints, kUnitsInches, 72.0), 1.000000032, 1e-12);
  EXPECT_NEAR(ConvertUnits(kUnitsInches, kUnitsPoints, 1.0), 72.0 * 25.4 * 0.03937008, 1e-12);
  EXPECT_EQ(ConvertUnits(kUnitsPoints, kUnitsPoints, 7.25), 7.25);
}

TEST(OutputOptions, SizesInHundredthsOfAMillimetreRoundHalfUp) {
  double cx = 0, cy = 0;
  PrintSizeToHiMetric(8.0, 10.0, kUnitsInches, &cx, &cy);
  EXPECT_EQ(cx, 20320.0);
  EXPECT_EQ(cy, 25400.0);
  // 0.004 mm is 0.4 hundredths and drops to 0, while 0.006 mm is 0.6 and rises to 1.
  MetafileSizeToHiMetric(0.004, 0.006, kUnitsMillimetres, &cx, &cy);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(cy, 1.0);
  MetafileSizeToHiMetric(72.0, 36.0, kUnitsPoints, &cx, &cy);
  EXPECT_EQ(cx, 2540.0);
  EXPECT_EQ(cy, 1270.0);
}

TEST(OutputOptions, DefaultsAreHalfTheScreen) {
  // A 1280 by 1024 screen whose device reports 320 by 256 mm.
  EXPECT_DOUBLE_EQ(HalfScreenMillimetres(1280, 1280 / 320.0), 160.0);
  EXPECT_DOUBLE_EQ(HalfScreenMillimetres(1024, 1024 / 256.0), 128.0);
  EXPECT_EQ(HalfScreenPixels(1280), 640);
  EXPECT_EQ(HalfScreenPixels(1024), 512);

  double horizontal = 0, vertical = 0;
  chartix::GetPixelsPerMillimetre(GetDesktopWindow(), &horizontal, &vertical);
  ASSERT_GT(horizontal, 0.0);
  const CPrintOptions print;
  EXPECT_EQ(print.m_Orientation.GetValue(), 1);
  EXPECT_EQ(print.m_PrintFullPage, 1);
  EXPECT_EQ(print.m_OutputUnits.GetValue(), kUnitsMillimetres);
  // The default follows the machine's screen, so the expected size is computed from the same
  // metrics instead of being a constant.
  EXPECT_DOUBLE_EQ(print.m_OutputWidth, HalfScreenMillimetres(GetSystemMetrics(SM_CXSCREEN), horizontal));
  EXPECT_DOUBLE_EQ(print.m_OutputHeight, HalfScreenMillimetres(GetSystemMetrics(SM_CYSCREEN), vertical));
  const CFileOptions image;
  EXPECT_EQ(image.m_OutputWidth, GetSystemMetrics(SM_CXSCREEN) / 2);
  EXPECT_EQ(image.m_OutputHeight, GetSystemMetrics(SM_CYSCREEN) / 2);
}

TEST(OutputOptions, RecordsReadEveryFieldAndKeepTheRefusedOnes) {
  COutputOptionsView view;
  view.m_DataFormat.SetValue(1);
  view.m_JpegSizeFrom.SetValue(2);
  view.m_JpegView.m_OutputWidth = 900;
  view.m_MetafileView.m_OutputUnits.SetValue(kUnitsInches);
  view.m_MetafileView.m_OutputWidth = 6.5;
  const std::string path = Sandboxed("view.xml");
  ASSERT_EQ(WriteRecord(path, "View", view), 0);
  COutputOptionsView read;
  EXPECT_EQ(ReadRecord(path, "View", read), 0);
  EXPECT_TRUE(read == view);

  // A metafile units element without its initial value keeps the units.
  ASSERT_TRUE(EditFile(path, "<OutputUnits value=\"1\" high=\"2\" low=\"0\" initialValue=\"0\"",
                       "<OutputUnits value=\"1\" high=\"2\" low=\"0\""));
  COutputOptionsView partial;
  // The result 1 reports the missing attribute, but the fields after it are still read.
  EXPECT_EQ(ReadRecord(path, "View", partial), 1);
  EXPECT_EQ(partial.m_MetafileView.m_OutputUnits.GetValue(), kUnitsMillimetres);
  EXPECT_EQ(partial.m_MetafileView.m_OutputWidth, 6.5);  // read all the same

  // A print record's orientation of 5 is refused: the value was read.
  CPrintOptions print;
  print.m_Orientation.SetValue(2);
  const std::string printPath = Sandboxed("print.xml");
  ASSERT_EQ(WriteRecord(printPath, "Print", print), 0);
  ASSERT_TRUE(EditFile(printPath, "<Orientation value=\"2\"", "<Orientation value=\"5\""));
  CPrintOptions kept;
  // 0 is neither the constructor's 1, the written 2 nor the edited 5, so finding it afterwards
  // proves the field was not touched.
  kept.m_Orientation.SetValue(0);
  EXPECT_EQ(ReadRecord(printPath, "Print", kept), 0);
  EXPECT_EQ(kept.m_Orientation.GetValue(), 0);
}
