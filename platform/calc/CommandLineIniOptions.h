#pragma once
// Sensor corrections and options given on a command line or in hidden
// module options, handed to the calculation library and to the sensor
// document writer. Header only, so both libraries can take it.

namespace Config2004 {

class CCommandLineIniOptions {
 public:
  CCommandLineIniOptions() = default;
  virtual ~CCommandLineIniOptions() = default;
  CCommandLineIniOptions(const CCommandLineIniOptions&) = default;
  CCommandLineIniOptions& operator=(const CCommandLineIniOptions&) = default;

  bool operator==(const CCommandLineIniOptions& o) const {
    return m_dT0PCor == o.m_dT0PCor && m_dT1PCor == o.m_dT1PCor && m_dWrap71Cond == o.m_dWrap71Cond &&
           m_bPump == o.m_bPump;
  }

  double m_dT0PCor = 0.0;      // pressure correction of the first temperature (degC per dbar)
  double m_dT1PCor = 0.0;      // pressure correction of the second temperature
  double m_dWrap71Cond = 0.0;  // wrapped conductivity value of a TWL 71
  int m_bPump = 0;             // scans taken with the pump off are left out
};

}  // namespace Config2004
