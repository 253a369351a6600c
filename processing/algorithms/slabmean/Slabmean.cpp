/*
 * Groups the scans of one file into bins and writes one averaged line per bin. WriteModuleLines
 * copies the settings and finds the columns, so it has to run before Prepare checks them and
 * ProcessScans uses them; CheckInterval supplies the interval for time bins. ProcessScans sends
 * pressure and depth scans to ProcessLevelScan, which moves the bin's edges along the cast, and
 * closes scan and time bins by counting. Both ways collect in the same sums and counts, which
 * CloseBin averages and clears when WriteBin ends a bin.
 */
#include "processing/algorithms/slabmean/Slabmean.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/MaximumPressure.h"

using CalcCTD::kBadFlag;

namespace {

// The values are those of m_nBinType in the record, and BinColumn in the header tests 2 and 6 as
// plain numbers, so the numbering cannot change here alone.
enum EBinType { kPressure = 0, kPressureRaw = 1, kDepth = 2, kScans = 3, kSeconds = 4, kHours = 5, kDepthRaw = 6 };
enum ECast { kBothCasts = 0, kDownOnly = 1, kUpOnly = 2 };
constexpr int kCalcDepth = 17;
constexpr int kCalcScansPerBin = 73;

bool Bad(double v) { return v == kBadFlag; }

// A walk from one bin to the next bin that takes scans goes at most this far
// (with interpolation, each bin on the way is written): a bin value further
// away cannot be binned.
constexpr double kMostBinsInAWalk = 1000000.0;

// The number after "slabmean:center" in the /X text (blanks may stand
// before it); false when the option or its number is missing.
bool CentreOption(const std::string& extra, double* centre) {
  const char* keyword = "slabmean:center";
  const std::size_t at = extra.find(keyword);
  if (at == std::string::npos) return false;
  // strtod skips the blanks after the keyword and leaves end at text when it finds no number;
  // *centre is then left untouched. "slabmean:center 0.5" gives 0.5.
  const char* text = extra.c_str() + at + std::strlen(keyword);
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  *centre = value;
  return true;
}

}  // namespace

bool CSlabmeanStep::IsLevelBin() const {
  return m_nBinType == kPressure || m_nBinType == kPressureRaw || m_nBinType == kDepth || m_nBinType == kDepthRaw;
}

// The two raw types are level bins as well, but their plain averages are written and bins without
// scans are left out.
bool CSlabmeanStep::IsInterpolated() const { return m_nBinType == kPressure || m_nBinType == kDepth; }

std::vector<SCnvAddedColumn> CSlabmeanStep::AddedColumns(CCnvPass&) {
  if (!m_record.m_bIncludeScansPerBin) return {};
  SCnvAddedColumn nbin;
  nbin.variable.calcID = kCalcScansPerBin;
  nbin.variable.unitID = -1;
  GetVariableNameFromID(&nbin.variable);
  nbin.nameText = "nbin: number of scans per bin";
  return {nbin};
}

bool CSlabmeanStep::WriteColumnCount(CCnvPass& pass, const std::string&, int columns, int addedColumns) {
  return pass.WriteHeaderLine(tw::os::CrtFormat("# nquan = %d", columns + addedColumns));
}

bool CSlabmeanStep::WriteNameLines(CCnvPass& pass) {
  // Only the last column can be renamed; a flag column elsewhere keeps its name line.
  const int last = pass.Columns() - 1;
  for (int i = 0; i < last; ++i)
    if (!pass.KeepInputColumn(i)) return false;
  return pass.FlagColumn() == last ? pass.RenameInputColumn(last, FlagNameText(pass.NameText(last)))
                                   : pass.KeepInputColumn(last);
}

bool CSlabmeanStep::CheckInterval(CCnvPass& pass) {
  if (pass.IntervalUnit() != "seconds")
    return pass.Fail("Error, sample interval must be seconds.  Interval is ", pass.IntervalUnit());
  m_dInterval = pass.Interval();
  return true;
}

