// The hub's part of the program setup: the display windows' settings and
// the output records, the windows made from stored settings, and the way
// back to the settings saved last.
#include <cstdio>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/DisplayWindowKinds.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/HubLock.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

constexpr LONG kOutOfMemory = static_cast<LONG>(0x8007000Eu);
constexpr LONG kNoConfigurationSelected = static_cast<LONG>(0xA0000004u);
// A pause after each window made from settings, so that each has drawn
// itself before the next comes.
constexpr DWORD kPauseAfterWindow = 30;

// The settings record's own element; the cast chooses the record's
// operations over those of its variable list.
LONG ReadRecord(CDisplaySettings* settings, TWLXML::CInputNode* node) {
  return static_cast<TWLXML::IDocObj*>(settings)->ReadXML(node);
}
LONG WriteRecord(CDisplaySettings* settings, TWLXML::COutputNode* node) {
  return static_cast<TWLXML::IDocObj*>(settings)->WriteXML(node);
}

bool IsConfigurationFailure(LONG status) {
  return status == TWLXML::XML_E_FAIL || status == kOutOfMemory || status == kNoConfigurationSelected;
}

}  // namespace

void CClientManagerImp::DeleteSettingsList(std::vector<CDisplaySettings*>& list) {
  for (CDisplaySettings* settings : list) delete settings;
  list.clear();
}

void CClientManagerImp::DeleteSavedSettings() { DeleteSettingsList(m_savedSettings); }

LONG CClientManagerImp::ReadDisplaySettingsXML(TWLXML::CInputNode* node) {
  DeleteSettingsList(m_pendingSettings);
  LONG status = node->OpenChild("DisplaySettings", -1);
  if (status == 0) {
    int size = 0;
    status = node->GetIntAttribute("Size", &size);
    // The list ends at its first failure; the settings read before it stay.
    // The size read bounds the loop only: each entry needs its element.
    for (int i = 0; status == 0 && i < size; ++i) {
      status = node->OpenChild("Display", i);
      if (status != 0) break;
      int type = 0;
      status = node->GetIntAttribute("Type", &type);
      if (status == 0) {
        CDisplaySettings* settings = CreateDisplaySettings(type);
        status = settings ? ReadRecord(settings, node) : TWLXML::XML_E_FAIL;
        if (settings && status == TWLXML::XML_E_FAIL)
          delete settings;
        else if (settings)
          m_pendingSettings.push_back(settings);
      }
      node->CloseChild();
    }
    node->CloseChild();
  }
  return status;
}

LONG CClientManagerImp::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG status = ReadDisplaySettingsXML(node);
  if (status == 0) {
    status = node->ReadChildObject("TextexportSettings", &m_textOutputSettings);
    if (status == 0) {
      node->ReadChildObject("TWL64AlarmSettings", &m_deckUnitAlarmSettings);
      status = node->ReadChildObject("RemoteDisplaySettings", &m_remoteDisplaySettings);
      if (status == 0) node->ReadChildObject("PC_AlarmSettings", &m_pcAlarmSettings);
    }
  }
  // The NMEA dialog's place follows the hub's part, whatever became of it;
  // the partition's control windows follow.
  CNmeaDataManager::Place().Read(node);
  m_pHost->ReadControlWindowPositions(node);
  return status;
}

LONG CClientManagerImp::WriteDisplaySettingsXML(TWLXML::COutputNode* node) {
  UpdateSettingsFromClients();
  LONG status = node->OpenChild("DisplaySettings");
  if (status == 0) {
    status = node->PutIntAttribute("Size", static_cast<int>(m_savedSettings.size()));
    for (std::size_t i = 0; status == 0 && i < m_savedSettings.size(); ++i) {
      status = node->OpenChild("Display", static_cast<int>(i));
      if (status != 0) break;
      status = node->PutIntAttribute("Type", m_savedSettings[i]->GetDisplayType());
      if (status == 0) status = WriteRecord(m_savedSettings[i], node);
      const LONG closed = node->CloseChild();
      if (status == 0) status = closed;
    }
    const LONG closed = node->CloseChild();
    if (status == 0) status = closed;
  }
  return status;
}

LONG CClientManagerImp::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG status = WriteDisplaySettingsXML(node);
  // Each record only after the one before it was written; the first
  // failure is the answer, so a partial file is never taken for saved.
  const std::pair<const char*, TWLXML::IDocObj*> records[] = {{"TextexportSettings", &m_textOutputSettings},
                                                             {"TWL64AlarmSettings", &m_deckUnitAlarmSettings},
                                                             {"RemoteDisplaySettings", &m_remoteDisplaySettings},
                                                             {"PC_AlarmSettings", &m_pcAlarmSettings}};
  for (const auto& [name, record] : records)
    if (status == 0) status = node->WriteChildObject(name, record);
  // The NMEA dialog's place follows the hub's part, whatever became of it;
  // the partition's control windows follow.
  CNmeaDataManager* nmea = static_cast<CNmeaDataManager*>(m_clients[kNmeaManager]);
  const LONG placeStatus = CNmeaDataManager::Place().Write(node, nmea ? nmea->GetDialog() : nullptr);
  const LONG controlStatus = m_pHost->WriteControlWindowPositions(node);
  if (status != 0) return status;
  return placeStatus != 0 ? placeStatus : controlStatus;
}

