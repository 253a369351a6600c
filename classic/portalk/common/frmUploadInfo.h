#pragma once
// The upload range dialog ("Upload Parameters"): by cast range the first and
// last cast, by scan range the first and last scan, for one cast its number.
// Cancel (and the close box) cancels; the caller reads the two boxes.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace classic {

class frmUploadInfo : public CDynDlg {
 public:
  enum { txtWhich = 1001, lblStart = 1002, txtStart = 1003, lblStop = 1004, txtStop = 1005 };
  enum class EStyle { kCastRange, kScanRange, kOneCast, kNone };
  explicit frmUploadInfo(EStyle style, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // True for OK; the boxes' texts as typed.
  bool Ask();
  const std::string& Start() const { return start_; }
  const std::string& Stop() const { return stop_; }

 private:
  EStyle style_;
  std::string start_, stop_;
};

}  // namespace classic
