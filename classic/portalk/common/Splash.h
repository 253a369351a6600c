#pragma once
// The splash window a classic program shows while it starts: "Version "
// and the version, the program's title and a few lines about it. It is
// shown without waiting, stays up while events go on being handled for the
// time asked, and goes.
#include <string>
#include <vector>

#include "classic/portalk/common/ProgramVersion.h"
#include "platform/builddlg/DynDlg.h"

namespace classic {

struct SSplashText {
  SProgramVersion version;
  std::string title;               // the program's title
  std::vector<std::string> lines;  // below the title
};

class frmSplash : public CModelessDynDlg {
 public:
  enum { kVersion = 1001, kProductName = 1002, kFirstLine = 1010 };
  explicit frmSplash(const SSplashText& text);
  // Makes the window (shown, not waited for); false when it could not be made.
  bool Show(CWnd* parent = nullptr);
  void PostNcDestroy() override {}

 private:
  CBuildDlg builder_;
};

// Shows the splash window for `milliseconds` of the suite clock, handling
// events meanwhile, then takes it away.
void ShowSplashFor(const SSplashText& text, unsigned milliseconds, CWnd* parent = nullptr);

}  // namespace classic
