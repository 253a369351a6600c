#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "processing/algorithms/heavecut/HeavecutData.h"

using CalcCTD::kBadFlag;

namespace {

constexpr double kShortestInterval = 1.0 / 24.0;
constexpr long kMostWindowScans = 8000;
constexpr double kNone = -100000.0;
// The room of the two lines of the settings, lengthened when a text needs more.
constexpr std::size_t kSettingsLineWidth = 122;
// Decibars per psi: soak depths in metres are compared with decibars.
constexpr double kDecibarsPerPsi = 0.6894757;


// The mean of the last w pressure changes, for the percent-of-mean-speed threshold.
class CSpeedWindow {
 public:
  explicit CSpeedWindow(long w) : m_ring(static_cast<std::size_t>(std::max(w, 1L)), 0.0) {}
  void Add(double change) {
    double& slot = m_ring[m_nNext];
    m_dSum += change - slot;
    slot = change;
    m_nNext = (m_nNext + 1) % m_ring.size();
  }
  double Mean() const { return m_dSum / static_cast<double>(m_ring.size()); }

 private:
  std::vector<double> m_ring;
  std::size_t m_nNext = 0;
  double m_dSum = 0.0;
};

class CHeavecutStep : public CCnvStep {
 public:
  explicit CHeavecutStep(const SHeavecutData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "heavecut"; }
  const char* Version() const override { return "7.23.1"; }

  bool PercentMode() const { return m_record.m_MinVelocityType.GetValue() == 1; }

  bool CheckInterval(CCnvPass& pass) override {
    const auto& r = m_record;
    const std::string refusal = HeavecutSettingsRefusal(r.m_MinVelocityType.GetValue(), r.m_dMinVelocity, r.m_dWindowSize,
                                                        r.m_dPercent, r.m_dSurfaceSoakDepth, r.m_dMinSoakDepth,
                                                        r.m_dMaxSoakDepth);
    if (!refusal.empty()) return pass.Fail("Error, " + refusal, "");
    if (pass.IntervalUnit() != "seconds")
      return pass.Fail("Error, sample interval must be seconds.  Interval is ", pass.IntervalUnit());
    m_dInterval = std::max(pass.Interval(), kShortestInterval);
    if (PercentMode()) {
      // The window's scans size the ring of speeds and divide their sum.
      const double scans = std::trunc(m_record.m_dWindowSize / m_dInterval);
      if (!(scans >= 1.0 && scans <= kMostWindowScans))
        return pass.Fail(tw::os::CrtFormat("Error, the mean speed window of %g seconds must hold from 1 to %ld scans in ",
                                           m_record.m_dWindowSize, kMostWindowScans),
                         pass.InputPath());
      m_nWindow = static_cast<long>(scans);
    }
    return true;
  }

  bool WriteModuleLines(CCnvPass& pass) override {
    const auto& r = m_record;
    m_dMinVelocity = std::max(r.m_dMinVelocity, 0.0);
    std::string velocity =
        PercentMode() ? tw::os::CrtFormat("# heavecut_percentMeanSpeed: minV = %.3f, ws = %1.0f, percent = %4.2f",
                                          m_dMinVelocity, r.m_dWindowSize, r.m_dPercent)
                      : tw::os::CrtFormat("# heavecut_minVelocity = %.3f", m_dMinVelocity);
    std::string soak = r.m_bRemoveSurfaceSoak
                           ? tw::os::CrtFormat("# heavecut_surfaceSoak: minDepth = %.1f, maxDepth = %1.f, useDeckPress = %d",
                                               r.m_dMinSoakDepth, r.m_dMaxSoakDepth, r.m_bUseDeckPressure)
                           : std::string("# heavecut_surfaceSoak: do not remove");
    // The settings are known now: their lines are written in full, with the
    // blanks of their room after them.
    velocity.resize(std::max(kSettingsLineWidth, velocity.size()), ' ');
    soak.resize(std::max(kSettingsLineWidth, soak.size()), ' ');
    return pass.WriteHeaderLine(velocity) && pass.WriteHeaderLine(soak) &&
           pass.WriteHeaderLine(std::string("# heavecut_excl_bad_scans = ") + (r.m_bExcludeBadScans ? "yes" : "no"));
  }