void CClientManagerImp::UpdateSettingsFromClients() {
  m_savedTextOutputSettings = m_textOutputSettings;
  DeleteSavedSettings();
  {
    CHubLock hold(&m_hubLock);
    for (CDisplayWindow* window : m_displayWindows) {
      auto* display = dynamic_cast<CDisplayWindowBase*>(window);
      if (!display) continue;
      if (CDisplaySettings* settings = display->GetCurrentSettings())
        if (CDisplaySettings* copy = settings->Clone()) m_savedSettings.push_back(copy);
    }
  }
  m_savedDeckUnitAlarmSettings = m_deckUnitAlarmSettings;
  m_savedRemoteDisplaySettings = m_remoteDisplaySettings;
  m_savedTextOutputSettings = m_textOutputSettings;
  m_savedPcAlarmSettings = m_pcAlarmSettings;
}

void CClientManagerImp::EmptyClientsVector() {
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (window) window->StopQueueThread();
  // The list is emptied first: a window that goes reads it on its way out.
  std::vector<CDisplayWindow*> windows;
  windows.swap(m_displayWindows);
  for (CDisplayWindow* window : windows) {
    if (!window) continue;
    window->m_bListed = 0;
    if (window->GetSafeHwnd()) window->DestroyWindow();
  }
  m_nFixedCount = 0;
  m_nScrolledCount = 0;
}

int CClientManagerImp::CreateClientsFromSettings(const std::vector<CDisplaySettings*>& list) {
  EmptyClientsVector();
  CHubLock hold(&m_hubLock);
  for (CDisplaySettings* settings : list) {
    if (ClientFromSettings(settings ? settings->Clone() : nullptr)) {
      Sleep(kPauseAfterWindow);
    } else {
      TWUtility::CDiagnostics::Log("Failed to create a client from the settings and selected CTD",
                                   TWUtility::CDiagnostics::LOG_ERRORS);
    }
  }
  return 1;
}

CDisplayWindow* CClientManagerImp::ClientFromSettings(CDisplaySettings* settings) {
  if (!settings) return nullptr;
  const WINDOWPLACEMENT placement = settings->m_windowPlacement;
  int changed = 0;
  if (!settings->InitializeAllCalcObjects(GetConfigCTD()->GetCTD(), &changed)) {
    OutputDebugString("CClientManagerImp::ClientFromSettings deleting bad settings ---------------------------\n");
    delete settings;
    return nullptr;
  }
  const int type = settings->GetDisplayType();
  const RECT* position = settings->GetPositionRect();
  const RECT rect = position ? *position : RECT{};
  CDisplayWindowBase* window = CreateDisplayWindowFromSettings(settings, rect, this);
  if (!window) return nullptr;
  window->ShowWindow(SW_SHOW);
  window->UpdateWindow();
  window->SetWindowNumber(GetDisplayCount(type));
  AddDisplayWindow(window);
  if (placement.length != 0) window->SetWindowPlacement(&placement);
  return window;
}

BOOL CClientManagerImp::LoadClientsFromSettings(BOOL settingsRead, const char* configurationPath) {
  BOOL answer = FALSE;
  if (settingsRead) {
    const LONG status = SelectConfigurationFile(configurationPath);
    if (status == 0) {
      CreateClientsFromSettings(m_pendingSettings);
      UpdateSettingsFromClients();
      answer = TRUE;
    } else {
      // A configuration that cannot be had refuses the setup; anything
      // else keeps it, without windows.
      answer = IsConfigurationFailure(status) ? FALSE : TRUE;
    }
  }
  DeleteSettingsList(m_pendingSettings);
  return answer;
}

void CClientManagerImp::OnRestore(const char* configurationPath) {
  const LONG status = SelectConfigurationFile(configurationPath);
  if (status == 0) {
    CreateClientsFromSettings(m_savedSettings);
    // The outputs take the settings saved with the windows.
    const SAlarmSettings deckUnit = m_savedDeckUnitAlarmSettings;
    const CTWL65RemoteDisplaySettings remote = m_savedRemoteDisplaySettings;
    const CTextOutputClientsData text = m_savedTextOutputSettings;
    const SAlarmSettingsPC pc = m_savedPcAlarmSettings;
    OnOutputSettingsChange(deckUnit, remote, text, pc);
  } else if (status == kOutOfMemory || status == kNoConfigurationSelected) {
    EmptyClientsVector();
  }
}

int CClientManagerImp::GetDisplayCount(int displayType) const {
  switch (displayType) {
    case kDisplayTypeFixed: return m_nFixedCount;
    case kDisplayTypeScrolled: return m_nScrolledCount;
    case kDisplayTypePlot: return m_nPlotCount;
    default: return 0;
  }
}

void CClientManagerImp::ChangeDisplayCount(int displayType, int step) {
  int* count = displayType == kDisplayTypeFixed      ? &m_nFixedCount
               : displayType == kDisplayTypeScrolled ? &m_nScrolledCount
               : displayType == kDisplayTypePlot     ? &m_nPlotCount
                                                     : nullptr;
  if (count) *count = *count + step < 0 ? 0 : *count + step;
}

}  // namespace CV2004
