#pragma once
// Calibration of a pH sensor: a least-squares line of output voltage against
// pH, measured in buffer solutions at one temperature, whose slope the Nernst
// factor at that temperature turns into the sensor's slope.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tw::phcalfit {

// Volts per kelvin and pH unit.
inline constexpr double kNernstFactor = 0.000198416;

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoFit = 1;        // bad input or a determinant of 0
inline constexpr int kExitReportFailed = 2;  // fitted, but the report file was not written

struct Buffer {
  double pH = 0;
  double vout = 0;
};

struct Sums {
  double kelvin = 0;
  double sx = 0, sv = 0, sxv = 0, sxx = 0;  // with x = pH - 7
  double determinant = 0;
};

struct Fit {
  double lineSlope = 0;  // volts per pH unit
  double offset = 0;     // volts at pH 7
  double pHslope = 0;
  std::vector<double> residuals;
};

Sums ComputeSums(const std::vector<Buffer>& buffers, double celsius);

// Empty when the determinant is exactly 0 (fewer than two distinct pH values).
std::optional<Fit> FitBuffers(const std::vector<Buffer>& buffers, const Sums& sums);

// The whole program: the dialogue on `console`/`out` and the report file
// "PhCalFit_out.txt" in the current folder.
int Run(std::istream& console, std::ostream& out);

}  // namespace tw::phcalfit
