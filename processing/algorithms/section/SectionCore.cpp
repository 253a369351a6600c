/*
 * Copies one contiguous run of scans from the input, chosen by scan number or by pressure on one
 * side of the deepest scan. Prepare settles the range against the header's scan count,
 * ProcessScans finds the first scan to keep and writes on until Ends reports the far edge, and
 * PatchHeader fills the line that WriteModuleLines reserved. They share the range members, so the
 * patch must come after Prepare has swapped and clamped them. DoSection builds a new step for each
 * call, so no range or count carries over to the next file.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "processing/algorithms/section/SectionData.h"


namespace {

// The room of the "# section_range" line, written when the range is known.
constexpr std::size_t kRangeLineWidth = 53;

class CSectionStep : public CCnvStep {
 public:
  explicit CSectionStep(const SSectionData& record)
      : m_bPressure(record.m_nSectionType == 0),
        m_bUpcast(record.m_nCast == 1),
        m_dMinimum(record.m_dMinimum),
        m_dMaximum(record.m_dMaximum) {}

  const char* ModuleWord() const override { return "Section"; }
  const char* Version() const override { return "7.23.1"; }

  bool CheckInterval(CCnvPass& pass) override {
    if (pass.IntervalUnit() == "seconds") return true;
    return pass.Fail("Error, sample interval must be seconds.  Interval is ", pass.IntervalUnit());
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    const char* type = !m_bPressure ? "# section_type = Scan Number"
                       : m_bUpcast  ? "# section_type = Pressure, upcast"
                                    : "# section_type = Pressure, downcast";
    return pass.WriteHeaderLine(type) && pass.ReserveHeaderLine(kRangeLineWidth, &m_nRangeLine);
  }

  bool Prepare(CCnvPass& pass) override {
    m_nPressure = LastPressureColumn(pass);
    if (m_bPressure && m_nPressure < 0) return pass.Fail("Error, pressure is not included in the input file", "");
    if (!pass.RequireFlagColumn()) return false;
    // The range as the file allows it; the range line shows it so.
    if (m_dMaximum < m_dMinimum) std::swap(m_dMinimum, m_dMaximum);
    m_nScans = pass.HeaderScanCount();
    bool none = m_nScans < 2;
    if (!m_bPressure) {
      if (m_dMinimum < 1.0) m_dMinimum = 1.0;
      none = none || static_cast<double>(m_nScans) < m_dMinimum;
      if (m_dMaximum > static_cast<double>(m_nScans)) m_dMaximum = static_cast<double>(m_nScans);
    }
    // Tested after the swap and the clamps, so a range that shrinks to one value fails as well:
    // scans 10 to 20 of a 10-scan file become 10 to 10.
    if (none || m_dMaximum == m_dMinimum) return pass.Fail("Error, no data selected for output", "");
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    long number = 0;  // of the last scan read, counted from 1
    if (m_bPressure) {
      if (!FindMaximumPressure(pass, m_nPressure, false, m_maximum)) {
        if (pass.ReadFailed()) return false;
        return pass.Fail("Error, could not find maximum pressure", "");
      }
      if (!m_bUpcast) {
        if (!pass.RewindInput()) return false;
      } else {
        if (m_maximum.index < 0 || !pass.SeekInput(m_maximum.position)) return true;  // nothing after it
        // The index counts from 0 and the input now stands just past the deepest scan. With index
        // 10 the counter starts at 11, and the next scan read is number 12.
        number = m_maximum.index + 1;
      }
    } else {
      if (!pass.RewindInput()) return false;
      // A minimum of 15 skips 14 scans and leaves the counter at 14, so the search below numbers
      // the next scan 15.
      const long skip = static_cast<long>(m_dMinimum) - 1;
      for (; number < skip && pass.ReadScan(scan.data()); ++number) {
      }
    }

    // The first scan to keep.
    bool found = false;
    while (!found && pass.ReadScan(scan.data())) {
      ++number;
      if (pass.AfterScan()) return true;
      if (!m_bPressure) {
        found = true;
      } else {
        // A pressure no instrument reports (1e20, an infinity) is as bad as the flag: it neither starts nor ends the section.
        const double p = Pressure(scan);
        // The downcast stops with nothing written once a usable pressure exceeds the maximum or
        // the deepest scan is reached. With index 10, scan 11 gives 10 >= 10 and stays out.
        if (!m_bUpcast && ((IsSaneLevel(p) && p > m_dMaximum) || number - 1 >= m_maximum.index)) return true;
        found = IsSaneLevel(p) && p >= m_dMinimum && p <= m_dMaximum;
      }
    }
    if (!found) return true;
    // Then every scan up to the end of the section.
    do {
      // The scan in hand has already qualified, so it is written before the next is read, and Ends
      // judges only the later ones.
      if (!pass.WriteScan(scan.data())) return false;
      if (!pass.ReadScan(scan.data())) break;
      ++number;
      if (pass.AfterScan()) break;
    } while (!Ends(scan, number));
    return true;
  }

  bool PatchHeader(CCnvPass& pass) override {
    const char* format = m_bPressure ? "# section_range = %.3f, %.3f" : "# section_range = %.1f, %.1f";
    return pass.PatchHeaderLine(m_nRangeLine, kRangeLineWidth, tw::os::CrtFormat(format, m_dMinimum, m_dMaximum));
  }

 private:
  double Pressure(const std::vector<double>& scan) const { return scan[static_cast<std::size_t>(m_nPressure)]; }

  // Whether scan `number` (counted from 1) lies past the section.
  bool Ends(const std::vector<double>& scan, long number) const {
    if (number > m_nScans) return true;
    if (!m_bPressure) return static_cast<double>(number) > m_dMaximum;
    const double p = Pressure(scan);
    // Only a usable pressure below the minimum ends the upcast section; once it has begun, scans
    // above the maximum or with a bad pressure are still written.
    if (m_bUpcast) return IsSaneLevel(p) && p < m_dMinimum;
    return number - 1 >= m_maximum.index || (IsSaneLevel(p) && p > m_dMaximum);
  }

  bool m_bPressure;
  bool m_bUpcast;
  double m_dMinimum;
  double m_dMaximum;
  int m_nPressure = -1;
  long m_nScans = 0;
  SMaximumPressure m_maximum;
  long long m_nRangeLine = 0;
};

}  // namespace

int DoSection(SSectionData* record) {
  if (record == nullptr) return 0;
  CSectionStep step(*record);
  return RunCnvPass(*record, step);
}
