#include <string>
#include <vector>

#include "platform/calc/Messages.h"
#include "platform/os/Files.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "processing/algorithms/split/SplitData.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

// The first pass reads the header and finds the maximum pressure, writing
// nothing: a file the split cannot take gets no output at all.
class CSplitSearch : public CCnvStep {
 public:
  explicit CSplitSearch(const SSplitData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "split"; }
  const char* Version() const override { return "7.23.1"; }
  bool HasOutput() const override { return false; }

  bool Prepare(CCnvPass& pass) override {
    m_nPressure = LastPressureColumn(pass);
    if (m_nPressure < 0) return pass.Fail("Error, pressure is not included in the input file", "");
    return pass.RequireFlagColumn();
  }

  bool ProcessScans(CCnvPass& pass) override {
    m_bFound = FindMaximumPressure(pass, m_nPressure, m_record.m_bExcludeBadScans != 0, m_maximum);
    return m_bFound || !pass.ReadFailed();
  }

  // The search ran to the end of the data (no stop).
  bool Found() const { return m_bFound; }
  const SMaximumPressure& Maximum() const { return m_maximum; }

 private:
  const SSplitData& m_record;
  int m_nPressure = -1;
  bool m_bFound = false;
  SMaximumPressure m_maximum;
};

// One cast's file: the scans up to and including the maximum, or those after it.
class CSplitCast : public CCnvStep {
 public:
  CSplitCast(const SSplitData& record, const SMaximumPressure& maximum, bool upcast)
      : m_record(record), m_maximum(maximum), m_bUpcast(upcast) {}

  const char* ModuleWord() const override { return "split"; }
  const char* Version() const override { return "7.23.1"; }

  bool WriteModuleLines(CCnvPass& pass) override {
    return pass.WriteHeaderLine(std::string("# split_excl_bad_scans = ") +
                                (m_record.m_bExcludeBadScans != 0 ? "yes" : "no"));
  }

  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    // Without a maximum (no scan to judge by) every scan is the upcast's.
    long last = -1;  // the last scan of the file, counted from 0, when it ends before the data
    if (!m_bUpcast) {
      if (m_maximum.index < 0) return true;
      last = m_maximum.index;
    } else if (m_maximum.index >= 0 && !pass.SeekInput(m_maximum.position)) {
      return false;
    }
    for (long index = 0; last < 0 || index <= last; ++index) {
      if (!pass.ReadScan(scan.data())) break;
      if (!pass.WriteScan(scan.data())) return false;
      if (pass.AfterScan()) break;
    }
    return true;
  }

 private:
  const SSplitData& m_record;
  const SMaximumPressure& m_maximum;
  bool m_bUpcast;
};

}  // namespace

std::string SplitOutputPath(const std::string& outputPath, char cast) {
  return tw::os::FolderOfPath(outputPath) + cast + tw::os::FileNameOfPath(outputPath);
}

int DoSplit(SSplitData* record) {
  if (record == nullptr) return 0;
  CSplitSearch search(*record);
  if (RunCnvPass(*record, search) == 0) return 0;
  if (!search.Found()) return 1;  // stopped before any output
  // A cast whose file cannot be written fails the run; the other is still
  // written. A cast's name that is the input's own cannot be had: the input
  // is read to the end for both casts.
  int result = 1;
  for (const bool upcast : {false, true}) {
    if (upcast && record->m_nOutputFiles == 1) break;
    const std::string path = SplitOutputPath(record->m_strOutputPath, upcast ? 'u' : 'd');
    CSplitCast cast(*record, search.Maximum(), upcast);
    if (tw::os::IsSameFile(path, record->m_strInputPath)) {
      TWUtility::CDiagnostics::Log(("Error, can't open " + path).c_str(), TWUtility::CDiagnostics::LOG_ERRORS);
      DisplayErrorText("Error, can't open ", path.c_str());
      result = 0;
    } else if (RunCnvPass(*record, cast, path) == 0) {
      result = 0;
    }
  }
  return result;
}
