/*
 * Holds the module's settings and moves them between their stored forms and the processing record.
 * XML is read and written, while the older binary archive is only read. Both readers apply the
 * same rules to the bin type, bin size and skip count, so a refused number leaves the value
 * already in the setup. FillRecord then hands the settings to the bin average library. A new
 * setting has to be added to the defaults, the XML pair, DataEquals and FillRecord alike.
 */
#include "processing/modules/slabmean/SlabmeanPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
namespace R = SlabmeanRules;

namespace {

// The bin type is an index into the page's table of seven types.
const TWUtility::SValueRule kBinType = TWUtility::RangeRule("Bin type", 0, 6);

}  // namespace

// The constructor calls this, so no field is left uninitialised, and a reader that skips or
// refuses a value falls back on what is set here.
void CSlabmeanPsu::SetDefaultData() {
  m_BinType = 0;
  m_BinSize = 1.0;
  m_IncludeNumberScans = 0;
  m_ExcludeMarkedBad = 1;
  m_ScansToSkip = 0;
  // The value comes first, then its limits: 0 within 0 to 2, matching the three entries of the
  // page's cast list.
  m_CastToProcess = CRange<int>(0, 0, 2);
  m_IncludeSurfaceBin = 0;
  m_SurfaceBinMinVal = 0.0;
  m_SurfaceBinMaxVal = 0.0;
  m_SurfaceBinVal = 0.0;
}

// The element names must match those in WriteDataXML. The flags and surface values carry no rule,
// unlike the type, size and skip count.
void CSlabmeanPsu::ReadDataXML(CInputNode* node) {
  ReadSetupValue(node, "BinType", m_BinType, kBinType);
  ReadSetupValue(node, "BinSize", m_BinSize, R::kBinSize);
  ReadSetupValue(node, "IncludeNumberScans", m_IncludeNumberScans);
  ReadSetupValue(node, "ExcludeMarkedBad", m_ExcludeMarkedBad);
  ReadSetupValue(node, "ScansToSkip", m_ScansToSkip, R::kScansToSkip);
  ReadSetupRange(node, "CastToProcess", m_CastToProcess);
  ReadSetupValue(node, "IncludeSurfaceBin", m_IncludeSurfaceBin);
  ReadSetupValue(node, "SurfaceBinMinVal", m_SurfaceBinMinVal);
  ReadSetupValue(node, "SurfaceBinMaxVal", m_SurfaceBinMaxVal);
  ReadSetupValue(node, "SurfaceBinVal", m_SurfaceBinVal);
}

LONG CSlabmeanPsu::WriteDataXML(COutputNode* node) {
  // The first nonzero result stops all later writes and is returned, so a failure is not hidden by
  // a later success.
  LONG result = node->PutChildWithIntAttribute("BinType", m_BinType, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("BinSize", m_BinSize, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("IncludeNumberScans", m_IncludeNumberScans, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ExcludeMarkedBad", m_ExcludeMarkedBad, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ScansToSkip", m_ScansToSkip, "value");
  CRangeXML cast(m_CastToProcess);
  if (result == 0) result = node->WriteChildObject("CastToProcess", &cast);
  if (result == 0) result = node->PutChildWithIntAttribute("IncludeSurfaceBin", m_IncludeSurfaceBin, "value");
  const std::pair<const char*, double> surface[] = {
      {"SurfaceBinMinVal", m_SurfaceBinMinVal}, {"SurfaceBinMaxVal", m_SurfaceBinMaxVal}, {"SurfaceBinVal", m_SurfaceBinVal}};
  for (const auto& [key, value] : surface)
    if (result == 0) result = node->PutChildWithDoubleAttribute(key, value, "value");
  return result;
}

void CSlabmeanPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, type = 0, include = 0, exclude = 0, skip = 0, surface = 0;
  double size = 0.0, low = 0.0, high = 0.0, value = 0.0;
  CRange<int> cast;
  // The order and widths are the file format: three 4-byte integers and an 8-byte double come
  // ahead of two more integers, 28 bytes before the cast range. The version is read only to reach
  // what follows.
  archive >> version >> type >> size >> include >> exclude >> skip;
  ReadRangeArchive(archive, cast);
  archive >> surface >> low >> high >> value;
  // Everything was read: only now does the setup change, each number by its rule.
  TakeSetupValue(static_cast<int>(type), m_BinType, kBinType);
  TakeSetupValue(size, m_BinSize, R::kBinSize);
  m_IncludeNumberScans = include;
  m_ExcludeMarkedBad = exclude;
  TakeSetupValue(static_cast<int>(skip), m_ScansToSkip, R::kScansToSkip);
  // A stored range replaces the current one only if it fits the present limits of 0 to 2, which
  // keeps the cast a valid list position.
  if (RangeWithin(cast, m_CastToProcess)) m_CastToProcess = cast;
  m_IncludeSurfaceBin = surface;
  m_SurfaceBinMinVal = low;
  m_SurfaceBinMaxVal = high;
  m_SurfaceBinVal = value;
}

// Compares this class's ten fields and not the file setup of the base class. Doubles are compared
// exactly, so the smallest edit counts as a difference.
bool CSlabmeanPsu::DataEquals(const CSlabmeanPsu& o) const {
  return m_BinType == o.m_BinType && m_BinSize == o.m_BinSize && m_IncludeNumberScans == o.m_IncludeNumberScans &&
         m_ExcludeMarkedBad == o.m_ExcludeMarkedBad && m_ScansToSkip == o.m_ScansToSkip &&
         m_CastToProcess == o.m_CastToProcess && m_IncludeSurfaceBin == o.m_IncludeSurfaceBin &&
         m_SurfaceBinMinVal == o.m_SurfaceBinMinVal && m_SurfaceBinMaxVal == o.m_SurfaceBinMaxVal &&
         m_SurfaceBinVal == o.m_SurfaceBinVal;
}

// Surface values are copied even when the surface bin is off; the flag goes along for the library
// to consult.
void CSlabmeanPsu::FillRecord(SSlabmeanData& record) const {
  record.m_nBinType = m_BinType;
  record.m_dBinSize = m_BinSize;
  record.m_bIncludeScansPerBin = m_IncludeNumberScans;
  record.m_bExcludeBadScans = m_ExcludeMarkedBad;
  record.m_nScansToSkip = m_ScansToSkip;
  record.m_CastToProcess = m_CastToProcess;
  record.m_bIncludeSurfaceBin = m_IncludeSurfaceBin;
  record.m_dSurfaceBinMin = m_SurfaceBinMinVal;
  record.m_dSurfaceBinMax = m_SurfaceBinMaxVal;
  record.m_dSurfaceBinValue = m_SurfaceBinVal;
}
