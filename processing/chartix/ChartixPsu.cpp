/*
 * Holds the plot setup and moves it between memory and two file formats. XML loading starts in the
 * base class, which calls SetDefaultData, reads the file setup and then calls ReadDataXML;
 * WriteDataXML runs after the base class has written its own part. A binary file goes through
 * Serialize into a copy, with the base class calling back into SerializeData for the plot part.
 * The table kIntKeys drives reading, writing and comparing for a run of integer fields, so these
 * stay in step with one another.
 */
#include "processing/chartix/ChartixPsu.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

// The order of the rows is part of the binary format: SerializeData reads these integers one after
// another with no keys, so moving, adding or dropping a row shifts every value after it. The key
// texts are the names stored in XML files and have to keep their spelling, "MonchromePlot"
// included, or existing files lose that setting.
const CChartixPsu::SIntKey CChartixPsu::kIntKeys[] = {
    {"SymbolFrequency", &CChartixPsu::m_SymbolFrequency},
    {"MonchromePlot", &CChartixPsu::m_MonchromePlot},
    {"PlotSymbolsOnly", &CChartixPsu::m_PlotSymbolsOnly},
    {"ShowLineLegends", &CChartixPsu::m_ShowLineLegends},
    {"MarkDataPoints", &CChartixPsu::m_MarkDataPoints},
    {"ShowPlotShadow", &CChartixPsu::m_ShowPlotShadow},
    {"BlackTextAxes", &CChartixPsu::m_BlackTextAxes},
    {"AutoRangePadding", &CChartixPsu::m_AutoRangePadding},
    {"ProcessScansToEnd", &CChartixPsu::m_ProcessScansToEnd},
    {"ScansToProcess", &CChartixPsu::m_ScansToProcess},
    {"SkipAtStart", &CChartixPsu::m_SkipAtStart},
    {"SkipBetweenPoints", &CChartixPsu::m_SkipBetweenPoints},
    {"PlotBadScans", &CChartixPsu::m_PlotBadScans},
    {"LiftPenOverBadData", &CChartixPsu::m_LiftPenOverBadData},
};

// The base constructor has already set the file setup, so only the plot part is left to fill here.
CChartixPsu::CChartixPsu() { SetDefaultData(); }

// ReadXML calls this before it reads any key, which is what gives a key that cannot be read its
// default instead of the value of the setup loaded before. The file setup and the stored binary
// version are left alone.
void CChartixPsu::SetDefaultData() {
  m_PlotType.Reset();
  m_Title.clear();
  m_AddFileName = 1;
  m_TitleColor = kColorBlack;
  m_FontType = "Arial";
  m_FontSize.Reset();
  m_GridLine.Reset();
  m_GridStyle.Reset();
  m_GridInFront = 0;
  m_InsideBackColor = kColorWhite;
  m_OutsideBackColor = kColorWhite;
  m_SymbolSize.Reset();
  m_SymbolFrequency = 6;
  m_MonchromePlot = m_PlotSymbolsOnly = m_ShowLineLegends = m_MarkDataPoints = m_ShowPlotShadow = 0;
  m_BlackTextAxes = 0;
  m_AutoRangePadding = 5;
  m_ProcessScansToEnd = 1;
  m_ScansToProcess = 1;
  m_SkipAtStart = m_SkipBetweenPoints = m_PlotBadScans = m_LiftPenOverBadData = 0;
  m_PrintSizeFrom.Reset();
  for (int i = 0; i < kAxes; ++i) m_Axis[i].SetDefaults(i, 1);
  m_PrintOptionsView.SetDefaults();
  m_FileOptionsView.SetDefaults();
  m_ClipOptionsView.SetDefaults();
  m_OverlaySetup.SetDefaults();
  m_TS_PlotSetup.SetDefaults();
}

