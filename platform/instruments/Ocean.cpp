/*
 * Simulates the water a cast passes through and the instrument's path through it. CCastMotion
 * turns a plan into a timetable once, in its constructor, and then gives the depth at any second.
 * WaterAt takes that depth, derives the pressure from it and asks the ocean profile for the other
 * quantities, so the values of one moment belong together.
 */
#include "platform/instruments/Ocean.h"

#include <algorithm>
#include <cmath>

#include "platform/calc/Formulas.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace tw::instruments {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 0 above the layer's middle, 1 below, smoothly across its thickness.
double Below(double depth, double middle, double thickness) {
  // Gives 0.5 at the middle. The lower bound on the thickness avoids a division by zero and turns
  // a layer of no thickness into a near step.
  return 0.5 * (1.0 + std::tanh((depth - middle) / std::max(thickness, 1e-6)));
}

}  // namespace

double SOceanProfile::Temperature90(double depth) const {
  // A mixed layer, the thermocline, then a slow decline towards the deep water.
  const double deep = deepTemperature + (surfaceTemperature - deepTemperature) * 0.25 * std::exp(-depth / 800.0);
  return surfaceTemperature + (deep - surfaceTemperature) * Below(depth, thermoclineDepth, thermoclineThickness);
}

double SOceanProfile::Salinity(double depth) const {
  return surfaceSalinity + (deepSalinity - surfaceSalinity) * Below(depth, thermoclineDepth * 1.2, thermoclineThickness * 2);
}

double SOceanProfile::Oxygen(double depth) const {
  // At the minimum's depth d is 0 and the result is minimumOxygen. At the surface d is -1.67,
  // which brings back about 94% of the difference.
  const double d = (depth - oxygenMinimumDepth) / (0.6 * oxygenMinimumDepth);
  return minimumOxygen + (surfaceOxygen - minimumOxygen) * (1.0 - std::exp(-d * d));
}

double SOceanProfile::Par(double depth) const { return 1500.0 * std::exp(-depth / 15.0) + 0.2; }

double SOceanProfile::Chlorophyll(double depth) const {
  const double d = (depth - thermoclineDepth * 0.8) / 15.0;
  return 0.1 + 2.5 * std::exp(-d * d);
}

// 2.6 is the peak of Chlorophyll (0.1 + 2.5), so the attenuation there is 0.45 + 0.3 = 0.75.
double SOceanProfile::BeamAttenuation(double depth) const { return 0.45 + 0.3 * Chlorophyll(depth) / 2.6; }

double SOceanProfile::Turbidity(double depth) const { return 0.5 + 0.02 * depth / 10.0; }

CCastMotion::CCastMotion(const SCastPlan& plan) : m_plan(plan) {
  // These limits change the object's own copy of the plan. They keep the divisions below away from
  // zero and the bottom at least 1 m under the soak.
  m_plan.descentRate = std::max(m_plan.descentRate, 0.01);
  m_plan.ascentRate = std::max(m_plan.ascentRate, 0.01);
  m_plan.maxDepth = std::max(m_plan.maxDepth, m_plan.soakDepth + 1.0);
  const double toSoak = m_plan.soakDepth / m_plan.descentRate;
  m_descentStart = toSoak + m_plan.soakSeconds;
  m_bottomTime = m_descentStart + (m_plan.maxDepth - m_plan.soakDepth) / m_plan.descentRate;
  std::vector<double> depths = m_plan.bottleDepths;
  // Deepest first, the order in which the ascent meets them; the travel times below would turn
  // negative otherwise.
  std::sort(depths.begin(), depths.end(), std::greater<double>());
  double t = m_bottomTime;
  double from = m_plan.maxDepth;
  for (double d : depths) {
    d = std::clamp(d, 0.5, m_plan.maxDepth);
    t += (from - d) / m_plan.ascentRate;
    m_stops.push_back({d, t});
    // The bottle fires halfway through its stop. Rising at 1 m/s from 100 m to a 30 s stop at 60
    // m, the stop starts 40 s after the bottom time, the firing comes at 55 s and the ascent
    // resumes at 70 s.
    m_firings.push_back(t + m_plan.stopSeconds / 2.0);
    t += m_plan.stopSeconds;
    from = d;
  }
  m_duration = t + from / m_plan.ascentRate;
}

// Replays the legs the constructor timed, from the same rates and stops, so a change to one must
// be made in the other or the depth will jump.
double CCastMotion::PathDepth(double s) const {
  if (s <= 0.0) return 0.0;
  const double toSoak = m_plan.soakDepth / m_plan.descentRate;
  if (s < toSoak) return s * m_plan.descentRate;
  if (s < m_descentStart) return m_plan.soakDepth;
  if (s < m_bottomTime) return m_plan.soakDepth + (s - m_descentStart) * m_plan.descentRate;
  double t = m_bottomTime;
  double from = m_plan.maxDepth;
  for (const SStop& stop : m_stops) {
    if (s < stop.start) return from - (s - t) * m_plan.ascentRate;
    if (s < stop.start + m_plan.stopSeconds) return stop.depth;
    t = stop.start + m_plan.stopSeconds;
    from = stop.depth;
  }
  return std::max(0.0, from - (s - t) * m_plan.ascentRate);
}

double CCastMotion::Depth(double s) const {
  const double heave =
      m_plan.heavePeriod > 0.0 ? m_plan.heaveAmplitude * std::sin(2.0 * kPi * s / m_plan.heavePeriod) : 0.0;
  // Heave can lift the instrument above its path, but the depth never goes under 0.3 m, even
  // before the start and after the end.
  return std::max(0.3, PathDepth(s) + heave);
}

double PressureAtDepth(double depth, double latitude) {
  // Depth grows with pressure: halve the bracket until it is exact enough.
  double low = 0.0, high = depth * 1.1 + 10.0;
  // Eighty halvings shrink the bracket beyond what a double can resolve, so the loop needs no test
  // of its own for convergence.
  for (int i = 0; i < 80; ++i) {
    const double mid = 0.5 * (low + high);
    (Depth(1, mid, latitude) < depth ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

double ConductivityOf(double salinity, double t90, double pressure) {
  // Practical salinity is defined on the 1968 temperature scale, hence the conversion from the
  // 1990 one.
  return nsTWLCalc::Secant(3.0, 4.5, 1e-12, salinity, CalcCTD::T90ToT68(t90), pressure);
}

SWaterState WaterAt(const SOceanProfile& ocean, const CCastMotion& motion, const SCastPlan& plan, double seconds) {
  SWaterState w;
  w.seconds = seconds;
  w.depth = motion.Depth(seconds);
  // The order counts: pressure needs the depth, and conductivity needs salinity, temperature and
  // pressure.
  w.pressure = PressureAtDepth(w.depth, plan.latitude);
  w.temperature90 = ocean.Temperature90(w.depth);
  w.salinity = ocean.Salinity(w.depth);
  w.conductivity = ConductivityOf(w.salinity, w.temperature90, w.pressure);
  w.oxygen = ocean.Oxygen(w.depth);
  w.altitude = std::max(0.0, ocean.bottomDepth - w.depth);
  w.par = ocean.Par(w.depth);
  w.spar = 1500.0;
  w.chlorophyll = ocean.Chlorophyll(w.depth);
  w.beamAttenuation = ocean.BeamAttenuation(w.depth);
  w.turbidity = ocean.Turbidity(w.depth);
  w.goingUp = motion.GoingUp(seconds);
  return w;
}

}  // namespace tw::instruments