  bool Prepare(CCnvPass& pass) override {
    for (int i = 0; i < pass.Columns(); ++i)
      if (IsPressure(pass.Column(i).variable.calcID)) m_nPressure = i;  // the last one counts
    if (m_nPressure < 0) return pass.Fail("Error, pressure is not included in the input file", "");
    if (!pass.RequireFlagColumn()) return false;
    m_nFlag = pass.FlagColumn();
    m_dUnitToDecibars = pass.Column(m_nPressure).variable.unitID == 48 ? kDecibarsPerPsi : 1.0;
    return true;
  }

  // One reading of the input: a scan is judged as soon as the scans that
  // decide its case have been read (the surface soak's end, and a deeper
  // scan after it, which makes it a scan of the way down). The scans from
  // the deepest so far on wait in memory; when more wait than kMostWaiting,
  // they are judged as the way up, the likely case. A deeper scan after
  // that has those scans read and judged again from the first of them (a
  // file of several casts); with the mean-speed threshold, whose window
  // would have to be read again too, and after a soak longer than the
  // waiting room, the whole file is judged again in two readings.
  bool ProcessScans(CCnvPass& pass) override {
    const std::size_t n = static_cast<std::size_t>(pass.Columns());
    const std::size_t stride = n + 2;  // the scan, the threshold it is judged by, where it starts
    std::vector<double> scan(n);
    // The room at once: pages that no scan waits in are never touched.
    m_waiting.reserve(static_cast<std::size_t>(kMostWaiting + 2) * stride);
    CThreshold threshold(*this);
    bool judgedAsUp = false;
    SJudgedAsUp mark;
    long index = 0;
    for (;;) {
      const long long at = pass.InputPosition();
      if (!pass.ReadScan(scan.data())) break;
      const double p = scan[static_cast<std::size_t>(m_nPressure)];
      if (!m_waiting.empty()) m_waiting[m_waiting.size() - 2] = threshold.Next(m_dLastPressure, p);
      m_dLastPressure = p;
      const long deepestBefore = m_nDeepest;
      Track(index, scan.data());
      if (judgedAsUp && m_nDeepest != deepestBefore) {
        if (PercentMode()) return JudgeAgain(pass, index + 1);
        // Back to the first scan judged as the way up, as it all stood then.
        if (!pass.ReturnToMark(mark.output) || !pass.ReturnInput(mark.inputPosition, mark.index)) return false;
        m_nFirstWaiting = index = mark.index;
        m_dBefore = mark.before;
        m_dDeepestKept = mark.deepestKept;
        m_waiting.clear();
        judgedAsUp = false;
        continue;
      }
      m_waiting.insert(m_waiting.end(), scan.begin(), scan.end());
      m_waiting.push_back(0.0);
      m_waiting.push_back(static_cast<double>(at));
      const long waiting = static_cast<long>(m_waiting.size() / stride);
      if (SoakKnown() && m_nDeepest >= 0) {
        // Before the deepest so far is the way down; past the room, the way up.
        if (!judgedAsUp && waiting > kMostWaiting) {
          judgedAsUp = true;
          m_dShallowestUp = m_dHighest;
          mark = {m_nFirstWaiting, static_cast<long long>(m_waiting[stride - 1]), m_dBefore, m_dDeepestKept,
                  pass.MarkOutput()};
        }
        const long judged = judgedAsUp ? index : std::min(m_nDeepest, index);
        if (!JudgeWaiting(pass, judged, false)) return false;
      } else if (waiting > kMostWaiting) {  // a long soak, or no good pressure yet
        return JudgeAgain(pass, index + 1);
      }
      ++index;
      if (pass.AfterScan()) return true;
    }
    if (!FinishTracking(pass)) return false;
    if (!judgedAsUp) m_dShallowestUp = m_dHighest;
    m_dLastThreshold = threshold.Current();
    return JudgeWaiting(pass, index, true);
  }

 private:
  static constexpr long kMostWaiting = 1L << 15;

  // What stood when the waiting scans were judged as the way up: the first
  // of them (its number, where it starts), the pressure before it, the
  // deepest kept, the output.
  struct SJudgedAsUp {
    long index = 0;
    long long inputPosition = 0;
    double before = kNone;
    double deepestKept = kNone;
    CCnvPass::SOutputMark output;
  };

