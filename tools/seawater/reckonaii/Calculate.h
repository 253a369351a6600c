#pragma once
// The TEOS-10 calculator: one set of inputs, the salinity conversions of the
// three input modes and the text of every result, through the Gibbs SeaWater
// routines. One instance, made on first use and deleted when the sheet closes.
#include <string>
#include <vector>

class CCalculate {
 public:
  static CCalculate& Instance();
  static void DeleteInstance();
  virtual ~CCalculate();

  // Mode 0: SA and SR from SP. Mode 1: SP and SR from SA. Mode 2: SP and SA from SR.
  void FromPracticalSalinity();
  void FromAbsoluteSalinity();
  void FromReferenceSalinity();

  struct Result {
    const char* label;
    double value;
    bool valid;  // false when the routine or one of its inputs had no answer
  };
  // Every result in the order the page lists them.
  std::vector<Result> Results() const;
  // The results box: each line the label, the value ("%1.5lf" for the first,
  // "%g" for the others, "out of range" where there is none) and "  \r\n".
  std::string ResultsText() const;

  double m_SP = 0.0;           // practical salinity
  double m_SA = 0.0;           // absolute salinity, g/kg
  double m_t = 0.0;            // in-situ temperature, deg C ITS-90
  double m_p = 0.0;            // pressure, dbar
  double m_pRef = 0.0;         // reference pressure, dbar
  double m_Lat = 0.0;          // latitude, degrees
  double m_Lon = 0.0;          // longitude, degrees east
  double m_SR = 0.0;           // reference salinity, g/kg
  double m_SatFraction = 1.0;  // saturation fraction of air in the water

 private:
  CCalculate() = default;
};

namespace Reckona {

// The text shown where a routine gives no number: the Gibbs SeaWater
// routines' 9e15, the seawater library's fixed fallbacks, or no number at all.
inline constexpr const char* kOutOfRange = "out of range";

// Whether a value of the Gibbs SeaWater routines is a number they could give.
bool IsGswValue(double value);
// printf of the value, or kOutOfRange when it is not valid.
std::string FormatValue(const char* format, double value, bool valid = true);

}  // namespace Reckona