// Two things stay out of the comparison: the resume index, which FileSetupEquals leaves out, and
// m_nSetupVersion. A setup read from a binary file therefore equals one with the same settings
// read from XML. A new field outside kIntKeys has to be added here by hand, or a change to it goes
// unnoticed.
bool CChartixPsu::operator==(const CChartixPsu& o) const {
  if (!FileSetupEquals(o)) return false;
  for (const SIntKey& k : kIntKeys)
    if (this->*k.field != o.*k.field) return false;
  return m_PlotType.GetValue() == o.m_PlotType.GetValue() && m_Title == o.m_Title && m_AddFileName == o.m_AddFileName &&
         m_TitleColor == o.m_TitleColor && m_FontType == o.m_FontType &&
         m_FontSize.GetValue() == o.m_FontSize.GetValue() && m_GridLine.GetValue() == o.m_GridLine.GetValue() &&
         m_GridStyle.GetValue() == o.m_GridStyle.GetValue() && m_GridInFront == o.m_GridInFront &&
         m_InsideBackColor == o.m_InsideBackColor && m_OutsideBackColor == o.m_OutsideBackColor &&
         m_SymbolSize.GetValue() == o.m_SymbolSize.GetValue() &&
         m_PrintSizeFrom.GetValue() == o.m_PrintSizeFrom.GetValue() && AxesEqual(o) &&
         m_PrintOptionsView == o.m_PrintOptionsView && m_FileOptionsView == o.m_FileOptionsView &&
         m_ClipOptionsView == o.m_ClipOptionsView && m_OverlaySetup == o.m_OverlaySetup &&
         m_TS_PlotSetup == o.m_TS_PlotSetup;
}

// Axes 0 and 1 count without a look at their include flag. With axes 2 and 4 included and axis 3
// not, the loop ends at axis 3 and the result is 3: axis 4 is not counted because included axes
// have to follow one another.
int CChartixPsu::GetAxisCount() const {
  if (IsTSPlot()) return 2;
  int count = 2;
  for (int i = 2; i < kAxes && m_Axis[i].m_IncludeAxis; ++i) ++count;
  return count;
}

// Compares all five axes, also those that GetAxisCount does not count, so an edit to an axis that
// is not plotted still makes the setups differ.
bool CChartixPsu::AxesEqual(const CChartixPsu& o) const {
  for (int i = 0; i < kAxes; ++i)
    if (m_Axis[i] != o.m_Axis[i]) return false;
  return true;
}

void CChartixPsu::ReadDataXML(CInputNode* node) {
  CXMLErrorHandler& errors = CXMLErrorHandler::Get();
  // Passes on every result together with its key, at level 1, the level for a setting whose loss
  // the setup can bear.
  auto report = [&errors](LONG result, const char* key) { errors.Report(result, 1, key); };
  report(chartix::ReadRangedSetting(node, "PlotType", m_PlotType), "PlotType");
  report(chartix::ReadTextSetting(node, "Title", m_Title), "Title");
  report(chartix::ReadIntSetting(node, "AddFileName", m_AddFileName), "AddFileName");
  report(chartix::ReadIntSetting(node, "TitleColor", m_TitleColor), "TitleColor");
  report(chartix::ReadTextSetting(node, "FontType", m_FontType), "FontType");
  report(chartix::ReadRangedSetting(node, "FontSize", m_FontSize), "FontSize");
  report(chartix::ReadRangedSetting(node, "GridLine", m_GridLine), "GridLine");
  report(chartix::ReadRangedSetting(node, "GridStyle", m_GridStyle), "GridStyle");
  report(chartix::ReadIntSetting(node, "GridInFront", m_GridInFront), "GridInFront");
  report(chartix::ReadIntSetting(node, "InsideBackColor", m_InsideBackColor), "InsideBackColor");
  report(chartix::ReadIntSetting(node, "OutsideBackColor", m_OutsideBackColor), "OutsideBackColor");
  report(chartix::ReadRangedSetting(node, "SymbolSize", m_SymbolSize), "SymbolSize");
  for (const SIntKey& k : kIntKeys) report(chartix::ReadIntSetting(node, k.key, this->*k.field), k.key);
  report(chartix::ReadRangedSetting(node, "PrintSizeFrom", m_PrintSizeFrom), "PrintSizeFrom");
  // The five axes share one element name and are told apart by index. Leaving at the first failure
  // keeps the defaults in that axis's successors and gives one report at level 3 instead of up to
  // five.
  for (int i = 0; i < kAxes; ++i) {
    const LONG result = node->ReadChildObject("Axis", &m_Axis[i], i);
    if (result != 0) {
      errors.Report(result, 3, "Axis");
      break;
    }
  }
  report(node->ReadChildObject("PrintOptionsView", &m_PrintOptionsView), "PrintOptionsView");
  report(node->ReadChildObject("FileOptionsView", &m_FileOptionsView), "FileOptionsView");
  report(node->ReadChildObject("ClipOptionsView", &m_ClipOptionsView), "ClipOptionsView");
  report(node->ReadChildObject("OverlaySetup", &m_OverlaySetup), "OverlaySetup");
  report(node->ReadChildObject("TS_PlotSetup", &m_TS_PlotSetup), "TS_PlotSetup");
}

