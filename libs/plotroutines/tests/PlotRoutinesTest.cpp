#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/plotroutines/OutputSizes.h"
#include "libs/plotroutines/TSRoutines.h"

using namespace TWPlot;

TEST(TSRoutines, DensityAnomalyMatchesTheEquationOfStateCheckValues) {
  EXPECT_NEAR(ComputeSigmaEOS80(35, 24.994, 0), 23.343, 0.0005);
  EXPECT_NEAR(ComputeSigmaEOS80(35, 24.994, 10000), 62.538, 0.0005);
  EXPECT_NEAR(ComputeSigmaEOS80(35, 0, 0), 28.106, 0.0005);
  // A salinity of 0 or less is computed as 0.000001.
  EXPECT_DOUBLE_EQ(ComputeSigmaEOS80(0, 10, 0), ComputeSigmaEOS80(-3, 10, 0));
  EXPECT_DOUBLE_EQ(ComputeSigmaEOS80(0, 10, 0), ComputeSigmaEOS80(0.000001, 10, 0));
  // The specific volume anomaly rests on the rounded standard ocean.
  EXPECT_NEAR(ComputeSpecificVolumeAnomaly(35, 0), (1000 / (ComputeSigmaEOS80(35, 0, 0) + 1000) - 0.97266) * 1e5,
              1e-9);
  EXPECT_EQ(ComputeContourVariable(34, 5, 0), ComputeSigmaEOS80(34, 5, 0));
  EXPECT_EQ(ComputeContourVariable(34, 5, 1), ComputeSpecificVolumeAnomaly(34, 5));
}

TEST(TSRoutines, RootSearchesFindTheContourValue) {
  EXPECT_NEAR(FindSalinityForContour(10, 26.0, 0), 33.780857, 5e-7);
  const double t = FindTemperatureForContour(34.5, 27.0, 0);
  EXPECT_NEAR(ComputeSigmaEOS80(34.5, t, 0), 27.0, 1e-9);
  const double s = FindSalinityForContour(12, 150.0, 1);
  EXPECT_NEAR(ComputeSpecificVolumeAnomaly(s, 12), 150.0, 1e-7);
}

// Density grows with salinity and falls with temperature, so a line of
// constant density runs from the left or bottom edge of a box to its top or
// right edge; the table picks a box and value for each pair.
TEST(TSRoutines, ContourEndPointsLieOnTheContourBetweenTheEdgesItCrosses) {
  struct Case {
    double value, tMin, tMax, sMin, sMax;
    const char* edges;
  };
  const Case cases[] = {
      {26.0, 5, 6, 30, 38, "bottom-top"},
      {27.0, 10, 20, 33, 36, "bottom-right"},
      {24.0, 10, 20, 33, 36, "left-top"},
      {25.0, 0, 30, 34, 35, "left-right"},
  };
  for (const Case& c : cases) {
    const std::string edges = c.edges;
    SCOPED_TRACE(edges);
    std::vector<double> t(40), s(40);
    ASSERT_EQ(ComputeContourEndpoints(c.value, c.tMin, c.tMax, c.sMin, c.sMax, 40, t.data(), s.data(), 0), 40);
    for (int i = 0; i < 40; ++i) {
      EXPECT_NEAR(ComputeContourVariable(s[i], t[i], 0), c.value, 1e-6);
      EXPECT_GE(t[i], c.tMin - 1e-6);
      EXPECT_LE(t[i], c.tMax + 1e-6);
      EXPECT_GE(s[i], c.sMin - 1e-6);
      EXPECT_LE(s[i], c.sMax + 1e-6);
    }
    if (edges == "left-right") {  // evenly spaced in salinity from edge to edge
      EXPECT_DOUBLE_EQ(s.front(), c.sMin);
      EXPECT_DOUBLE_EQ(s.back(), c.sMax);
      EXPECT_NEAR(s[1] - s[0], (c.sMax - c.sMin) / 39, 1e-12);
    } else {  // evenly spaced in temperature
      EXPECT_NEAR(t[1] - t[0], (t.back() - t.front()) / 39, 1e-12);
      const bool fromBottom = edges.rfind("bottom", 0) == 0;
      const bool toTop = edges.find("top") != std::string::npos;
      if (fromBottom) EXPECT_EQ(t.front(), c.tMin);
      else EXPECT_NEAR(s.front(), c.sMin, 1e-6);
      if (toTop) EXPECT_EQ(t.back(), c.tMax);
      else EXPECT_NEAR(s.back(), c.sMax, 1e-6);
    }
  }
  // Everywhere denser than the value: no line, and the arrays stay untouched.
  std::vector<double> t(10, -1), s(10, -1);
  EXPECT_EQ(ComputeContourEndpoints(5.0, 0, 10, 33, 36, 10, t.data(), s.data(), 0), 0);
  EXPECT_EQ(t[0], -1);
}

TEST(TSRoutines, FahrenheitRangesRoundTripExactly) {
  for (int unit : {kUnitIpts68F, kUnitIts90F, kUnitIpts68C, 6}) {
    for (double display : {32.0, 50.0, 86.0, -5.0}) {
      SCOPED_TRACE(unit);
      EXPECT_NEAR(FromTemperature90(ToTemperature90(display, unit), unit), display, 1e-12);
    }
  }
  EXPECT_DOUBLE_EQ(ToTemperature90(50.0, kUnitIts90F), 10.0);
  EXPECT_DOUBLE_EQ(ToTemperature90(10.0, 6), 10.0);
}

TEST(OutputSizes, UnitsAndHundredthsOfAMillimetre) {
  EXPECT_NEAR(ConvertOutputUnits(1.0, kUnitsInches, kUnitsPoints), 72.27, 5e-5);
  EXPECT_EQ(ConvertOutputUnits(7.5, kUnitsPoints, kUnitsPoints), 7.5);
  EXPECT_DOUBLE_EQ(ConvertOutputUnits(2.0, kUnitsInches, kUnitsMillimetres), 50.8);
  double cx = 0, cy = 0;
  SizeToHiMetric(72.0, 36.0, kUnitsPoints, &cx, &cy);
  EXPECT_EQ(cx, 2540.0);
  EXPECT_EQ(cy, 1270.0);
  SizeToHiMetric(100.0, 50.004, kUnitsMillimetres, &cx, &cy);
  EXPECT_EQ(cx, 10000.0);
  EXPECT_EQ(cy, 5000.0);
  SizeToHiMetric(1.0, 0.0, kUnitsInches, &cx, &cy);
  EXPECT_EQ(cx, 2540.0);
  EXPECT_EQ(cy, 0.0);
}
