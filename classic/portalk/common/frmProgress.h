#pragma once
// The progress window of the classic programs, shown modeless by a connect
// attempt and by an upload: a status label, a bar, the bytes, the scans (or
// percent) and the transmission errors, and Cancel. What Cancel and the close
// box do is the owner's (a program's connect and upload engine).
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace classic {

class IProgressOwner {
 public:
  virtual ~IProgressOwner() = default;
  // An upload transfer is running (its Cancel stops the transfer).
  virtual bool TransferRunning() const = 0;
  // Cancel during a transfer: the upload engine's cancel state.
  virtual void CancelTransfer() = 0;
  // Cancel at any other time: stops a connect attempt.
  virtual void CancelConnect() = 0;
  // The close box: during a transfer, or at another time.
  virtual void ClosedDuringTransfer() = 0;
  virtual void ClosedOtherwise() = 0;
  // When the window is made and each time it shows: the cancel flags cleared.
  virtual void ClearCancelFlags() = 0;
  // A cancel or an abort has been asked (either flag set).
  virtual bool StopAsked() const = 0;
  // The caret back in the terminal window.
  virtual void PutCaret() = 0;
};

class frmProgress : public CModelessDynDlg {
 public:
  enum {
    lblConnect = 1001,
    ProgressBar1 = 1002,
    lblBytesUploaded = 1003,
    lblBytes = 1004,
    lblPercent = 1005,
    lblPercentDone = 1006,
    lblXmit = 1007,
    lblErrors = 1008,
    cmdAbort = IDCANCEL,
  };
  // `percentCaption`: "Scans, % Complete:" (Portalk) or "Percent Complete:".
  frmProgress(IProgressOwner& owner, const std::string& percentCaption);
  // Makes the window (hidden) the first time; false when it cannot be made.
  bool Load(CWnd* parent);
  // Shows it (activation clears the owner's cancel flags).
  void Show();
  void Hide();
  bool Visible() const;

  void SetLabel(int id, const std::string& text);
  std::string Label(int id) const;
  void SetRange(int low, int high);
  void SetValue(int value);
  int Value() const;
  // The counter labels shown or hidden together.
  void ShowCounters(bool show);

  void OnCancel() override;
  void OnClose() override;
  // Losing the activation: while nothing has been stopped the window takes
  // it back; once a cancel or an abort is asked it lets it go, its counters
  // hidden and the caret back in the terminal.
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void PostNcDestroy() override {}

 private:
  // Taken back once the activation has moved on (a window cannot take it
  // back while it is being handed to another).
  LRESULT OnTakeFocusBack(WPARAM, LPARAM);

  IProgressOwner& owner_;
  CBuildDlg builder_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace classic