// The keys have to match those in ReadDataXML letter for letter, since that is how a value finds
// its field again.
LONG CChartixPsu::WriteDataXML(COutputNode* node) {
  chartix::CFieldWriter write{node};
  write.Ranged("PlotType", m_PlotType)
      .Text("Title", chartix::WritableText(m_Title))
      .Int("AddFileName", m_AddFileName)
      .Int("TitleColor", m_TitleColor)
      .Text("FontType", chartix::WritableText(m_FontType))
      .Ranged("FontSize", m_FontSize)
      .Ranged("GridLine", m_GridLine)
      .Ranged("GridStyle", m_GridStyle)
      .Int("GridInFront", m_GridInFront)
      .Int("InsideBackColor", m_InsideBackColor)
      .Int("OutsideBackColor", m_OutsideBackColor)
      .Ranged("SymbolSize", m_SymbolSize);
  for (const SIntKey& k : kIntKeys) write.Int(k.key, this->*k.field);
  write.Ranged("PrintSizeFrom", m_PrintSizeFrom);
  // All five axes are written, included or not, because ReadDataXML asks for five and treats one
  // it cannot read as severe.
  for (int i = 0; i < kAxes; ++i) write.Child("Axis", m_Axis[i], i);
  write.Child("PrintOptionsView", m_PrintOptionsView)
      .Child("FileOptionsView", m_FileOptionsView)
      .Child("ClipOptionsView", m_ClipOptionsView)
      .Child("OverlaySetup", m_OverlaySetup)
      .Child("TS_PlotSetup", m_TS_PlotSetup);
  return write.result;
}

void CChartixPsu::Serialize(CArchive& archive) {
  // Read into a copy: a damaged file leaves the setup as it was.
  CChartixPsu read(*this);
  // The qualified name matters: a plain read.Serialize would call this method again without end.
  // The base version reads the file setup and then reaches SerializeData of the copy through the
  // virtual call. An exception leaves before the assignment, and whatever the file does not hold
  // keeps its present value.
  read.CChartixStepdeckPsu::Serialize(archive);
  *this = read;
}

// The binary format has no keys, so the order of these statements is the format; each read starts
// where the one before it stopped.
void CChartixPsu::SerializeData(CArchive& archive) {
  using chartix::ReadArchiveInt;
  // This is the plot part's own version number, separate from the one that the base Serialize
  // reads at the start of the file.
  const int version = chartix::ReadArchiveVersion(archive);
  if (version < 2) AfxThrowArchiveException(CArchiveException::badSchema, "CChartixPsu");
  m_nSetupVersion = version;
  chartix::ReadRangedSetting(archive, m_PlotType);
  m_Title = ReadSetupString(archive);
  m_AddFileName = ReadArchiveInt(archive);
  m_TitleColor = ReadArchiveInt(archive);
  m_FontType = ReadSetupString(archive);
  chartix::ReadRangedSetting(archive, m_FontSize);
  chartix::ReadRangedSetting(archive, m_GridLine);
  chartix::ReadRangedSetting(archive, m_GridStyle);
  m_GridInFront = ReadArchiveInt(archive);
  m_InsideBackColor = ReadArchiveInt(archive);
  m_OutsideBackColor = ReadArchiveInt(archive);
  chartix::ReadRangedSetting(archive, m_SymbolSize);
  for (const SIntKey& k : kIntKeys) this->*k.field = ReadArchiveInt(archive);
  chartix::ReadRangedSetting(archive, m_PrintSizeFrom);
  // The axes and the TS plot setup are given the version, while the other parts are read without
  // it.
  for (CAxis& axis : m_Axis) axis.Serialize(archive, version);
  m_PrintOptionsView.Serialize(archive);
  m_FileOptionsView.Serialize(archive);
  m_ClipOptionsView.Serialize(archive);
  m_OverlaySetup.Serialize(archive);
  m_TS_PlotSetup.Serialize(archive, version);
}
