/*
 * Holds the text export's settings and moves them between three forms: the XML setup, the older
 * binary archive, which is only read, and the STextexportData record given to the export. Format
 * codes from a file are checked against the lists here, and an unknown one leaves the earlier
 * value in place, so the defaults have to be set before reading. m_CalcArray and m_SelectArray are
 * parallel, flag i belonging to variable i, and are changed together.
 */
#include "processing/modules/textexport/TextexportPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/textexport/TextexportData.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace TextexportChoices {
const std::vector<STimeFormat> kFullFormats = {{"Do not convert", 0},       {"hh:mm:ss", 1},
                                               {"hh:mm:ss.ss", 2},          {"mmm dd yyyy hh:mm:ss", 3},
                                               {"dd mmm yyyy hh:mm:ss", 4}, {"mm/dd/yyyy hh:mm:ss", 5}};
// Code and position are separate things: this list leaves out code 2, so its third item has code
// 3. Setups store the code, so an existing code must keep its format.
const std::vector<STimeFormat> kWholeSecondFormats = {{"Do not convert", 0},       {"hh:mm:ss", 1},
                                                      {"mmm dd yyyy hh:mm:ss", 3}, {"dd mmm yyyy hh:mm:ss", 4},
                                                      {"mm/dd/yyyy hh:mm:ss", 5}};
// A UTC entry is the local code plus kUtcBit, as 3 + 16 = 19; FillRecord relies on this to split
// the two. "Do not convert" needs no UTC form.
const std::vector<STimeFormat> kSystemFormats = {
    {"Do not convert", 0},
    {"hh:mm:ss (local)", 1},
    {"hh:mm:ss (UTC)", 17},
    {"mmm dd yyyy hh:mm:ss (local)", 3},
    {"mmm dd yyyy hh:mm:ss (UTC)", 19},
    {"dd mmm yyyy hh:mm:ss (local)", 4},
    {"dd mmm yyyy hh:mm:ss (UTC)", 20},
    {"mm/dd/yyyy hh:mm:ss (local)", 5},
    {"mm/dd/yyyy hh:mm:ss (UTC)", 21},
};
}  // namespace TextexportChoices

namespace {

// The first column's texts hold at most this many characters.
constexpr std::size_t kFirstColumnLength = 259;
using TextexportRules::kLinesPerPage;

// A code that none of a list's items stores is not taken.
void ReadFormat(CInputNode* node, const char* key, int& value, const std::vector<STimeFormat>& formats) {
  int read = value;
  // If the attribute cannot be read, the value stays as it was and nothing is reported.
  if (node->GetChildIntAttribute(key, &read, "value") != 0) return;
  for (const STimeFormat& f : formats) {
    if (f.code == read) {
      value = read;
      return;
    }
  }
  // Reached with a readable but unlisted code: 2 under NMEA_TimeConvFmt is reported and the
  // earlier format stays.
  CXMLErrorHandler::Get().Report(TWLXML::XML_E_FAIL, 1, key);
}

}  // namespace

// The constructor relies on this to give the plain int and double members their first values. A
// new member needs a line here as well as in ReadDataXML, WriteDataXML, DataEquals and FillRecord.
void CTextexportPsu::SetDefaultData() {
  m_HeaderFile = 1;
  m_DataFile = 1;
  m_ExcludedMarkedBad = 0;
  m_LinesPerPage = 60;
  // The value comes first, then the lowest and highest: 2 within 0 to 2 means no labels. The
  // limits match the item counts of the Data Setup page's lists, and SerializeData tests older
  // ranges against them.
  m_LabelColumns = CRange<int>(2, 0, 2);
  m_ColumnSeparator = CRange<int>(0, 0, 3);
  m_JulianDaysConvFmt = m_ElapsedTimeConvFmt = m_SystemTimeConvFmt = m_NMEA_TimeConvFmt = m_InstrumentTimeConvFmt = 0;
  m_AddFirstColumn = 0;
  m_FirstColumnName.clear();
  m_FirstColumnValue.clear();
  m_ReplaceBadFlag = 0;
  m_BadFlagValue = 9.99e+29;
  m_CalcArray.Empty();
  m_SelectArray.clear();
}

