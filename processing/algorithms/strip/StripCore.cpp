/*
 * Copies a cast to an output that holds only the chosen columns and the flag. DoStrip wraps the
 * caller's record in a step object and hands it to RunCnvPass, which calls back into the step. The
 * column count has to be written first, since that call fills the list of kept columns from which
 * the name lines and the scans are then made.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/strip/StripData.h"

namespace {

class CStripStep : public CCnvStep {
 public:
  explicit CStripStep(const SStripData& record) : m_record(record) {}

  const char* ModuleWord() const override { return "strip"; }
  const char* Version() const override { return "7.23.1"; }
  const char* SeeLogMessage() const override { return "ERROR: see log for details"; }

  bool WriteColumnCount(CCnvPass& pass, const std::string&, int columns, int) override {
    // The list has an entry for every column but the last; entries beyond
    // the input's columns stand for nothing.
    const int entries = std::min(m_record.m_CalcArray.GetSize(), columns - 1);
    // With 4 input columns, 3 list entries and switches {1, 0, 1}, m_kept becomes {0, 2} and the
    // line says 3, the flag being the extra one. A column without a switch is dropped.
    for (int j = 0; j < entries; ++j)
      if (j < static_cast<int>(m_record.m_KeepArray.size()) && m_record.m_KeepArray[static_cast<std::size_t>(j)] != 0)
        m_kept.push_back(j);
    return pass.WriteHeaderLine(tw::os::CrtFormat("# nquan = %d", static_cast<int>(m_kept.size()) + 1));
  }

  bool WriteNameLines(CCnvPass& pass) override {
    int index = 0;
    for (int j : m_kept) {
      if (j >= pass.Columns() - 1) break;
      // The input's short name with the list's long name, identifier and unit.
      VARIABLE variable = pass.Column(j).variable;
      std::string fullName;
      if (const CCalc* calc = m_record.m_CalcArray.GetAt(j)) {
        variable.calcID = calc->GetCalcID();
        variable.unitID = calc->GetUnitID();
        fullName = calc->FullName();
      }
      if (!pass.AddOutputColumn(variable, tw::os::CrtFormat("# name %d = %s: %s", index++,
                                                            pass.Column(j).shortName.c_str(), fullName.c_str())))
        return false;
    }
    // Keeps the list as long as the name lines added, because ProcessScans sizes its output scan
    // from it.
    m_kept.resize(static_cast<std::size_t>(index));
    return pass.AddOutputColumn(pass.Column(pass.Columns() - 1).variable, tw::os::CrtFormat("# name %d = flag:", index));
  }

  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    std::vector<double> out(m_kept.size() + 1);
    while (pass.ReadScan(scan.data())) {
      for (std::size_t k = 0; k < m_kept.size(); ++k) out[k] = scan[static_cast<std::size_t>(m_kept[k])];
      out.back() = scan.back();
      if (!pass.WriteScan(out.data())) return false;
      // Ending early here still returns true; only a failed write makes the step fail.
      if (pass.AfterScan()) break;
    }
    return true;
  }

 private:
  const SStripData& m_record;
  std::vector<int> m_kept;  // the input columns kept, in order, the flag aside
};

}  // namespace

int DoStrip(SStripData* record) {
  if (record == nullptr) return 0;
  CStripStep step(*record);
  return RunCnvPass(*record, step);
}