  // The threshold of each scan: the fixed one, or in the percent mode a
  // share of the mean speed of the last window's scans.
  class CThreshold {
   public:
    explicit CThreshold(const CHeavecutStep& step)
        : m_step(step), m_speeds(step.m_nWindow), m_dThreshold(step.m_dMinVelocity * step.m_dInterval / step.m_dUnitToDecibars) {}
    // The threshold once the scan after one of pressure `previous` has been read (pressure p).
    double Next(double previous, double p) {
      ++m_nRead;
      if (!m_step.PercentMode()) return m_dThreshold;
      if (previous != kBadFlag && p != kBadFlag) m_speeds.Add(p - previous);
      if (m_nRead + 1 >= m_step.m_nWindow)
        m_dThreshold = std::max(0.0, m_step.m_record.m_dPercent / 100.0 * m_speeds.Mean());
      return m_dThreshold;
    }
    double Current() const { return m_dThreshold; }

   private:
    const CHeavecutStep& m_step;
    CSpeedWindow m_speeds;
    double m_dThreshold;
    long m_nRead = 0;  // the scans after the first
  };

  // The facts of a scan that decide the others: the end of the surface soak
  // and the deepest scan.
  void Track(long index, const double* scan) {
    const double p = scan[m_nPressure];
    if (p == kBadFlag) return;
    const double depth = p * m_dUnitToDecibars;
    if (m_record.m_bRemoveSurfaceSoak && !m_bSoakDone) {
      if (!m_bSoakStarted) {
        if (depth >= m_record.m_dMinSoakDepth) {
          m_bSoakStarted = true;
          m_dSoakLowest = depth;
          m_nSoakEnd = index;
          m_bSoakDone = depth >= m_record.m_dMaxSoakDepth;
        }
      } else if (depth < m_record.m_dMaxSoakDepth) {
        if (depth < m_dSoakLowest) {
          m_dSoakLowest = depth;
          m_nSoakEnd = index;
        }
      } else {
        m_bSoakDone = true;
      }
    }
    const bool excluded = m_record.m_bExcludeBadScans != 0 && scan[m_nFlag] == kBadFlag;
    if (!excluded && p > m_dHighest) {
      m_dHighest = p;
      m_nDeepest = index;
    }
  }
  // Whether the soak's end is final.
  bool SoakKnown() const { return !m_record.m_bRemoveSurfaceSoak || m_bSoakDone; }
  bool FinishTracking(CCnvPass& pass) {
    if (m_nDeepest < 0) return pass.Fail("Error, no valid pressure in ", pass.InputPath());
    if (!m_record.m_bRemoveSurfaceSoak) m_nSoakEnd = 0;
    return true;
  }

  // Judges and writes the waiting scans before scan `end`, each but the
  // file's last (`last`) with the pressure of the scan after it.
  bool JudgeWaiting(CCnvPass& pass, long end, bool last) {
    const std::size_t stride = static_cast<std::size_t>(pass.Columns()) + 2;
    const std::size_t count = m_waiting.size() / stride;
    std::size_t k = 0;
    for (; k < count && m_nFirstWaiting < end; ++k, ++m_nFirstWaiting) {
      double* scan = m_waiting.data() + k * stride;
      const double b = scan[m_nPressure];
      const bool hasNext = k + 1 < count;
      if (!hasNext && !last) break;
      const double* c = hasNext ? scan + stride + m_nPressure : nullptr;
      if (!Decide(pass, scan, m_nFirstWaiting, m_dBefore, b, c, hasNext ? scan[stride - 2] : m_dLastThreshold)) return false;
      m_dBefore = b;
    }
    if (k > 0) m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(k * stride));
    return true;
  }