void CTextexportPsu::ReadDataXML(CInputNode* node) {
  using namespace TextexportChoices;
  ReadSetupValue(node, "HeaderFile", m_HeaderFile);
  ReadSetupValue(node, "DataFile", m_DataFile);
  ReadSetupValue(node, "ExcludedMarkedBad", m_ExcludedMarkedBad);
  ReadSetupValue(node, "LinesPerPage", m_LinesPerPage, kLinesPerPage);
  ReadSetupRange(node, "LabelColumns", m_LabelColumns);
  ReadSetupRange(node, "ColumnSeparator", m_ColumnSeparator);
  ReadFormat(node, "JulianDaysConvFmt", m_JulianDaysConvFmt, kFullFormats);
  // Older files had one switch for both times, meaning the date and time format.
  int convert = 0;
  // Must come before the two separate keys, so that they override the switch where a file has
  // them. With ConvertTime 1 and neither key, both formats stay 5, which is local time for the
  // system time.
  if (node->GetChildIntAttribute("ConvertTime", &convert, "value") == 0)
    m_ElapsedTimeConvFmt = m_SystemTimeConvFmt = convert != 0 ? 5 : 0;
  ReadFormat(node, "ElapsedTimeConvFmt", m_ElapsedTimeConvFmt, kFullFormats);
  ReadFormat(node, "SystemTimeConvFmt", m_SystemTimeConvFmt, kSystemFormats);
  ReadFormat(node, "NMEA_TimeConvFmt", m_NMEA_TimeConvFmt, kWholeSecondFormats);
  ReadFormat(node, "InstrumentTimeConvFmt", m_InstrumentTimeConvFmt, kWholeSecondFormats);
  ReadSetupValue(node, "AddFirstColumn", m_AddFirstColumn);
  ReadSetupValue(node, "FirstColumnName", m_FirstColumnName);
  ReadSetupValue(node, "FirstColumnValue", m_FirstColumnValue);
  // The minimum keeps resize from padding a short text with null characters: a text of 300 is cut
  // to 259, one of 10 stays at 10.
  m_FirstColumnName.resize(std::min(m_FirstColumnName.size(), kFirstColumnLength));
  m_FirstColumnValue.resize(std::min(m_FirstColumnValue.size(), kFirstColumnLength));
  ReadSetupValue(node, "ReplaceBadFlag", m_ReplaceBadFlag);
  ReadSetupValue(node, "BadFlagValue", m_BadFlagValue);
  ReadSelectedCalcArrayXML(node, m_CalcArray, m_SelectArray);
}

// The first nonzero result stops all later writes and is returned, so a later success cannot hide
// a failure. The keys must match those ReadDataXML asks for.
LONG CTextexportPsu::WriteDataXML(COutputNode* node) {
  const std::pair<const char*, int> head[] = {{"HeaderFile", m_HeaderFile},
                                              {"DataFile", m_DataFile},
                                              {"ExcludedMarkedBad", m_ExcludedMarkedBad},
                                              {"LinesPerPage", m_LinesPerPage}};
  LONG result = 0;
  for (const auto& [key, value] : head)
    if (result == 0) result = node->PutChildWithIntAttribute(key, value, "value");
  CRangeXML labels(m_LabelColumns), separator(m_ColumnSeparator);
  if (result == 0) result = node->WriteChildObject("LabelColumns", &labels);
  if (result == 0) result = node->WriteChildObject("ColumnSeparator", &separator);
  const std::pair<const char*, int> formats[] = {{"JulianDaysConvFmt", m_JulianDaysConvFmt},
                                                 {"ElapsedTimeConvFmt", m_ElapsedTimeConvFmt},
                                                 {"SystemTimeConvFmt", m_SystemTimeConvFmt},
                                                 {"NMEA_TimeConvFmt", m_NMEA_TimeConvFmt},
                                                 {"InstrumentTimeConvFmt", m_InstrumentTimeConvFmt},
                                                 {"AddFirstColumn", m_AddFirstColumn}};
  for (const auto& [key, value] : formats)
    if (result == 0) result = node->PutChildWithIntAttribute(key, value, "value");
  if (result == 0) result = node->PutChildWithStringAttribute("FirstColumnName", m_FirstColumnName.c_str(), "value");
  if (result == 0) result = node->PutChildWithStringAttribute("FirstColumnValue", m_FirstColumnValue.c_str(), "value");
  if (result == 0) result = node->PutChildWithIntAttribute("ReplaceBadFlag", m_ReplaceBadFlag, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute("BadFlagValue", m_BadFlagValue, "value");
  if (result == 0) result = WriteSelectedCalcArrayXML(node, m_CalcArray, m_SelectArray);
  return result;
}

void CTextexportPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  // The 32-bit types and the order of the extractions below are the file's layout. The archive
  // holds no names, so a changed order or width would shift every later value. All of it goes into
  // locals because an archive that ends early throws.
  int32_t version = 0, header = 0, data = 0, exclude = 0, lines = 0, julian = 0, addFirst = 0, replace = 0;
  CRange<int> labels, separator;
  CString name, value;
  double badFlag = 0.0;
  archive >> version >> header >> data >> exclude >> lines;
  ReadRangeArchive(archive, labels);
  ReadRangeArchive(archive, separator);
  archive >> julian >> addFirst >> name >> value >> replace >> badFlag;
  CCalcArray list;
  std::vector<int> select;
  ReadSelectedCalcArrayArchive(archive, list, select);
  // Everything was read: only now does the setup change.
  m_HeaderFile = header;
  m_DataFile = data;
  m_ExcludedMarkedBad = exclude;
  TakeSetupValue(static_cast<int>(lines), m_LinesPerPage, kLinesPerPage);
  // A range that does not fit the current one is dropped whole, and the setup keeps its own.
  if (RangeWithin(labels, m_LabelColumns)) m_LabelColumns = labels;
  if (RangeWithin(separator, m_ColumnSeparator)) m_ColumnSeparator = separator;
  // The archive has a format for Julian days only, so the other four keep what they had. An
  // unlisted code changes nothing.
  for (const STimeFormat& f : TextexportChoices::kFullFormats)
    if (f.code == julian) m_JulianDaysConvFmt = julian;
  m_AddFirstColumn = addFirst;
  m_FirstColumnName = std::string(name).substr(0, kFirstColumnLength);
  m_FirstColumnValue = std::string(value).substr(0, kFirstColumnLength);
  m_ReplaceBadFlag = replace;
  m_BadFlagValue = badFlag;
  m_CalcArray = list;
  m_SelectArray = select;
}

