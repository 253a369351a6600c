/*
 * Runs the data conversion module's files through the conversion library. The setup object made in
 * the constructor feeds the window, and FillData copies it into a record of the type CreateData
 * allocates. ProcessFile then completes that record for one file, settling the output names, the
 * input path and, when asked for, a matching configuration, before DoUnitizeEx gets it.
 * ValidateInputFile judges a given name separately, against the selected instrument configuration.
 */
#include "processing/modules/unitize/Unitize.h"

#include <memory>

#include "platform/config/CTDImportExport.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/unitize/UnitizeData.h"
#include "processing/modules/unitize/DataPropPage.h"
#include "processing/modules/unitize/UnitizeFilePropPage.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;

CUnitize::CUnitize(LockFn lock, LockFn unlock) : CMiscellaneousStepdeck(lock, unlock) {
  // Setup() casts m_pPsu to CUnitizePsu without a check, so the object made here has to be of that
  // type.
  m_pPsu = std::make_unique<CUnitizePsu>();
  m_pPsu->SetDefaults();
}

CUnitize::~CUnitize() = default;

int CUnitize::Run(int autoStart, int minimized, int fromBatch) { return DispUnitizeDlg(autoStart, minimized, fromBatch); }

int CUnitize::DispUnitizeDlg(int autoStart, int minimized, int fromBatch) {
  // The file page needs the data page's address: its start check takes the start time choice from
  // there and shows that page when no variables are selected.
  return RunMiscellaneousSheet<CUnitizeFilePropPage, CDataPropPage>(
      *this, 1, autoStart, minimized, fromBatch,
      [](CUnitizeFilePropPage& filePage, CDataPropPage& dataPage) { filePage.m_pDataPage = &dataPage; });
}

int CUnitize::ValidateInputFile(const char* given) {
  const std::string path = given != nullptr ? given : "";
  if (m_ConfigCTD.GetCTD() == nullptr) {
    if (!m_pPsu->m_InstrumentPath.empty() && m_ConfigCTD.SelectConFile(m_pPsu->m_InstrumentPath.c_str())) return 1;
    MessageBox(nullptr,
               (tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) +
                "\nAn instrument configuration file must be specified.")
                   .c_str(),
               "Cannot Validate Input File Extension", MB_OK | MB_ICONERROR);
    return 0;
  }
  const std::string extension = Config2004::LowerExtension(path);
  const bool xml = m_ConfigCTD.IsSelected72XML() != 0;
  const bool type8 = m_ConfigCTD.m_selCTD_ID == 8;
  // The extension is compared without its dot. An XML selection is tested first, so it wins over
  // type 8, which takes both hex and dat.
  if (xml ? extension == "xml" : (extension == "hex" || (type8 && extension == "dat"))) return 1;
  std::string text = tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) + "\nInput files must use a '";
  text += xml ? ".xml' extension." : type8 ? ".dat' or '.hex' extension." : ".hex' extension.";
  return CommandLineError('I', text);
}

SStepdeckData* CUnitize::CreateData() { return new SUnitizeData(); }

void CUnitize::FillData(SStepdeckData* base) {
  FillCommonData(base);
  // The cast holds because CreateData makes an SUnitizeData.
  Setup().FillRecord(*static_cast<SUnitizeData*>(base));
}

int CUnitize::ProcessFile(SStepdeckData* base, int index) {
  auto* record = static_cast<SUnitizeData*>(base);
  const std::string output = m_pPsu->GetOutputFilePath(index);
  record->m_strOutputPath = output;
  // The record holds the setup as the run started; the window may not change it.
  const int create = record->m_CreateFile;
  // Cleared first, so a refusal below leaves no path from an earlier call with the same record.
  record->m_strCnvPath.clear();
  record->m_strRosPath.clear();
  // 0 makes only the .cnv, 1 only the .ros, and 2 passes both tests and makes both.
  if (create != 1) {
    std::string cnv = output + ".cnv";
    if (!CheckOutputOverwrite(cnv)) return 1;  // the user kept the old file: nothing to convert
    record->m_strCnvPath = cnv;
  }
  if (create != 0) {
    std::string ros = output + ".ros";
    if (!CheckOutputOverwrite(ros)) {
      // The .cnv was already agreed to; dropping it leaves the record without outputs when the
      // .ros is refused.
      record->m_strCnvPath.clear();
      return 1;
    }
    record->m_strRosPath = ros;
  }
  record->m_strInputPath = m_pPsu->GetInputFilePath(index);
  if (!record->m_bMatchInstrument) return DoUnitizeEx(record);
  const std::string configuration = FindMatchingConfiguration(record->m_strInputPath);
  if (configuration.empty()) {
    CDiagnostics::Log(tw::os::CrtFormat("Failed to get matching .xmlcon or .con file for '%s'.",
                                        record->m_strInputPath.c_str())
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  record->m_strConfigurationPath = configuration;
  return DoUnitizeEx(record);
}
