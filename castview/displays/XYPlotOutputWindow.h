#pragma once
// A plot printed, saved as a picture or copied to the clipboard through a
// short-lived window: it builds a chart from the copies of the plot's
// selected points, carries out one command through the charting layer with
// the sizes of the plot's output options, and closes itself.
#include <memory>

#include "castview/displays/XYPlotGraphicsSnapshot.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

// The output window's commands (also the plot window's).
enum : UINT {
  ID_OUTPUT_PRINT = 3003,
  ID_OUTPUT_FILE_JPEG = 3019,
  ID_OUTPUT_FILE_METAFILE = 3020,
  ID_OUTPUT_FILE_BITMAP = 3021,
  ID_OUTPUT_CLIPBOARD_JPEG = 3022,
  ID_OUTPUT_CLIPBOARD_METAFILE = 3023,
  ID_OUTPUT_CLIPBOARD_BITMAP = 3024,
  ID_OUTPUT_SAVE_TO_FILE = 3031,
  ID_OUTPUT_COPY = 3032,
};
inline constexpr UINT IDD_SELECT_CLIPBOARD_FORMAT = 157;
inline constexpr UINT IDC_CLIPBOARD_METAFILE = 1074;
inline constexpr UINT IDC_CLIPBOARD_JPEG = 1075;
inline constexpr UINT IDC_CLIPBOARD_BITMAP = 1076;

class CXYPlotOutputWindow : public CWnd {
 public:
  explicit CXYPlotOutputWindow(std::unique_ptr<CXYPlotGraphicsSnapshot> snapshot);
  ~CXYPlotOutputWindow() override;
  CXYPlotGraphicsSnapshot* Snapshot() const { return m_snapshot.get(); }
  // Makes the window; on failure the object stays for its maker to delete.
  BOOL CreateOutputWindow(DWORD style, const RECT& rect, CWnd* parent);

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Made with new, the window goes with its window; a window whose creation
  // failed is left to its maker to delete.
  void PostNcDestroy() override {
    if (!IsBeingCreated()) delete this;
  }

 private:
  enum class EKind { Jpeg, Metafile, Bitmap };
  void Print();
  void SaveWithDialog(EKind kind);
  void SaveToFile();
  void CopyToClipboard(EKind kind);
  void CopyInConfiguredFormat();
  // Writes the picture to `path`; a failure is told to the user and logged.
  void Save(EKind kind, const char* path);
  SIZE FileSize(EKind kind, bool clipboard) const;
  SIZE WindowSize(EKind kind) const;
  void Finish();

  int m_bCloseAfterCommand = 1;
  std::unique_ptr<CXYPlotGraphicsSnapshot> m_snapshot;
};

// The output window over a copy of the live plot, or null (no graphics
// object, or no window). The plot then posts the pending command to it.
CXYPlotOutputWindow* CreateOutputWindow(CXYPlotGraphicsBase* live, CWnd* plot, const SRedrawFiles& files,
                                        UINT pendingCommand);

// The clipboard format chosen in dialog 157 (0 metafile, 1 JPEG, 2 bitmap);
// the preset when the dialog is closed without OK.
int SelectClipboardFormat(int preset);

}  // namespace CV2004
