#pragma once
// The water a simulated instrument measures and the way it moves through
// it: a small ocean profile (temperature, salinity and oxygen against depth,
// a mixed layer over a thermocline), a cast that soaks at the surface,
// descends to its deepest point and comes back with stops at the bottles,
// and the ship's heave on top of it.
#include <ctime>
#include <vector>

namespace tw::instruments {

struct SOceanProfile {
  double surfaceTemperature = 18.0;  // ITS-90, degrees Celsius
  double deepTemperature = 4.0;
  double thermoclineDepth = 80.0;  // metres, the middle of the thermocline
  double thermoclineThickness = 20.0;
  double surfaceSalinity = 34.2;
  double deepSalinity = 34.9;
  double surfaceOxygen = 6.2;  // ml/l
  double minimumOxygen = 2.4;
  double oxygenMinimumDepth = 600.0;
  double bottomDepth = 2000.0;  // metres

  double Temperature90(double depth) const;
  double Salinity(double depth) const;
  double Oxygen(double depth) const;
  // Downwelling light, chlorophyll, beam attenuation and turbidity.
  double Par(double depth) const;
  double Chlorophyll(double depth) const;
  double BeamAttenuation(double depth) const;
  double Turbidity(double depth) const;
};

struct SCastPlan {
  double interval = 0.0;  // seconds between scans; 0: the configuration's
  double maxDepth = 200.0;
  double descentRate = 1.0;  // m/s
  double ascentRate = 1.0;
  double soakDepth = 5.0;
  double soakSeconds = 20.0;
  double heaveAmplitude = 0.5;  // metres
  double heavePeriod = 8.0;     // seconds
  double pumpDelaySeconds = 5.0;  // the pump starts this long after the cast
  double latitude = 47.60600;
  double longitude = -122.33000;
  // Bottles fired on the way up, at these depths, deepest first; the
  // instrument stops at each for stopSeconds and fires in the middle.
  std::vector<double> bottleDepths;
  double stopSeconds = 30.0;
  time_t startTime = 1709647200;  // 5 March 2024 14:00:00 UTC
  // The instrument's timebase drifts by this fraction per hour (TWL 69).
  double timebaseDriftPerHour = 2e-5;
  int referenceEvery = 24;  // TWL 69: a reference pair after this many data scans
};

// The state of the water and the instrument at one moment.
struct SWaterState {
  double seconds = 0.0;  // since the start of the cast
  double depth = 0.0;    // metres, salt water
  double pressure = 0.0;  // decibars
  double temperature90 = 0.0;
  double salinity = 0.0;
  double conductivity = 0.0;  // S/m
  double oxygen = 0.0;        // ml/l
  double altitude = 0.0;      // metres above the bottom
  double par = 0.0;
  double spar = 0.0;
  double chlorophyll = 0.0;
  double beamAttenuation = 0.0;
  double turbidity = 0.0;
  bool goingUp = false;
};

// The depth of the instrument against time: soak, descent, ascent with the
// bottle stops, heave on top; and where each bottle is fired.
class CCastMotion {
 public:
  explicit CCastMotion(const SCastPlan& plan);
  double Depth(double seconds) const;
  double Duration() const { return m_duration; }
  bool GoingUp(double seconds) const { return seconds >= m_bottomTime; }
  // Seconds since the start at which each bottle fires.
  const std::vector<double>& FiringTimes() const { return m_firings; }

 private:
  double PathDepth(double seconds) const;

  SCastPlan m_plan;
  double m_descentStart = 0.0;
  double m_bottomTime = 0.0;
  double m_duration = 0.0;
  struct SStop {
    double depth, start;
  };
  std::vector<SStop> m_stops;
  std::vector<double> m_firings;
};

// The pressure (decibars) at a depth in salt water at a latitude.
double PressureAtDepth(double depth, double latitude);
// The conductivity (S/m) of water of a salinity, ITS-90 temperature and pressure.
double ConductivityOf(double salinity, double t90, double pressure);

// The water state of the profile at a moment of the cast.
SWaterState WaterAt(const SOceanProfile& ocean, const CCastMotion& motion, const SCastPlan& plan, double seconds);

}  // namespace tw::instruments
