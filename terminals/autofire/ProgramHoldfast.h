#pragma once
// Programming the Holdfast: the Digiquartz pressure sensor's coefficients of
// the CTD's configuration, then the deployment (battery, bottom bottle,
// upcast detection, the bottles' order and closure pressures). Each command
// counts only with the Holdfast's prompt, as for the auto-fire module.
#include <string>

#include "terminals/autofire/Program.h"

namespace ptaf {

class CProgramHoldfast : public CProgram {
 public:
  using CProgram::CProgram;
  int Prepare() override;
  int ProgramPressureCoefficients();
  int ProgramDeployment();
  // Two digits before the point: 123.456 gives "12.34560e+01", 0 "00.00000e-01".
  static std::string FormatCoefficient(double value);

 protected:
  DWORD ThreadFunction() override;
};

}  // namespace ptaf
