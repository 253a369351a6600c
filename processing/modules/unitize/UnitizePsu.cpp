/*
 * Holds the conversion's settings and moves them between their forms: defaults, XML setup, older
 * binary archive and the record a run works on. Most fields are copied one by one, but the
 * calculation settings also live in the calculation library as shared state. Saving to XML
 * therefore fetches them from the library first, and loading an archive resets the library before
 * the variables are read and fetches the result afterwards. The archive has no field names, so its
 * reader and writer must keep the same order.
 */
#include "processing/modules/unitize/UnitizePsu.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "processing/algorithms/unitize/UnitizeData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

// The plain int and double members have no initializers in the class, so this call gives them
// their first values. In a constructor the virtual call resolves to this class's own version.
CUnitizePsu::CUnitizePsu() { SetDefaultData(); }

void CUnitizePsu::SetDefaultData() {
  m_ProcessScansToEnd = 1;
  m_ScansToSkip = 0;
  m_ScansToProcess = 1;
  m_MergeHeaderFile = 0;
  m_OutputFormat.Reset();
  m_FromCast.Reset();
  m_CreateFile.Reset();
  m_ScanRangeSource.Reset();
  m_ScanRangeOffset = 0.0;
  m_ScanRangeDuration = 2.0;
  m_CalcArray.Empty();
  m_CalcStaticData.SetDefault();
  m_StartTimeOption = 0;
  m_PromptForNoteAndOrStartTime = 0;
}

void CUnitizePsu::ReadDataXML(CInputNode* node) {
  ReadSetupValue(node, "ProcessScansToEnd", m_ProcessScansToEnd);
  ReadSetupValue(node, "ScansToSkip", m_ScansToSkip);
  ReadSetupValue(node, "ScansToProcess", m_ScansToProcess);
  ReadSetupValue(node, "MergeHeaderFile", m_MergeHeaderFile);
  ReadSetupRange(node, "OutputFormat", m_OutputFormat);
  ReadSetupRange(node, "FromCast", m_FromCast);
  ReadSetupRange(node, "CreateFile", m_CreateFile);
  ReadSetupRange(node, "ScanRangeSource", m_ScanRangeSource);
  ReadSetupValue(node, "ScanRangeOffset", m_ScanRangeOffset);
  ReadSetupValue(node, "ScanRangeDuration", m_ScanRangeDuration);
  int option = 0;
  if (node->GetChildIntAttribute("StartTimeOption", &option, "value") != 0) option = 0;
  // Values outside 0 to 3 are pulled to the nearer end: 7 becomes 3 and -2 becomes 0. A failed
  // read has already put 0 here.
  m_StartTimeOption = std::clamp(option, 0, 3);
  int prompt = 0;
  if (node->GetChildIntAttribute("PromptForNoteAndOrStartTime", &prompt, "value") != 0) prompt = 0;
  m_PromptForNoteAndOrStartTime = prompt;

  ReadCalcArrayAndSettings(node, "CalcArray", m_CalcArray, m_CalcStaticData);
}

