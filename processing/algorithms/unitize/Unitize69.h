#pragma once
// The converter of TWL 69 data. The instrument measures its temperature and
// conductivity frequencies against reference oscillators that it records in
// reference scans among the data scans, so scans are queued until the next
// complete set of references, the references are interpolated over the
// scans between two sets, and the frequencies so corrected go with each
// scan to the calculation library's decoding. Reference scans themselves are
// written as rows with frequencies interpolated between their neighbours.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "platform/calc/ReferenceData69.h"
#include "processing/algorithms/unitize/UnitizeCore.h"

namespace UN2009 {

struct S69Scan {
  virtual ~S69Scan() = default;
  int type = 0;  // 0 data, 1 reference completing a set, 2 other reference, 3 wrong length
  std::string text;
  int number = 0;
  double hiRef = 0.0;
  double loRef = 0.0;
  double tempFreq = 0.0;
  double condFreq = 0.0;
};

struct S69ScanRef : public S69Scan {
  double refFreq = 0.0;  // the reference frequency the scan carried
};

class CUnitize69 : public CUnitizeCore {
 public:
  CUnitize69(SUnitizeData* record, SUnitizeConsts* consts, CCTD* configuration);
  ~CUnitize69() override;

  int LocateSplitCount() override;
  int SkipOverScansAtStart() override;
  int JustDoIt() override;

 private:
  using Queue = std::deque<std::unique_ptr<S69Scan>>;

  // The next line as a scan object; null at the end of the file.
  std::unique_ptr<S69Scan> ReadScan69();
  int ValidateInterval69();
  // Every entry from `begin` to `end` (exclusive) takes the references;
  // data scans get their corrected frequencies.
  void SetReferences(std::size_t begin, std::size_t end, double hi, double lo, bool recordLast);
  void FillReferencePositions();
  // Writes the front entry; false when the run fails.
  bool WriteOutFront();
  bool StartStretch();
  bool MiddleStretch();
  bool Tail();
  static double RefOf(const S69Scan& scan);
  void OpenLogs();

  Queue m_queue;
  int m_nScanCounter = 0;
  CalcCTD::C69ReferenceData* m_pReference;
  bool m_bPaired = true;
  bool m_bHaveFrequencies = false;
  double m_dLastTempFreq = 0.0;
  double m_dLastCondFreq = 0.0;
  bool m_bStop = false;
  FILE* m_pInterpolationLog = nullptr;
  FILE* m_pReferenceLog = nullptr;
  FILE* m_pPressureLog = nullptr;
};

}  // namespace UN2009