std::string CSlabmeanStep::UnitWord(const CCnvPass& pass) const {
  // A missing column gives unit -1, which ends as "psi" or "feet"; the word is made before Prepare
  // refuses such a file.
  auto unitOf = [&pass](int column) { return column >= 0 ? pass.Column(column).variable.unitID : -1; };
  switch (m_nBinType) {
    case kPressure:
    case kPressureRaw:
      return unitOf(m_nPressureColumn) == 3 ? "decibars" : "psi";
    case kDepth:
    case kDepthRaw: {
      const int unit = unitOf(m_nDepthColumn);
      return unit == 30 || unit == 31 ? "meters" : "feet";
    }
    case kScans:
      return "scans";
    case kSeconds:
      return "seconds";
    case kHours:
      return "hours";
    default:
      return "unknown";
  }
}

bool CSlabmeanStep::WriteModuleLines(CCnvPass& pass) {
  m_nBinType = m_record.m_nBinType;
  m_dBinSize = m_record.m_dBinSize;
  m_bExclude = m_record.m_bExcludeBadScans != 0;
  m_nCast = m_record.m_CastToProcess.GetValue();
  // With several pressure or depth columns the last one is used. UnitWord below reads these
  // indexes, so the search comes first.
  for (int i = 0; i < pass.Columns(); ++i) {
    const int id = pass.Column(i).variable.calcID;
    if (IsPressure(id)) m_nPressureColumn = i;
    if (id == kCalcDepth) m_nDepthColumn = i;
  }
  m_nFlagColumn = pass.FlagColumn();
  m_strUnitWord = UnitWord(pass);
  using tw::os::CrtFormat;
  const SSlabmeanData& r = m_record;
  return pass.WriteHeaderLine("# slabmean_bintype = " + m_strUnitWord) &&
         pass.WriteHeaderLine(CrtFormat("# slabmean_binsize = %g", r.m_dBinSize)) &&
         pass.WriteHeaderLine(std::string("# slabmean_excl_bad_scans = ") + (m_bExclude ? "yes" : "no")) &&
         pass.WriteHeaderLine(CrtFormat("# slabmean_skipover = %ld", static_cast<long>(r.m_nScansToSkip))) &&
         pass.WriteHeaderLine(CrtFormat("# slabmean_surface_bin = %s, min = %1.3f, max = %1.3f, value = %1.3f",
                                        r.m_bIncludeSurfaceBin ? "yes" : "no", r.m_dSurfaceBinMin,
                                        r.m_dSurfaceBinMax, r.m_dSurfaceBinValue));
}

bool CSlabmeanStep::Prepare(CCnvPass& pass) {
  if (!pass.RequireFlagColumn()) return false;
  // Bins of no size would never close (nor would the search for the first edge end).
  if (!SlabmeanRules::kBinSize.Accepts(m_dBinSize)) return pass.Fail("Error, bin size must be greater than 0", "");
  if (!SlabmeanRules::kScansToSkip.Accepts(m_record.m_nScansToSkip))
    return pass.Fail("Error, " + SlabmeanRules::kScansToSkip.Refusal(), "");
  // A cast's direction is told by its turning point, which takes the levels.
  const bool needsLevel = IsLevelBin() || m_nCast == kDownOnly || m_nCast == kUpOnly;
  // For scan and time bins BinColumn is the pressure column, so a single cast of those needs
  // pressure too.
  if (needsLevel && BinColumn() < 0) {
    const bool depth = m_nBinType == kDepth || m_nBinType == kDepthRaw;
    return pass.Fail(depth ? "Error, depth is not included in the input file"
                           : "Error, pressure is not included in the input file",
                     "");
  }
  return true;
}

bool CSlabmeanStep::SkipScans(CCnvPass& pass, long count) {
  // Scans are passed over as they are read, whatever the widths of their fields.
  std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
  for (long i = 0; i < count; ++i)
    if (!pass.ReadScan(scan.data())) return false;
  return true;
}

// The index found counts from where the input stands, so firstScan is added: index 5 after 3
// skipped scans is scan 8. The search uses up the input, and callers must rewind before binning.
// False also when no scan has a usable level.
bool CSlabmeanStep::FindMaximum(CCnvPass& pass, long firstScan, long* maximum) {
  SMaximumPressure found;
  const bool read = FindMaximumPressure(pass, BinColumn(), m_bExclude, found);
  *maximum = found.index >= 0 ? firstScan + found.index : -1;
  return read && *maximum >= 0;
}

