#pragma once
// Sensor options that a program's command line or hidden options set for
// the calculations: temperature corrections of the first and second
// temperature sensor, the TWL 71 wrapped conductivity and the pump flag.
// The calculation library gives them their meaning; the sensor document
// records the ones that are set.
namespace Config2004 {

class CCommandLineIniOptions {
 public:
  double m_t0pcor = 0;
  double m_t1pcor = 0;
  double m_wrap71cond = 0;
  int m_bPump = 0;

  bool operator==(const CCommandLineIniOptions& o) const {
    return m_t0pcor == o.m_t0pcor && m_t1pcor == o.m_t1pcor && m_wrap71cond == o.m_wrap71cond &&
           m_bPump == o.m_bPump;
  }
  bool operator!=(const CCommandLineIniOptions& o) const { return !(*this == o); }
};

}  // namespace Config2004
