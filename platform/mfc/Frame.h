#pragma once
// Frames, views, multiple-document frames and the control bars (status bar,
// tool bar). A frame routes commands to its active view first, then to
// itself, then to the application; before a menu shows, and at idle time
// for the control bars, every item's update handler sets its enable and
// check state (CCmdUI).
#include <vector>

#include "platform/mfc/Controls.h"
#include "platform/mfc/Menu.h"

class CView;
class CDC;

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_DISABLED = 0x00040000;
inline constexpr UINT TBBS_CHECKED = 0x00010000;
inline constexpr UINT TBBS_PRESSED = 0x00020000;
inline constexpr UINT TBBS_HIDDEN = 0x00080000;

struct CCreateContext {
  CView* m_pNewViewClass = nullptr;
  CView* m_pCurrentView = nullptr;
  class CFrameWnd* m_pCurrentFrame = nullptr;
};

class CControlBar : public CWnd {
 public:
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  // Fills the bar's items from the command-update handlers of `target`.
  virtual void OnUpdateCmdUI(class CFrameWnd* target, BOOL disableIfNoHandler) = 0;
  // The height the frame gives the bar.
  virtual int BarHeight() const = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DWORD m_dwStyle = 0;
};

class CStatusBar : public CControlBar {
 public:
  virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  virtual BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
  // Panes by command id; ID_SEPARATOR makes the first, stretching pane. The
  // texts come from the string table.
  BOOL SetIndicators(const UINT* ids, int count);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  CStatusBarCtrl& GetStatusBarCtrl() const {
    control_.m_hWnd = m_hWnd;
    return control_;
  }
  void OnUpdateCmdUI(class CFrameWnd* target, BOOL disableIfNoHandler) override;
  int BarHeight() const override { return 20; }
  // Recomputes the panes' right edges from their widths and the bar's width.
  void LayoutPanes();

 private:
  struct Pane {
    UINT id;
    UINT style;
    int width;
    CString text;
  };
  std::vector<Pane> panes_;
  // Whether the last layout narrowed panes to their texts (they did not fit).
  bool squeezed_ = false;
  // The bar's window seen as the control it is. Only the bar is that
  // window's object, so this view never destroys the window or takes its
  // messages.
  mutable CStatusBarCtrl control_;
};

class CToolBar : public CControlBar {
 public:
  virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  virtual BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                        DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                        UINT id = AFX_IDW_TOOLBAR);
  // Buttons by command id; ID_SEPARATOR makes a separator.
  BOOL SetButtons(const UINT* ids, int count);
  BOOL LoadToolBar(UINT id);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  BOOL SetButtonText(int index, LPCTSTR text);
  CString GetButtonText(int index) const;
  void SetSizes(SIZE button, SIZE image) { (void)button, (void)image; }
  BOOL LoadBitmap(UINT id) { (void)id; return TRUE; }
  CToolBarCtrl& GetToolBarCtrl() const {
    control_.m_hWnd = m_hWnd;
    return control_;
  }
  void OnUpdateCmdUI(class CFrameWnd* target, BOOL disableIfNoHandler) override;
  int BarHeight() const override { return 28; }

 private:
  // The bar's window seen as the control it is (as the status bar's).
  mutable CToolBarCtrl control_;
};

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  static const CRect rectDefault;

  virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0,
                      CCreateContext* context = nullptr);
  // The frame's menu, accelerators, icon and title come from the resource
  // tables under `resourceId`.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  BOOL LoadAccelTable(UINT resourceId);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void ActivateFrame(int showCommand = -1);
  void SetMessageText(LPCTSTR text);
  void SetMessageText(UINT id);
  // Runs the update handlers of every item of a pop-up menu (as before it shows).
  void UpdateMenuItems(CMenu* popup);
  void UpdateControlBars();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnClose() override;
  void OnSetFocus(CWnd* oldWnd) override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;
  BOOL m_bAutoMenuEnable = TRUE;
  CView* m_pViewActive = nullptr;

 protected:
  // The tool tip text of a command: the part after '\n' of its string-table entry.
  BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CView : public CWnd {
 public:
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  virtual void OnInitialUpdate() {}
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  // Drawing goes through the drawing layer's device context; headless it gets none.
  virtual void OnDraw(CDC* dc) { (void)dc; }
  void OnPaint() override;
  void PostNcDestroy() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
 public:
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0,
              CCreateContext* context = nullptr) override;
  virtual BOOL CreateClient();
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDICascade();
  void MDITile(int how = 0);
  void MDINext();
  void MDIIconArrangeAll() {}
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  void RecalcLayout(BOOL notify = TRUE) override;

  HWND m_hWndMDIClient = nullptr;

 private:
  friend class CMDIChildWnd;
  HWND activeChild_ = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
 public:
  virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();
  virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
};