bool CSlabmeanStep::Usable(const std::vector<double>& scan) const {
  if (m_bExclude && Bad(scan[static_cast<std::size_t>(m_nFlagColumn)])) return false;
  const int column = BinColumn();
  return column >= 0 && IsSaneLevel(scan[static_cast<std::size_t>(column)]);
}

// The lower edge is outside and the upper inside, so neighbouring bins share no scan: with size 1,
// a level of 1.5 belongs to (0.5, 1.5] and not to (1.5, 2.5].
bool CSlabmeanStep::InBin(const std::vector<double>& scan) const {
  if (!Usable(scan) || m_bReachedTop) return false;
  const double v = scan[static_cast<std::size_t>(BinColumn())];
  return m_dLower < v && v <= m_dUpper;
}

void CSlabmeanStep::AddScan(const std::vector<double>& scan) {
  // A bad value is never part of a mean: its column's sum and count stay.
  for (std::size_t i = 0; i < scan.size(); ++i) {
    if (Bad(scan[i])) continue;
    m_sums[i] += scan[i];
    ++m_counts[i];
  }
  // Counts the scan even when some of its values are bad, so nbin can exceed the number of values
  // in a column's mean.
  ++m_nBinScans;
}

void CSlabmeanStep::AddToSurface(std::vector<double>& scan) {
  // CloseBin turns any flag mean other than 0 into the bad flag, so the flag is cleared before it
  // is added. This changes the caller's scan.
  scan[static_cast<std::size_t>(m_nFlagColumn)] = 0.0;
  AddScan(scan);
}

bool CSlabmeanStep::WithinWalk(CCnvPass& pass, double v, long steps) {
  // The distance is taken from the edge the cast is moving toward. With bins of 1e-7 the first
  // upper edge is 1.5e-7, and a level of 0.3 is about three million bins away, over the limit.
  const double edge = m_bDown ? m_dUpper : m_dLower;
  // Counted as well: bins too small for the edge's precision would not move it.
  if (std::fabs(v - edge) / m_dBinSize <= kMostBinsInAWalk && steps <= kMostBinsInAWalk) return true;
  return pass.Fail(tw::os::CrtFormat("Error, scan %ld cannot be binned: its bin value %g is more than %.0f bins "
                                     "from the bin before it, in ",
                                     m_nScanIndex, v, kMostBinsInAWalk),
                   pass.InputPath());
}

bool CSlabmeanStep::PlaceBinAround(CCnvPass& pass, double v) {
  const double h = m_dBinSize;
  if (m_bFirst && m_bDown) {
    if (!WithinWalk(pass, v, 0)) return false;
    for (long steps = 1; !(m_dUpper > v); ++steps) {
      if (!WithinWalk(pass, v, steps)) return false;
      m_dUpper += h;
    }
  } else if (m_bFirst) {
    // The first bin of an upcast is the one below the bin of its first scan. With size 1 the upper
    // edge starts at 19999.5; for 3.4, q is 19996 and the edge becomes 2.5, so the bin is (1.5,
    // 2.5] and 3.4 itself is not used.
    const double q = std::trunc((m_dUpper - v) / h);
    m_dUpper = m_dUpper - h * (q + 1.0);
  } else {
    m_dUpper += m_bDown ? h : -h;
  }
  m_dLower = m_dUpper - h;
  MarkTop();
  return true;
}

void CSlabmeanStep::MoveBin() {
  m_dUpper += m_bDown ? m_dBinSize : -m_dBinSize;
  m_dLower = m_dUpper - m_dBinSize;
  MarkTop();
}

// Once set, the mark stays for the rest of the file and InBin takes nothing more. With size 1, the
// step up from (0.5, 1.5] gives a lower edge of -0.5 and sets it.
void CSlabmeanStep::MarkTop() {
  // Only an ascent reaches the top: a descent's first bin may reach above
  // the surface when the bins are centred elsewhere, and still takes scans.
  if (!m_bDown && m_dLower < 0.0) m_bReachedTop = true;
}

