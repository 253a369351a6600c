/*
 * Replaces outlying values in the selected columns of a scan file by the bad flag, one block of
 * scans at a time. DoSpikecut wraps the record in a step and gives it to RunCnvPass, which drives
 * the step through its overrides. Writing the header lines also settles which columns are edited,
 * so it has to come before the scans are processed. ProcessScans then reads a block, lets
 * EditColumn judge each chosen column on a copy, and writes that copy. The untouched readings stay
 * behind for a short last block to borrow.
 */
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/calc/Formulas.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/spikecut/SpikecutData.h"

using CalcCTD::kBadFlag;

namespace {

class CSpikecutStep : public CCnvStep {
 public:
  explicit CSpikecutStep(const SSpikecutData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "spikecut"; }
  const char* Version() const override { return "7.23.1"; }
  const char* SeeLogMessage() const override { return "ERROR: see log for details"; }

  bool WriteModuleLines(CCnvPass& pass) override {
    // Entry k of the selection belongs to the k-th editable column; the last
    // column holds the scans' flags and is never edited.
    const auto columns = pass.EntryColumns(m_record.m_CalcArray.GetSize(), IsFilterableVariable);
    // Stops at the shorter of the two lists, so a selection whose length differs from the column
    // list is not read past its end.
    for (std::size_t k = 0; k < columns.size() && k < m_record.m_SelectArray.size(); ++k)
      if (m_record.m_SelectArray[k] != 0 && columns[k] != pass.Columns() - 1) m_edited.push_back(columns[k]);
    std::string vars = "# spikecut_vars =";
    for (int c : m_edited) vars += " " + pass.Column(c).shortName;
    const auto& r = m_record;
    // The chain stops at the first line that fails. CrtFormat gives the exponent three digits:
    // 39.9 becomes 3.990e+001.
    return pass.WriteHeaderLine(tw::os::CrtFormat("# spikecut_pass1_nstd = %.1f", r.m_dStdDevPassOne)) &&
           pass.WriteHeaderLine(tw::os::CrtFormat("# spikecut_pass2_nstd = %.1f", r.m_dStdDevPassTwo)) &&
           pass.WriteHeaderLine(tw::os::CrtFormat("# spikecut_pass2_mindelta = %9.3e", r.m_dMinDelta)) &&
           pass.WriteHeaderLine(tw::os::CrtFormat("# spikecut_npoint = %d", r.m_nScansPerBlock)) &&
           pass.WriteHeaderLine(vars) &&
           pass.WriteHeaderLine(std::string("# spikecut_excl_bad_scans = ") + (r.m_bExcludeBadScans ? "yes" : "no"));
  }

