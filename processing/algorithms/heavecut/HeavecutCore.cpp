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

  bool ProcessScans(CCnvPass& pass) override {
    if (!FirstPass(pass)) return false;
    if (pass.Stopped()) return true;
    return pass.RewindInput() && SecondPass(pass);
  }

 private:
  // The deepest scan and the end of the surface soak.
  bool FirstPass(CCnvPass& pass) {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    const bool exclude = m_record.m_bExcludeBadScans != 0;
    bool soakStarted = false, soakDone = false;
    double soakLowest = 0.0;
    long index = 0;
    for (; pass.ReadScan(scan.data()); ++index) {
      const double p = scan[static_cast<std::size_t>(m_nPressure)];
      if (p != kBadFlag) {
        const double depth = p * m_dUnitToDecibars;
        if (!soakDone) {
          if (!soakStarted) {
            if (depth >= m_record.m_dMinSoakDepth) {
              soakStarted = true;
              soakLowest = depth;
              m_nSoakEnd = index;
              soakDone = depth >= m_record.m_dMaxSoakDepth;
            }
          } else if (depth < m_record.m_dMaxSoakDepth) {
            if (depth < soakLowest) {
              soakLowest = depth;
              m_nSoakEnd = index;
            }
          } else {
            soakDone = true;
          }
        }
        const bool excluded = exclude && scan[static_cast<std::size_t>(m_nFlag)] == kBadFlag;
        if (!excluded && p > m_dHighest) {
          m_dHighest = p;
          m_nDeepest = index;
        }
      }
      if (pass.AfterScan()) return true;
    }
    if (m_nDeepest < 0) return pass.Fail("Error, no valid pressure in ", pass.InputPath());
    if (!m_record.m_bRemoveSurfaceSoak) m_nSoakEnd = 0;
    return true;
  }

  bool SecondPass(CCnvPass& pass) {
    const std::size_t n = static_cast<std::size_t>(pass.Columns());
    std::vector<double> current(n), next(n);
    const double fixedThreshold = m_dMinVelocity * m_dInterval / m_dUnitToDecibars;
    double threshold = fixedThreshold;
    CSpeedWindow speeds(m_nWindow);
    m_dDeepestKept = kNone;
    m_dShallowestUp = m_dHighest;
    double before = kNone;  // a
    long k = 0;
    long scansRead = 0;
    if (!pass.ReadScan(current.data())) return true;
    ++scansRead;
    bool stopped = pass.AfterScan();
    auto updateThreshold = [&](double previous, double p) {
      if (!PercentMode()) return;
      if (previous != kBadFlag && p != kBadFlag) speeds.Add(p - previous);
      if (scansRead >= m_nWindow) threshold = std::max(0.0, m_record.m_dPercent / 100.0 * speeds.Mean());
    };
    while (!stopped && pass.ReadScan(next.data())) {
      ++scansRead;
      updateThreshold(current[static_cast<std::size_t>(m_nPressure)], next[static_cast<std::size_t>(m_nPressure)]);
      const double b = current[static_cast<std::size_t>(m_nPressure)];
      const double c = next[static_cast<std::size_t>(m_nPressure)];
      if (!Decide(pass, current.data(), k, before, b, &c, threshold)) return false;
      before = b;
      current.swap(next);
      ++k;
      stopped = pass.AfterScan();
    }
    return Decide(pass, current.data(), k, before, current[static_cast<std::size_t>(m_nPressure)], nullptr, threshold);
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
  double m_dDeepestKept = kNone;  // D
  double m_dShallowestUp = 0.0;   // U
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
