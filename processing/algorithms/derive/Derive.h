#pragma once
// The derive of one file: the step of the standard .cnv pass that finds the
// columns' roles, loads the instrument configuration, adds the derived
// variables before the flag and computes them scan by scan, over a window
// of scans where a variable needs a slope (descent rate, acceleration,
// oxygen).
#include <string>
#include <vector>

#include "platform/config/ConfigCTD.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/algorithms/derive/DerivedVariables.h"
#include "processing/algorithms/frame/CnvPass.h"

// In a namespace of its own: the module object of the same name links beside it.
namespace derive {

class CDerive : public CCnvStep {
 public:
  explicit CDerive(const SDeriveData& record);

  const char* ModuleWord() const override { return "Derive"; }
  const char* Version() const override { return m_strVersion.c_str(); }
  const char* SeeLogMessage() const override { return "Error: see log for details."; }
  void InheritedHeaderLine(CCnvPass& pass, const std::string& text) override;
  bool BeforeOutput(CCnvPass& pass) override;
  std::vector<SCnvAddedColumn> AddedColumns(CCnvPass& pass) override;
  std::string FlagNameText(const std::string&) const override { return "flag: flag"; }
  // Patched with the output's count, even when the list adds no column.
  bool WriteColumnCount(CCnvPass& pass, const std::string&, int, int) override { return pass.ReserveColumnCountLine(); }
  std::string InputLineText(const CCnvPass& pass) const override;
  bool CheckInterval(CCnvPass& pass) override;
  bool WriteModuleLines(CCnvPass& pass) override;
  bool Prepare(CCnvPass& pass) override;
  bool ProcessScans(CCnvPass& pass) override;

 private:
  void FindColumns(const CCnvPass& pass);
  // The scan's temperature, conductivity, pressure and salinity from its input values.
  derive::SScanWater Water(const double* values) const;
  // The same but for a salinity it has to compute (then `salinityToCompute`),
  // into `w`: made where it is kept, not copied there (a copy of a water
  // just made reads it back wider than it was written, and waits).
  void WaterBeforeSalinity(const double* values, derive::SScanWater* w, bool* salinityToCompute) const;
  // The water of a block of scans (their input values one after another),
  // the salinities four at a time.
  static constexpr int kBlock = 16;
  void BlockWater(const double* scans, int count, derive::SScanWater* water) const;
  // Computes and writes the scan of the water given; false after a failed write.
  bool ProcessScan(CCnvPass& pass, const derive::SScanWater& w);
  // The potential temperature and sigma-theta of the scans' primary water,
  // where the variables ask for them, worked out for the block at once.
  void KnowPrimaryWater(const derive::SScanWater* water, int count, double* theta, double* sigmaTheta) const;
  bool PlainLoop(CCnvPass& pass);
  bool WindowedLoop(CCnvPass& pass);
  // The window estimators of scan `index` from the ring, whose scans up to `lastRead` are read.
  void Estimate(long index, long lastRead);
  double* Slot(long index) { return &m_ring[static_cast<std::size_t>(index % m_nRing) * m_nInputColumns]; }

  const SDeriveData& m_record;
  std::string m_strVersion;
  std::string m_strConfigurationPath;
  bool m_bPumpFilter = false;
  int m_nInstrumentType = -1;
  double m_dInterval = 0.0;
  derive::SColumns m_columns;
  derive::SSensors m_sensors;
  derive::CDerivedVariables m_variables;

  bool m_bHeaderLatitude = false;
  double m_dHeaderLatitude = 0.0;
  double m_dMinPressure = 0.0, m_dMinSalinity = 0.0;
  double m_dOxygenWindow = 0.0, m_dPressureWindow = 0.0;
  bool m_bOxygenNamed = false;
  bool m_bOxygenSlope[4] = {false, false, false, false};
  bool m_bPressureSlope = false;
  bool m_bTauCorrection = false;

  // The scan loops.
  int m_nInputColumns = 0;
  std::vector<double> m_row;
  bool m_bMoreData = true;
  // The variables ask for the primary water's potential temperature, and its sigma-theta.
  bool m_bPrimaryTheta = false, m_bPrimarySigmaTheta = false;
  long m_nScansComputed = 0;
  int m_nOxygenWindow = 1, m_nPressureWindow = 1;
  bool m_bOxygenWindowOn = false;
  long m_nRing = 1;
  std::vector<double> m_ring;
  std::vector<double> m_times, m_values;  // one window's points
};

}  // namespace derive
