/*
 * Holds the loop edit settings, with their defaults, and carries them to and from the XML setup,
 * out of the older binary setup and into the algorithm's record. Numbers from a file pass the
 * HeavecutRules before they replace a current value, so a refused one leaves the setup as it was.
 * The three soak depths depend on one another and are therefore checked as a set. A new setting
 * has to be added to the defaults, the XML reader and writer, DataEquals and FillRecord together.
 */
#include "processing/modules/heavecut/HeavecutPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
namespace R = HeavecutRules;

namespace {

// The surface soak keys: a missing one keeps its value without a report;
// one that its rule refuses is reported and not taken.
void ReadSoakValue(CInputNode* node, const char* key, double& value, const TWUtility::SValueRule& rule) {
  // Read into a local first, so that `value` changes only once the rule has accepted the number.
  double read = 0.0;
  if (node->GetChildDoubleAttribute(key, &read, "value") != 0) return;
  if (rule.Accepts(read)) {
    value = read;
  } else {
    CXMLErrorHandler::Get().Report(TWLXML::XML_E_FAIL, 1, key);
  }
}

// A missing or unreadable flag keeps its value without a report. The integer is taken as it
// stands, not reduced to 0 or 1.
void ReadFlag(CInputNode* node, const char* key, int& value) {
  int read = 0;
  if (node->GetChildIntAttribute(key, &read, "value") == 0) value = read;
}

// Stands in for the minimum's and maximum's own rules, which cannot be made until the soak depth
// has been read.
const TWUtility::SValueRule kAny{"", 0, 0.0};

}  // namespace

void CHeavecutPsu::SetDefaultData() {
  // Value 0 in the range 0 to 1, the two entries of the page's type list.
  m_MinVelocityType = CRange<int>(0, 0, 1);
  m_MinCTD_Velocity = 0.25;
  m_TimeWindowSize = 300.0;
  m_PercentMeanSpeed = 20.0;
  m_ExcludeMarkedBad = 1;
  m_RemoveSurfaceSoak = 1;
  m_UseDeckPressure = 1;
  m_SurfaceSoakDepth = 10.0;
  // Half and double the soak depth of 10, as the page's labels describe the defaults.
  m_SurfaceSoakDepthMin = 5.0;
  m_SurfaceSoakDepthMax = 20.0;
}

void CHeavecutPsu::ReadDataXML(CInputNode* node) {
  ReadSetupRange(node, "MinVelocityType", m_MinVelocityType);
  ReadSetupValue(node, "MinCTD_Velocity", m_MinCTD_Velocity, R::kMinVelocity);
  ReadSetupValue(node, "TimeWindowSize", m_TimeWindowSize, R::kWindowSize);
  ReadSetupValue(node, "PercentMeanSpeed", m_PercentMeanSpeed, R::kPercent);
  ReadSetupValue(node, "ExcludeMarkedBad", m_ExcludeMarkedBad);
  ReadFlag(node, "RemoveSurfaceSoak", m_RemoveSurfaceSoak);
  ReadFlag(node, "UseDeckPressure", m_UseDeckPressure);
  // The depths' bounds are the soak depth as it is read; the three are taken together or not at all.
  double depth = m_SurfaceSoakDepth, low = m_SurfaceSoakDepthMin, high = m_SurfaceSoakDepthMax;
  ReadSoakValue(node, "SurfaceSoakDepth", depth, R::kSurfaceSoakDepth);
  ReadSoakValue(node, "SurfaceSoakDepthMin", low, kAny);
  ReadSoakValue(node, "SurfaceSoakDepthMax", high, kAny);
  // Checked against the depth that would be stored, whether it came from the file or was there
  // before. A refused minimum is reported alone, since the maximum is then not looked at, and all
  // three depths stay as they were.
  if (!R::MinSoakDepth(depth).Accepts(low)) {
    CXMLErrorHandler::Get().Report(TWLXML::XML_E_FAIL, 1, "SurfaceSoakDepthMin");
  } else if (!R::MaxSoakDepth(depth).Accepts(high)) {
    CXMLErrorHandler::Get().Report(TWLXML::XML_E_FAIL, 1, "SurfaceSoakDepthMax");
  } else {
    m_SurfaceSoakDepth = depth;
    m_SurfaceSoakDepthMin = low;
    m_SurfaceSoakDepthMax = high;
  }
}

