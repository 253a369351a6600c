#include "terminals/usbdevices/DeviceDiscovery.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/mfc/Exception.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/usb/DeviceNotification.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

HDEVINFO const kNoDeviceInfo = reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE);

// The name a device shows: its interface key's FriendlyName, else its
// friendly-name property, else its description.
std::string GetFriendlyName(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* interface, SP_DEVINFO_DATA* device) {
  char name[256] = "";
  HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, interface, 0, KEY_READ);
  if (key != INVALID_HANDLE_VALUE) {
    DWORD type = 0, size = sizeof name;
    if (RegQueryValueExA(key, "FriendlyName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) != 0 ||
        type != REG_SZ)
      name[0] = '\0';
    RegCloseKey(key);
  }
  for (DWORD property : {SPDRP_FRIENDLYNAME, SPDRP_DEVICEDESC}) {
    if (name[0]) break;
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyA(set, device, property, &type, reinterpret_cast<BYTE*>(name), sizeof name,
                                           nullptr) ||
        type != REG_SZ)
      name[0] = '\0';
  }
  name[sizeof name - 1] = '\0';
  return name;
}

}  // namespace

CDeviceDiscovery::CDeviceDiscovery(IDeviceListWindow& window, std::string idString)
    : m_window(window), m_strIdString(std::move(idString)), m_hDeviceInfo(kNoDeviceInfo) {}

CDeviceDiscovery::~CDeviceDiscovery() {
  if (m_hNotification) UnregisterDeviceNotification(m_hNotification);
  if (m_pIdentification) m_pIdentification->Stop();
  m_pIdentification.reset();  // waits for its thread
  CListBox& list = m_window.GetDeviceListBox();
  if (list.GetSafeHwnd()) {
    for (int i = 0; i < list.GetCount(); ++i) delete static_cast<CListBoxItemData*>(list.GetItemDataPtr(i));
    list.ResetContent();
  }
  if (m_hDeviceInfo != kNoDeviceInfo) SetupDiDestroyDeviceInfoList(m_hDeviceInfo);
}