  // The whole file judged again after a first reading (from `tracked`
  // scans on) that finds the deepest scan and the soak.
  bool JudgeAgain(CCnvPass& pass, long tracked) {
    std::vector<double>().swap(m_waiting);
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    for (long index = tracked; pass.ReadScan(scan.data()); ++index) {
      Track(index, scan.data());
      if (pass.AfterScan()) return true;
    }
    if (pass.ReadFailed() || !FinishTracking(pass)) return false;
    if (!pass.RestartScans() || !pass.RewindInput()) return false;
    m_nFirstWaiting = 0;
    m_dBefore = kNone;
    m_dDeepestKept = kNone;
    m_dShallowestUp = m_dHighest;
    CThreshold threshold(*this);
    std::vector<double> current(scan.size()), next(scan.size());
    if (!pass.ReadScan(current.data())) return true;
    bool stopped = pass.AfterScan();
    for (long k = 0; !stopped && pass.ReadScan(next.data()); ++k) {
      const double b = current[static_cast<std::size_t>(m_nPressure)];
      const double c = next[static_cast<std::size_t>(m_nPressure)];
      if (!Decide(pass, current.data(), k, m_dBefore, b, &c, threshold.Next(b, c))) return false;
      m_dBefore = b;
      current.swap(next);
      m_nFirstWaiting = k + 1;
      stopped = pass.AfterScan();
    }
    return Decide(pass, current.data(), m_nFirstWaiting, m_dBefore, current[static_cast<std::size_t>(m_nPressure)], nullptr,
                  threshold.Current());
  }

  // Scan k with pressure b between a and c (none for the last scan).
  bool Decide(CCnvPass& pass, double* scan, long k, double a, double b, const double* c, double h) {
    double& flag = scan[static_cast<std::size_t>(m_nFlag)];
    if (!m_record.m_bExcludeBadScans) flag = 0.0;
    const bool fast = h == 0.0;
    bool kept = false;
    if (a == kBadFlag || b == kBadFlag || (c != nullptr && *c == kBadFlag)) {
      kept = false;
    } else if (c == nullptr) {
      if (k < m_nSoakEnd)
        kept = false;
      else if (k > m_nDeepest)
        kept = b < m_dShallowestUp && (fast || a - b >= h);
      else
        kept = b > m_dDeepestKept && (fast || b - a >= h);
    } else if (k + 1 < m_nSoakEnd) {
      kept = false;
    } else if (k < m_nDeepest) {
      kept = b > m_dDeepestKept && (fast || (b - a >= h && *c - b >= h));
    } else if (k == m_nDeepest) {
      kept = b > m_dDeepestKept && (fast || (b - a >= h && b - *c >= h));
    } else {
      kept = b < m_dShallowestUp && (fast || (a - b >= h && b - *c >= h));
      if (kept) m_dShallowestUp = b;
    }
    if (!kept) flag = kBadFlag;
    if (!pass.WriteScan(scan)) return false;
    if (flag != kBadFlag && b > m_dDeepestKept) m_dDeepestKept = b;
    return true;
  }

  const SHeavecutData& m_record;
  double m_dInterval = kShortestInterval;
  double m_dMinVelocity = 0.0;
  long m_nWindow = 1;
  int m_nPressure = -1;
  int m_nFlag = -1;
  double m_dUnitToDecibars = 1.0;
  double m_dHighest = kNone;
  long m_nDeepest = -1;
  long m_nSoakEnd = 0;
  bool m_bSoakStarted = false;
  bool m_bSoakDone = false;
  double m_dSoakLowest = 0.0;
  double m_dDeepestKept = kNone;  // D
  double m_dShallowestUp = 0.0;   // U
  // The scans read and not yet judged, each with its threshold, from scan
  // m_nFirstWaiting on; the pressure of the scan judged last (a) and of
  // the scan read last; the threshold of the file's last scan.
  std::vector<double> m_waiting;
  long m_nFirstWaiting = 0;
  double m_dBefore = kNone;
  double m_dLastPressure = kNone;
  double m_dLastThreshold = 0.0;
};

}  // namespace

std::string HeavecutSettingsRefusal(int velocityType, double minVelocity, double windowSize, double percent,
                                    double soakDepth, double minSoakDepth, double maxSoakDepth) {
  using namespace HeavecutRules;
  const TWUtility::SValueRule type = TWUtility::RangeRule("Minimum velocity type", 0, 1);
  const std::pair<TWUtility::SValueRule, double> settings[] = {
      {type, velocityType},         {kMinVelocity, minVelocity},
      {kWindowSize, windowSize},    {kPercent, percent},
      {kSurfaceSoakDepth, soakDepth}, {MinSoakDepth(soakDepth), minSoakDepth},
      {MaxSoakDepth(soakDepth), maxSoakDepth}};
  for (const auto& [rule, value] : settings)
    if (!rule.Accepts(value)) return rule.Refusal();
  return std::string();
}

int DoHeavecut(SHeavecutData* record) {
  if (record == nullptr) return 0;
  CHeavecutStep step(*record);
  return RunCnvPass(*record, step);
}
