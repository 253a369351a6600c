/*
 * Smooths chosen columns of a scan file by replacing each value with a weighted mean or median of
 * the window of scans centred on it. DoKernelsmooth wraps the record in a step whose overrides
 * RunCnvPass drives. CheckInterval gathers and checks the filters, and Prepare, which relies on
 * that list and interval, fixes window sizes, weights and buffers. ProcessScans then reads into a
 * ring of unfiltered scans and writes each centre scan once its largest window is full, so no
 * filter sees another's output.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using CalcCTD::kBadFlag;
using TWUtility::CDiagnostics;

// Raw weights are set by distance from the window's middle, then divided by their sum. For a
// triangle with n = 3, c is 1, the raw weights are 0.5, 1, 0.5, and the result is 0.25, 0.5, 0.25.
std::vector<double> KernelsmoothWeights(int type, int n, double dt, double halfWidth, double offset) {
  std::vector<double> weights(static_cast<std::size_t>(n), 1.0);
  const double c = (n - 1) / 2.0;
  for (int k = 0; k < n; ++k) {
    const double d = k - c;
    double& w = weights[static_cast<std::size_t>(k)];
    switch (type) {
      case CKernelsmoothParam::kCosine:
        // Dividing by n + 1 keeps the angle below pi / 2, so the end scans still count: for n = 5
        // they get cos(pi / 3) = 0.5 before normalising.
        w = std::cos(std::fabs(d) * std::numbers::pi / (n + 1));
        break;
      case CKernelsmoothParam::kTriangle:
        w = (c + 1.0 - std::fabs(d)) / (c + 1.0);
        break;
      case CKernelsmoothParam::kGaussian: {
        // Half of the peak at half the half width from it; a positive offset
        // moves the peak to earlier scans.
        const double x = 2.0 * dt / halfWidth * (d + offset / dt);
        // With dt 1, half width 2 and offset 0, the neighbours of the centre have x = -1 and 1,
        // hence half the peak's weight.
        w = std::exp(-std::numbers::ln2 * x * x);
        break;
      }
      // A boxcar keeps the 1.0 every weight starts with.
      default:
        break;
    }
  }
  double sum = 0.0;
  for (double w : weights) sum += w;
  // Exponentials can all underflow to 0; dividing then would give NaN, so the zeros are returned
  // and Prepare refuses them.
  if (sum != 0.0)
    for (double& w : weights) w /= sum;
  return weights;
}

namespace {

// Indexed by FilterType, so the order must follow EType.
constexpr const char* kTypeWords[] = {"", "boxcar", "cosine", "gaussian", "median", "triangle"};

// param keeps the window as set, for the header line, while size is what the filter runs with.
// weights stays empty for a median.
struct SFilteredColumn {
  int column = 0;
  CKernelsmoothParam param;
  int size = 1;  // the window used: odd
  std::vector<double> weights;
};

class CKernelsmoothStep : public CCnvStep {
 public:
  explicit CKernelsmoothStep(const SKernelsmoothData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "kernelsmooth"; }
  const char* Version() const override { return "7.23.1"; }
  const char* SeeLogMessage() const override { return "ERROR: see log for details"; }
  const char* HeaderFailureMessage() const override { return "Error, can't read header in"; }

  void Start(CCnvPass&) override {
    // The hidden options are told to the log: a box would hold up a batch.
    if (!m_record.m_strExtraParameters.empty())
      CDiagnostics::Log(("ExtraParam = " + m_record.m_strExtraParameters).c_str(), CDiagnostics::LOG_INFORMATION);
    m_bDifference = HasExtraParameter(m_record, "kernelsmooth:diff");
  }

  bool CheckInterval(CCnvPass& pass) override {
    // The entries go in order to the filterable columns.
    const auto columns = pass.EntryColumns(m_record.m_CalcArray.GetSize(), IsFilterableVariable);
    // An entry of type none still uses up its column, so later entries keep their places. Columns
    // beyond the shorter list pass through unfiltered.
    for (std::size_t k = 0; k < columns.size() && k < m_record.m_FilterParams.size(); ++k) {
      const CKernelsmoothParam& param = m_record.m_FilterParams[k];
      if (param.FilterType == CKernelsmoothParam::kNone) continue;
      SFilteredColumn filtered;
      filtered.column = columns[k];
      filtered.param = param;
      m_filtered.push_back(filtered);
    }
    for (const SFilteredColumn& f : m_filtered) {
      const std::string& name = pass.Column(f.column).shortName;
      // This range check also guards the lookup in kTypeWords when the header lines are written.
      if (f.param.FilterType < CKernelsmoothParam::kNone || f.param.FilterType > CKernelsmoothParam::kTriangle)
        return pass.Fail(tw::os::CrtFormat("Error, unknown filter type %d for ", f.param.FilterType), name);
      if (!KernelsmoothRules::kWindowSize.Accepts(f.param.WindowSize))
        return pass.Fail(tw::os::CrtFormat("Error, window size %d is out of range for ", f.param.WindowSize), name);
      if (f.param.FilterType == CKernelsmoothParam::kGaussian) {
        // Half width and offset are in seconds and are scaled by the sample interval, so another
        // unit would give a meaningless window.
        if (pass.IntervalUnit() != "seconds")
          return pass.Fail("Error, sample interval for Gaussian filter must be seconds.  Interval is", pass.IntervalUnit());
        // The weights divide by the half width.
        if (!KernelsmoothRules::kHalfWidth.Accepts(f.param.HalfWidth))
          return pass.Fail("Error, Gaussian half width must be greater than 0 for ", name);
        if (!KernelsmoothRules::kOffset.Accepts(f.param.Offset))
          return pass.Fail("Error, " + KernelsmoothRules::kOffset.Refusal() + "  Variable: ", name);
      }
    }
    // The Gaussian divides the offset by the interval, so 0 is replaced by a small value.
    m_dInterval = pass.Interval() == 0.0 ? 0.0001 : pass.Interval();
    return true;
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    if (!pass.WriteHeaderLine(std::string("# kernelsmooth_excl_bad_scans = ") + (m_record.m_bExcludeBadScans ? "yes" : "no")))
      return false;
    for (const SFilteredColumn& f : m_filtered) {
      const std::string& name = pass.Column(f.column).shortName;
      const char* word = kTypeWords[f.param.FilterType];
      const std::string action =
          f.param.FilterType == CKernelsmoothParam::kGaussian
              ? tw::os::CrtFormat("%s = %s, %d, %g, %g", name.c_str(), word, f.param.WindowSize, f.param.HalfWidth, f.param.Offset)
              : tw::os::CrtFormat("%s = %s, %d", name.c_str(), word, f.param.WindowSize);
      if (!pass.WriteHeaderLine("# kernelsmooth_action " + action)) return false;
    }
    return true;
  }

  bool Prepare(CCnvPass& pass) override {
    if (!pass.RequireFlagColumn()) return false;
    int largest = 1;
    try {
      for (SFilteredColumn& f : m_filtered) {
        // An odd window has a scan at its exact centre: 4 becomes 5, and the upper limit 512
        // becomes 513.
        f.size = f.param.WindowSize % 2 == 0 ? f.param.WindowSize + 1 : f.param.WindowSize;
        largest = std::max(largest, f.size);
        if (f.param.FilterType != CKernelsmoothParam::kMedian) {
          f.weights = KernelsmoothWeights(f.param.FilterType, f.size, m_dInterval, f.param.HalfWidth, f.param.Offset);
          // A Gaussian peak far outside its window leaves weights that are
          // all 0 (they cannot be normalised): every value would come out 0.
          double sum = 0.0;
          for (double w : f.weights) sum += w;
          // Written as a negation so that a NaN sum is refused too.
          if (!(sum > 0.0))
            return pass.Fail("Error, Gaussian weights are all 0 (offset too far from the window) for ",
                             pass.Column(f.column).shortName);
        }
      }
      m_nRing = largest;
      // One row per scan of the largest window, holding all columns, since unfiltered ones must be
      // written as well.
      m_ring.assign(static_cast<std::size_t>(m_nRing) * static_cast<std::size_t>(pass.Columns()), 0.0);
      m_out.assign(static_cast<std::size_t>(pass.Columns()), 0.0);
      m_weights.reserve(static_cast<std::size_t>(largest));
      m_values.reserve(static_cast<std::size_t>(largest));
    } catch (const std::bad_alloc&) {
      return pass.Fail("Error, not enough memory to allocate arrays", "");
    }
    m_nHalf = (m_nRing - 1) / 2;
    m_nFlag = pass.FlagColumn();
    return true;
  }

  // With a largest window of 5, H is 2: scans 0 and 1 go out unchanged after the second read, and
  // the fifth read completes the window around scan 2. If the file ends after 7 scans, scan 4 is
  // the last one filtered, and 5 and 6 follow unchanged. A file shorter than the window is copied
  // through.
  bool ProcessScans(CCnvPass& pass) override {
    long read = 0;
    long written = 0;
    while (pass.ReadScan(Row(read))) {
      ++read;
      if (read == m_nHalf)
        for (; written < m_nHalf; ++written)
          if (!pass.WriteScan(Row(written))) return false;
      if (read > 2 * m_nHalf) {
        if (!WriteFiltered(pass, read - 1 - m_nHalf)) return false;
        written = read - m_nHalf;
      }
      // Progress and the stop flag every 500 scans.
      if (read % 500 == 0) {
        pass.SendPercentOf(pass.OutputPosition());
        // Stopping only ends the reading; the loop below still writes the scans already read.
        if (pass.StopRequested()) break;
      }
    }
    // The scans held back go out as they are.
    for (; written < read; ++written)
      if (!pass.WriteScan(Row(written))) return false;
    return true;
  }

 private:
  // A row is reused after m_nRing scans, so only the latest m_nRing scans can be addressed. The
  // row width is the size of m_out, which Prepare must have set.
  double* Row(long scan) {
    return m_ring.data() + static_cast<std::size_t>(scan % m_nRing) * m_out.size();
  }

  bool WriteFiltered(CCnvPass& pass, long centre) {
    std::copy_n(Row(centre), m_out.size(), m_out.begin());
    for (const SFilteredColumn& f : m_filtered) {
      const double value = Filter(f, centre);
      // Until it is replaced, this holds the unfiltered centre value that the difference mode
      // subtracts from.
      double& out = m_out[static_cast<std::size_t>(f.column)];
      if (!m_bDifference)
        out = value;
      else  // a bad value or window has no difference to give
        out = out == kBadFlag || value == kBadFlag ? kBadFlag : out - value;
    }
    return pass.WriteScan(m_out.data());
  }

  double Filter(const SFilteredColumn& f, long centre) {
    const int n = f.size;
    // Smaller windows share the centre of the largest one, so all columns of an output scan stay
    // aligned in time.
    const long first = centre - (n - 1) / 2;
    const bool exclude = m_record.m_bExcludeBadScans != 0;
    int bad = 0, excluded = 0;
    m_values.clear();
    m_weights.clear();
    for (int k = 0; k < n; ++k) {
      const double* scan = Row(first + k);
      const double v = scan[f.column];
      const bool isBad = v == kBadFlag;
      const bool isExcluded = exclude && scan[m_nFlag] == kBadFlag;
      // A scan can be counted as both bad and excluded.
      bad += isBad ? 1 : 0;
      excluded += isExcluded ? 1 : 0;
      if (!isBad && !isExcluded) {
        m_values.push_back(v);
        if (!f.weights.empty()) m_weights.push_back(f.weights[static_cast<std::size_t>(k)]);
      }
    }
    const double centreValue = Row(centre)[f.column];
    if (bad == n) return kBadFlag;
    // With every scan excluded there is nothing to average, so the centre value is kept as read.
    if (exclude && excluded == n) return centreValue;
    if (f.param.FilterType == CKernelsmoothParam::kMedian) {
      // Reached when bad values and excluded scans together empty the window, though neither alone
      // fills it.
      if (m_values.empty()) return kBadFlag;
      const std::size_t half = m_values.size() / 2;
      std::nth_element(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(half), m_values.end());
      const double upper = m_values[half];
      if (m_values.size() % 2 == 1) return upper;
      // nth_element leaves nothing larger than upper before it, so the largest of that part is the
      // other middle value. For 1, 4, 2, 8, upper is 4, lower is 2 and the median 3.
      const double lower = *std::max_element(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(half));
      return (lower + upper) / 2.0;
    }
    double sum = 0.0;
    // Only a complete window lines m_values up with f.weights index by index, and its weights
    // already sum to 1.
    if (bad == 0 && excluded == 0) {
      for (int k = 0; k < n; ++k) sum += f.weights[static_cast<std::size_t>(k)] * m_values[static_cast<std::size_t>(k)];
      return sum;
    }
    // Bad values and excluded scans weigh nothing; the rest is weighed anew.
    double total = 0.0;
    for (double w : m_weights) total += w;
    // Covers a window with nothing left and one whose remaining weights are all 0. Otherwise, a
    // boxcar over 1, 2, bad gives 1 / (2/3) = 1.5.
    if (!(total > 0.0)) return kBadFlag;
    for (std::size_t k = 0; k < m_values.size(); ++k) sum += m_weights[k] * m_values[k];
    return sum / total;
  }

  const SKernelsmoothData& m_record;
  bool m_bDifference = false;
  double m_dInterval = 0.0001;
  std::vector<SFilteredColumn> m_filtered;
  long m_nRing = 1;  // S, the largest window
  long m_nHalf = 0;  // H
  int m_nFlag = -1;
  std::vector<double> m_ring;
  std::vector<double> m_out;
  // Scratch space refilled by each Filter call; m_weights runs parallel to m_values except for a
  // median, where it stays empty.
  std::vector<double> m_values, m_weights;
};

}  // namespace

// Checks run in order and the first refusal is returned.
std::string KernelsmoothParamRefusal(const CKernelsmoothParam& param) {
  using namespace KernelsmoothRules;
  if (param.FilterType == CKernelsmoothParam::kNone) return std::string();
  if (param.FilterType < CKernelsmoothParam::kNone || param.FilterType > CKernelsmoothParam::kTriangle)
    return TWUtility::RangeRule("Filter type", CKernelsmoothParam::kNone, CKernelsmoothParam::kTriangle).Refusal();
  if (!kWindowSize.Accepts(param.WindowSize)) return kWindowSize.Refusal();
  // Half width and offset are ignored for other types, so a boxcar with half width 0 passes.
  if (param.FilterType != CKernelsmoothParam::kGaussian) return std::string();
  if (!kHalfWidth.Accepts(param.HalfWidth)) return kHalfWidth.Refusal();
  if (!kOffset.Accepts(param.Offset)) return kOffset.Refusal();
  return std::string();
}

int DoKernelsmooth(SKernelsmoothData* record) {
  if (record == nullptr) return 0;
  // A new step for each call, because CheckInterval appends to m_filtered. The step holds only a
  // reference, so the record must outlive the run.
  CKernelsmoothStep step(*record);
  return RunCnvPass(*record, step);
}
