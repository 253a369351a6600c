#include "processing/modules/bottletab/BottletabPsu.h"

#include <strings.h>

#include "platform/calc/CalcClasses.h"
#include "platform/mfc/Archive.h"
#include "platform/os/Files.h"
#include "processing/algorithms/bottletab/BottletabData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

void CBottletabPsu::SetDefaultData() {
  m_OutputMinMaxValues = 0;
  m_ApplyTauCorrection = 1;
  m_AverageCalcArray.Empty();
  m_SelectArray.clear();
  m_DeriveCalcArray.Empty();
  COxTWL_Calc::m_bDoOxygenTauCorrection = 1;
}

void CBottletabPsu::ReadDataXML(CInputNode* node) {
  CXMLErrorHandler& errors = CXMLErrorHandler::Get();
  int minMax = m_OutputMinMaxValues;
  const LONG minMaxResult = node->GetChildIntAttribute("OutputMinMaxValues", &minMax, "value");
  errors.Report(minMaxResult, 1, "OutputMinMaxValues");
  if (minMaxResult == 0) m_OutputMinMaxValues = minMax;

  CCalcArray averaged;
  const LONG averagedResult = ReadCalcArrayXML(node, "AverageCalcArray", averaged);
  errors.Report(averagedResult, 3, "AverageCalcArray");
  if (averagedResult == 0) {
    std::vector<int> select(static_cast<std::size_t>(averaged.GetSize()), 0);
    if (averaged.GetSize() > 0) {
      CInputNode* array = nullptr;
      LONG result = node->GetChild("SelectArray", &array);
      if (result == 0) result = ReadIndexedValues(array, "SelectArrayItem", averaged.GetSize(), select);
      errors.Report(result, 3, "SelectArray");
      if (result != 0) select.assign(select.size(), 0);
    }
    m_AverageCalcArray = averaged;
    m_SelectArray = select;
  }

  CCalcArray derived;
  const LONG derivedResult = ReadCalcArrayXML(node, "DeriveCalcArray", derived);
  errors.Report(derivedResult, 1, "DeriveCalcArray");
  if (derivedResult == 0) m_DeriveCalcArray = derived;

  int tau = 1;
  if (node->GetChildIntAttribute("ApplyTauCorrection", &tau, "value") != 0) tau = 1;
  m_ApplyTauCorrection = tau;
}

LONG CBottletabPsu::WriteDataXML(COutputNode* node) {
  COxTWL_Calc::m_bDoOxygenTauCorrection = m_ApplyTauCorrection;
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  LONG result = node->PutChildWithIntAttribute("OutputMinMaxValues", m_OutputMinMaxValues, "value");
  if (result == 0) result = WriteCalcArrayXML(node, "AverageCalcArray", m_AverageCalcArray);
  if (result == 0 && m_AverageCalcArray.GetSize() > 0) {
    COutputNode* array = nullptr;
    result = node->PutChild("SelectArray", &array);
    if (result == 0) result = array->PutIntAttribute("size", m_AverageCalcArray.GetSize());
    for (int i = 0; result == 0 && i < m_AverageCalcArray.GetSize(); ++i) {
      COutputNode* item = nullptr;
      result = array->PutChild("SelectArrayItem", &item, i, "index");
      const std::size_t k = static_cast<std::size_t>(i);
      if (result == 0) result = item->PutIntAttribute("value", k < m_SelectArray.size() ? m_SelectArray[k] : 0);
    }
  }
  if (result == 0) result = WriteCalcArrayXML(node, "DeriveCalcArray", m_DeriveCalcArray);
  if (result == 0) result = node->PutChildWithIntAttribute("ApplyTauCorrection", m_ApplyTauCorrection, "value");
  return result;
}

void CBottletabPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, minMax = 0;
  archive >> version >> minMax;
  CCalcArray averaged;
  averaged.Serialize(archive);
  std::vector<int> select(static_cast<std::size_t>(averaged.GetSize()), 0);
  for (int& tick : select) {
    int32_t value = 0;
    archive >> value;
    tick = value;
  }
  CCalcArray derived;
  derived.Serialize(archive);
  // Everything was read: only now does the setup change.
  m_OutputMinMaxValues = minMax;
  m_AverageCalcArray = averaged;
  m_SelectArray = select;
  m_DeriveCalcArray = derived;
  m_ApplyTauCorrection = 1;
}

bool CBottletabPsu::DataEquals(const CBottletabPsu& o) const {
  return m_OutputMinMaxValues == o.m_OutputMinMaxValues && m_AverageCalcArray.IsEqual(o.m_AverageCalcArray) &&
         m_SelectArray == o.m_SelectArray && m_DeriveCalcArray.IsEqual(o.m_DeriveCalcArray) &&
         m_ApplyTauCorrection == o.m_ApplyTauCorrection;
}

void CBottletabPsu::FillRecord(SBottletabData& record) const {
  record.m_bOutputMinMax = m_OutputMinMaxValues;
  record.m_AvgArray.Assign(m_AverageCalcArray);
  record.m_SelectArray = m_SelectArray;
  record.m_SelectArray.resize(static_cast<std::size_t>(m_AverageCalcArray.GetSize()), 0);
  record.m_DerivedArray.Assign(m_DeriveCalcArray);
  record.m_bApplyOxygenTauCorrection = m_ApplyTauCorrection;
}

std::string CBottletabPsu::GetBottleSummaryPath(int i) const {
  std::string name;
  if (!m_OutputFile.empty()) {
    name = m_OutputFile;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && strcasecmp(name.c_str() + dot, ".btl") == 0) name.erase(dot);
  } else if (i >= 0 && i < GetInputFileCount()) {
    name = m_InputFileArray[static_cast<std::size_t>(i)];
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
  }
  return tw::os::JoinPath(m_OutputDir, name + m_NameAppend + ".btl");
}
