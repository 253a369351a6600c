/*
 * Edits the setup file path, the instrument configuration path and the firmware flag, and
 * describes the sensors of the chosen configuration. Loading, browsing, modifying and creating
 * share one configuration holder: a file is selected into it, UpdateDescription copies out what
 * the page shows, and DeleteCTD then releases the loaded object. m_strConfigBox changes just when
 * UpdateDescription accepts a configuration, so an empty box means none was accepted yet. Save and
 * Save As first gather the page with SaveToSettings, then write through WriteSetup. Firmware
 * clicks reach the settings at once, while the upload rate that depends on them follows on saving.
 */
#include "terminals/autofire/ConfigureFileSetup.h"

#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/ProgramState.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

// Writes seven significant digits in exponent form: A1 of 0.00123 becomes "A1 = 1.230000e-03".
std::string Coefficient(const char* name, double value) { return tw::os::CrtFormat("%s = %1.6e", name, value); }

// Checks the channel against the sensor count before asking for it, and gives an empty string for
// a missing sensor, so a short configuration still yields a description.
std::string SerialOf(const CCTD& c, int channel) {
  const CSensor* sensor = channel < c.GetSensorCount() ? c.GetSensor(channel) : nullptr;
  return sensor ? sensor->GetSerialNum() : "";
}

// The same four kinds as in CConfigureComm::UploadFollowsFirmware; the two lists have to agree, or
// the pages would treat the upload rate differently.
bool IsOldFirmwareKind(int type) {
  return type == kAFM69 || type == kAFM72 || type == kSipper69 || type == kSipper72;
}

}  // namespace

std::string StrainGaugeBlock(const CCTD& c) {
  const int channel = c.FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0);
  // Channels 0 and 1 are read as temperature and conductivity further down, so a pressure sensor
  // counts from channel 2 up. The upper bound keeps the lookup within the configuration's
  // channels.
  if (channel < 2 || channel >= c.GetNumChannel()) return "";
  const auto* sensor = dynamic_cast<const CPressureStrainGaugeSensor*>(c.GetSensor(channel));
  // The cast gives null both for a missing sensor and for one of another class, so this one test
  // covers the two.
  if (!sensor) return "";
  return tw::os::CrtFormat("Strain gauge pressure sensor serial number = %s\n\nCoefficients:\n\n",
                           sensor->GetSerialNum()) +
         Coefficient("A0", sensor->A0) + "\n" + Coefficient("A1", sensor->A1) + "\n" + Coefficient("A2", sensor->A2) +
         "\n" + tw::os::CrtFormat("Offset = %g", sensor->Offset);
}

// Accepts the sensor on channel 2 and nowhere else, because the coefficients are read from that
// channel.
std::string DigiquartzBlock(const CCTD& c) {
  if (c.FindSensor(SENSOR_PRESSURE_DIGIQUARTZ_TC, 0) != 2) return "";
  const auto* s = dynamic_cast<const CPressureDigiquartzTC_Sensor*>(c.GetSensor(2));
  if (!s) return "";
  // Tabs set the coefficients in three columns, the C and D values, the T values, then slope,
  // offset and AD590 values; the last row has two.
  return tw::os::CrtFormat("Digiquartz pressure sensor serial number = %s\n\nCoefficients:\n\n", s->GetSerialNum()) +
         Coefficient("C1", s->C1) + "\t" + Coefficient("T1", s->T1) + "\t" + tw::os::CrtFormat("Slope = %1.8f", s->Slope) +
         "\n" + Coefficient("C2", s->C2) + "\t" + Coefficient("T2", s->T2) + "\t" +
         tw::os::CrtFormat("Offset = %1.5e", s->Offset) + "\n" + Coefficient("C3", s->C3) + "\t" +
         Coefficient("T3", s->T3) + "\t" + Coefficient("AD590M", s->AD590M) + "\n" + Coefficient("D1", s->D1) + "\t" +
         Coefficient("T4", s->T4) + "\t" + Coefficient("AD590B", s->AD590B) + "\n" + Coefficient("D2", s->D2) + "\t" +
         Coefficient("T5", s->T5) + "\n";
}

// Goes by channel position, 0 for temperature and 1 for conductivity, without checking the
// sensor's kind. A missing sensor leaves nothing after the equals sign.
std::string TemperatureAndConductivityLines(const CCTD& c) {
  return "TWL 7 temperature sensor serial number = " + SerialOf(c, 0) + "\n\n" +
         "TWL 6 conductivity sensor serial number = " + SerialOf(c, 1);
}