// Covers this class's own members, not the file setup in CStepdeckPsu. The bad flag is compared
// exactly, without a tolerance.
bool CTextexportPsu::DataEquals(const CTextexportPsu& o) const {
  return m_HeaderFile == o.m_HeaderFile && m_DataFile == o.m_DataFile && m_ExcludedMarkedBad == o.m_ExcludedMarkedBad &&
         m_LinesPerPage == o.m_LinesPerPage && m_LabelColumns == o.m_LabelColumns &&
         m_ColumnSeparator == o.m_ColumnSeparator && m_JulianDaysConvFmt == o.m_JulianDaysConvFmt &&
         m_ElapsedTimeConvFmt == o.m_ElapsedTimeConvFmt && m_SystemTimeConvFmt == o.m_SystemTimeConvFmt &&
         m_NMEA_TimeConvFmt == o.m_NMEA_TimeConvFmt && m_InstrumentTimeConvFmt == o.m_InstrumentTimeConvFmt &&
         m_AddFirstColumn == o.m_AddFirstColumn && m_FirstColumnName == o.m_FirstColumnName &&
         m_FirstColumnValue == o.m_FirstColumnValue && m_ReplaceBadFlag == o.m_ReplaceBadFlag &&
         m_BadFlagValue == o.m_BadFlagValue && m_CalcArray.IsEqual(o.m_CalcArray) && m_SelectArray == o.m_SelectArray;
}

void CTextexportPsu::FillRecord(STextexportData& r) const {
  r.m_bWriteHeaderFile = m_HeaderFile;
  r.m_bWriteDataFile = m_DataFile;
  r.m_bExcludeBadScans = m_ExcludedMarkedBad;
  r.m_nLinesPerPage = m_LinesPerPage;
  r.m_LabelColumns = m_LabelColumns;
  r.m_ColumnSeparator = m_ColumnSeparator;
  r.m_nJulianDaysFormat = m_JulianDaysConvFmt;
  r.m_nElapsedTimeFormat = m_ElapsedTimeConvFmt;
  // Splits the stored code: 19 gives format 3 with local off, while 3 gives format 3 with local
  // on. A stored 0 stays 0, "Do not convert", with local on.
  r.m_nSystemTimeFormat = m_SystemTimeConvFmt & ~TextexportChoices::kUtcBit;
  r.m_bSystemTimeToLocal = (m_SystemTimeConvFmt & TextexportChoices::kUtcBit) == 0 ? 1 : 0;
  r.m_nNmeaTimeFormat = m_NMEA_TimeConvFmt;
  r.m_nInstrumentTimeFormat = m_InstrumentTimeConvFmt;
  r.m_bAddFirstColumn = m_AddFirstColumn;
  r.m_strFirstColumnName = m_FirstColumnName;
  r.m_strFirstColumnValue = m_FirstColumnValue;
  r.m_bReplaceBadFlag = m_ReplaceBadFlag;
  r.m_dNewBadFlag = m_BadFlagValue;
  r.m_CalcArray.Assign(m_CalcArray);
  r.m_SelectArray = m_SelectArray;
  // The paths belong to a single input, so they start empty here and ProcessFile fills in those of
  // the wanted files.
  r.m_strHeaderFilePath.clear();
  r.m_strDataFilePath.clear();
}