// Averages the open bin and clears its sums and counts for the next, but leaves the edges to the
// caller. The surface mark is copied here, so m_bSurfaceOpen may only be cleared after the bin is
// closed.
CSlabmeanStep::SBin CSlabmeanStep::CloseBin() {
  SBin bin;
  bin.averages.resize(m_sums.size());
  for (std::size_t i = 0; i < m_sums.size(); ++i) {
    bin.averages[i] = m_counts[i] > 0 ? m_sums[i] / static_cast<double>(m_counts[i]) : kBadFlag;
    m_sums[i] = 0.0;
    m_counts[i] = 0;
  }
  double& flag = bin.averages[static_cast<std::size_t>(m_nFlagColumn)];
  if (flag != 0.0) flag = kBadFlag;
  const int column = BinColumn();
  bin.binValue = column >= 0 ? bin.averages[static_cast<std::size_t>(column)] : kBadFlag;
  bin.lower = m_dLower;
  bin.upper = m_dUpper;
  bin.scans = m_nBinScans;
  bin.surface = m_bSurfaceOpen;
  m_nBinScans = 0;
  return bin;
}

bool CSlabmeanStep::WriteLine(CCnvPass& pass, const std::vector<double>& values, long scans) {
  // The scan count goes where the pass put the added column: before the flag.
  const int at = pass.AddedColumnsAt();
  std::size_t o = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (static_cast<int>(i) == at) m_row[o++] = static_cast<double>(scans);
    m_row[o++] = values[i];
  }
  if (at == static_cast<int>(values.size())) m_row[o++] = static_cast<double>(scans);
  return pass.WriteScan(m_row.data());
}

// Puts each column on the straight line through two neighbouring bins at level x. A column that is
// bad in either bin, or a bad level, falls back to own's plain average. x may lie outside the two:
// levels 0.2 and 1.0 with x = 0 give f = -0.25, and temperatures 10.2 and 11.0 give 10.0.
bool CSlabmeanStep::WriteInterpolated(CCnvPass& pass, const SBin& from, const SBin& to, double x, const SBin& own) {
  double span = to.binValue - from.binValue;
  // Two bins with the same mean level would otherwise divide by zero.
  if (span == 0.0) span = 1.0;
  const double f = (x - from.binValue) / span;
  const bool levelsBad = Bad(from.binValue) || Bad(to.binValue);
  std::vector<double> values(own.averages.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double a = from.averages[i], b = to.averages[i];
    values[i] = levelsBad || Bad(a) || Bad(b) ? own.averages[i] : a + f * (b - a);
  }
  // The level is set even for a bin without scans, so lines in a gap show their centre beside bad
  // values.
  values[static_cast<std::size_t>(BinColumn())] = x;
  return WriteLine(pass, values, own.scans);
}

void CSlabmeanStep::ProgressAfterScans(CCnvPass& pass) {
  if (m_nScansRead - m_nScansAtProgress < 500) return;
  m_nScansAtProgress = m_nScansRead;
  pass.SendPercentOf(pass.InputPosition());
}

bool CSlabmeanStep::WriteBin(CCnvPass& pass) {
  if (!IsInterpolated()) {
    if (m_nBinScans == 0) return true;
    const SBin bin = CloseBin();
    ProgressAfterScans(pass);
    return WriteLine(pass, bin.averages, bin.scans);
  }
  SBin bin = CloseBin();
  // The first bin has no neighbour yet, so it is held and written together with the second. Every
  // later bin is interpolated with the one before it.
  if (!m_bHavePrevious) {
    m_previous = std::move(bin);
    m_bHavePrevious = true;
    return true;
  }
  if (!m_bFirstWritten) {
    const double x = m_previous.surface ? m_dSurfaceValue : (m_previous.lower + m_previous.upper) / 2.0;
    if (!WriteInterpolated(pass, m_previous, bin, x, m_previous)) return false;
    m_bFirstWritten = true;
    m_dLastProgressX = x;
  }
  const double x = (bin.lower + bin.upper) / 2.0;
  if (!WriteInterpolated(pass, m_previous, bin, x, bin)) return false;
  if (std::fabs(x - m_dLastProgressX) >= 100.0) {
    m_dLastProgressX = x;
    pass.SendPercentOf(pass.InputPosition());
  }
  m_previous = std::move(bin);
  return true;
}

