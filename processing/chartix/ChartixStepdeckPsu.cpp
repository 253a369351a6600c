/*
 * Keeps the file setup, that is the input files, the output folder and names, and the output type
 * with its size records, and carries the loading and saving that the plot setup builds on.
 * ReadXML, WriteXML and Serialize each handle the file setup first and then hand over to the
 * derived class through ReadDataXML, WriteDataXML or SerializeData. GetOutputFilePath turns the
 * same fields into the path of one output.
 */
#include "processing/chartix/ChartixStepdeckPsu.h"

#include <strings.h>

#include "platform/mfc/Archive.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

// Null means that the path gets no extension; the printer and any value outside the three file
// types end there.
const char* ExtensionOf(int outputType) {
  switch (outputType) {
    case kOutputMetafile: return "wmf";
    case kOutputJpeg: return "jpg";
    case kOutputBitmap: return "dib";
    default: return nullptr;
  }
}

// Reads a key and reports it, as every file setup key is.
void Report(LONG result, const char* key) { CXMLErrorHandler::Get().Report(result, 1, key); }

}  // namespace

// During construction the virtual call runs this class's version, so the plot part is not touched;
// the derived constructor sets that itself.
CChartixStepdeckPsu::CChartixStepdeckPsu() { SetDefaultFileSetup(std::string()); }

void CChartixStepdeckPsu::SetDefaultFileSetup(const std::string& folder) {
  // The base version runs first so that the instrument path cleared on the next line stays empty,
  // whatever the base put there.
  CStepdeckPsu::SetDefaultFileSetup(folder);
  m_InstrumentPath.clear();  // Chartix plots converted data: no instrument
  m_PrintSetup.SetDefaults();
  m_MetafileSetup.SetDefaults();
  m_JpegSetup.SetDefaults();
  m_BitmapSetup.SetDefaults();
  m_OutputType.Reset();
}

// A field added to the file setup needs a term here too, or a change to it will not count as a
// difference.
bool CChartixStepdeckPsu::FileSetupEquals(const CChartixStepdeckPsu& o) const {
  return m_InputDir == o.m_InputDir && m_InputFileArray == o.m_InputFileArray && m_PrintSetup == o.m_PrintSetup &&
         m_MetafileSetup == o.m_MetafileSetup && m_JpegSetup == o.m_JpegSetup && m_BitmapSetup == o.m_BitmapSetup &&
         m_OutputType.GetValue() == o.m_OutputType.GetValue() && m_OutputDir == o.m_OutputDir &&
         m_NameAppend == o.m_NameAppend && m_OutputFile == o.m_OutputFile;
}

// For output file "cast.v2", name append "_a" and JPEG output, the base path ends in "cast_a",
// ".v2" goes in before "_a", and the result ends in "cast.v2_a.jpg". With "cast.JPG" the extension
// matches apart from case, nothing is inserted, and the result ends in "cast_a.jpg".
std::string CChartixStepdeckPsu::GetOutputFilePath(int i, int outputType) const {
  // The framework's path without extension: folder, name, name append.
  std::string path = CStepdeckPsu::GetOutputFilePath(i);
  const char* extension = ExtensionOf(outputType);
  if (extension == nullptr) return path;
  const std::size_t dot = m_OutputFile.find_last_of('.');
  // A dot counts as the start of an extension only when no slash or backslash follows it: in
  // "out.d/cast" it belongs to the folder.
  if (!m_OutputFile.empty() && dot != std::string::npos && m_OutputFile.find_first_of("/\\", dot) == std::string::npos) {
    // An output file's own extension stays when the type's is another.
    const std::string own = m_OutputFile.substr(dot + 1);
    // The insert position is counted back from the end, which relies on the base path ending with
    // the name append.
    if (strcasecmp(own.c_str(), extension) != 0)
      path.insert(path.size() - m_NameAppend.size(), "." + own);
  }
  return path + "." + extension;
}

LONG CChartixStepdeckPsu::ReadXML(CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  // Resets the plot part only. The file setup is not reset, so a file setup key that cannot be
  // read keeps its present value.
  SetDefaultData();
  Report(chartix::ReadPathSetting(node, "InputDir", m_InputDir), "InputDir");
  // Read into a local array first, so that a list that fails part of the way does not replace the
  // present one.
  CExStringArray files;
  const LONG filesRead = node->ReadChildObject("InputFileArray", &files);
  Report(filesRead, "InputFileArray");
  if (filesRead == 0) m_InputFileArray = files;
  Report(chartix::ReadRangedSetting(node, "OutputType", m_OutputType), "OutputType");
  Report(chartix::ReadPathSetting(node, "OutputDir", m_OutputDir), "OutputDir");
  Report(chartix::ReadPathSetting(node, "NameAppend", m_NameAppend), "NameAppend");
  Report(chartix::ReadPathSetting(node, "OutputFile", m_OutputFile), "OutputFile");
  Report(chartix::ReadIntSetting(node, "LastProcessed", m_LastProcessed), "LastProcessed");
  Report(node->ReadChildObject("PrintSetup", &m_PrintSetup), "PrintSetup");
  Report(node->ReadChildObject("MetafileSetup", &m_MetafileSetup), "MetafileSetup");
  Report(node->ReadChildObject("JpegSetup", &m_JpegSetup), "JpegSetup");
  Report(node->ReadChildObject("BitmapSetup", &m_BitmapSetup), "BitmapSetup");
  // Has to come after SetDefaultData, whose values stand in for plot keys that are not read. Both
  // parts report to the same collector, so the summary below covers them together.
  ReadDataXML(node);
  return CXMLErrorHandler::Get().GetSummary();
}

LONG CChartixStepdeckPsu::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Text("Version", Stepdeck::kStepdeckVersion)
      .Text("ServerName", Stepdeck::GetModuleDisplayName(GetModuleKind()))
      .Text("InputDir", m_InputDir)
      .Child("InputFileArray", m_InputFileArray)
      .Ranged("OutputType", m_OutputType)
      .Text("OutputDir", m_OutputDir)
      .Text("NameAppend", m_NameAppend)
      .Text("OutputFile", m_OutputFile)
      .Int("LastProcessed", m_LastProcessed)
      .Child("PrintSetup", m_PrintSetup)
      .Child("MetafileSetup", m_MetafileSetup)
      .Child("JpegSetup", m_JpegSetup)
      .Child("BitmapSetup", m_BitmapSetup);
  // After a failure the plot part is not started, and the caller gets the result of the file
  // setup.
  if (write.result != 0) return write.result;
  return WriteDataXML(node);
}

// The values have no keys, so they must be read in exactly this order. The first two are read only
// to move past them. Fields change as the reading goes on; the plot setup therefore calls this on
// a copy.
void CChartixStepdeckPsu::Serialize(CArchive& archive) {
  chartix::ReadArchiveVersion(archive);  // 2 in every file
  ReadSetupString(archive);              // the display name
  m_InputDir = ReadSetupString(archive);
  m_InputFileArray.ReadArchive(archive);
  chartix::ReadRangedSetting(archive, m_OutputType);
  m_OutputDir = ReadSetupString(archive);
  m_NameAppend = ReadSetupString(archive);
  m_OutputFile = ReadSetupString(archive);
  m_LastProcessed = chartix::ReadArchiveInt(archive);
  m_PrintSetup.Serialize(archive);
  m_MetafileSetup.Serialize(archive);
  m_JpegSetup.Serialize(archive);
  m_BitmapSetup.Serialize(archive);
  // The derived class goes on from the archive position reached here, so this call has to stay
  // last.
  SerializeData(archive);
}
