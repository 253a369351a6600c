#pragma once
// What every display window of Castview shares beyond the hub's interface
// (castview/hub/DisplayWindow.h): its title, the keys it answers, keeping
// clear of the main window's menu and status window, the export of its
// settings to a .dsa file and the offer to save them on closing.
#include <string>

#include "castview/displays/DisplaySettings.h"
#include "castview/hub/DisplayWindow.h"

namespace CV2004 {

// A display window wants to be moved clear of the main window's menu.
inline constexpr UINT WM_DISPLAY_COVERS_MAIN_MENU = 1335;
// The main window moved: wParam down, lParam to the right.
inline constexpr UINT WM_MAIN_WINDOW_HAS_MOVED = 1336;
inline constexpr UINT ID_EXPORT_DISPLAY_SETTINGS = 3048;

// What the display windows need of the main frame, the data provider and
// the hub's window management; the program gives its own (the default does
// nothing and answers as a program without those windows).
class CDisplayWindowHost {
 public:
  virtual ~CDisplayWindowHost() = default;
  virtual void BringModelessDialogsToTop() {}
  // The main window's rectangle and the hub's client area, in screen coordinates.
  virtual bool GetMainFrameRect(RECT*) { return false; }
  virtual bool GetHubClientRectOnScreen(RECT*) { return false; }
  // The height of the status window at the top of the hub's area, 0 when it is not shown.
  virtual int GetVisibleStatusWindowHeight() { return 0; }
  // The focus goes to the display window after the one at that index.
  virtual void CycleFocus(int) {}
  virtual bool IsDataProviderStopped() { return true; }
  // Whether there is a data provider, and whether its playback is paused.
  virtual bool HasDataProvider() { return false; }
  virtual bool IsDataProviderPaused() { return false; }
  // The raw data file of the cast the data provider runs now (a plot's title).
  virtual std::string GetDataFileName() { return std::string(); }
  virtual void CenterWindow(CWnd*) {}
  virtual void IncrementDisplayCount(int /*displayType*/) {}
  virtual void DecrementDisplayCount(int /*displayType*/) {}
  // Castview's temporary folder, where the plots keep their page files; the
  // system's when the program gives none.
  virtual std::string GetTempFolder();
  // The bottle-firing sequence of the cast, as the plots show it: the
  // heading "Bottle \nFiring \nSequence \n", then the bottles fired.
  virtual std::string GetBottleFiringSequenceText() { return "Bottle \nFiring \nSequence \n"; }
  // A display window changed the program setup (its place, its size, its own
  // setup). The default marks Castview's program setup manager; the hub's
  // host asks the hub, so that a program keeping a setup of its own marks that.
  virtual void MarkProgramSetupChanged();
};
void SetDisplayWindowHost(CDisplayWindowHost* host);
CDisplayWindowHost& GetDisplayWindowHost();

class CDisplayWindowBase : public CDisplayWindow {
 public:
  CDisplayWindowBase();
  ~CDisplayWindowBase() override;

  virtual void OnWindowsSystemSettingsChange(WPARAM wParam, LPARAM lParam) = 0;
  virtual CDisplaySettings* GetCurrentSettings() = 0;
  virtual void SetWindowNumber(int number) = 0;
  virtual CDisplaySettings* GetDisplaySettings() = 0;
  virtual void BringUpAMenu() = 0;
  // The settings record is the display's variable list.
  CCalcArrayInterface* GetCalcArray() override { return GetDisplaySettings(); }

  // The scan road closes the window at the next scan.
  void RequestClose();
  // FALSE (and message 1335 posted) when the window covers the menu or status window.
  BOOL IsWindowCoveringMainMenuOrStatusBar();
  // 1 saved through OK, 2 cancelled.
  INT_PTR ExportDisplaySettings();
  // FALSE: the window must stay open.
  BOOL OfferToSaveDsa();

  void SetTitle(const std::string& title);
  // The window's placement into the settings (zeroed when it cannot be read).
  void StorePlacementIn(CDisplaySettings* settings);
  const char* GetTitle() const { return m_szTitle; }

  char m_szTitle[520];
  int m_bFocusOff = 0;

  // Makes the display's window. A display made with new goes with its window
  // (PostNcDestroy), except when this fails: CreateEx has then destroyed the
  // window it began, and the display is left to its maker to delete.
  BOOL CreateDisplayWindow(DWORD style, const RECT& rect, CWnd* parent);

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnSetFocus(CWnd* oldWnd) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDisplayWindowCoversMainMenu();
  LRESULT OnMainWindowHasMoved(WPARAM wParam, LPARAM lParam);
  // Whether a maximized window of this kind may stay over the menu.
  virtual bool IsPlotWindow() const { return false; }
};

}  // namespace CV2004
