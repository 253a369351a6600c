/*
 * Gives the wild edit settings their defaults, carries them to and from the XML setup file, reads
 * them from the older binary archive and copies them into the record the library works from. Both
 * readers put the four numbers through the same SpikecutRules, so a refused number leaves the
 * value already held, which on a fresh object is the default. The variable list and its selection
 * flags are parallel arrays, so they are read, written, compared and copied as a pair.
 */
#include "processing/modules/spikecut/SpikecutPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/spikecut/SpikecutData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
namespace R = SpikecutRules;

void CSpikecutPsu::SetDefaultData() {
  m_StdDevPassOne = 2.0;
  m_StdDevPassTwo = 20.0;
  m_ScansPerBlock = 100;
  m_MinDelta = 0.0;
  m_ExcludeMarkedBad = 1;
  m_CalcArray.Empty();
  m_SelectArray.clear();
}

void CSpikecutPsu::ReadDataXML(CInputNode* node) {
  ReadSetupValue(node, "StdDevPassOne", m_StdDevPassOne, R::kStdDevPassOne);
  ReadSetupValue(node, "StdDevPassTwo", m_StdDevPassTwo, R::kStdDevPassTwo);
  ReadSetupValue(node, "ScansPerBlock", m_ScansPerBlock, R::kScansPerBlock);
  ReadSetupValue(node, "MinDelta", m_MinDelta, R::kMinDelta);
  ReadSetupValue(node, "ExcludeMarkedBad", m_ExcludeMarkedBad);
  ReadSelectedCalcArrayXML(node, m_CalcArray, m_SelectArray);
}

LONG CSpikecutPsu::WriteDataXML(COutputNode* node) {
  LONG result = node->PutChildWithDoubleAttribute("StdDevPassOne", m_StdDevPassOne, "value");
  // A result of 0 means success: the first failure skips the remaining writes and is what the
  // caller gets.
  if (result == 0) result = node->PutChildWithDoubleAttribute("StdDevPassTwo", m_StdDevPassTwo, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ScansPerBlock", m_ScansPerBlock, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("MinDelta", m_MinDelta, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ExcludeMarkedBad", m_ExcludeMarkedBad, "value");
  if (result == 0) result = WriteSelectedCalcArrayXML(node, m_CalcArray, m_SelectArray);
  return result;
}

void CSpikecutPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, scans = 0, exclude = 0;
  double passOne = 0.0, passTwo = 0.0, minDelta = 0.0;
  // This order is the archive's layout and cannot be rearranged; the list and its flags follow
  // these six fields.
  archive >> version >> passOne >> passTwo >> scans >> minDelta >> exclude;
  CCalcArray list;
  std::vector<int> select;
  ReadSelectedCalcArrayArchive(archive, list, select);
  // Everything was read: only now does the setup change, each number by its rule.
  TakeSetupValue(passOne, m_StdDevPassOne, R::kStdDevPassOne);
  TakeSetupValue(passTwo, m_StdDevPassTwo, R::kStdDevPassTwo);
  // A stored block of 0 scans is refused here, so a fresh setup keeps its 100.
  TakeSetupValue(static_cast<int>(scans), m_ScansPerBlock, R::kScansPerBlock);
  TakeSetupValue(minDelta, m_MinDelta, R::kMinDelta);
  m_ExcludeMarkedBad = exclude;
  m_CalcArray = list;
  m_SelectArray = select;
}

bool CSpikecutPsu::DataEquals(const CSpikecutPsu& o) const {
  // Numbers are compared exactly, and the file setup held by the base class plays no part in the
  // result.
  return m_StdDevPassOne == o.m_StdDevPassOne && m_StdDevPassTwo == o.m_StdDevPassTwo &&
         m_ScansPerBlock == o.m_ScansPerBlock && m_MinDelta == o.m_MinDelta &&
         m_ExcludeMarkedBad == o.m_ExcludeMarkedBad && m_CalcArray.IsEqual(o.m_CalcArray) &&
         m_SelectArray == o.m_SelectArray;
}

void CSpikecutPsu::FillRecord(SSpikecutData& record) const {
  record.m_dStdDevPassOne = m_StdDevPassOne;
  record.m_dStdDevPassTwo = m_StdDevPassTwo;
  record.m_nScansPerBlock = m_ScansPerBlock;
  record.m_dMinDelta = m_MinDelta;
  record.m_bExcludeBadScans = m_ExcludeMarkedBad;
  record.m_CalcArray.Assign(m_CalcArray);
  record.m_SelectArray = m_SelectArray;
}