void CDeviceDiscovery::Start() {
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = 32;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
  m_hNotification =
      RegisterDeviceNotificationA(m_window.GetMainWindow()->GetSafeHwnd(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (!m_hNotification) {
    const std::string text = "Can't register device notification: " + tw::os::SystemErrorText(GetLastError());
    AfxMessageBox(text.c_str(), MB_ICONWARNING);
  }
  m_window.GetMainWindow()->SetTimer(kRescanTimer, kRescanPeriodMs, nullptr);
}

LRESULT CDeviceDiscovery::OnDeviceChange(WPARAM event, LPARAM data) {
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return 0;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return 0;
  const auto* notice = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(data);
  if (!MatchesIdString(notice->dbcc_name, m_strIdString)) return 0;
  m_bRescanRequested = true;
  if (event == DBT_DEVICEREMOVECOMPLETE && strcasecmp(notice->dbcc_name, m_window.GetSelectedLink().GetString()) == 0)
    m_window.RemovePanels();
  return 0;
}

void CDeviceDiscovery::OnTimer() {
  if (!m_bRescanRequested || m_bIdentificationBusy || m_window.IsTaskRunning()) return;
  try {
    m_bRescanRequested = false;
    m_bIdentificationBusy = true;
    DoEnumerate();
    DoListDevices();
    if (!m_pIdentification)
      m_pIdentification = std::make_unique<CGetStringsForListBox>(&m_dictionary, &m_enumerationList,
                                                                  m_window.GetMainWindow()->GetSafeHwnd());
    if (!m_pIdentification->StartThread()) {
      CDiagnostics::LogError("CUsbDevicesDlg::OnTimer() = faied to start thread to identify devices.", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
      // Not busy, and asked again: the next tick tries once more, so rescans never stop.
      m_bIdentificationBusy = false;
      m_bRescanRequested = true;
    }
  } catch (CException* error) {
    CDiagnostics::Log("Exception in CUsbDevicesDlg::OnTimer()", CDiagnostics::LOG_ERRORS);
    error->Delete();
  } catch (...) {
  }
}

void CDeviceDiscovery::DeleteEnumerationList() { m_enumerationList.clear(); }

void CDeviceDiscovery::DoEnumerate() {
  DeleteEnumerationList();
  if (m_hDeviceInfo != kNoDeviceInfo) SetupDiDestroyDeviceInfoList(m_hDeviceInfo);
  m_hDeviceInfo = kNoDeviceInfo;
  HDEVINFO list = SetupDiCreateDeviceInfoList(nullptr, nullptr);
  if (list == kNoDeviceInfo) {
    std::printf("SetupDiCreateDeviceInfoList failed: %lx.\n", static_cast<unsigned long>(GetLastError()));
    return;
  }
  m_hDeviceInfo = SetupDiGetClassDevsExA(&GUID_DEVINTERFACE_USB_DEVICE, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, list, nullptr, nullptr);
  if (m_hDeviceInfo == kNoDeviceInfo) {
    std::printf("SetupDiGetClassDevsEx failed: %lx.\n", static_cast<unsigned long>(GetLastError()));
    SetupDiDestroyDeviceInfoList(list);
    return;
  }
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(m_hDeviceInfo, i, &device); ++i) {
    auto item = std::make_unique<CListBoxItemData>();
    char id[260] = "";
    DWORD size = 0;
    if (SetupDiGetDeviceInstanceIdA(m_hDeviceInfo, &device, id, sizeof id, &size))
      item->m_strDeviceInstanceID = id;
    else
      OutputDebugString(tw::os::CrtFormat("SetupDiGetDeviceInstanceId failed, dwErr = %d, nSize = %d",
                                          static_cast<int>(GetLastError()), static_cast<int>(size))
                            .c_str());
    m_enumerationList.push_back(std::move(item));
  }
}

void CDeviceDiscovery::DoListDevices() {
  if (m_hDeviceInfo == kNoDeviceInfo) return;
  CListBox& list = m_window.GetDeviceListBox();
  const int selected = list.GetCurSel();
  const auto* selectedItem = selected >= 0 ? static_cast<const CListBoxItemData*>(list.GetItemDataPtr(selected)) : nullptr;
  m_strRememberedSelection = selectedItem ? selectedItem->m_strDeviceInstanceID.substr(0, kMaxDeviceText) : "";
  m_bSelectedStillPresent = false;
  for (int i = 0; i < list.GetCount(); ++i) delete static_cast<CListBoxItemData*>(list.GetItemDataPtr(i));
  list.ResetContent();
  m_window.SetSelectedLink("");

  // A name, then the interface detail record; a longer path gets an area of its own.
  std::vector<char> area(521);
  SP_DEVICE_INTERFACE_DATA interface{};
  interface.cbSize = sizeof interface;
  DWORD lastError = ERROR_SUCCESS;
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(m_hDeviceInfo, nullptr, &GUID_DEVINTERFACE_USB_DEVICE, i, &interface);
       ++i) {
    if (i >= m_enumerationList.size()) {
      CDiagnostics::Log("Error enumerating devices.", CDiagnostics::LOG_ERRORS);
      break;
    }
    CListBoxItemData* item = m_enumerationList[i].get();
    if (!item) {
      CDiagnostics::Log("Error enumerating devices...", CDiagnostics::LOG_ERRORS);
      break;
    }
    std::vector<char> larger;
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(area.data() + 256);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    DWORD required = 0;
    if (!SetupDiGetDeviceInterfaceDetailA(m_hDeviceInfo, &interface, detail, 265, &required, &device)) {
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        std::printf("SetupDiGetDeviceInterfaceDetail failed with %lx\n", static_cast<unsigned long>(GetLastError()));
        break;
      }
      larger.resize(required + 256);
      detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(larger.data());
      detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
      if (!SetupDiGetDeviceInterfaceDetailA(m_hDeviceInfo, &interface, detail, required, nullptr, &device)) {
        std::printf("SetupDiGetDeviceInterfaceDetail failed with %lx\n", static_cast<unsigned long>(GetLastError()));
        break;
      }
    }
    const std::string friendlyName = GetFriendlyName(m_hDeviceInfo, &interface, &device);
    if (!friendlyName.empty()) item->m_strFriendlyName = friendlyName;
    item->m_strSymbolicLink = std::string(detail->DevicePath).substr(0, kMaxLinkText);
    item->bIsTWL = MatchesIdString(item->m_strSymbolicLink, m_strIdString);
    if (!item->bIsTWL) continue;
    if (!item->m_strDeviceInstanceID.empty() && item->m_strDeviceInstanceID == m_strRememberedSelection)
      m_bSelectedStillPresent = true;
    if (!m_dictionary.count(item->m_strDeviceInstanceID))
      m_dictionary.emplace(item->m_strDeviceInstanceID, std::make_unique<CDeviceListEntry>(*item));
    CDiagnostics::Log(item->m_strSymbolicLink.c_str(), CDiagnostics::LOG_ERRORS);
  }
  lastError = GetLastError();
  SetLastError(lastError);
}

CDeviceListEntry* CDeviceDiscovery::GetSelectedEntry() {
  CListBox& list = m_window.GetDeviceListBox();
  const int selected = list.GetCurSel();
  if (selected < 0) return nullptr;
  const auto* item = static_cast<const CListBoxItemData*>(list.GetItemDataPtr(selected));
  if (!item) return nullptr;
  const auto found = m_dictionary.find(item->m_strDeviceInstanceID);
  return found == m_dictionary.end() ? nullptr : found->second.get();
}

void CDeviceDiscovery::OnHardwareDataDone() {
  if (m_pIdentification) m_pIdentification->MoveOn();
}