bool CSlabmeanStep::ProcessLevelScan(CCnvPass& pass, std::vector<double>& scan) {
  const bool usable = Usable(scan);
  const double v = scan[static_cast<std::size_t>(BinColumn())];
  // Taken before the walk below, which may reach the top itself; only a top reached by an earlier
  // scan rules the walk out.
  const bool topAtStart = m_bReachedTop;
  if (m_record.m_bIncludeSurfaceBin && m_bReachedTop) m_bSurfaceOpen = true;
  if (usable && m_bSurfaceOpen) {
    if (InSurfaceRange(v)) AddToSurface(scan);
    // On the way down, the first scan below the surface range closes the surface bin. The order
    // matters: WriteBin needs m_bSurfaceOpen still set, and PlaceBinAround needs m_bFirst still
    // set to search from the first bin.
    if (m_bDown && v > m_dLower) {
      if (m_nBinScans > 0 && !WriteBin(pass)) return false;
      m_bSurfaceOpen = false;
      if (!PlaceBinAround(pass, v)) return false;
      if (InBin(scan)) AddScan(scan);
      m_bFirst = false;
    }
    return true;
  }
  if (InBin(scan)) {
    m_bFirst = false;
    AddScan(scan);
    return true;
  }
  if (usable && m_bFirst) {
    if (!PlaceBinAround(pass, v)) return false;
    if (InBin(scan)) AddScan(scan);
    m_bFirst = false;
    return true;
  }
  // A scan without a good bin value moves no bin.
  if (!usable && !IsSaneLevel(v)) return true;
  // A scan with a bad flag but a sane level gets this far: it moves the bin on though it is not
  // averaged. A scan that moves against the cast's direction moves nothing.
  if (topAtStart || !BeyondBin(v)) return true;
  if (!WithinWalk(pass, v, 0)) return false;
  long steps = 0;
  // Each turn writes the current bin and steps one further. From (0.5, 1.5] to a level of 4.1 it
  // writes bin 1 and, when interpolating, the empty bins 2 and 3, then adds the scan to (3.5,
  // 4.5].
  do {
    if (!WithinWalk(pass, v, ++steps)) return false;
    if (!WriteBin(pass)) return false;
    MoveBin();
    // In a downcast-only run the first scan after the deepest closes the last bin but is not added
    // to the new one.
    if (InBin(scan) && (m_nCast != kDownOnly || m_bDown)) AddScan(scan);
    if (m_bReachedTop && m_record.m_bIncludeSurfaceBin && InSurfaceRange(v)) AddToSurface(scan);
  } while (BeyondBin(v) && !m_bReachedTop);
  return true;
}

