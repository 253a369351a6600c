/*
 * Adds stability and buoyancy frequency columns to a file of pressure-binned scans by fitting
 * specific volume against pressure over a sliding, centred window. RunCnvPass drives the step
 * through its overridden hooks. CheckInterval has to come before Prepare, which relies on the
 * window length and the binned mark it leaves and sizes the buffers from them. ProcessScans then
 * reads each scan into a ring, reduces it to salinity, temperature and pressure, and writes the
 * scan in the middle of the window with the fit's results.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "platform/calc/Formulas.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/buoyancy/BuoyancyData.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/MaximumPressure.h"

using CalcCTD::kBadFlag;

namespace {

// Both limits are odd, so clamping to them keeps the window odd and leaves it a middle scan.
constexpr int kSmallestWindow = 3;
constexpr int kLargestWindow = 349;
constexpr int kCalcDensity = 11;  // the density unit of CalcDensity: kg/m^3
constexpr int kUnitPsi = 48;

// One variable the library can add: switched on by the record.
struct SAdded {
  int calcID, unitID;
  const char* nameText;  // of the name line, after "# name %d = "
};
// The order is shared: an index into this table also picks the switch in the constructor's list
// and the result in the array Fit fills. A new entry needs its place in all three.
constexpr SAdded kAdded[] = {
    {80, 50, "E: stability, E [rad^2/m]"},
    {80, 1, "E10^-8: stability, E [10^-8 rad^2/m]"},
    {10, 51, "N^2: buoyancy frequency, N^2 [rad^2/s^2]"},
    {10, 2, "N: buoyancy frequency, N [cycles/h]"},
};

VARIABLE Variable(int calcID, int unitID) {
  VARIABLE v{};
  v.calcID = calcID;
  v.unitID = unitID;
  return v;
}

// What the fit needs of one scan of the window.
struct SWater {
  double s = kBadFlag, t = kBadFlag, p = kBadFlag;
};

class CBuoyancyStep : public CCnvStep {
 public:
  explicit CBuoyancyStep(const SBuoyancyData& record) : m_record(record) {
    // Same order as kAdded; k indexes both.
    const int on[] = {record.m_bStabilityE, record.m_bStabilityE8, record.m_bBuoyancyN2, record.m_bBuoyancyN};
    for (int k = 0; k < 4; ++k)
      if (on[k] != 0) m_added.push_back(k);
    // Variable 0 means gravity is computed from the latitude; otherwise the record's own gravity
    // is used. The range check of either comes later, in Prepare.
    m_dGravity = record.m_nBuoyancyVariable == 0 ? Gravity(record.m_dLatitude) : record.m_dGravity;
  }

  const char* ModuleWord() const override { return "Buoyancy"; }
  const char* Version() const override { return "7.23.2"; }
  const char* SeeLogMessage() const override { return "ERROR: See error log for details."; }

  // The added variables stand before the input's last column, its flag,
  // which becomes a new flag of the same values.
  std::vector<SCnvAddedColumn> AddedColumns(CCnvPass&) override {
    std::vector<SCnvAddedColumn> added;
    for (int k : m_added) added.push_back({Variable(kAdded[k].calcID, kAdded[k].unitID), kAdded[k].nameText});
    return added;
  }
  std::string FlagNameText(const std::string&) const override { return "flag: flag"; }

  // Accepts every file and only remembers whether the bins are in pressure; Prepare does the
  // refusing.
  bool CheckInterval(CCnvPass& pass) override {
    const std::string& unit = pass.IntervalUnit();
    m_bBinned = unit.compare(0, 8, "decibars") == 0 || unit.compare(0, 3, "psi") == 0;
    // The window in bins: odd, from 3 to 349.
    const double bins = pass.Interval() > 0.0 ? std::trunc(m_record.m_dWindowSize / pass.Interval()) : 0.0;
    // Clamped as a double first, because converting a huge or non-finite value to int is
    // undefined. A size of 10 with bins of 1 gives 10, made odd as 11; a size of 0 gives 0, then
    // 1, then the smallest window, 3.
    m_nWindow = static_cast<int>(std::clamp(std::isfinite(bins) ? bins : 0.0, 0.0, 1000.0));
    if (m_nWindow % 2 == 0) ++m_nWindow;
    m_nWindow = std::clamp(m_nWindow, kSmallestWindow, kLargestWindow);
    return true;
  }

  // Reports the window really used, not the one asked for: a requested 10 with bins of 1 is
  // written as 11.
  bool WriteModuleLines(CCnvPass& pass) override {
    return pass.WriteHeaderLine(tw::os::CrtFormat("# buoyancy_vars: gravity = %g [m/s^2], window_size = %g %s", m_dGravity,
                                                  pass.Interval() * m_nWindow, pass.IntervalUnit().c_str()));
  }

  bool Prepare(CCnvPass& pass) override {
    if (!m_bBinned) return pass.Fail("Error, .CNV file must be averaged into pressure bins", "");
    // A gravity the page would refuse is refused here too, whoever filled the
    // record (any window is made a usable count of bins).
    const bool latitude = m_record.m_nBuoyancyVariable == 0;
    const TWUtility::SValueRule& given = latitude ? BuoyancyRules::kLatitude : BuoyancyRules::kGravity;
    if (!given.Accepts(latitude ? m_record.m_dLatitude : m_record.m_dGravity)) return pass.Fail("Error, " + given.Refusal(), "");
    // Written as a negated comparison so that a NaN interval is refused too.
    if (!(pass.Interval() > 0.0)) return pass.Fail("Error, bin interval must be greater than 0 in ", pass.InputPath());
    if (!pass.RequireFlagColumn()) return false;
    // Slot 1 holds the column of ordinal 1, slot 0 that of any other ordinal. Within a slot the
    // last matching column wins, whereas pressure and salinity keep the first one found.
    int temperature[2] = {-1, -1}, conductivity[2] = {-1, -1};
    for (int i = 0; i < pass.Columns(); ++i) {
      const VARIABLE& v = pass.Column(i).variable;
      const int ordinal = v.ordinal == 1 ? 1 : 0;
      if (TempCalc(v.calcID)) temperature[ordinal] = i;
      if (CondCalc(v.calcID)) conductivity[ordinal] = i;
      if (v.calcID == 70 && m_nSalinity < 0) m_nSalinity = i;
      if (m_nPressure < 0 && IsPressureOrDepth(v.calcID))
        m_nPressure = i;
    }
    // The second sensor serves only when the first has no column. Conductivity may be missing
    // altogether: without a salinity column either, salinity stays bad and so does every added
    // value.
    m_nTemperature = temperature[0] >= 0 ? temperature[0] : temperature[1];
    m_nConductivity = conductivity[0] >= 0 ? conductivity[0] : conductivity[1];
    if (m_nPressure < 0) return pass.Fail("Error, pressure is not included in the input file", "");
    if (m_nTemperature < 0) return pass.Fail("Error, temperature is not included in the input file", "");
    try {
      m_ring.assign(static_cast<std::size_t>(m_nWindow) * static_cast<std::size_t>(pass.Columns()), 0.0);
      m_water.assign(static_cast<std::size_t>(m_nWindow), SWater{});
      m_out.assign(static_cast<std::size_t>(pass.OutputColumns()), 0.0);
    } catch (const std::bad_alloc&) {
      return pass.Fail("Error, not enough memory to allocate arrays", "");
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    // With a window of 3, h is 1: scans 0 to 2 are read, 0 is written bad and 1 with the fit; scan
    // 3 then replaces scan 0 and scan 2 is written with the fit over 1 to 3. At the end the last
    // scan is written bad.
    const long w = m_nWindow, h = w / 2;
    long read = 0;
    for (; read < w; ++read) {
      if (!pass.ReadScan(Row(read))) break;
      Take(pass, read);
      if (pass.StopRequested()) return true;
    }
    // Fewer scans than the window means no fit is possible, unless the reading itself failed,
    // which returns without blaming the window.
    if (read < w) {
      if (pass.ReadFailed()) return false;
      return pass.Fail("Error, window is too large", "");
    }
    // Write returns false both at a stop and after a failed write; Stopped tells them apart, so a
    // stop ends the pass as a success.
    for (long r = 0; r < h; ++r)
      if (!Write(pass, r, false)) return !pass.Stopped();
    if (!Write(pass, h, true)) return !pass.Stopped();
    while (pass.ReadScan(Row(read))) {
      Take(pass, read);
      ++read;
      if (pass.StopRequested()) return true;
      if (!Write(pass, read - 1 - h, true)) return !pass.Stopped();
    }
    // The last h scans have no full window after them. Their rows are still in the ring, since h
    // is less than the window.
    for (long r = read - h; r < read; ++r)
      if (!Write(pass, r, false)) return !pass.Stopped();
    return true;
  }

 private:
  // Scans a window apart share a row, so a row is valid only until the scan one window later is
  // read into it.
  double* Row(long scan) {
    return m_ring.data() + static_cast<std::size_t>(scan % m_nWindow) * (m_ring.size() / static_cast<std::size_t>(m_nWindow));
  }

  // Salinity, temperature (degrees Celsius, IPTS-68) and pressure (decibars) of a scan read.
  void Take(const CCnvPass& pass, long scan) {
    const double* row = Row(scan);
    SWater& water = m_water[static_cast<std::size_t>(scan % m_nWindow)];
    water.p = row[m_nPressure];
    // The bad flag is tested first, as dividing it would turn it into an ordinary-looking number.
    if (water.p != kBadFlag && pass.Column(m_nPressure).variable.unitID == kUnitPsi) water.p /= CalcCTD::kPsiPerDecibar;
    water.t = row[m_nTemperature];
    GetTempM(pass.Column(m_nTemperature).variable.unitID, &water.t);
    // A salinity column is taken as it stands and conductivity is then ignored.
    if (m_nSalinity >= 0) {
      water.s = row[m_nSalinity];
      return;
    }
    double c = kBadFlag;
    if (m_nConductivity >= 0) {
      c = row[m_nConductivity];
      GetCondSM(pass.Column(m_nConductivity).variable.unitID, &c);
    }
    water.s = c == kBadFlag || water.t == kBadFlag || water.p == kBadFlag ? kBadFlag : Salinity(c, water.t, water.p);
  }

  // Writes scan `scan` of the ring with the added values of the fit over
  // the ring (or the bad flag); false after a failed write or at a stop.
  bool Write(CCnvPass& pass, long scan, bool fit) {
    if (pass.StopRequested()) return false;
    // The input's columns with the added ones where the pass put them.
    const double* row = Row(scan);
    const std::size_t n = m_ring.size() / static_cast<std::size_t>(m_nWindow);
    // A negative place means the added columns go at the end. With 5 input columns, place 4 and
    // two added, the output is columns 0 to 3, the two added, then column 4.
    const std::size_t at = static_cast<std::size_t>(pass.AddedColumnsAt() >= 0 ? pass.AddedColumnsAt() : static_cast<int>(n));
    std::copy_n(row, at, m_out.begin());
    double values[4] = {kBadFlag, kBadFlag, kBadFlag, kBadFlag};  // E, E x 10^8, N^2, N
    if (fit) Fit(values);
    std::size_t k = at;
    for (int a : m_added) m_out[k++] = values[a];
    std::copy(row + at, row + n, m_out.begin() + static_cast<std::ptrdiff_t>(k));
    if (!pass.WriteScan(m_out.data())) return false;
    if (++m_nWritten % 500 == 0) pass.SendPercentOf(pass.InputPosition());
    return true;
  }

  // The fit of specific volume against pressure over the window, the water
  // of each scan brought adiabatically to the window's mean pressure.
  void Fit(double values[4]) const {
    // The means take every good value of each quantity on its own, while the fit below uses only
    // scans with all three good.
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    for (const SWater& w : m_water) {
      const double x[3] = {w.s, w.t, w.p};
      for (int j = 0; j < 3; ++j)
        if (x[j] != kBadFlag) sums[j] += x[j], ++counts[j];
    }
    double means[3];
    for (int j = 0; j < 3; ++j) means[j] = counts[j] > 0 ? sums[j] / counts[j] : kBadFlag;
    // Returning here leaves the caller's bad flags in place.
    if (means[0] == kBadFlag || means[1] == kBadFlag || means[2] == kBadFlag) return;
    const double rho = CalcDensity(means[0], means[1], means[2], kCalcDensity);
    const double pm = means[2];
    double m = 0, sp = 0, sv = 0, spv = 0, spp = 0;
    for (const SWater& w : m_water) {
      if (w.s == kBadFlag || w.t == kBadFlag || w.p == kBadFlag) continue;
      // Moving the water to a common pressure removes the effect of compression, so the slope
      // shows only differences in the water itself.
      const double theta = PoTemp(w.s, w.t, w.p, pm);
      double density = CalcDensity(w.s, theta, pm, kCalcDensity);
      if (density == 0.0) density = 1e-6;
      const double v = 1.0 / density;
      m += 1, sp += w.p, sv += v, spv += w.p * v, spp += w.p * w.p;
    }
    // Zero when the pressures do not differ: one usable scan gives p * p - p * p. The slope is
    // then 0 instead of a division by zero.
    const double denominator = m * spp - sp * sp;
    const double slope = denominator == 0.0 ? 0.0 : (m * spv - sp * sv) / denominator;
    const double g = m_dGravity;
    // The slope is per decibar; 0.0001 makes it per pascal, to match density in kg/m^3 and gravity
    // in m/s^2.
    const double n2 = -0.0001 * g * g * rho * rho * slope;
    values[0] = -0.0001 * g * rho * rho * slope;
    values[1] = values[0] * 1e8;
    values[2] = n2;
    // Radians per second become cycles per hour by 3600 / (2 pi). An N^2 of 0.0001 is 0.01 rad/s,
    // about 5.73 cycles/h. A negative N^2, unstable water, gives the root of its size with a minus
    // sign.
    values[3] = n2 >= 0.0 ? 1800.0 / std::numbers::pi * std::sqrt(n2) : -1800.0 / std::numbers::pi * std::sqrt(-n2);
  }

  const SBuoyancyData& m_record;
  std::vector<int> m_added;  // indices into kAdded, in their order
  double m_dGravity = 0.0;
  bool m_bBinned = false;
  int m_nWindow = kSmallestWindow;
  int m_nPressure = -1, m_nTemperature = -1, m_nConductivity = -1, m_nSalinity = -1;
  std::vector<double> m_ring;  // the window's scans, all columns
  // Slot for slot with the ring's rows; Fit reads only this, so Take must follow each successful
  // read.
  std::vector<SWater> m_water;
  std::vector<double> m_out;
  long m_nWritten = 0;
};

}  // namespace

int DoBuoyancy(SBuoyancyData* record) {
  if (record == nullptr) return 0;
  CBuoyancyStep step(*record);
  return RunCnvPass(*record, step);
}
