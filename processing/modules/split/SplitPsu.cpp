/*
 * Keeps the split module's two settings, with an XML reader and writer, a reader for the older
 * binary archive and a copy into the processing record. The choice of casts is a range that
 * carries its own limits, so the archive reader can test a stored range against the current one
 * before taking it.
 */
#include "processing/modules/split/SplitPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/split/SplitData.h"
#include "processing/framework/ExStringArray.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

void CSplitPsu::SetDefaultData() {
  // Starts at 0, both casts, with 0 to 1 allowed.
  m_OutputFiles = CRange<int>(0, 0, 1);
  m_ExcludeMarkedBad = 1;
}

void CSplitPsu::ReadDataXML(CInputNode* node) {
  ReadSetupRange(node, "OutputFiles", m_OutputFiles);
  ReadSetupValue(node, "ExcludeMarkedBad", m_ExcludeMarkedBad);
}

LONG CSplitPsu::WriteDataXML(COutputNode* node) {
  CRangeXML files(m_OutputFiles);
  LONG result = node->WriteChildObject("OutputFiles", &files);
  if (result == 0) result = node->PutChildWithIntAttribute("ExcludeMarkedBad", m_ExcludeMarkedBad, "value");
  return result;
}

void CSplitPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, exclude = 0;
  CRange<int> files;
  archive >> version;
  // Read into a local first: a range that does not fit leaves the current choice in place, while
  // the bad scan flag is still taken.
  ReadRangeArchive(archive, files);
  archive >> exclude;
  // Everything was read: only now does the setup change.
  if (RangeWithin(files, m_OutputFiles)) m_OutputFiles = files;
  m_ExcludeMarkedBad = exclude;
}

bool CSplitPsu::DataEquals(const CSplitPsu& o) const {
  return m_OutputFiles == o.m_OutputFiles && m_ExcludeMarkedBad == o.m_ExcludeMarkedBad;
}

void CSplitPsu::FillRecord(SSplitData& record) const {
  record.m_nOutputFiles = m_OutputFiles.GetValue();
  record.m_bExcludeBadScans = m_ExcludeMarkedBad;
}