// A result of -1 switches off the configuration half of the page: its controls are hidden, and
// loading and saving skip the configuration path.
int CConfigureFileSetup::RequiredInstrumentType(int type) {
  switch (type) {
    case kHoldfast2plus: return CTD_264PLUS;
    case kAFM69:
    case kSipper69: return CTD_69;
    case kAFM72:
    case kSipper72: return CTD_72;
    default: return -1;
  }
}

CConfigureFileSetup::CConfigureFileSetup(int type, CSettings* settings)
    : CConfigurationPage(type, settings, IDS_TAB_SETUP_FILE), m_nRequiredType(RequiredInstrumentType(type)) {}

void CConfigureFileSetup::BuildTemplate(DLGTEMPLATE& t) {
  tw::mfc::AddDialogItem(t, "Button", IDC_SETUP_GROUP, BS_GROUPBOX, "Program Setup File ", 7, 7, 308, 50);
  tw::mfc::AddDialogItem(t, "Edit", IDC_SETUP_PATH, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, "", 16, 20,
                         290, 12);
  // Save and Modify start disabled. LoadFromSettings enables Save when the settings count as
  // modified, and UpdateDescription enables Modify once it has accepted a file.
  tw::mfc::AddDialogItem(t, "Button", IDC_SAVE, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, "Save", 16, 37, 55, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_SAVE_AS, BS_PUSHBUTTON | WS_TABSTOP, "Save As...", 76, 37, 55, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_CON_GROUP, BS_GROUPBOX,
                         "Instrument Configuration File (.XMLCON or .CON) file ", 7, 62, 308, 200);
  tw::mfc::AddDialogItem(t, "Edit", IDC_CON_PATH, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, "", 16, 75,
                         290, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, "Browse...", 16, 92, 55, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_MODIFY, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, "Modify...", 76, 92, 55, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_CREATE, BS_PUSHBUTTON | WS_TABSTOP, "Create...", 136, 92, 55, 14);
  tw::mfc::AddDialogItem(t, "Static", IDC_DESCRIPTION, SS_LEFT, kNoFile, 16, 110, 292, 120);
  // WS_GROUP on this button and not on the next makes the two one radio group, so checking one by
  // a click clears the other.
  tw::mfc::AddDialogItem(t, "Button", IDC_FIRMWARE_OLD, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
                         "TWL 72 firmware version less than 3.0", 16, 234, 200, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_FIRMWARE_NEW, BS_AUTORADIOBUTTON, "TWL 72 firmware version 3.0 or greater",
                         16, 247, 200, 10);
}

void CConfigureFileSetup::OnPageCreated() {
  // The firmware buttons are hidden but still exist: for the TWL 69, UpdateDescription sets them
  // from the configuration file and SaveToSettings reads them.
  if (m_nRequiredType == CTD_69 || m_nRequiredType == CTD_264PLUS) {
    Show(IDC_FIRMWARE_OLD, false);
    Show(IDC_FIRMWARE_NEW, false);
  } else if (m_nRequiredType != CTD_72) {
    // Depends on the IDs from IDC_CON_GROUP to IDC_FIRMWARE_NEW being consecutive.
    for (UINT id = IDC_CON_GROUP; id <= IDC_FIRMWARE_NEW; ++id) Show(id, false);
  }
  SetWindowContextHelpId(1001);
  LoadFromSettings();
}

void CConfigureFileSetup::Refresh() {
  SetText(IDC_SETUP_PATH, m_pSettings->m_SetupFilePath);
  SetText(IDC_CON_PATH, m_strConfigBox);
  SetText(IDC_DESCRIPTION, m_strDescription);
}

// Reopens the stored configuration file to rebuild the description. A missing, unreadable or
// wrong-type file changes neither the stored path nor the box.
int CConfigureFileSetup::LoadFromSettings() {
  CSettings& s = *m_pSettings;
  Check(IDC_FIRMWARE_OLD, s.m_FirmwareVersion == 0);
  Check(IDC_FIRMWARE_NEW, s.m_FirmwareVersion == 1);
  if (m_nRequiredType >= 0 && !s.m_XMLConPath.empty()) {
    CConfigCTD& holder = ConfigCTDHolder();
    bool taken = false;
    if (tw::os::FileExists(s.m_XMLConPath) && holder.SelectConFile(s.m_XMLConPath.c_str()) && holder.GetCTD()) {
      if (holder.m_selCTD_ID == m_nRequiredType) taken = UpdateDescription();
      // Runs whether or not the file was taken, and after UpdateDescription, which reads the
      // loaded object.
      holder.DeleteCTD();
    }
    // The explanation appears just while the box is empty; once a file has been accepted, its
    // description stays in place.
    if (!taken && m_strConfigBox.empty())
      m_strDescription = "The instrument configuration file '" + s.m_XMLConPath + "' " +
                         (tw::os::FileExists(s.m_XMLConPath) ? std::string("cannot be used for an ") +
                                                                   GetInstrumentName(m_nRequiredType)
                                                             : std::string("was not found")) +
                         ".\n\nThe setup keeps it until another file is selected.";
  }
  Refresh();
  // Comes after the configuration is read, because UpdateDescription can itself change the
  // firmware flag and the upload rate for a TWL 69.
  Enable(IDC_SAVE, IsSettingsModified(s));
  return 0;
}

