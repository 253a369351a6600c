/*
 * Converts temperature scales, computes the two contour variables and traces one contour line
 * through a rectangle of temperature and salinity. ComputeContourEndpoints first scans the four
 * edges for crossings, then picks a range of temperature or salinity, spaces the points evenly
 * over it and solves for the other coordinate by secant search. Scans and searches both evaluate
 * ComputeContourVariable, so a point is solved for the same quantity that decided the crossing. No
 * state is kept between calls.
 */
#include "libs/plotroutines/TSRoutines.h"

#include <cmath>

#include "tools/seawater/TarnwellCalculator.h"

namespace TWPlot {

// Fahrenheit is brought to Celsius before the factor 1.00024 is divided out, because the factor
// relates Celsius values; FromTemperature90 takes the same steps in reverse order.
double ToTemperature90(double value, int unit) {
  switch (unit) {
    case kUnitIpts68C: return value / 1.00024;
    case kUnitIpts68F: return ((value - 32.0) / 1.8) / 1.00024;
    case kUnitIts90F: return (value - 32.0) / 1.8;
    default: return value;
  }
}

double FromTemperature90(double value, int unit) {
  switch (unit) {
    case kUnitIpts68C: return value * 1.00024;
    case kUnitIpts68F: return value * 1.00024 * 1.8 + 32.0;
    case kUnitIts90F: return value * 1.8 + 32.0;
    default: return value;
  }
}

double ComputeSigmaEOS80(double salinity, double temperature90, double pressure) {
  // The seawater library takes IPTS-68 and decibars and treats S <= 0 as 1e-6.
  return nsTWLCalc::Density(salinity, temperature90 * 1.00024, pressure);
}

// Adding 1000 turns the anomaly back into a density: a sigma of 25 gives (1000 / 1025 - 0.97266) *
// 100000, about 295.
double ComputeSpecificVolumeAnomaly(double salinity, double temperature90) {
  const double sigma = ComputeSigmaEOS80(salinity, temperature90, 0.0);
  return (1000.0 / (sigma + 1000.0) - 0.97266) * 100000.0;
}

double ComputeContourVariable(double salinity, double temperature90, int variable) {
  return variable != 0 ? ComputeSpecificVolumeAnomaly(salinity, temperature90)
                       : ComputeSigmaEOS80(salinity, temperature90, 0.0);
}

namespace {

// Follows the straight line through the last two points to where it meets zero. The starts are
// first guesses and not limits, so an estimate may leave the range between them.
template <class Residual>
double Secant(double x0, double x1, Residual residual) {
  double f0 = residual(x0), f1 = residual(x1);
  for (int i = 0; i < 9999; ++i) {
    // Equal residuals would divide by zero; a step of 0 ends the search at the current estimate
    // instead.
    const double step = f1 == f0 ? 0.0 : f1 * (x1 - x0) / (f1 - f0);
    x0 = x1;
    f0 = f1;
    x1 -= step;
    // Written as a negation so that a NaN step, for which the comparison is false, ends the loop
    // too.
    if (!(std::fabs(step) > 1e-9)) break;
    f1 = residual(x1);
  }
  return x1;
}

}  // namespace

double FindSalinityForContour(double temperature90, double value, int variable) {
  return Secant(40.0, 20.0, [&](double s) { return ComputeContourVariable(s, temperature90, variable) - value; });
}

double FindTemperatureForContour(double salinity, double value, int variable) {
  return Secant(30.0, 0.0, [&](double t) { return ComputeContourVariable(salinity, t, variable) - value; });
}

int ComputeContourEndpoints(double value, double tMin, double tMax, double sMin, double sMax, int n,
                            double* temperatures, double* salinities, int variable) {
  // An edge is crossed when the variable along it reaches the value from
  // both sides.
  auto crossed = [&](auto at, double from, double to) {
    bool below = false, above = false;
    // Samples every 0.001 with the upper end left out, so an edge whose range is empty counts as
    // not crossed. A sample equal to the value sets both flags at once.
    for (double x = from; x < to; x += 0.001) {
      const double v = at(x);
      below = below || v <= value;
      above = above || v >= value;
      if (below && above) return true;
    }
    return false;
  };
  const bool bottom = crossed([&](double s) { return ComputeContourVariable(s, tMin, variable); }, sMin, sMax);
  const bool top = crossed([&](double s) { return ComputeContourVariable(s, tMax, variable); }, sMin, sMax);
  const bool left = crossed([&](double t) { return ComputeContourVariable(sMin, t, variable); }, tMin, tMax);
  const bool right = crossed([&](double t) { return ComputeContourVariable(sMax, t, variable); }, tMin, tMax);
  if (n < 1) return 0;

  double from = 0, to = 0;
  // The first matching pair decides, which matters when a line through a corner marks more than
  // two edges.
  if (bottom && top) from = tMin, to = tMax;
  else if (bottom && left) from = tMin, to = FindTemperatureForContour(sMin, value, variable);
  else if (bottom && right) from = tMin, to = FindTemperatureForContour(sMax, value, variable);
  else if (top && left) from = FindTemperatureForContour(sMin, value, variable), to = tMax;
  else if (top && right) from = FindTemperatureForContour(sMax, value, variable), to = tMax;
  else if (left && right) {
    // Here salinity is the coordinate known at both ends, so it is spaced evenly and the
    // temperature is solved for.
    const double step = n > 1 ? (sMax - sMin) / (n - 1) : 0.0;
    for (int i = 0; i < n; ++i) {
      salinities[i] = sMin + i * step;
      temperatures[i] = FindTemperatureForContour(salinities[i], value, variable);
    }
    return n;
  } else {
    return 0;
  }
  // From 10 to 20 with n = 5 the step is 2.5 and the last point falls on 20; a single point has no
  // interval and stays at the start.
  const double step = n > 1 ? (to - from) / (n - 1) : 0.0;
  for (int i = 0; i < n; ++i) {
    temperatures[i] = from + i * step;
    salinities[i] = FindSalinityForContour(temperatures[i], value, variable);
  }
  return n;
}

}  // namespace TWPlot
