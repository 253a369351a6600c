#pragma once
// Bin averaging of one file: the step of the standard .cnv pass that groups
// the scans into bins of pressure, depth, scan count or time and writes one
// averaged scan per bin, optionally interpolated to the bin's centre and
// followed by the bin's scan count.
#include <string>
#include <vector>

#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"

class CSlabmeanStep : public CCnvStep {
 public:
  explicit CSlabmeanStep(const SSlabmeanData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "slabmean"; }
  const char* Version() const override { return "7.23.1"; }
  std::string FlagNameText(const std::string&) const override { return "flag: flag"; }
  // The count is known at once: the input's columns and the bin's scan count.
  bool WriteColumnCount(CCnvPass& pass, const std::string& line, int columns, int addedColumns) override;
  // The flag is renamed with or without the scan count's column before it.
  bool WriteNameLines(CCnvPass& pass) override;
  bool ReservesIntervalLine() const override { return true; }
  std::vector<SCnvAddedColumn> AddedColumns(CCnvPass& pass) override;
  bool CheckInterval(CCnvPass& pass) override;
  bool WriteModuleLines(CCnvPass& pass) override;
  bool Prepare(CCnvPass& pass) override;
  bool ProcessScans(CCnvPass& pass) override;
  bool PatchHeader(CCnvPass& pass) override;

 private:
  // One closed bin: its averages per input column, the average of the bin
  // variable, its edges, its scan count and whether it was the surface bin.
  struct SBin {
    std::vector<double> averages;
    double binValue = 0.0;
    double lower = 0.0, upper = 0.0;
    long scans = 0;
    bool surface = false;
  };

  bool IsLevelBin() const;        // pressure or depth
  bool IsInterpolated() const;    // pressure or depth at the bin centre
  int BinColumn() const { return m_nBinType == 2 || m_nBinType == 6 ? m_nDepthColumn : m_nPressureColumn; }
  std::string UnitWord(const CCnvPass& pass) const;

  // The first scan with the largest bin value (scan number from the first
  // scan of the file, -1 when none), read from where the input stands.
  bool FindMaximum(CCnvPass& pass, long firstScan, long* maximum);
  bool SkipScans(CCnvPass& pass, long count);

  bool Usable(const std::vector<double>& scan) const;
  bool InBin(const std::vector<double>& scan) const;
  void AddScan(const std::vector<double>& scan);
  // Both false, after the failure was reported, when the bin of `v` is
  // more bins away than any walk may go (kMostBinsInAWalk), or a walk has
  // taken `steps` more than that.
  bool PlaceBinAround(CCnvPass& pass, double v);
  bool WithinWalk(CCnvPass& pass, double v, long steps);
  void MoveBin();
  void MarkTop();
  bool BeyondBin(double v) const { return m_bDown ? v > m_dUpper : v < m_dLower; }
  bool InSurfaceRange(double v) const { return m_dSurfaceMin < v && v <= m_dSurfaceMax; }
  void AddToSurface(std::vector<double>& scan);

  bool ProcessLevelScan(CCnvPass& pass, std::vector<double>& scan);
  // Writes the current bin (a bin without scans only where interpolating) and starts the next.
  bool WriteBin(CCnvPass& pass);
  SBin CloseBin();
  bool WriteLine(CCnvPass& pass, const std::vector<double>& values, long scans);
  bool WriteInterpolated(CCnvPass& pass, const SBin& from, const SBin& to, double x, const SBin& own);
  void ProgressAfterScans(CCnvPass& pass);

  const SSlabmeanData& m_record;
  int m_nBinType = 0;
  double m_dBinSize = 1.0;
  bool m_bExclude = true;
  int m_nCast = 0;
  int m_nPressureColumn = -1, m_nDepthColumn = -1, m_nFlagColumn = -1;
  std::string m_strUnitWord;
  double m_dInterval = 0.0;
  // Surface bin limits as used (negative values become 0).
  double m_dSurfaceMin = 0.0, m_dSurfaceMax = 0.0, m_dSurfaceValue = 0.0;

  // The bin being filled.
  std::vector<double> m_sums;
  std::vector<long> m_counts;
  long m_nBinScans = 0;
  double m_dLower = 0.0, m_dUpper = 0.0;
  bool m_bDown = true, m_bFirst = true, m_bSurfaceOpen = false, m_bReachedTop = false;
  // The bin kept for interpolation.
  SBin m_previous;
  bool m_bHavePrevious = false, m_bFirstWritten = false;
  double m_dLastProgressX = 0.0;
  long m_nScansRead = 0, m_nScansAtProgress = 0;
  long m_nScanIndex = 0;  // of the scan being binned, counted from 1 at the first of the file
  std::vector<double> m_row;
};