int CConfigureFileSetup::SaveToSettings() {
  CSettings& s = *m_pSettings;
  s.m_SetupFilePath = Text(IDC_SETUP_PATH);
  // An empty box keeps the stored file (never an erased path).
  if (m_nRequiredType >= 0 && !m_strConfigBox.empty()) s.m_XMLConPath = m_strConfigBox.substr(0, kXmlConPathMax);
  // A flag of 1 drops to 0 when the old-firmware button is checked. A flag of 0 needs no look at
  // the buttons, as a click has already been stored by OnCommand.
  if (s.m_FirmwareVersion == 1) s.m_FirmwareVersion = IsChecked(IDC_FIRMWARE_OLD) ? 0 : 1;
  // Old firmware uploads at the communication rate, so the upload rate is levelled here: with flag
  // 0, a rate of 4800 and an upload rate of 9600, both end at 4800. It follows the line above so
  // that a flag just lowered counts too.
  if (s.m_FirmwareVersion == 0 && IsOldFirmwareKind(m_nType)) s.m_UploadBaudRate = s.m_BaudRate;
  return 0;
}

// Takes over the holder's loaded configuration if its class matches the required type. On a
// refusal the previous box and description remain, and the caller still has to release the loaded
// object.
bool CConfigureFileSetup::UpdateDescription() {
  CConfigCTD& holder = ConfigCTDHolder();
  const CCTD* loaded = holder.GetCTD();
  if (!loaded) return false;
  bool taken = false;
  switch (m_nRequiredType) {
    case CTD_69: {
      const auto* ctd = dynamic_cast<const C69OxbowCTD*>(loaded);
      if (!ctd) break;
      const int pressure = ctd->GetPressureSensorType().GetValue();
      // Pressure type 0 is refused with a message, 1 is the strain gauge this page can describe,
      // and other values are refused silently.
      if (pressure == 0) {
        ::MessageBox(GetSafeHwnd(), "PortalkAF2 does not support TWL 69 Oxbow CTD with digiquartz pressure sensor.",
                     kProgramName, MB_OK | MB_ICONEXCLAMATION);
        break;
      }
      if (pressure != 1) break;
      m_strDescription = StrainGaugeBlock(*ctd);
      // For the TWL 69 the file decides the firmware flag. Below 3.0 the upload rate is set to the
      // communication rate at once; from 3.0 on it is left as it was.
      if (ctd->GetFirmwareVersion().GetValue() == 0) {
        m_strDescription += "\n\nFirmare version < 3.0.";
        m_pSettings->m_FirmwareVersion = 0;
        m_pSettings->m_UploadBaudRate = m_pSettings->m_BaudRate;
        Check(IDC_FIRMWARE_OLD, true);
        Check(IDC_FIRMWARE_NEW, false);
      } else {
        m_strDescription += "\n\nFirmare version >= 3.0.";
        m_pSettings->m_FirmwareVersion = 1;
        Check(IDC_FIRMWARE_OLD, false);
        Check(IDC_FIRMWARE_NEW, true);
      }
      taken = true;
      break;
    }
    // The TWL 72 branch leaves the firmware flag alone; here the user sets it with the two
    // buttons.
    case CTD_72:
      if (!dynamic_cast<const C72StowlogCTD*>(loaded)) break;
      m_strDescription = StrainGaugeBlock(*loaded) + "\n\n" + TemperatureAndConductivityLines(*loaded);
      taken = true;
      break;
    case CTD_264PLUS:
      if (!dynamic_cast<const C264PlusCTD*>(loaded)) break;
      m_strDescription = DigiquartzBlock(*loaded) + "\n\n" + TemperatureAndConductivityLines(*loaded);
      taken = true;
      break;
    default: break;
  }
  // The path is copied from the holder while the configuration is still loaded, and Modify becomes
  // available because there is now a file to edit.
  if (taken) {
    m_strConfigBox = holder.GetConFilePath();
    Enable(IDC_MODIFY, true);
  }
  Refresh();
  return taken;
}

