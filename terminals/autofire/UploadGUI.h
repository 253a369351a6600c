#pragma once
// The upload progress window (template 208): the file being written, the
// bytes uploaded, the percentage and the transmission errors, read from the
// upload every 250 ms while a file is announced (1049), and Cancel, which
// cancels the upload and leaves the window to the upload's end. It is
// created hidden for an upload, shown for each of its files and destroyed
// at the upload's end (1050). At most one exists.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CAlgorithm;
class CUpload;

class CUploadGUI : public CDialog {
 public:
  enum {
    IDD = 208,
    IDC_BYTES = 1023,
    IDC_PERCENT = 1050,
    IDC_ERRORS = 1051,
    IDC_PROGRESS = 1132,
    IDC_FILE_NAME = 1142,
    IDC_UPLOADING = 1143,
  };
  static constexpr UINT kTimer = 2;
  static constexpr UINT kTimerMs = 250;
  static constexpr const char* kCaption = "Upload";
  static void RegisterTemplate();

  CUploadGUI(CUpload* upload, CAlgorithm* controller) : m_pUpload(upload), m_pController(controller) {}
  bool TimerRunning() const { return m_bTimer; }
  int Total() const { return m_nTotal; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void OnAnnounceFile(int total, const char* name);
  void ShowValues();

  CUpload* m_pUpload;
  CAlgorithm* m_pController;
  CString m_strFileName;
  CString m_strPercent;
  int m_nTotal = 0;
  int m_nBytes = 0;
  int m_nErrors = 0;
  double m_dPercent = 0;
  bool m_bTimer = false;
};

// The window for the upload (a previous one destroyed), hidden, owned by the
// controller; the upload announces its files to it. Null after a logged failure.
CUploadGUI* CreateUploadGUI(CUpload* upload, CAlgorithm* controller);
// 1, or 0 when there was none.
int DestroyUploadGUI();
CUploadGUI* CurrentUploadGUI();

}  // namespace ptaf
