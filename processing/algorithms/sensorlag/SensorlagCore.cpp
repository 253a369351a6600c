#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"

using CalcCTD::kBadFlag;

namespace {

constexpr int kMostShiftScans = 1000;
// The room of the "# sensorlag_adv" line, lengthened when the text needs more.
constexpr std::size_t kAdvanceLineWidth = 229;

bool IsAligned(int calcID) {
  // The list's last entry only ends it.
  const int* end = std::end(kSensorlagExcludedVariables) - 1;
  return std::find(std::begin(kSensorlagExcludedVariables), end, calcID) == end;
}

struct SShift {
  int column = 0;
  double advance = 0.0;  // seconds
  double scans = 0.0;    // s
  long whole = 0;        // g, s truncated toward zero
  double fraction = 0.0; // f = s - g
};

class CSensorlagStep : public CCnvStep {
 public:
  explicit CSensorlagStep(const SSensorlag_Data& record) : m_record(record) {}

  const char* ModuleWord() const override { return "sensorlag"; }
  const char* Version() const override { return "7.23.1"; }
  const char* SeeLogMessage() const override { return "ERROR: see log for details"; }

  bool CheckInterval(CCnvPass& pass) override {
    if (pass.IntervalUnit() == "seconds") return true;
    return pass.Fail("Error, sample interval must be seconds.  Interval is ", pass.IntervalUnit());
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    // Entry j of the list belongs to the j-th column that may be aligned.
    const auto columns = pass.EntryColumns(m_record.m_CalcArray.GetSize(), IsAligned);
    for (std::size_t j = 0; j < columns.size() && j < m_record.m_AdvanceValues.size(); ++j) {
      if (m_record.m_AdvanceValues[j] == 0.0) continue;
      SShift shift;
      shift.column = columns[j];
      shift.advance = m_record.m_AdvanceValues[j];
      m_shifts.push_back(shift);
    }
    std::string text = "# sensorlag_adv =";
    for (std::size_t i = 0; i < m_shifts.size(); ++i)
      text += tw::os::CrtFormat(i == 0 ? " %s %.3f" : ", %s %.3f", pass.Column(m_shifts[i].column).shortName.c_str(),
                                m_shifts[i].advance);
    // Written in full now; the line keeps its blanks after the text.
    text.resize(std::max(kAdvanceLineWidth, text.size()), ' ');
    return pass.WriteHeaderLine(text);
  }

  bool Prepare(CCnvPass& pass) override {
    if (!pass.RequireFlagColumn()) return false;
    if (!m_shifts.empty() && !(pass.Interval() > 0.0 && std::isfinite(pass.Interval())))
      return pass.Fail("Error, sample interval must be greater than 0 to align variables in ", pass.InputPath());
    double largest = 0.0;
    for (SShift& shift : m_shifts) {
      shift.scans = shift.advance / pass.Interval();
      // An advance that is no number (a damaged setup) shifts by no count
      // of scans: it is refused as too large.
      if (std::isnan(shift.scans)) {
        largest = HUGE_VAL;
        continue;
      }
      shift.whole = static_cast<long>(std::clamp(std::trunc(shift.scans), -1e9, 1e9));
      shift.fraction = shift.scans - static_cast<double>(shift.whole);
      largest = std::max(largest, std::fabs(shift.scans));
    }
    if (static_cast<int>(m_shifts.size()) > kSensorlagMostAdvanced)
      return pass.Fail("Error, can not align more than 10 variables at once", "");
    if (!(largest <= kMostShiftScans))
      return pass.Fail(tw::os::CrtFormat("Error, can not shift more than %d scans", kMostShiftScans), "");
    m_nHalf = static_cast<long>(std::ceil(largest));
    m_nRows = 2 * m_nHalf + 1;
    try {
      m_ring.assign(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(pass.Columns()), 0.0);
      m_out.assign(static_cast<std::size_t>(pass.Columns()), 0.0);
    } catch (const std::bad_alloc&) {
      return pass.Fail("Error, not enough memory", "");
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    long read = 0;
    while (pass.ReadScan(Row(read))) {
      ++read;
      // Scan r goes out once scan r + M is in: the first M together when
      // the ring is full for the first time.
      if (read == m_nRows)
        for (long r = 0; r < m_nHalf; ++r)
          if (!WriteShifted(pass, r, read - 1)) return false;
      if (read >= m_nRows && !WriteShifted(pass, read - 1 - m_nHalf, read - 1)) return false;
      if (pass.AfterScan()) return true;  // the held-back scans stay unwritten
    }
    if (read < m_nRows) {
      // Too few scans to align: every scan as it was.
      for (long r = 0; r < read; ++r)
        if (!pass.WriteScan(Row(r))) return false;
      return true;
    }
    for (long r = read - m_nHalf; r < read; ++r)
      if (!WriteShifted(pass, r, read - 1)) return false;
    return true;
  }

 private:
  double* Row(long scan) {
    return m_ring.data() + static_cast<std::size_t>(scan % m_nRows) * m_out.size();
  }
  // The column's value at scan `scan`, or nothing outside the scans known.
  bool Value(long scan, long last, int column, double& value) {
    if (scan < 0 || scan > last) return false;
    value = Row(scan)[column];
    return true;
  }

  // Scan r with every shifted column taken from r + s; `last` is the last
  // scan of the file known so far.
  bool WriteShifted(CCnvPass& pass, long r, long last) {
    std::copy_n(Row(r), m_out.size(), m_out.begin());
    for (const SShift& shift : m_shifts) {
      const long q = static_cast<long>(std::lround(shift.fraction));  // halves away from zero
      double result = kBadFlag;
      double a = kBadFlag, b = kBadFlag;
      const long source = r + shift.whole + q;
      if (source >= 0 && source <= last) {
        const long step = shift.scans >= 0 ? 1 : -1;
        const bool haveA = Value(r + shift.whole, last, shift.column, a) && a != kBadFlag;
        const bool haveB = Value(r + shift.whole + step, last, shift.column, b) && b != kBadFlag;
        if (haveA && haveB)
          result = step > 0 ? a + shift.fraction * (b - a) : a + shift.fraction * (a - b);
        else if (step > 0)
          result = shift.fraction > 0.5 ? b : a;
        else
          result = shift.fraction < -0.5 ? b : a;
      }
      m_out[static_cast<std::size_t>(shift.column)] = result;
    }
    return pass.WriteScan(m_out.data());
  }

  const SSensorlag_Data& m_record;
  std::vector<SShift> m_shifts;
  long m_nHalf = 0;  // M
  long m_nRows = 1;  // N = 2M + 1
  std::vector<double> m_ring;
  std::vector<double> m_out;
};

}  // namespace

int DoSensorlag(SSensorlag_Data* record) {
  if (record == nullptr) return 0;
  CSensorlagStep step(*record);
  return RunCnvPass(*record, step);
}
