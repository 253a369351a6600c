/*
 * Low-pass filters chosen columns forward and then backward, so that the delay of the first way is
 * undone by the second. WriteModuleLines picks the columns and fills m_filters and m_choices side
 * by side; Prepare needs both for the coefficients and sizes the block; ProcessScans needs all of
 * it. The forward way writes filtered scans and notes where each block starts. The backward way
 * reads those blocks from the last to the first, filters them again and writes them over
 * themselves. The filter state runs on across blocks and is begun anew only at the start of each
 * way.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/filter/FilterData.h"
#include "processing/algorithms/frame/CnvPass.h"

using CalcCTD::kBadFlag;

void cleanup() {}

namespace {

// The values of one block of scans, for 10000 values in all.
constexpr long kBlockValues = 10000;

// The first-order low-pass 1 / (1 + tau s) in bilinear form, with its state
// in one column.
struct SLowPass {
  int column = 0;
  double a = 1.0, b = 0.0;
  double previousIn = kBadFlag, previousOut = 0.0;

  // Clearing previousIn is enough: Filter doesn't look at previousOut until a good value has set
  // both. The first good value of each way passes unchanged.
  void Begin() { previousIn = kBadFlag; }
  void Filter(double* scan) {
    double& x = scan[column];
    if (x == kBadFlag) return;  // stays bad; the state waits for the next good value
    // The input is copied first because x refers to the scan itself and is overwritten by the
    // result, while the next call needs the unfiltered value.
    const double in = x;
    if (previousIn != kBadFlag) x = a * (in + previousIn) - b * previousOut;
    previousIn = in;
    previousOut = x;
  }
};

class CFilterStep : public CCnvStep {
 public:
  explicit CFilterStep(const SFilterData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "filter"; }
  const char* Version() const override { return "7.23.2"; }
  const char* HeaderFailureMessage() const override { return "Error, can't read header in"; }

  bool CheckInterval(CCnvPass& pass) override {
    if (pass.IntervalUnit() != "seconds")
      return pass.Fail("Error, sample interval must be seconds.  Interval is ", pass.IntervalUnit());
    return true;
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    std::string vars[2] = {"# filter_low_pass_A_vars =", "# filter_low_pass_B_vars ="};
    const auto columns = pass.EntryColumns(m_record.m_CalcArray.GetSize(), IsFilterableVariable);
    // The index k runs through columns and choices together, so it stops at the shorter list.
    // Choices other than 1 and 2 add no filter, and their columns pass through untouched.
    for (std::size_t k = 0; k < columns.size() && k < m_record.m_FilterChoice.size(); ++k) {
      const int choice = m_record.m_FilterChoice[k];
      if (choice != 1 && choice != 2) continue;
      SLowPass filter;
      filter.column = columns[k];
      m_filters.push_back(filter);
      m_choices.push_back(choice);
      vars[choice - 1] += " " + pass.Column(columns[k]).shortName;
    }
    return pass.WriteHeaderLine(tw::os::CrtFormat("# filter_low_pass_tc_A = %.3f", m_record.m_dTimeConstantA)) &&
           pass.WriteHeaderLine(tw::os::CrtFormat("# filter_low_pass_tc_B = %.3f", m_record.m_dTimeConstantB)) &&
           pass.WriteHeaderLine(vars[0]) && pass.WriteHeaderLine(vars[1]);
  }

  bool Prepare(CCnvPass& pass) override {
    if (!pass.RequireFlagColumn()) return false;
    // Written as a negation so that an interval that is not a number is refused too. Without
    // filters the interval is not needed and is not checked.
    if (!m_filters.empty() && !(pass.Interval() > 0.0))
      return pass.Fail("Error, sample interval must be greater than 0 to filter ", pass.InputPath());
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
      const double tau = m_choices[i] == 1 ? m_record.m_dTimeConstantA : m_record.m_dTimeConstantB;
      // A negative time constant can make 1 + C zero.
      if (!(tau >= 0.0)) return pass.Fail(tw::os::CrtFormat("Error, time constant %g must not be negative", tau), "");
      // With tau = 0.5 s and an interval of 1 s, c = 1, a = 0.5 and b = 0: the mean of two
      // neighbours. With tau = 0, a = b = 1 and each value comes out as it went in. For any tau 2a
      // = 1 + b, so a constant stays constant.
      const double c = 2.0 * tau / pass.Interval();
      m_filters[i].a = 1.0 / (1.0 + c);
      m_filters[i].b = (1.0 - c) * m_filters[i].a;
    }
    // Ten columns give blocks of 1000 scans. The lower bound of 1 keeps a file of more than 10000
    // columns from getting an empty block.
    m_nBlock = std::max(1L, kBlockValues / pass.Columns());
    try {
      m_block.assign(static_cast<std::size_t>(m_nBlock) * static_cast<std::size_t>(pass.Columns()), 0.0);
    } catch (const std::bad_alloc&) {
      return pass.Fail("Error, not enough memory to allocate arrays", "");
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    const std::size_t n = static_cast<std::size_t>(pass.Columns());
    // Forward, block by block, remembering where each block starts.
    for (SLowPass& f : m_filters) f.Begin();
    std::vector<long long> starts;
    std::vector<long> counts;
    bool stopped = false;
    for (bool end = false; !end && !stopped;) {
      const long long start = pass.OutputPosition();
      long m = 0;
      for (; m < m_nBlock; ++m) {
        double* scan = &m_block[static_cast<std::size_t>(m) * n];
        if (!pass.ReadScan(scan)) {
          end = true;
          break;
        }
        for (SLowPass& f : m_filters) f.Filter(scan);
        if (!pass.WriteScan(scan, false)) return false;
      }
      // When the number of scans is a multiple of the block size, the last turn reads nothing;
      // such an empty block is not noted.
      if (m > 0) {
        starts.push_back(start);
        counts.push_back(m);
      }
      pass.SendPercent(pass.InputSize() > 0 ? static_cast<int>(pass.InputPosition() * 50 / pass.InputSize()) : 0);
      stopped = pass.StopRequested();
    }
    pass.ResetSpans();
    if (stopped) return true;

    // Backward over the output, from its last scan, the spans taken now.
    const long long end = pass.OutputPosition();
    for (SLowPass& f : m_filters) f.Begin();
    for (std::size_t b = starts.size(); b-- > 0;) {
      const long m = counts[b];
      if (!pass.ReadBack(starts[b], m, m_block.data())) return false;
      for (long s = m; s-- > 0;)
        for (SLowPass& f : m_filters) f.Filter(&m_block[static_cast<std::size_t>(s) * n]);
      // Filtering ran from the last scan to the first, but the scans are written in file order, so
      // the position returns to the block's start.
      if (!pass.SeekOutput(starts[b])) return false;
      for (long s = 0; s < m; ++s)
        if (!pass.WriteScan(&m_block[static_cast<std::size_t>(s) * n])) return false;
      // Each block must take the room it had, or the next would be written over.
      const long long next = b + 1 < starts.size() ? starts[b + 1] : end;
      if (pass.OutputPosition() != next) return pass.Fail("Error, can't write ", pass.OutputPath());
      pass.SendPercent(pass.InputSize() > 0 ? static_cast<int>(100 - pass.OutputPosition() * 50 / pass.InputSize()) : 0);
      if (pass.StopRequested()) break;
    }
    // The block written last is the first of the file, so the position must go back to the end of
    // the data before anything else is written.
    return pass.SeekOutput(end);
  }

 private:
  const SFilterData& m_record;
  std::vector<SLowPass> m_filters;
  std::vector<int> m_choices;
  long m_nBlock = 1;
  std::vector<double> m_block;
};

}  // namespace

int DoFilter(SFilterData* record) {
  if (record == nullptr) return 0;
  CFilterStep step(*record);
  return RunCnvPass(*record, step);
}
