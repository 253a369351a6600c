#pragma once
// The text displays' window and grid: the window takes the hub's records on
// its queue thread and hands the newest to its grid, which formats them into
// its cells when it paints. The fixed and scrolled displays derive from both.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/SelCalcData.h"
#include "castview/displays/TextViewFormat.h"
#include "castview/hub/queue/QueueThread.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/grid/UGCtrl.h"

namespace CV2004 {

// Posted by a text display to itself once it can take records.
inline constexpr UINT WM_TEXT_VIEW_READY = 1330;
// Posted to itself by a text view some of whose variables are not sent.
inline constexpr UINT WM_TEXT_VIEW_VARIABLES_MISSING = 1377;
// wParam: a RECT the sender allocated; the window moves there, deletes it and shows itself.
inline constexpr UINT WM_TEXT_VIEW_MOVE_TO = 1326;
inline constexpr UINT ID_DISPLAY_MODIFY = 3001;
inline constexpr UINT ID_DISPLAY_PRINT = 3003;
// More waiting records than this and the display is backed up.
inline constexpr int kTextViewMostQueued = 4;

class CTextViewGrid : public CUGCtrl {
 public:
  CTextViewGrid() = default;
  ~CTextViewGrid() override { DeleteFormats(); }

  // Takes the newest record (on the queue thread) and invalidates the window.
  virtual void SetLatestRecord(CProcessedData* record) = 0;
  // Formats the held record(s) into the cells (before each paint).
  virtual void FillCells() = 0;
  virtual void ClearRecord() = 0;
  virtual void GetTextForPrinting(std::vector<std::string>& lines) = 0;

  // One formatter per variable of the settings; FALSE when a variable or
  // its formatter is missing.
  BOOL SetupFormats(CCTD* configuration, CSelCalcData* settings);
  void DeleteFormats();
  int GetFormatCount() const { return m_nCount; }
  // The text of value `i` (one blank when there is no formatter for it).
  CString FormatValue(int i, double value);
  // From any thread: the grid repaints on its own thread. Requests made
  // while one is pending are one repaint.
  void RequestRepaint();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CDisplayWindow* m_pOwner = nullptr;
  std::atomic<bool> m_bRepaintPending{false};
  std::vector<std::unique_ptr<CTextViewFormat>> m_formats;
  int m_nCount = 0;
};

class CTextView : public CDisplayWindowBase {
 public:
  CTextView(const RECT& creationRect, const char* nickname);
  ~CTextView() override;

  void StopQueueThread() override;
  CDisplaySettings* GetCurrentSettings() override { return m_pCurrentSettings; }
  int BeginNewCast() override;
  void EndOfCast() override {}
  void OnInputSettingsChange() override;
  BOOL IsQueueBackedUp() override;
  BOOL IsUpdateDue(int scanNumber) override;
  void QueueProcessedData(CProcessedData* data) override;
  void OnProcessedData(CProcessedData* data) override;

  // The update interval and the formatters from the settings; FALSE when
  // the hub, the configuration or the grid is missing.
  virtual BOOL InitForData();
  // A program that receives its values rebinds a window in place when the
  // list of what is sent changed (it changes while receiving).
  BOOL RebindReceivedVariables();
  // Some selected variables are not among those sent (received values only).
  bool AreSomeVariablesMissing() const { return m_bSomeVariablesMissing != 0; }
  virtual void GetPrintLines(std::vector<std::string>& lines) = 0;
  int GetUpdateInterval() const { return m_nUpdateInterval; }
  CTextViewGrid* GetGrid() const { return m_pGrid; }

  // Closes without the offer to save (the window is being replaced).
  int m_bNoPrompt = 0;

 protected:
  // The window's creation and its queue thread; -1 when either fails.
  int OnCreateBase(LPCREATESTRUCT cs);
  void OnClose() override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMove(int x, int y) override;
  // The window's placement into the current settings (all zero when it cannot be had).
  void StorePlacement();
  void PostNcDestroy() override {
    if (!IsBeingCreated()) delete this;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPrint();

  std::unique_ptr<CQueueThread> m_pQueueThread;
  bool m_bThreadRunning = false;
  CTextViewGrid* m_pGrid = nullptr;
  CSelCalcData* m_pCurrentSettings = nullptr;
  int m_bSomeVariablesMissing = 0;
  // The window shows that some variables are not sent.
  virtual void ShowVariablesMissing() {}
  int m_nUpdateInterval = 1;
  CRect m_rcCreate;
  std::string m_nickname;
};

// The modeless dialog shown while a display prints: "Printing", the
// document's name and Cancel (the main window is disabled meanwhile).
class CPrintAbortDialog : public CModelessDynDlg {
 public:
  BOOL Open(const char* documentName, CWnd* mainWindow);
  bool IsCancelled() const { return m_bCancelled; }

 protected:
  void OnCancel() override;

 private:
  CWnd* m_pMainWindow = nullptr;
  bool m_bCancelled = false;
};

// Lines longer than a printed line, cut into pieces of that many characters.
std::vector<std::string> SplitPrintLines(const std::vector<std::string>& lines, int charactersPerLine);
// Prints the lines on the printer the user chooses; TRUE when every page was printed.
BOOL PrintTextLines(const std::vector<std::string>& lines, const char* documentName);

}  // namespace CV2004
