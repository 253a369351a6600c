/*
 * Keeps the columns and their advances as two lists matched by index and moves them between the
 * setup files and the record of a run. Both readers fill local lists and assign the members last,
 * so a read that stops early leaves the setup unchanged. Both also set every advance to zero when
 * more are nonzero than one run can align. The binary form is only read, while XML is read and
 * written.
 */
#include "processing/modules/sensorlag/SensorlagPsu.h"

#include <cstring>

#include "platform/mfc/Archive.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

void CSensorlag_Psu::SetDefaultData() {
  m_CalcArray.Empty();
  m_AdvanceValues.clear();
}

void CSensorlag_Psu::ReadDataXML(CInputNode* node) {
  CCalcArray list;
  const LONG listResult = ReadCalcArrayXML(node, "CalcArray", list);
  CXMLErrorHandler::Get().Report(listResult, 3, "CalcArray");
  // Without a column list the advances would have nothing to belong to, so the old setup stays. A
  // bad ValArray is only reported, and the new list is still taken.
  if (listResult != 0) return;
  std::vector<double> advances(static_cast<std::size_t>(list.GetSize()), 0.0);
  // WriteDataXML leaves out ValArray for an empty list, so its absence is no error then.
  if (list.GetSize() > 0) {
    CInputNode* array = nullptr;
    LONG result = node->GetChild("ValArray", &array);
    if (result == 0) result = ReadIndexedValues(array, "ValArrayItem", list.GetSize(), advances);
    // More advances than one run aligns are refused as the advance dialog refuses them.
    if (result == 0 && CountAdvanced(advances) > kSensorlagMostAdvanced) {
      // None is kept, as no choice among them would be sound: eleven nonzero values out of twelve
      // become twelve zeros.
      advances.assign(advances.size(), 0.0);
      result = TWLXML::XML_E_FAIL;
    }
    CXMLErrorHandler::Get().Report(result, 1, "ValArray");
  }
  m_CalcArray = list;
  m_AdvanceValues = advances;
}

LONG CSensorlag_Psu::WriteDataXML(COutputNode* node) {
  LONG result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  if (result != 0 || m_CalcArray.GetSize() == 0) return result;
  COutputNode* array = nullptr;
  result = node->PutChild("ValArray", &array);
  if (result == 0) result = array->PutIntAttribute("size", m_CalcArray.GetSize());
  for (int i = 0; result == 0 && i < m_CalcArray.GetSize(); ++i) {
    COutputNode* item = nullptr;
    result = array->PutChild("ValArrayItem", &item, i, "index");
    const std::size_t k = static_cast<std::size_t>(i);
    if (result == 0) result = item->PutDoubleAttribute("value", k < m_AdvanceValues.size() ? m_AdvanceValues[k] : 0.0);
    // For the reader of the file only.
    const CCalc* variable = m_CalcArray.GetAt(i);
    if (result == 0) result = item->PutStringAttribute("variable_name", variable ? variable->GetCalcName().c_str() : "");
  }
  return result;
}

void CSensorlag_Psu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  // Read to step past it, as the list follows it in the archive; the value itself is not used.
  int32_t version = 0;
  archive >> version;
  CCalcArray list;
  list.Serialize(archive);
  std::vector<double> advances(static_cast<std::size_t>(list.GetSize()), 0.0);
  // The archive holds no count for the advances: there are as many as the list has columns.
  for (double& advance : advances) archive >> advance;
  if (CountAdvanced(advances) > kSensorlagMostAdvanced) advances.assign(advances.size(), 0.0);
  m_CalcArray = list;
  m_AdvanceValues = advances;
}

bool CSensorlag_Psu::DataEquals(const CSensorlag_Psu& o) const {
  // The sizes are compared first so that memcmp stays within both arrays. Comparing bytes makes
  // 0.0 and -0.0 different.
  return m_CalcArray.IsEqual(o.m_CalcArray) && m_AdvanceValues.size() == o.m_AdvanceValues.size() &&
         (m_AdvanceValues.empty() ||
          std::memcmp(m_AdvanceValues.data(), o.m_AdvanceValues.data(), m_AdvanceValues.size() * sizeof(double)) == 0);
}

void CSensorlag_Psu::FillRecord(SSensorlag_Data& record) const {
  record.m_CalcArray.Assign(m_CalcArray);
  record.m_AdvanceValues = m_AdvanceValues;
}
