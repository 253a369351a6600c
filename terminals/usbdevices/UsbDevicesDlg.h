#pragma once
// PortalkUSB's main window (template 157): the buttons in one row, the list
// of connected instruments on the left, the selected instrument's state in
// the middle panel and its configuration options in the right panel, the
// status row with its progress bar and capture label. The window runs the
// program's tasks (task codes 0 to 6) and takes the workers' messages
// (WM_USER + 535 to 552).
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "terminals/usbdevices/CommandLineInfoUSB.h"
#include "terminals/usbdevices/DeviceDiscovery.h"
#include "terminals/usbdevices/SmallControls.h"

namespace usbDevices {

class CCustomTaskRun;
class CEuropeanComplianceTest;
class CMonitorTerminal;
class CRemovablePanel;
class CUploadManager;

enum ETask {
  TASK_NONE = 0,
  TASK_UPLOAD_ALL = 1,
  TASK_REFRESH = 2,
  TASK_SELECTION = 3,
  TASK_CUSTOM = 4,
  TASK_REFRESH_AFTER_UPDATE = 5,
  TASK_COMPLIANCE_TEST = 6,
};

class CUsbDevicesDlg : public CDialog, public IDeviceListWindow {
 public:
  CUsbDevicesDlg(const CCommandLineInfoUSB& commandLine, std::string idString, CWnd* parent = nullptr);
  ~CUsbDevicesDlg() override;

  // The template, registered once.
  static void RegisterTemplate();
  // Modeless, for tests: the same window as DoModal shows.
  BOOL CreateModeless();

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The discovery's view of the window.
  CWnd* GetMainWindow() override { return this; }
  CListBox& GetDeviceListBox() override { return m_list; }
  bool IsTaskRunning() override { return m_bTaskRunning; }
  void SetStatusText(const CString& text) override;
  void SetProgress(int percent) override;
  CString GetSelectedLink() override { return m_strSelectedLink; }
  void SetSelectedLink(const CString& link) override { m_strSelectedLink = link; }
  void RemovePanels() override;
  void RemoveMiddlePanel() override;
  void ShowRightPanelForNoDevice() override;
  void EnableControlsAfterTask() override { EnableForTask(true); }
  void ReadSelectedState() override;

  // The program's commands.
  void OnExit();
  void OnRefresh();
  void OnCancelTask();
  void OnUpload();
  void OnUploadAll();
  void OnCapture();
  void OnTerminal();
  void OnConvert();
  void OnExecute();
  void OnOptions();
  void OnDiagnostics();
  void OnAbout();
  void OnHelpButton();
  void OnECTest();
  void OnSelectionChange();

  void EnableForTask(bool enable);
  // The layout for a client area of that size (pixels).
  void AdjustControlPositions(UINT type, int cx, int cy);

  // For the rest of the program and tests.
  const CCommandLineInfoUSB& GetCommandLine() const { return m_commandLine; }
  CDeviceDiscovery& GetDiscovery() { return *m_pDiscovery; }
  CUploadManager* GetUploadManager() { return m_pUploadManager; }
  CMonitorTerminal* GetTerminalMonitor() { return m_pTerminal.get(); }
  CRemovablePanel* GetMiddlePanel() { return m_pMiddlePanel; }
  CRemovablePanel* GetRightPanel() { return m_pRightPanel; }
  CGetInstrumentState* GetStateReader() { return m_pStateReader.get(); }
  int GetTask() const { return m_nTask; }
  CString GetStatusText() const { return m_strStatusText; }
  const CString& GetCustomTaskPath() const { return m_strCustomTaskPath; }
  // The device-list file of the last custom task.
  const std::string& GetDeviceListPath() const { return m_strDeviceListPath; }

 private:
  void PlaceButtons();
  void ReleaseWorkers();
  void ObtainSelectedInstrumentState();
  void OnInstrumentStateThreadExit(WPARAM wParam, LPARAM lParam);
  void OnAllStatesDone(WPARAM wParam, LPARAM lParam);
  void OnEnableDisableForTask(LPARAM enable);
  void OnTestDone();
  void CreatePanelsFor(CDeviceListEntry* entry, bool middleOnly);
  void RemoveRightPanel();
  void MovePanels();
  CRect AreaRect(int id);
  // Upload All after its folder was chosen: the names, the lists and the jobs.
  void UploadAllIntoFolder();
  bool ChooseUploadAllFolder(std::string* folder);
  void DoExecuteCustomTask();
  void EndTaskWithControlsEnabled();

  const CCommandLineInfoUSB& m_commandLine;
  const std::string m_strIdString;
  CString m_strCustomTaskPath;
  CString m_strSelectedLink;
  CString m_strStatusText;
  int m_nTask = TASK_NONE;
  // The configuration update before this refresh went through: said when the refresh ends.
  bool m_bUpdateSucceeded = false;
  bool m_bTaskRunning = false;
  bool m_bInitialized = false;
  CRemovablePanel* m_pMiddlePanel = nullptr;
  CRemovablePanel* m_pRightPanel = nullptr;
  CUploadManager* m_pUploadManager = nullptr;  // deletes itself with its window
  std::unique_ptr<CMonitorTerminal> m_pTerminal;
  std::unique_ptr<CEuropeanComplianceTest> m_pTest;
  std::unique_ptr<CGetInstrumentState> m_pStateReader;
  std::unique_ptr<CGetAllInstrumentStates> m_pAllStates;
  std::unique_ptr<CDeviceDiscovery> m_pDiscovery;
  std::string m_strDeviceListPath;
  std::vector<std::unique_ptr<CCustomTaskRun>> m_customRuns;

  CListBox m_list;
  CProgressCtrl m_progress;
  CMyLink m_connectedDevices;
  CMFCButton m_buttons[14];
  // The template's rectangles in pixels, for the layout.
  struct SDesign {
    int id;
    CRect rect;
  };
  std::vector<SDesign> m_design;
  CRect m_designClient;
};

}  // namespace usbDevices
