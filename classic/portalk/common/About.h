#pragma once
// The about box of a classic program: "About <title>", "Version " and the
// version, the lines about the program, and OK. PortalkAF's also carries
// "&System Info...", which tells the operating system in a message box.
#include <string>
#include <vector>

#include "classic/portalk/common/ProgramVersion.h"
#include "platform/builddlg/DynDlg.h"

namespace classic {

struct SAboutText {
  SProgramVersion version;
  std::string title;
  std::vector<std::string> lines;
  bool systemInfoButton = false;
};

class frmAbout : public CDynDlg {
 public:
  enum { kVersion = 1001, kSysInfo = 1002, kFirstLine = 1010 };
  explicit frmAbout(const SAboutText& text, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // "System: Windows NT, ver. <version>" for platform 2, "Windows 95/98,
  // ver. <version>" for platform 1, "Unidentified" otherwise.
  static std::string SystemText(unsigned platform, float version);

 private:
  void OnSysInfo();
  std::string caption_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace classic
