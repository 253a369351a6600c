#pragma once
// The panels of PortalkUSB's main window: the middle one under "Current
// Configuration" describes the selected instrument, the right one under
// "Configuration Options" offers its settings. Each is a modeless child
// dialog made for the selection (or refresh) and destroyed at the next one;
// Enter, Escape and the close command leave it open. The factories choose
// the panel by the program's mode and the instrument's type.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminals/usbdevices/SmallControls.h"

namespace usbDevices {

class CDeviceListEntry;

inline constexpr UINT IDD_UNKNOWN_INSTRUMENT = 162;
inline constexpr UINT IDD_GENERIC_MIDDLE_PANEL = 204;
inline constexpr UINT IDD_TABBED_PANEL = 198;
inline constexpr int IDC_UNKNOWN_MESSAGE = 1042;
inline constexpr int IDC_GENERIC_TITLE = 1205;
inline constexpr int IDC_GENERIC_TEXT = 1204;
inline constexpr int IDC_TABBED_TITLE = 1180;
inline constexpr int IDC_TABBED_TABS = 1178;

inline constexpr char kStateNotDetermined[] =
    "Instrument state could not be determined for the selected instrument.  Perhaps it is in use by another "
    "application?";

class CRemovablePanel : public CDialogRequiringMFC_Workaround {
 public:
  explicit CRemovablePanel(UINT templateId, CWnd* parent = nullptr) : CDialogRequiringMFC_Workaround(templateId, parent) {}
  // The panel's action buttons while the main window runs a task.
  virtual void EnableForTask(bool /*enable*/) {}
  // Stores the panel's settings before it goes.
  virtual void SaveBeforeRemoval() {}
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The window from the template as a child of `parent`, shown and placed on
  // `rect`; false (logged with `failureText`) when it cannot be made.
  bool CreatePanel(CWnd* parent, const CRect& rect, const char* failureText);
};

// Saves the panel's settings, destroys its window and deletes it.
void RemovePanel(CRemovablePanel*& panel);

class CDisplayUnknownInstrument : public CRemovablePanel {
 public:
  explicit CDisplayUnknownInstrument(CString message);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  const CString& GetMessage() const { return m_strMessage; }

 private:
  CString m_strMessage;
};

class CGenericMiddlePannel : public CRemovablePanel {
 public:
  explicit CGenericMiddlePannel(std::string path);
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The state file's text between its InstrumentState tags, each line of the
  // file a line ("\r\n") whatever ended it.
  static std::string TextOfStateFile(const std::string& contents);
  void FillEditFromFile();

 private:
  void PlaceEdit();
  std::string m_strPath;
  bool m_bInitialized = false;
  CMyLink m_title;
};

// A page of a tabbed panel.
class CConfigurationDialogPageInterface {
 public:
  virtual ~CConfigurationDialogPageInterface() = default;
  virtual bool CreatePage(CWnd* parent) = 0;
  virtual UINT GetCaptionId() = 0;
  virtual void SavePage() = 0;
  virtual CWnd* GetPageWindow() = 0;
};

class CTabbedPanel : public CRemovablePanel {
 public:
  CTabbedPanel();
  static void RegisterTemplate();
  void AddPage(CConfigurationDialogPageInterface* page) { m_pages.push_back(page); }
  BOOL OnInitDialog() override;
  void SaveBeforeRemoval() override;
  const std::vector<CConfigurationDialogPageInterface*>& CreatedPages() const { return m_created; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CMyLink m_title;
  CMyTabCtrl m_tabs;

 private:
  std::vector<CConfigurationDialogPageInterface*> m_pages;
  std::vector<CConfigurationDialogPageInterface*> m_created;
};

class CTWL83plusIM_RightPanel : public CTabbedPanel {
 public:
  BOOL OnInitDialog() override;
};

CRemovablePanel* CreateRightPanel(CWnd* parent, CDeviceListEntry* entry, const CRect& rect);
CRemovablePanel* CreateMiddlePanel(CDeviceListEntry* entry, CWnd* parent, const CRect& rect);
CRemovablePanel* CreateUnknownInstrumentDisplay(const CString& message, CWnd* parent, const CRect& rect);
CRemovablePanel* CreateGenericMiddlePanel(const std::string& path, CWnd* parent, const CRect& rect);

}  // namespace usbDevices
