#pragma once
// The link connections that read an instrument's state:
// - CGetHardwareData asks one device GetHD (the identification pass owns one);
// - CGetInstrumentState writes one device's instrument-state file (the main
//   window owns one for the program's life, with its reply parser window);
// - CGetAllInstrumentStates reads the state of every listed device in turn,
//   paced by the main window (MoveOn after it has loaded each state).
#include <atomic>
#include <mutex>
#include <string>

#include "platform/mfc/Controls.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/link/CommandParserXML.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/LinkConnection.h"

namespace usbDevices {

class CGetHardwareData {
 public:
  explicit CGetHardwareData(HWND mainWindow) : m_hWndMain(mainWindow) {}
  ~CGetHardwareData() { Cleanup(); }
  // TRUE when both threads run; the worker tells the main window
  // WM_HARDWARE_DATA_DONE once the entry has its identity.
  BOOL Start(CDeviceListEntry* entry);
  void Cleanup();

 private:
  const HWND m_hWndMain;
  CDeviceListEntry* m_pEntry = nullptr;
  // The parser needs no window of its own here: the worker watches the
  // silence of the reply itself, and the connection lives on a thread that
  // runs no message loop.
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  CLinkConnection m_connection;
};

class CGetInstrumentState {
 public:
  explicit CGetInstrumentState(CWnd* mainWindow) : m_pMainWindow(mainWindow) {}
  ~CGetInstrumentState();
  // The parser window kept for the program's life (made on the main
  // window's thread, when the main window starts).
  BOOL CreateParserWindow();
  bool HasParserWindow() const { return m_pParser != nullptr; }
  // TRUE when both threads run; FALSE when the device cannot be opened (in
  // use by the terminal or an upload, say) or the working file cannot be made.
  BOOL Start(CDeviceListEntry* entry);
  void Cleanup();
  // Sets the shutdown event of the running connection (Cancel).
  void Shutdown();

  CDeviceListEntry* GetEntry() const { return m_pEntry; }
  const std::string& GetWorkingPath() const { return m_strWorkingPath; }

 private:
  CWnd* m_pMainWindow;
  // Start runs on the main window's thread or on the pass over all devices,
  // Cleanup on the main window's: one at a time. (The main window cleans up
  // a state it has loaded before it moves the pass on.)
  std::recursive_mutex m_lock;
  CDeviceListEntry* m_pEntry = nullptr;
  std::string m_strWorkingPath;
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  CLinkConnection m_connection;
};

// The limits of the pass over all devices: a device whose state does not
// come within the first is left behind; the pass ends at the second.
inline constexpr DWORD kStateLimitPerDeviceMs = 60000;
inline constexpr DWORD kAllStatesLimitMs = 600000;

class CGetAllInstrumentStates : public TWUtility::CThreadBase {
 public:
  CGetAllInstrumentStates(CGetInstrumentState* reader, CDeviceDictionary* dictionary, CListBox* deviceList,
                          HWND mainWindow);
  ~CGetAllInstrumentStates() override;
  // The main window has loaded the state being read.
  void MoveOn();
  // Starts a pass (again).
  BOOL StartPass();
  // Ends the pass after the device being read (Cancel, the window closing):
  // it tells the main window it could not run.
  void Stop();

 protected:
  DWORD ThreadFunction() override;

 private:
  void Finish(WPARAM failed, const char* text);

  CGetInstrumentState* m_pReader;
  CDeviceDictionary* m_pDictionary;
  CListBox* m_pDeviceList;
  const HWND m_hWndMain;
  HANDLE m_hEventMoveOn;
  std::atomic<bool> m_bStop{false};
};

}  // namespace usbDevices
