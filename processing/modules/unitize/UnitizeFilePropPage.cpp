#include "processing/modules/unitize/UnitizeFilePropPage.h"

#include <filesystem>

#include "platform/calc/StaticDataPage.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/unitize/DataPropPage.h"
#include "processing/modules/unitize/PromptForStartTimeDlg.h"
#include "processing/modules/unitize/Unitize.h"
#include "processing/modules/unitize/VariablesSupported.h"

CUnitizeFilePropPage::CUnitizeFilePropPage(CUnitize* module) : CMiscellaneousFilePageOf(module, 1), m_pUnitize(module) {}

int CUnitizeFilePropPage::CheckInputFile(const std::string& path) {
  CheckInputFileExists(path);
  return 1;
}

void CUnitizeFilePropPage::UpdateDataPage() {
  if (m_pDataPage != nullptr) m_pDataPage->Reload();
}

int CUnitizeFilePropPage::CanStartProcessing() {
  if (m_pDataPage != nullptr) m_pDataPage->TakeStartTimeChoice();
  if (Setup().m_CalcArray.GetSize() > 0) {
    // The run takes the library's settings: they must be what the
    // Miscellaneous page shows.
    TakeCalculationSettings();
    return 1;
  }
  Notice("Output variables have not been selected.", "Nothing To Do", MB_OK | MB_ICONWARNING);
  if (CStepdeckPropSheet* sheet = Sheet(); sheet != nullptr && m_pDataPage != nullptr) {
    sheet->SetActivePage(m_pDataPage);
    // The variable dialog opens for the user; nobody is there headless.
    if (tw::mfc::CurrentRenderer().HasUser()) {
      m_pDataPage->PostMessage(WM_COMMAND, MAKEWPARAM(CDataPropPage::IDC_SELECT_VARIABLES, BN_CLICKED), 0);
    }
  }
  return 0;
}

void CUnitizeFilePropPage::WriteIniDefaults() {
  const char* section = m_pModule->DisplayName();
  const char* ini = m_Settings.m_strIniPath.c_str();
  const std::pair<const char*, const char*> defaults[] = {
      {"TWL 66 digiquartz freq stored in", "3 bytes"},
      {"TWL 66 wrap conductivity freq", "no"},
      {"TWL 264 plus volt range", "0-5V"},
      {"disable serial number check", "no"},
      {"force 66 to 69", "no"},
  };
  for (const auto& [key, value] : defaults) WritePrivateProfileString(section, key, value, ini);
}

// Read from the configuration itself: while a modification is judged, the
// page's note of the configuration's kind is still the one from before.
bool CUnitizeFilePropPage::TakesXmlInput() const { return m_pModule->m_ConfigCTD.IsSelected72XML() != 0; }

int CUnitizeFilePropPage::ConfirmConfigurationChange(int reason) {
  // A modification that switches a TWL 72plus between real-time and memory
  // data changes which input files can be converted.
  if (reason == 4 && m_bModifying && TakesXmlInput() != m_bXmlBefore) reason = 8;
  if (reason == 8) OutputDebugString("Con file changes will require clearing the input list.\n");
  const bool accepted = CheckVariablesSupported(Setup().m_CalcArray, m_pModule->m_ConfigCTD.GetCTD(),
                                                m_pPsu->m_InstrumentPath, InconsistentWarning(), true, this);
  if (reason == 8 && accepted) m_bDataSourceChangeAccepted = true;
  return accepted ? 1 : 0;
}

void CUnitizeFilePropPage::OnModifyConfiguration() {
  m_bModifying = true;
  m_bXmlBefore = TakesXmlInput();
  m_bDataSourceChangeAccepted = false;
  CFilePropPageOf<CUnitizePsu>::OnModifyConfiguration();
  m_bModifying = false;
  if (!m_bDataSourceChangeAccepted) return;
  if (m_pPsu->GetInputFileCount() > 0) ReportInvalidInputList();
  WriteControls();
}

std::string CUnitizeFilePropPage::OutputExtension() const { return Setup().m_CreateFile == 1 ? "ros" : "cnv"; }

std::string CUnitizeFilePropPage::InputFilter() const {
  if (m_pModule->m_ConfigCTD.m_selCTD_ID == 8) return "Binary or Hex Input Files (*.dat, *.hex)|*.dat; *.hex||";
  if (IsType15Configuration() && IsXmlUploadSelected()) return "XML data files (*.xml)|*.xml||";
  return "Hexadecimal Input Files (*.hex)|*.hex||";
}

void CUnitizeFilePropPage::RefreshOutputFile() {
  // A single input's output name takes the extension of what is made; a name
  // the user gave keeps its stem, and an empty one is proposed from the input.
  std::string& name = m_pPsu->m_OutputFile;
  if (name.empty()) {
    ProposeOutputFile();
  } else if (m_pPsu->GetInputFileCount() == 1) {
    name = std::filesystem::path(name).stem().string() + "." + OutputExtension();
  }
  UpdateOutputFileRow();
}

LRESULT CUnitizeFilePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_STEPDECK_PROMPT_START_TIME) {
    auto* prompt = reinterpret_cast<UN2009::SStartTimePrompt*>(lParam);
    if (prompt != nullptr) prompt->m_nResult = PromptForStartTime(*prompt, this);
    return 1;
  }
  return CFilePropPageOf<CUnitizePsu>::WindowProc(message, wParam, lParam);
}

void CUnitizeFilePropPage::EnableModulePages(bool enable) {
  if (m_pDataPage != nullptr) m_pDataPage->EnableForRun(enable);
}
