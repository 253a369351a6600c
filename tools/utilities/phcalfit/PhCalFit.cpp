#include "tools/utilities/phcalfit/PhCalFit.h"

#include <cstdlib>
#include <iostream>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"

namespace tw::phcalfit {
namespace {

using tw::os::CrtFormat;

constexpr const char* kReportName = "PhCalFit_out.txt";

// A console line without its line end; false at the end of the input.
bool ReadLine(std::istream& console, std::string& line) {
  if (!std::getline(console, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The number a line begins with (after blanks), as "%lf" reads it.
std::optional<double> LeadingNumber(const std::string& line) {
  const char* start = line.c_str();
  char* end = nullptr;
  double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  return value;
}

// The block of residuals, which both the console and the report show.
std::string ResidualBlock(const std::vector<Buffer>& buffers, const Fit& fit) {
  std::string block = "\nresiduals:\n\n    pH       Vout       res\n\n";
  for (std::size_t i = 0; i < buffers.size(); ++i)
    block += CrtFormat("%7.2f", buffers[i].pH) +
             CrtFormat("%11.3f%11.3f\n", buffers[i].vout, fit.residuals[i]);
  return block;
}

}  // namespace

Sums ComputeSums(const std::vector<Buffer>& buffers, double celsius) {
  Sums s;
  s.kelvin = celsius + 273.15;
  for (const auto& b : buffers) {
    double x = b.pH - 7.0;
    s.sx += x;
    s.sv += b.vout;
    s.sxv += x * b.vout;
    s.sxx += x * x;
  }
  double n = static_cast<double>(buffers.size());
  s.determinant = n * s.sxx - s.sx * s.sx;
  return s;
}

std::optional<Fit> FitBuffers(const std::vector<Buffer>& buffers, const Sums& s) {
  if (s.determinant == 0.0) return std::nullopt;
  double n = static_cast<double>(buffers.size());
  Fit fit;
  fit.lineSlope = (n * s.sxv - s.sv * s.sx) / s.determinant;
  fit.offset = (s.sxx * s.sv - s.sxv * s.sx) / s.determinant;
  fit.pHslope = fit.lineSlope / (s.kelvin * kNernstFactor);
  for (const auto& b : buffers)
    fit.residuals.push_back(
        b.pH - (7.0 + (b.vout - fit.offset) / (s.kelvin * fit.pHslope * kNernstFactor)));
  return fit;
}

int Run(std::istream& console, std::ostream& out) {
  out << "pH fit V 2.1\n";
  out << "pH serial no. = " << std::flush;
  std::string serial;
  if (!(console >> serial)) {
    out << "\nerror --> no serial number entered\n";
    return kExitNoFit;
  }
  out << "temperature (deg C) = " << std::flush;
  std::string line;
  console >> std::ws;
  ReadLine(console, line);
  auto celsius = LeadingNumber(line);
  if (!celsius) {
    out << "\nerror --> temperature must be a number\n";
    return kExitNoFit;
  }

  out << "enter pH and Vout for each buffer\n"
      << "when finished, enter carriage return when prompted for pH value\n\n";
  std::vector<Buffer> buffers;
  for (;;) {
    out << "pH = " << std::flush;
    // The end of the input ends the list as an empty line does.
    if (!ReadLine(console, line) || line.empty()) break;
    Buffer b;
    b.pH = LeadingNumber(line).value_or(0.0);
    out << CrtFormat("Vout for pH %1.2f = ", b.pH) << std::flush;
    if (!ReadLine(console, line)) line.clear();
    b.vout = LeadingNumber(line).value_or(0.0);
    buffers.push_back(b);
  }

  Sums sums = ComputeSums(buffers, *celsius);
  std::string report = CrtFormat("t = %1.6f\na = %1.6f\nb = %1.6f\nc = %1.6f\nd = %1.6f\n",
                                 sums.kelvin, sums.sx, sums.sv, sums.sxv, sums.sxx);
  auto fit = FitBuffers(buffers, sums);
  if (!fit) {
    out << "error --> determinant = 0\n";
  } else {
    report += CrtFormat("deter = %1.6f\nslope = %1.6f\noffset = %1.6f\nfinal slope = %1.6f\n",
                        sums.determinant, fit->lineSlope, fit->offset, fit->pHslope);
    std::string block = ResidualBlock(buffers, *fit);
    report += block;
    out << "\n\npH serial no. = " << serial << "\n"
        << CrtFormat("\npHslope = %1.4f,  pHoffset = %1.4f", fit->pHslope, fit->offset) << block;
  }

  // The report is a text file: CR LF line ends.
  std::string bytes;
  for (char c : report) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Whole or not at all: a failed write leaves the previous report as it was.
  if (!tw::os::ReplaceFileContents(kReportName, bytes)) {
    out << "error --> can not write " << kReportName << "\n";
    return fit ? kExitReportFailed : kExitNoFit;
  }
  return fit ? kExitOk : kExitNoFit;
}

}  // namespace tw::phcalfit