// Each write happens only while result is still 0, so the first failure ends the output and its
// code is what the caller gets.
LONG CUnitizePsu::WriteDataXML(COutputNode* node) {
  LONG result = node->PutChildWithIntAttribute("ProcessScansToEnd", m_ProcessScansToEnd, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ScansToSkip", m_ScansToSkip, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ScansToProcess", m_ScansToProcess, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("MergeHeaderFile", m_MergeHeaderFile, "value");
  const std::pair<const char*, CRange<int>*> ranges[] = {{"OutputFormat", &m_OutputFormat},
                                                         {"FromCast", &m_FromCast},
                                                         {"CreateFile", &m_CreateFile},
                                                         {"ScanRangeSource", &m_ScanRangeSource}};
  for (const auto& [name, range] : ranges) {
    // The range itself has no XML form here; the wrapper refers to it and does the writing.
    CRangeXML writer(*range);
    if (result == 0) result = node->WriteChildObject(name, &writer);
  }
  if (result == 0) result = node->PutChildWithDoubleAttribute("ScanRangeOffset", m_ScanRangeOffset, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("ScanRangeDuration", m_ScanRangeDuration, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("StartTimeOption", m_StartTimeOption, "value");
  if (result == 0) {
    result = node->PutChildWithIntAttribute("PromptForNoteAndOrStartTime", m_PromptForNoteAndOrStartTime, "value");
  }
  if (result == 0) result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  if (result != 0) return result;
  // Replaces this object's copy with the library's current settings, so the file records those in
  // force. Saving thus changes the setup, and a later DataEquals compares the fetched values.
  m_CalcStaticData.GetCalcLibraryStaticData();
  return node->WriteChildObject("MiscellaneousDataForCalculations", &m_CalcStaticData);
}

void CUnitizePsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) {
    StoreData(archive);
    return;
  }
  int32_t version = 0, toEnd = 0, skip = 0, process = 0, merge = 0;
  archive >> version >> toEnd >> skip >> process >> merge;
  // The working copies start from the current ranges, which supply the limits to test against and
  // the value that stays when a read range is refused. For m_CreateFile, with limits 0 to 2, a
  // stored range of 0 to 5 would leave the setting alone.
  CRange<int> outputFormat = m_OutputFormat, fromCast = m_FromCast, createFile = m_CreateFile,
              source = m_ScanRangeSource;
  for (CRange<int>* range : {&outputFormat, &fromCast, &createFile, &source}) {
    CRange<int> read;
    ReadRangeArchive(archive, read);
    // As in the .psa: a range wider than the setting's own is not taken.
    if (RangeWithin(read, *range)) *range = read;
  }
  double offset = 0.0, duration = 0.0;
  archive >> offset >> duration;
  CalcCTD::SCalcStaticData scratch;
  // Puts default settings into the library before the variables are read, so that what is fetched
  // at the end does not carry over values from an earlier setup.
  scratch.SetCalcLibraryStaticData();
  CCalcArray list;
  list.Serialize(archive);
  // Everything was read: only now does the setup change.
  m_ProcessScansToEnd = toEnd;
  m_ScansToSkip = skip;
  m_ScansToProcess = process;
  m_MergeHeaderFile = merge;
  m_OutputFormat = outputFormat;
  m_FromCast = fromCast;
  m_CreateFile = createFile;
  m_ScanRangeSource = source;
  m_ScanRangeOffset = offset;
  m_ScanRangeDuration = duration;
  m_CalcArray = list;
  // Has to follow list.Serialize, since it picks up the library's settings as they stand after the
  // variables were read.
  m_CalcStaticData.GetCalcLibraryStaticData();
}

// Writes in the order SerializeData reads: five 32-bit integers, four ranges, two doubles, then
// the variables. The casts fix the integers' width. The start time option and the prompt flag are
// not in this layout, so loading it leaves both as they were.
void CUnitizePsu::StoreData(CArchive& archive) {
  archive << static_cast<int32_t>(1) << static_cast<int32_t>(m_ProcessScansToEnd)
          << static_cast<int32_t>(m_ScansToSkip) << static_cast<int32_t>(m_ScansToProcess)
          << static_cast<int32_t>(m_MergeHeaderFile);
  for (const CRange<int>* range : {&m_OutputFormat, &m_FromCast, &m_CreateFile, &m_ScanRangeSource}) {
    StoreRangeArchive(archive, *range);
  }
  archive << m_ScanRangeOffset << m_ScanRangeDuration;
  m_CalcArray.Serialize(archive);
}

// The doubles are compared exactly, without a tolerance. A field added to the class must be added
// here too, or two setups that differ only in it count as equal.
bool CUnitizePsu::DataEquals(const CUnitizePsu& o) const {
  return m_ProcessScansToEnd == o.m_ProcessScansToEnd && m_ScansToSkip == o.m_ScansToSkip &&
         m_ScansToProcess == o.m_ScansToProcess && m_MergeHeaderFile == o.m_MergeHeaderFile &&
         m_OutputFormat == o.m_OutputFormat && m_FromCast == o.m_FromCast && m_CreateFile == o.m_CreateFile &&
         m_ScanRangeSource == o.m_ScanRangeSource && m_ScanRangeOffset == o.m_ScanRangeOffset &&
         m_ScanRangeDuration == o.m_ScanRangeDuration && m_CalcArray.IsEqual(o.m_CalcArray) &&
         m_CalcStaticData == o.m_CalcStaticData && m_StartTimeOption == o.m_StartTimeOption &&
         m_PromptForNoteAndOrStartTime == o.m_PromptForNoteAndOrStartTime;
}

// The output paths are left empty because ProcessFile names them for each file. The calculation
// settings are not copied: the run takes them from the library, which the file page brings up to
// date before a start.
void CUnitizePsu::FillRecord(SUnitizeData& record) const {
  record.m_bProcessScansToEnd = m_ProcessScansToEnd;
  record.m_nScansToSkip = m_ScansToSkip;
  record.m_nScansToProcess = m_ScansToProcess;
  record.m_bMergeHeaderFile = m_MergeHeaderFile;
  record.m_OutputFormat = m_OutputFormat;
  record.m_FromCast = m_FromCast;
  record.m_CreateFile = m_CreateFile;
  record.m_ScanRangeSource = m_ScanRangeSource;
  record.m_dScanRangeOffset = m_ScanRangeOffset;
  record.m_dScanRangeDuration = m_ScanRangeDuration;
  record.m_CalcArray.Assign(m_CalcArray);
  record.m_strCnvPath.clear();
  record.m_strRosPath.clear();
  record.m_nStartTimeOption = m_StartTimeOption;
  record.m_bPromptForNoteAndOrStartTime = m_PromptForNoteAndOrStartTime;
}