void CConfigureFileSetup::OnBrowse() {
  CConfigCTD& holder = ConfigCTDHolder();
  // Without an argument the holder asks for the file; a false result leaves the page as it was.
  if (!holder.SelectConFile()) return;
  // The type is compared before UpdateDescription, so that the message can name both the required
  // instrument and the one selected.
  if (holder.GetCTD() && holder.m_selCTD_ID != m_nRequiredType) {
    ::MessageBox(GetSafeHwnd(),
                 tw::os::CrtFormat("This dialog requires a .con or .xmlcon file for an %s.\nThe file you selected was "
                                   "for an %s.",
                                   GetInstrumentName(m_nRequiredType), GetInstrumentName(holder.m_selCTD_ID))
                     .c_str(),
                 kProgramName, MB_OK | MB_ICONEXCLAMATION);
  } else if (holder.GetCTD()) {
    UpdateDescription();
  }
  Enable(IDC_SAVE, true);
  holder.DeleteCTD();
}

void CConfigureFileSetup::OnModify() {
  if (m_strConfigBox.empty()) return;
  CConfigCTD& holder = ConfigCTDHolder();
  // The file is loaded again because earlier steps released the holder's configuration after use.
  if (!holder.SelectConFile(m_strConfigBox.c_str())) return;
  holder.DispSelectedConFile(this);
  // Reads the holder again after the dialog, so that edited coefficients show in the description.
  UpdateDescription();
  holder.DeleteCTD();
}

void CConfigureFileSetup::OnCreate() {
  if (m_nRequiredType != CTD_69 && m_nRequiredType != CTD_72 && m_nRequiredType != CTD_264PLUS) return;
  CConfigCTD& holder = ConfigCTDHolder();
  // The dialog works on a copy, so the shared holder keeps its state when creation is cancelled or
  // fails.
  CConfigCTD created(holder);
  // Clearing the path first means that a path found after the dialog was set by it and is not left
  // from an earlier file.
  created.SetTypeFilePath(m_nRequiredType, "");
  const int result = created.DispConDlg(m_nRequiredType);
  const std::string written = created.GetTypeFilePath(m_nRequiredType);
  if (result == 1 && !written.empty() && tw::os::FileExists(written)) {
    holder = created;
    // Selects the file just written, so the description comes from a loaded configuration as it
    // does after browsing.
    if (holder.SelectConFile(written.c_str())) {
      UpdateDescription();
      holder.DeleteCTD();
    }
    Enable(IDC_SAVE, true);
  }
}

bool CConfigureFileSetup::WriteSetup(const std::string& path) {
  if (WriteSettingsFile(*m_pSettings, path)) return true;
  const std::string text = "Failed to write settings to '" + path + "'.";
  // Read before the message box, which can replace the thread's last error, and passed to the log
  // below.
  const DWORD error = GetLastError();
  ::MessageBox(GetSafeHwnd(), text.c_str(), kProgramName, MB_OK | MB_ICONERROR);
  CDiagnostics::LogError(text.c_str(), error, CDiagnostics::LOG_ERRORS);
  return false;
}

void CConfigureFileSetup::OnSave() {
  SaveToSettings();
  // After a failed write Save stays as it was, so the user can try again.
  if (WriteSetup(m_pSettings->m_SetupFilePath)) Enable(IDC_SAVE, false);
}

void CConfigureFileSetup::OnSaveAs() {
  SaveToSettings();
  OutputDebugString("CProgramSetupManager::OnFileSaveSetupFileAs\n");
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".psa", m_pSettings->m_SetupFilePath.c_str(),
                                             OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                                             CProgramSetupManager::kSetupFilter, this);
  // Cancelling writes no file, but the page's values are already in the settings through
  // SaveToSettings above.
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName().str();
  // The new path is adopted after the write succeeds; on failure the settings and the box keep the
  // old one.
  if (!WriteSetup(path)) return;
  Enable(IDC_SAVE, false);
  m_pSettings->m_SetupFilePath = path;
  SetText(IDC_SETUP_PATH, path);
}

BOOL CConfigureFileSetup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_BROWSE: OnBrowse(); return TRUE;
      case IDC_MODIFY: OnModify(); return TRUE;
      case IDC_CREATE: OnCreate(); return TRUE;
      case IDC_SAVE: OnSave(); return TRUE;
      case IDC_SAVE_AS: OnSaveAs(); return TRUE;
      // Stored at the click, so that pages reading the flag see the new choice before this page is
      // saved.
      case IDC_FIRMWARE_OLD: m_pSettings->m_FirmwareVersion = 0; return TRUE;
      case IDC_FIRMWARE_NEW: m_pSettings->m_FirmwareVersion = 1; return TRUE;
      default: break;
    }
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

}  // namespace ptaf
