#include "terminals/usbdevices/DeviceList.h"

#include <cctype>
#include <filesystem>

#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

namespace {

constexpr unsigned kPortalkUSBRow = 9;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsIdString(const std::string& text) {
  if (text.size() != 17 || text.compare(0, 4, "VID_") != 0 || text.compare(8, 5, "&PID_") != 0) return false;
  for (std::size_t i : {4, 5, 6, 7, 13, 14, 15, 16})
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::string IdStringSetting(const char* key, const char* fallback) {
  const TWTerminal::SApplicationData* row = TWTerminal::GetApplicationData(kPortalkUSBRow);
  char value[64] = "";
  GetPrivateProfileString(row->m_szIniSection, key, fallback, value, sizeof value, TWTerminal::GetIniFullPath());
  const std::string id = Upper(value);
  if (IsIdString(id)) return id;
  TWUtility::CDiagnostics::Log(
      tw::os::CrtFormat("The setting %s='%s' is not of the form VID_xxxx&PID_yyyy; %s is used.", key, value, fallback)
          .c_str(),
      TWUtility::CDiagnostics::LOG_ERRORS);
  return fallback;
}

}  // namespace

std::string GetDeviceIdString(const std::string& deviceType) {
  if (deviceType == "TWL97") return kTwl97IdString;
  if (deviceType == "TWL83plusIM") return IdStringSetting("TWL83plusIM_USB_ID", kTwl83plusIMDefaultIdString);
  return IdStringSetting("TWL83plus_USB_ID", kTwl83plusDefaultIdString);
}

bool MatchesIdString(const std::string& devicePath, const std::string& idString) {
  return !idString.empty() && Upper(devicePath).find(idString) != std::string::npos;
}

CDeviceListEntry::CDeviceListEntry(const CListBoxItemData& item)
    : m_strSymbolicLink(item.m_strSymbolicLink.substr(0, kMaxLinkText)),
      m_strDeviceInstanceID(item.m_strDeviceInstanceID.substr(0, kMaxDeviceText)),
      m_strFriendlyName(item.m_strFriendlyName.substr(0, kMaxDeviceText)),
      bIsTWL(item.bIsTWL) {}

CDeviceListEntry::CDeviceListEntry(const CDeviceListEntry& other)
    : m_strUploadPath(other.m_strUploadPath),
      m_pRecord(other.m_pRecord ? std::make_unique<SInstrumentState>(*other.m_pRecord) : nullptr),
      m_strDeviceType(other.m_strDeviceType),
      m_strSerialNumber(other.m_strSerialNumber),
      m_strDisplayString(other.m_strDisplayString),
      m_bDisplayString(other.m_bDisplayString),
      m_strSymbolicLink(other.m_strSymbolicLink),
      m_strDeviceInstanceID(other.m_strDeviceInstanceID),
      m_strFriendlyName(other.m_strFriendlyName),
      bIsTWL(other.bIsTWL) {}

void CDeviceListEntry::MakeDisplayString() {
  if (m_strDeviceType.empty() || m_strSerialNumber.empty()) return;
  const std::size_t length = m_strSerialNumber.size();
  if (length < 4) return;
  const std::string shortSerial = length >= 5 ? m_strSerialNumber.substr(length - 5) : m_strSerialNumber;
  m_strDisplayString = (m_strDeviceType + " - " + shortSerial).substr(0, kMaxDeviceText);
  m_bDisplayString = TRUE;
}

std::string CDeviceListEntry::GetListText() const {
  return m_strDisplayString.empty() ? m_strDeviceInstanceID : m_strDisplayString;
}

BOOL CDeviceListEntry::LoadInstrumentState(const std::string& path) {
  std::error_code code;
  if (!std::filesystem::exists(path, code)) return FALSE;
  m_strStatePath = path.substr(0, kMaxDeviceText);
  auto parser = std::make_unique<CParseInstrumentState>();
  if (!parser->Parse(path)) return FALSE;
  m_pRecord = std::make_unique<SInstrumentState>(std::move(parser->GetState()));
  if (!m_pRecord->DeviceType.empty()) SetDeviceType(m_pRecord->DeviceType);
  if (!m_pRecord->SerialNumber.empty()) SetSerialNumber(m_pRecord->SerialNumber);
  MakeDisplayString();
  return TRUE;
}

}  // namespace usbDevices
