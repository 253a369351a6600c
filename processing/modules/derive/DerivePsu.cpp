/*
 * Keeps the chosen variables and the calculation settings, and moves them to and from setup files.
 * The settings in use live in the calculation library's static data, which all setups share, so
 * the order of library calls around each read and write matters.
 */
#include "processing/modules/derive/DerivePsu.h"

#include "platform/calc/CalcClasses.h"
#include "platform/mfc/Archive.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {
// The average sound velocity's windows before every read and write of a setup.
void ResetSoundVelocityWindows() {
  CAvgSoundVelocityCalc::SetPressureWindowSize(20);
  CAvgSoundVelocityCalc::SetTimeWindowSize(60);
}
}  // namespace

void CDerivePsu::SetDefaultData() {
  m_CalcArray.Empty();
  ResetSoundVelocityWindows();
  m_MiscellaneousData.SetDefault();
}

void CDerivePsu::ReadDataXML(CInputNode* node) {
  ReadCalcArrayAndSettings(node, "CalcArray", m_CalcArray, m_MiscellaneousData);
}

LONG CDerivePsu::WriteDataXML(COutputNode* node) {
  ResetSoundVelocityWindows();
  const LONG result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  if (result != 0) return result;
  // Fetched just before writing, so the file gets the library's current settings and not an older
  // copy.
  m_MiscellaneousData.GetCalcLibraryStaticData();
  return node->WriteChildObject("MiscellaneousDataForCalculations", &m_MiscellaneousData);
}

void CDerivePsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0;
  // Read to move past it; the value is not used.
  archive >> version;
  CalcCTD::SCalcStaticData defaults;
  // Puts the library at its defaults before the list is read, so a setting that the list does not
  // bring is at its default when fetched below.
  defaults.SetCalcLibraryStaticData();
  CCalcArray list;
  list.Serialize(archive);
  m_CalcArray = list;
  m_MiscellaneousData.GetCalcLibraryStaticData();
}

bool CDerivePsu::DataEquals(const CDerivePsu& o) const {
  return m_CalcArray.IsEqual(o.m_CalcArray) && m_MiscellaneousData == o.m_MiscellaneousData;
}

void CDerivePsu::FillRecord(SDeriveData& record) const { record.m_CalcArray.Assign(m_CalcArray); }
