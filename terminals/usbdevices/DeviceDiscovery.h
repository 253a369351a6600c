#pragma once
// How PortalkUSB finds the maker's instruments that are plugged in: the
// device-change notices that ask for a rescan, the one-second timer that
// runs it when nothing else does, the two-step enumeration over the
// platform's device sets (DoEnumerate, DoListDevices), the identification
// pass that asks each new device its hardware data on a thread of its own,
// and the filling of the device list from the dictionary that outlives the
// rescans. The main window (Part of the program) owns one and hands it the
// messages it gets; the discovery reaches back through IDeviceListWindow.
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Controls.h"
#include "platform/usb/DeviceNotification.h"
#include "platform/usb/SetupApi.h"
#include "platform/utility/ThreadBase.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/GetInstrumentState.h"

namespace usbDevices {

// What the discovery needs of the main window.
class IDeviceListWindow {
 public:
  virtual ~IDeviceListWindow() = default;
  // The window the notices, the timer and the workers' messages go to.
  virtual CWnd* GetMainWindow() = 0;
  virtual CListBox& GetDeviceListBox() = 0;
  virtual bool IsTaskRunning() = 0;
  virtual void SetStatusText(const CString& text) = 0;
  virtual void SetProgress(int percent) = 0;
  // The selected device's symbolic link, which the window keeps.
  virtual CString GetSelectedLink() = 0;
  virtual void SetSelectedLink(const CString& link) = 0;
  // The selected device went: both panels are saved and removed at once.
  virtual void RemovePanels() = 0;
  virtual void RemoveMiddlePanel() = 0;
  // Removes the right panel and makes the one for no device.
  virtual void ShowRightPanelForNoDevice() = 0;
  virtual void EnableControlsAfterTask() = 0;
  // The single device was selected: read its state (task "selection").
  virtual void ReadSelectedState() = 0;
};

inline constexpr UINT_PTR kRescanTimer = 1;
inline constexpr UINT kRescanPeriodMs = 1000;
// The longest a device may take to answer GetHD in an identification pass.
inline constexpr DWORD kIdentifyLimitMs = 4000;

class CGetStringsForListBox;

class CDeviceDiscovery {
 public:
  CDeviceDiscovery(IDeviceListWindow& window, std::string idString);
  ~CDeviceDiscovery();
  CDeviceDiscovery(const CDeviceDiscovery&) = delete;
  CDeviceDiscovery& operator=(const CDeviceDiscovery&) = delete;

  // Registers the main window for device-interface notices (a warning box
  // when that fails) and starts timer 1.
  void Start();
  // WM_DEVICECHANGE; returns 0.
  LRESULT OnDeviceChange(WPARAM event, LPARAM data);
  // Timer 1: a rescan when one was asked for and nothing else runs.
  void OnTimer();
  void OnHardwareDataDone();
  void OnIdentifyDone();

  void DoEnumerate();
  void DoListDevices();
  // The entry of the selected list line, or null.
  CDeviceListEntry* GetSelectedEntry();
  bool IsIdentificationBusy() const { return m_bIdentificationBusy; }
  bool IsRescanRequested() const { return m_bRescanRequested; }
  CDeviceDictionary& GetDictionary() { return m_dictionary; }
  const std::string& GetIdString() const { return m_strIdString; }

 private:
  void DeleteEnumerationList();

  IDeviceListWindow& m_window;
  const std::string m_strIdString;
  HDEVINFO m_hDeviceInfo;
  HDEVNOTIFY m_hNotification = nullptr;
  std::vector<std::unique_ptr<CListBoxItemData>> m_enumerationList;
  CDeviceDictionary m_dictionary;
  bool m_bRescanRequested = true;
  bool m_bIdentificationBusy = false;
  std::string m_strRememberedSelection;
  bool m_bSelectedStillPresent = false;
  std::unique_ptr<CGetStringsForListBox> m_pIdentification;
};

// The identification pass: asks each matching device of the enumeration that
// is still unidentified for its hardware data, one at a time, waiting at most
// kIdentifyLimitMs for each; then tells the main window WM_IDENTIFY_DONE.
class CGetStringsForListBox : public TWUtility::CThreadBase {
 public:
  CGetStringsForListBox(CDeviceDictionary* dictionary, std::vector<std::unique_ptr<CListBoxItemData>>* items,
                        HWND mainWindow);
  ~CGetStringsForListBox() override;
  void MoveOn();
  // Ends a pass after the device being asked (the main window is closing).
  void Stop();

 protected:
  DWORD ThreadFunction() override;

 private:
  CDeviceDictionary* m_pDictionary;
  std::vector<std::unique_ptr<CListBoxItemData>>* m_pItems;
  const HWND m_hWndMain;
  HANDLE m_hEventMoveOn;
  std::atomic<bool> m_bStop{false};
  CGetHardwareData m_hardwareData;
};

}  // namespace usbDevices