void CDeviceDiscovery::OnIdentifyDone() {
  m_window.SetStatusText("  ");
  m_window.SetProgress(0);
  CListBox& list = m_window.GetDeviceListBox();
  // Last to first; the list does not sort, so it shows the devices in the
  // reverse order of the enumeration.
  while (!m_enumerationList.empty()) {
    std::unique_ptr<CListBoxItemData> item = std::move(m_enumerationList.back());
    m_enumerationList.pop_back();
    if (!item || !item->bIsTWL) continue;
    const auto found = m_dictionary.find(item->m_strDeviceInstanceID);
    if (found == m_dictionary.end()) {
      CDiagnostics::Log(tw::os::CrtFormat("Software error: failed to find '%s' in the dictionary of connected devices.",
                                          item->m_strDeviceInstanceID.c_str())
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
      continue;
    }
    const int line = list.AddString(found->second->GetListText().c_str());
    list.SetItemDataPtr(line, item.release());
  }
  m_bIdentificationBusy = false;
  m_window.EnableControlsAfterTask();
  if (m_bSelectedStillPresent) {
    for (int i = 0; i < list.GetCount(); ++i) {
      const auto* item = static_cast<const CListBoxItemData*>(list.GetItemDataPtr(i));
      if (item && item->m_strDeviceInstanceID == m_strRememberedSelection) {
        list.SetCurSel(i);
        if (CDeviceListEntry* entry = GetSelectedEntry()) m_window.SetSelectedLink(entry->m_strSymbolicLink.c_str());
        break;
      }
    }
    return;
  }
  if (list.GetCount() == 1) {
    list.SetCurSel(0);
    m_window.ReadSelectedState();
    return;
  }
  if (list.GetCurSel() < 0) {
    m_window.RemoveMiddlePanel();
    const int count = list.GetCount();
    m_window.SetStatusText(count == 0 ? CString("No devices connected.")
                                      : CString(tw::os::CrtFormat("%d devices connected; no device selected.", count)));
    m_window.ShowRightPanelForNoDevice();
  }
}

CGetStringsForListBox::CGetStringsForListBox(CDeviceDictionary* dictionary,
                                             std::vector<std::unique_ptr<CListBoxItemData>>* items, HWND mainWindow)
    : m_pDictionary(dictionary),
      m_pItems(items),
      m_hWndMain(mainWindow),
      m_hEventMoveOn(CreateEvent(nullptr, TRUE, FALSE, nullptr)),
      m_hardwareData(mainWindow) {
  SetNickname("CGetStringsForListBox");
}

CGetStringsForListBox::~CGetStringsForListBox() {
  WaitForThread();
  if (m_hEventMoveOn) CloseHandle(m_hEventMoveOn);
}

void CGetStringsForListBox::Stop() {
  m_bStop = true;
  SetEvent(m_hEventMoveOn);
}

void CGetStringsForListBox::MoveOn() {
  if (!SetEvent(m_hEventMoveOn))
    CDiagnostics::LogError("SetEvent() failed in CGetStringsForListBox::MoveOn().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
}

DWORD CGetStringsForListBox::ThreadFunction() {
  const std::size_t n = m_pItems->size();
  for (std::size_t i = 0; i < n && !m_bStop; ++i) {
    const unsigned percent = static_cast<unsigned>((i + 1) * 100 / n + 0.49);
    char text[128];
    std::snprintf(text, sizeof text, "Identifying connected devices, %u%% completed.", percent);
    SendMessage(m_hWndMain, WM_PROGRESS_TEXT, percent, reinterpret_cast<LPARAM>(text));
    const CListBoxItemData* item = (*m_pItems)[i].get();
    if (!item || !item->bIsTWL) continue;
    const auto found = m_pDictionary->find(item->m_strDeviceInstanceID);
    if (found == m_pDictionary->end()) {
      CDiagnostics::Log(tw::os::CrtFormat("Map lookup failed for '%s' in  CGetStringsForListBox::ThreadFunction().",
                                          item->m_strDeviceInstanceID.c_str())
                            .c_str(),
                        CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
      continue;
    }
    CDeviceListEntry* entry = found->second.get();
    if (!entry->IsUnidentified()) continue;  // known from an earlier pass
    if (!m_hardwareData.Start(entry)) continue;
    const DWORD woken = WaitForSingleObject(m_hEventMoveOn, kIdentifyLimitMs);
    if (woken == WAIT_TIMEOUT)
      CDiagnostics::Log("WAIT_TIMEOUT - CGetStringsForListBox::ThreadFunction()", CDiagnostics::LOG_INFORMATION);
    else if (woken == WAIT_FAILED)
      CDiagnostics::LogError("WAIT_FAILED - CGetStringsForListBox::ThreadFunction()", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    else if (woken == WAIT_ABANDONED)
      CDiagnostics::LogError("WAIT_ABANDONED - CGetStringsForListBox::ThreadFunction()", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    if (!ResetEvent(m_hEventMoveOn))
      CDiagnostics::LogError("ResetEvent failed in CGetStringsForListBox::ThreadFunction()", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    m_hardwareData.Cleanup();
  }
  const HWND main = m_hWndMain;
  BeginLastAct();
  SendMessage(main, WM_IDENTIFY_DONE, 0, 0);
  return 0;
}

}  // namespace usbDevices