bool CSlabmeanStep::ProcessScans(CCnvPass& pass) {
  const int n = pass.Columns();
  m_sums.assign(static_cast<std::size_t>(n), 0.0);
  m_counts.assign(static_cast<std::size_t>(n), 0);
  m_row.assign(static_cast<std::size_t>(pass.OutputColumns()), 0.0);
  const double h = m_dBinSize;

  // The first bin's edges: on whole multiples of the bin size, or on the
  // centre the /X text gives.
  double centre = 0.0;
  const bool centred = IsLevelBin() && CentreOption(m_record.m_strExtraParameters, &centre);
  // Size 1 starts with 0.5 to 1.5, centred on 1; size 2 centred on 0.5 starts with -0.5 to 1.5.
  m_dLower = centred ? centre - h / 2.0 : h / 2.0;
  m_dUpper = m_dLower + h;
  // Surface limits below zero, or reaching into the first bin, are held to them.
  m_dSurfaceValue = std::max(m_record.m_dSurfaceBinValue, 0.0);
  m_dSurfaceMin = std::max(m_record.m_dSurfaceBinMin, 0.0);
  // Without this cap a scan could fit both the surface bin and the first bin: a maximum of 3.0
  // with size 1 becomes 0.5.
  m_dSurfaceMax = std::min(m_record.m_dSurfaceBinMax, m_dLower);
  m_bDown = true;
  m_bFirst = true;
  m_bReachedTop = false;
  // An upcast-only run meets the surface last, so ProcessLevelScan opens the surface bin once the
  // top is reached.
  m_bSurfaceOpen = m_record.m_bIncludeSurfaceBin && m_nCast != kUpOnly;

  long skip = m_record.m_nScansToSkip > 0 ? m_record.m_nScansToSkip : 0;
  long turning = -1;
  long first = skip;
  if (m_nCast == kUpOnly) {
    skip = 0;
    m_bDown = false;
    const double t = std::trunc(20000.0 / h);
    m_dUpper = t - h / 2.0;
    m_dLower = m_dUpper - h;
    if (!FindMaximum(pass, 0, &turning)) return false;
    // The upcast begins with the scan after the deepest, and the skip setting plays no part in it.
    // When no scans are left the run ends without bins and still succeeds.
    if (!pass.RewindInput() || !SkipScans(pass, turning + 1)) return true;
    first = turning + 1;
  } else {
    if (!SkipScans(pass, skip)) return true;
    // Level bins of both casts need the turning point too, to know when to reverse. Scan and time
    // bins of both casts do without the search.
    if (IsLevelBin() || m_nCast == kDownOnly) {
      if (!FindMaximum(pass, skip, &turning)) return false;
      if (!pass.RewindInput() || !SkipScans(pass, skip)) return true;
    }
  }

  double lengthInScans = h;
  // Bins of 2 s at 0.5 s per scan are 4 scans long, as are bins of 1/1800 hour.
  if (m_nBinType == kSeconds) lengthInScans = h / m_dInterval;
  if (m_nBinType == kHours) lengthInScans = h * 3600.0 / m_dInterval;
  long lengthCount = 0;

  std::vector<double> scan(static_cast<std::size_t>(n));
  const std::size_t flag = static_cast<std::size_t>(m_nFlagColumn);
  for (long index = first; pass.ReadScan(scan.data()); ++index) {
    ++m_nScansRead;
    m_nScanIndex = index + 1;
    // With bad scans kept, a cleared flag lets them pass every later test and keeps the bin's own
    // flag good.
    if (!m_bExclude) scan[flag] = 0.0;
    if (m_nBinType == kScans) {
      // Bad scans add nothing to the length here, so each full bin holds the same number of good
      // scans.
      if (!Bad(scan[flag])) {
        if (static_cast<double>(lengthCount) >= lengthInScans) {
          if (!WriteBin(pass)) return false;
          lengthCount = 0;
        }
        AddScan(scan);
        ++lengthCount;
      }
    } else if (m_nBinType == kSeconds || m_nBinType == kHours) {
      if (static_cast<double>(lengthCount) >= lengthInScans) {
        if (!WriteBin(pass)) return false;
        lengthCount = 0;
      }
      if (!Bad(scan[flag])) AddScan(scan);
      // A bad scan still takes up time: of the four scans in a 2 s bin at 0.5 s, two bad ones
      // leave nbin at 2.
      ++lengthCount;
    } else {
      if (turning >= 0 && index > turning) m_bDown = false;
      if (!ProcessLevelScan(pass, scan)) return false;
    }
    if (pass.StopRequested()) break;
    // Checked after binning, so the first scan past the deepest has closed the last level bin; a
    // scan or time bin includes that scan.
    if (m_nCast == kDownOnly && index > turning) break;
  }
  // The last bin is still open when the data end or a stop is requested.
  if (m_nBinScans > 0 && !WriteBin(pass)) return false;
  return true;
}

// The averaged lines are no longer spaced in time, so the interval line gets the bin's unit and
// size, such as "# interval = decibars: 1".
bool CSlabmeanStep::PatchHeader(CCnvPass& pass) {
  return pass.PatchHeaderLine(pass.IntervalLinePosition(), CCnvPass::kCountLineWidth,
                              tw::os::CrtFormat("# interval = %s: %g", m_strUnitWord.c_str(), m_dBinSize));
}