// The elements go out in a fixed order, and after the first failure nothing more is written; that
// code is returned. The keys must stay the same as in ReadDataXML, or saved values would not be
// found again.
LONG CHeavecutPsu::WriteDataXML(COutputNode* node) {
  CRangeXML type(m_MinVelocityType);
  LONG result = node->WriteChildObject("MinVelocityType", &type);
  const std::pair<const char*, double> numbers[] = {
      {"MinCTD_Velocity", m_MinCTD_Velocity}, {"TimeWindowSize", m_TimeWindowSize}, {"PercentMeanSpeed", m_PercentMeanSpeed}};
  for (const auto& [key, value] : numbers)
    if (result == 0) result = node->PutChildWithDoubleAttribute(key, value, "value");
  const std::pair<const char*, int> flags[] = {
      {"ExcludeMarkedBad", m_ExcludeMarkedBad}, {"RemoveSurfaceSoak", m_RemoveSurfaceSoak}, {"UseDeckPressure", m_UseDeckPressure}};
  for (const auto& [key, value] : flags)
    if (result == 0) result = node->PutChildWithIntAttribute(key, value, "value");
  const std::pair<const char*, double> depths[] = {{"SurfaceSoakDepth", m_SurfaceSoakDepth},
                                                   {"SurfaceSoakDepthMin", m_SurfaceSoakDepthMin},
                                                   {"SurfaceSoakDepthMax", m_SurfaceSoakDepthMax}};
  for (const auto& [key, value] : depths)
    if (result == 0) result = node->PutChildWithDoubleAttribute(key, value, "value");
  return result;
}

void CHeavecutPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  // The version is read only to get past it; no branch depends on it.
  int32_t version = 0, exclude = 0;
  CRange<int> type;
  double velocity = 0.0, window = 0.0, percent = 0.0;
  archive >> version;
  // The order is the file's layout: the type, three doubles, then the exclude flag. The surface
  // soak settings are not part of it and keep their current values.
  ReadRangeArchive(archive, type);
  archive >> velocity >> window >> percent >> exclude;
  // Everything was read: only now does the setup change, each number by its rule.
  if (RangeWithin(type, m_MinVelocityType)) m_MinVelocityType = type;
  TakeSetupValue(velocity, m_MinCTD_Velocity, R::kMinVelocity);
  TakeSetupValue(window, m_TimeWindowSize, R::kWindowSize);
  TakeSetupValue(percent, m_PercentMeanSpeed, R::kPercent);
  // Taken without a rule, unlike the numbers above.
  m_ExcludeMarkedBad = exclude;
}

// Compares doubles exactly, so even the smallest change counts as a difference. A setting left out
// here could change without being noticed.
bool CHeavecutPsu::DataEquals(const CHeavecutPsu& o) const {
  return m_MinVelocityType == o.m_MinVelocityType && m_MinCTD_Velocity == o.m_MinCTD_Velocity &&
         m_TimeWindowSize == o.m_TimeWindowSize && m_PercentMeanSpeed == o.m_PercentMeanSpeed &&
         m_ExcludeMarkedBad == o.m_ExcludeMarkedBad && m_RemoveSurfaceSoak == o.m_RemoveSurfaceSoak &&
         m_UseDeckPressure == o.m_UseDeckPressure && m_SurfaceSoakDepth == o.m_SurfaceSoakDepth &&
         m_SurfaceSoakDepthMin == o.m_SurfaceSoakDepthMin && m_SurfaceSoakDepthMax == o.m_SurfaceSoakDepthMax;
}

// Copies without checking; the type goes over as a whole range object, the rest as plain numbers.
void CHeavecutPsu::FillRecord(SHeavecutData& record) const {
  record.m_MinVelocityType = m_MinVelocityType;
  record.m_dMinVelocity = m_MinCTD_Velocity;
  record.m_dWindowSize = m_TimeWindowSize;
  record.m_dPercent = m_PercentMeanSpeed;
  record.m_dSurfaceSoakDepth = m_SurfaceSoakDepth;
  record.m_dMinSoakDepth = m_SurfaceSoakDepthMin;
  record.m_dMaxSoakDepth = m_SurfaceSoakDepthMax;
  record.m_bRemoveSurfaceSoak = m_RemoveSurfaceSoak;
  record.m_bUseDeckPressure = m_UseDeckPressure;
  record.m_bExcludeBadScans = m_ExcludeMarkedBad;
}
