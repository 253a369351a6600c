/*
 * Corrects conductivity for the heat stored in the cell, with a recursive filter that turns
 * temperature changes between scans into a term added to conductivity. DoHeatlag wraps the
 * settings record in a step and hands it to RunCnvPass, which works through the step's overrides.
 * Prepare has to succeed before ProcessScans, since it finds the columns, computes the
 * coefficients and lists the cells to correct. Each cell's filter state carries over from scan to
 * scan, so the result depends on scans arriving in order.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/heatlag/HeatlagData.h"

using CalcCTD::kBadFlag;

// dt must not be zero. With alpha 0.03, tau 7 and dt 1/24, k is 48 and k * tau is 336, so a =
// 10.08 / 337 = 0.0299 and b = 1 - 2a / alpha = -0.9941.
void HeatlagCoefficients(double alpha, double tau, double dt, double* a, double* b) {
  const double k = 2.0 / dt;
  *a = 1.0 + k * tau == 0.0 ? 0.0 : k * alpha * tau / (1.0 + k * tau);
  *b = alpha == 0.0 ? 0.0 : 1.0 - 2.0 * *a / alpha;
  // With both at zero the recursion in Correct gives 0 on every scan, and conductivity passes
  // through unchanged.
  if (*a == 0.0 || *b == 0.0) *a = *b = 0.0;
}

namespace {

constexpr const char* kSensorNames[2] = {"Primary", "Secondary"};

// One conductivity cell's correction and its filter's state.
struct SCell {
  int condColumn = -1;
  int tempColumn = -1;
  int condUnit = 0;
  bool fahrenheit = false;
  double a = 0.0, b = 0.0;
  double previousT = 0.0;
  // Kept unscaled because it feeds back into the next scan; only the amount added to the column is
  // converted to the column's unit.
  double correction = 0.0;  // S/m
  bool seenGood = false;
};

class CHeatlagStep : public CCnvStep {
 public:
  explicit CHeatlagStep(const SHeatlag_Data& record) : m_record(record) {}

  const char* ModuleWord() const override { return "heatlag"; }
  const char* Version() const override { return "7.23.1"; }

  bool CheckInterval(CCnvPass& pass) override {
    if (pass.IntervalUnit() == "seconds") return true;
    return pass.Fail("Error, sample interval must be seconds.  Run Heatlag before Slabmean.", "");
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    const auto& r = m_record;
    // A sensor that is not corrected is written as 0.0 here, and as an empty name below, whatever
    // its record holds.
    auto value = [&r](const double* v, int s) { return r.m_bCorrect[s] ? v[s] : 0.0; };
    auto sensor = [&r](int s) -> std::string {
      return r.m_bCorrect[s] ? (r.m_nTempSensor[s] == 1 ? "secondary" : "primary") : "";
    };
    return pass.WriteHeaderLine(tw::os::CrtFormat("# heatlag_alpha = %.4f, %.4f", value(r.m_dAlpha, 0), value(r.m_dAlpha, 1))) &&
           pass.WriteHeaderLine(tw::os::CrtFormat("# heatlag_tau = %.4f, %.4f", value(r.m_dTau, 0), value(r.m_dTau, 1))) &&
           pass.WriteHeaderLine("# heatlag_temp_sensor_use_for_cond = " + sensor(0) + ", " + sensor(1));
  }

  bool Prepare(CCnvPass& pass) override {
    int temperature[2] = {-1, -1};
    int conductivity[2] = {-1, -1};
    for (int i = 0; i < pass.Columns(); ++i) {
      const VARIABLE& v = pass.Column(i).variable;
      // The ordinal indexes the two-element arrays, so any other value has to be skipped.
      if (v.ordinal != 0 && v.ordinal != 1) continue;
      if (TempCalc(v.calcID)) temperature[v.ordinal] = i;  // the last one counts
      if (CondCalc(v.calcID)) conductivity[v.ordinal] = i;
    }
    // Every check is made and reported before the file fails.
    bool ok = true;
    const std::string& input = pass.InputPath();
    for (int s = 0; s < 2; ++s) {
      if (!m_record.m_bCorrect[s]) continue;
      const std::string refusal = HeatlagSettingsRefusal(m_record.m_nTempSensor[s], m_record.m_dAlpha[s], m_record.m_dTau[s]);
      if (!refusal.empty()) return pass.Fail("Error, " + refusal + "  Sensor: ", kSensorNames[s]);
      // The temperature sensor is chosen per cell, so the secondary cell may be paired with the
      // primary temperature.
      const int t = m_record.m_nTempSensor[s] == 1 ? 1 : 0;
      if (conductivity[s] < 0) ok = pass.Fail(std::string("Error, ") + kSensorNames[s] + " conductivity was not found in", input);
      if (temperature[t] < 0) ok = pass.Fail(std::string("Error, ") + kSensorNames[t] + " temperature was not found in", input);
      m_cells[s].condColumn = conductivity[s];
      m_cells[s].tempColumn = temperature[t];
    }
    if (pass.FlagColumn() < 0) ok = pass.Fail("Error, flag column was not found in", input);
    // Must come before the loop below, which uses the column numbers as indexes; a missing column
    // is still -1.
    if (!ok) return false;
    for (int s = 0; s < 2; ++s) {
      if (!m_record.m_bCorrect[s]) continue;
      // k = 2 / dt: a file without a positive interval cannot be corrected.
      if (!(pass.Interval() > 0.0)) return pass.Fail("Error, sample interval must be greater than 0 in ", input);
      SCell& cell = m_cells[s];
      HeatlagCoefficients(m_record.m_dAlpha[s], m_record.m_dTau[s], pass.Interval(), &cell.a, &cell.b);
      cell.condUnit = pass.Column(cell.condColumn).variable.unitID;
      const int tempUnit = pass.Column(cell.tempColumn).variable.unitID;
      cell.fahrenheit = tempUnit == 8 || tempUnit == 9;
      // The pointers lead into this object's own m_cells, so they hold only as long as the step
      // stays where it is.
      m_active.push_back(&cell);
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    while (pass.ReadScan(scan.data())) {
      for (SCell* cell : m_active) Correct(*cell, scan.data());
      if (!pass.WriteScan(scan.data())) return false;
      // The scan that ends the pass has already been written, and stopping here still counts as
      // success.
      if (pass.AfterScan()) break;
    }
    return true;
  }

 private:
  // Going from 10 to 10.5 degrees with a = 0.03 and no earlier correction gives 0.5 * (0.1 +
  // 0.0006 * -9.5) * 0.03 = 0.00141; a column of unit 41 gets ten times that.
  static void Correct(SCell& cell, double* scan) {
    double t = scan[cell.tempColumn];
    double& c = scan[cell.condColumn];
    if (t == kBadFlag || c == kBadFlag) return;  // the filter waits for the next good scan
    // Both Fahrenheit scales: the correction's formula is in degrees Celsius.
    if (cell.fahrenheit) t = (t - 32.0) / 1.8;
    double correction = 0.0;
    // The first good scan has no earlier temperature to compare with, so it only primes the filter
    // and keeps its conductivity.
    if (cell.seenGood) {
      cell.correction = (t - cell.previousT) * (0.1 + 0.0006 * (t - 20.0)) * cell.a - cell.b * cell.correction;
      correction = cell.condUnit == 41 ? cell.correction * 10.0 : cell.condUnit == 62 ? cell.correction * 10000.0 : cell.correction;
    }
    // Stored after the conversion to Celsius, so the next difference is taken in the same scale.
    cell.previousT = t;
    cell.seenGood = true;
    c += correction;
  }

  const SHeatlag_Data& m_record;
  SCell m_cells[2];
  std::vector<SCell*> m_active;
};

}  // namespace

// Returns the refusal of the first rule broken, in the order listed, or an empty string when all
// three values are accepted.
std::string HeatlagSettingsRefusal(int tempSensor, double alpha, double tau) {
  using namespace HeatlagRules;
  const std::pair<const TWUtility::SValueRule&, double> settings[] = {
      {kTempSensor, tempSensor}, {kAlpha, alpha}, {kTau, tau}};
  for (const auto& [rule, value] : settings)
    if (!rule.Accepts(value)) return rule.Refusal();
  return std::string();
}

// The step keeps a reference to the record, which must therefore stay alive for the whole pass.
int DoHeatlag(SHeatlag_Data* record) {
  if (record == nullptr) return 0;
  CHeatlagStep step(*record);
  return RunCnvPass(*record, step);
}
