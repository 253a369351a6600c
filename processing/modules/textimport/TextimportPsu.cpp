/*
 * Carries the scan interval and the column variables between the setup, its XML file, the older
 * binary file and the record for the library. Both readers fill a local list first and replace the
 * member after a good read, so a failed list keeps the earlier variables.
 */
#include "processing/modules/textimport/TextimportPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/textimport/TextimportData.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
using TextimportRules::kScanInterval;

void CTextimportPsu::SetDefaultData() {
  m_ScanIntervalVariable = CRange<int>(0, 0, 2);
  m_ScanIntervalValue = 0.5;
  m_CalcArray.Empty();
}

void CTextimportPsu::ReadDataXML(CInputNode* node) {
  ReadSetupRange(node, "ScanIntervalVariable", m_ScanIntervalVariable);
  ReadSetupValue(node, "ScanIntervalValue", m_ScanIntervalValue, kScanInterval);
  CCalcArray list;
  const LONG result = ReadCalcArrayXML(node, "CalcArray", list);
  CXMLErrorHandler::Get().Report(result, 3, "CalcArray");
  if (result == 0) m_CalcArray = list;
}

LONG CTextimportPsu::WriteDataXML(COutputNode* node) {
  CRangeXML variable(m_ScanIntervalVariable);
  // Zero is success; the first failure skips the remaining writes and is what the caller receives.
  LONG result = node->WriteChildObject("ScanIntervalVariable", &variable);
  if (result == 0) result = node->PutChildWithDoubleAttribute("ScanIntervalValue", m_ScanIntervalValue, "value");
  if (result == 0) result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  return result;
}

void CTextimportPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0;
  CRange<int> variable;
  double interval = 0.0;
  // The binary form has no field names, so the reads must keep this order: version, range,
  // interval, variables. The version is read just to move past it.
  archive >> version;
  ReadRangeArchive(archive, variable);
  archive >> interval;
  CCalcArray list;
  list.Serialize(archive);
  // Everything was read: only now does the setup change.
  if (RangeWithin(variable, m_ScanIntervalVariable)) m_ScanIntervalVariable = variable;
  // Each value is judged by itself: an interval of 0.0 is refused and the present one stays, while
  // the range and the variables are still taken.
  TakeSetupValue(interval, m_ScanIntervalValue, kScanInterval);
  m_CalcArray = list;
}

bool CTextimportPsu::DataEquals(const CTextimportPsu& o) const {
  // Compares this class's own fields; the file settings of the base class take no part here.
  return m_ScanIntervalVariable == o.m_ScanIntervalVariable && m_ScanIntervalValue == o.m_ScanIntervalValue &&
         m_CalcArray.IsEqual(o.m_CalcArray);
}

void CTextimportPsu::FillRecord(STextimportData& record) const {
  record.m_nIntervalUnit = m_ScanIntervalVariable.GetValue();
  record.m_dInterval = m_ScanIntervalValue;
  record.m_CalcArray.Assign(m_CalcArray);
}