  bool Prepare(CCnvPass& pass) override {
    // EditColumn takes the last column for the scan's flag, so the pass must not go on without
    // one.
    if (!pass.RequireFlagColumn()) return false;
    // A block of no scans would never reach the end of the data.
    if (!SpikecutRules::kScansPerBlock.Accepts(m_record.m_nScansPerBlock))
      return pass.Fail(tw::os::CrtFormat("Error, scans per block must be at least 1 (%d given)", m_record.m_nScansPerBlock), "");
    const std::string refusal = SpikecutSettingsRefusal(m_record.m_dStdDevPassOne, m_record.m_dStdDevPassTwo,
                                                        m_record.m_nScansPerBlock, m_record.m_dMinDelta);
    if (!refusal.empty()) return pass.Fail("Error, " + refusal, "");
    // Multiplied as std::size_t, because the product of two ints could overflow.
    const std::size_t block = static_cast<std::size_t>(m_record.m_nScansPerBlock) * static_cast<std::size_t>(pass.Columns());
    try {
      m_read.assign(block, 0.0);
      m_previous.assign(block, 0.0);
      m_edit.assign(block, 0.0);
      // A block yields at most this many values per column, so the push_backs in EditColumn do not
      // reallocate.
      m_collected.reserve(static_cast<std::size_t>(m_record.m_nScansPerBlock));
      m_kept.reserve(static_cast<std::size_t>(m_record.m_nScansPerBlock));
    } catch (const std::bad_alloc&) {
      return pass.Fail("Error, not enough memory", "");
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    const int n = m_record.m_nScansPerBlock;
    const std::size_t columns = static_cast<std::size_t>(pass.Columns());
    long blocks = 0;
    long total = 0;
    for (;;) {
      int m = 0;
      bool end = false;
      while (m < n) {
        if (!pass.ReadScan(&m_read[static_cast<std::size_t>(m) * columns])) {
          end = true;
          break;
        }
        ++m;
      }
      total += m;
      if (++blocks % 11 == 0) pass.SendPercentOf(pass.InputPosition());
      // A stop is noticed between blocks; the block already read is still edited and written.
      const bool last = end || pass.StopRequested();
      // Reached when the scans end on a block boundary: with 200 scans and blocks of 100, the
      // third round reads none.
      if (m == 0) break;
      std::copy_n(m_read.begin(), static_cast<std::size_t>(m) * columns, m_edit.begin());
      int judged = m;
      // The last block of a file is judged on the file's last n scans.
      if (total == pass.HeaderScanCount() && total > n && m < n) {
        // With 201 scans and blocks of 100, row 0 is scan 200 and rows 1 to 99 are filled with
        // scans 101 to 199. The borrowed rows stand after the newer one, which does not matter to
        // a mean and deviation.
        std::copy(m_previous.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m) * columns),
                  m_previous.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(n) * columns),
                  m_edit.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m) * columns));
        judged = n;
      }
      for (int c : m_edited) EditColumn(c, judged, columns);
      // Writes just the m scans read in this round; borrowed ones went out with the block before.
      for (int s = 0; s < m; ++s)
        if (!pass.WriteScan(&m_edit[static_cast<std::size_t>(s) * columns])) return false;
      // Keeps the readings as they came in. Were edited values kept instead, spikes already
      // flagged would drop out of the last block's statistics.
      m_read.swap(m_previous);
      if (last) break;
    }
    return true;
  }

 private:
  // The first pass finds a mean and deviation without the outliers; the second judges by them.
  // With 99 values of 10 and one of 50, the first mean is 10.4 and the deviation about 4, so two
  // deviations leave 50 out. The second mean is 10 with deviation 0, and 50 is flagged if its
  // distance of 40 exceeds m_dMinDelta.
  void EditColumn(int column, int scans, std::size_t columns) {
    const std::size_t flag = columns - 1;
    const bool exclude = m_record.m_bExcludeBadScans != 0;
    // Also stores the value in v, which both loops use after the call. Values already flagged
    // neither enter the statistics nor get judged.
    auto counts = [&](int s, double& v) {
      const double* scan = &m_edit[static_cast<std::size_t>(s) * columns];
      v = scan[column];
      return v != kBadFlag && !(exclude && scan[flag] == kBadFlag);
    };
    m_collected.clear();
    double v;
    for (int s = 0; s < scans; ++s)
      if (counts(s, v)) m_collected.push_back(v);
    if (m_collected.size() < 2) return;
    double mean1, sd1;
    MeanSDev(m_collected.data(), &mean1, &sd1, static_cast<int>(m_collected.size()));
    const double k1 = m_record.m_dStdDevPassOne;
    m_kept.clear();
    for (double x : m_collected)
      if (x >= mean1 - k1 * sd1 && x <= mean1 + k1 * sd1) m_kept.push_back(x);
    // With fewer than two values left there is no deviation to judge by, and the column stays as
    // it is, outliers included.
    if (m_kept.size() < 2) return;
    double mean2, sd2;
    MeanSDev(m_kept.data(), &mean2, &sd2, static_cast<int>(m_kept.size()));
    const double k2 = m_record.m_dStdDevPassTwo;
    // Goes over all counted values again, so one left out by the first pass survives if it lies
    // within the second band.
    for (int s = 0; s < scans; ++s) {
      if (!counts(s, v)) continue;
      if ((v < mean2 - k2 * sd2 || v > mean2 + k2 * sd2) && std::fabs(v - mean2) > m_record.m_dMinDelta)
        m_edit[static_cast<std::size_t>(s) * columns + static_cast<std::size_t>(column)] = kBadFlag;
    }
  }

  const SSpikecutData& m_record;
  std::vector<int> m_edited;
  std::vector<double> m_read, m_previous, m_edit;  // blocks of scans, scan after scan
  std::vector<double> m_collected, m_kept;
};

}  // namespace

std::string SpikecutSettingsRefusal(double stdDevPassOne, double stdDevPassTwo, int scansPerBlock, double minDelta) {
  using namespace SpikecutRules;
  // The order here decides which refusal is reported when several settings are wrong.
  const std::pair<const TWUtility::SValueRule&, double> settings[] = {
      {kStdDevPassOne, stdDevPassOne}, {kStdDevPassTwo, stdDevPassTwo}, {kScansPerBlock, scansPerBlock},
      {kMinDelta, minDelta}};
  for (const auto& [rule, value] : settings)
    if (!rule.Accepts(value)) return rule.Refusal();
  return std::string();
}

int DoSpikecut(SSpikecutData* record) {
  if (record == nullptr) return 0;
  CSpikecutStep step(*record);
  return RunCnvPass(*record, step);
}
