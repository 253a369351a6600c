#include "processing/modules/buoyancy/BuoyancyPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/buoyancy/BuoyancyData.h"
#include "processing/framework/ExStringArray.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
namespace R = BuoyancyRules;

void CBuoyancyPsu::SetDefaultData() {
  m_BuoyancyVariable = CRange<int>(0, 0, 1);
  m_Latitude = 30.0;
  m_Gravity = 9.79324;
  m_WindowSize = 10.0;
  m_StabilityE_1 = 0;
  m_StabilityE_2 = 0;
  m_BuoyancyFreq1 = 0;
  m_BuoyancyFreq2 = 1;
}

void CBuoyancyPsu::ReadDataXML(CInputNode* node) {
  ReadSetupRange(node, "BuoyancyVariable", m_BuoyancyVariable);
  ReadSetupValue(node, "Latitude", m_Latitude, R::kLatitude);
  ReadSetupValue(node, "Gravity", m_Gravity, R::kGravity);
  ReadSetupValue(node, "WindowSize", m_WindowSize, R::kWindowSize);
  ReadSetupValue(node, "StabilityE_1", m_StabilityE_1);
  ReadSetupValue(node, "StabilityE_2", m_StabilityE_2);
  ReadSetupValue(node, "BuoyancyFreq1", m_BuoyancyFreq1);
  ReadSetupValue(node, "BuoyancyFreq2", m_BuoyancyFreq2);
}

LONG CBuoyancyPsu::WriteDataXML(COutputNode* node) {
  CRangeXML variable(m_BuoyancyVariable);
  LONG result = node->WriteChildObject("BuoyancyVariable", &variable);
  const std::pair<const char*, double> numbers[] = {
      {"Latitude", m_Latitude}, {"Gravity", m_Gravity}, {"WindowSize", m_WindowSize}};
  for (const auto& [key, value] : numbers)
    if (result == 0) result = node->PutChildWithDoubleAttribute(key, value, "value");
  const std::pair<const char*, int> flags[] = {{"StabilityE_1", m_StabilityE_1},
                                               {"StabilityE_2", m_StabilityE_2},
                                               {"BuoyancyFreq1", m_BuoyancyFreq1},
                                               {"BuoyancyFreq2", m_BuoyancyFreq2}};
  for (const auto& [key, value] : flags)
    if (result == 0) result = node->PutChildWithIntAttribute(key, value, "value");
  return result;
}

void CBuoyancyPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, e1 = 0, e2 = 0, n2 = 0, n = 0;
  CRange<int> variable;
  double latitude = 0.0, gravity = 0.0, window = 0.0;
  archive >> version;
  ReadRangeArchive(archive, variable);
  archive >> latitude >> gravity >> window >> e1 >> e2 >> n2 >> n;
  // Everything was read: only now does the setup change, each number by its rule.
  if (RangeWithin(variable, m_BuoyancyVariable)) m_BuoyancyVariable = variable;
  TakeSetupValue(latitude, m_Latitude, R::kLatitude);
  TakeSetupValue(gravity, m_Gravity, R::kGravity);
  TakeSetupValue(window, m_WindowSize, R::kWindowSize);
  m_StabilityE_1 = e1;
  m_StabilityE_2 = e2;
  m_BuoyancyFreq1 = n2;
  m_BuoyancyFreq2 = n;
}

bool CBuoyancyPsu::DataEquals(const CBuoyancyPsu& o) const {
  return m_BuoyancyVariable == o.m_BuoyancyVariable && m_Latitude == o.m_Latitude && m_Gravity == o.m_Gravity &&
         m_WindowSize == o.m_WindowSize && m_StabilityE_1 == o.m_StabilityE_1 && m_StabilityE_2 == o.m_StabilityE_2 &&
         m_BuoyancyFreq1 == o.m_BuoyancyFreq1 && m_BuoyancyFreq2 == o.m_BuoyancyFreq2;
}

void CBuoyancyPsu::FillRecord(SBuoyancyData& record) const {
  record.m_nBuoyancyVariable = m_BuoyancyVariable.GetValue();
  record.m_dLatitude = m_Latitude;
  record.m_dGravity = m_Gravity;
  record.m_dWindowSize = m_WindowSize;
  record.m_bStabilityE = m_StabilityE_1;
  record.m_bStabilityE8 = m_StabilityE_2;
  record.m_bBuoyancyN2 = m_BuoyancyFreq1;
  record.m_bBuoyancyN = m_BuoyancyFreq2;
}
