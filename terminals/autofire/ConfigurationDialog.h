#pragma once
// The configuration dialog: the deployment settings of one configuration
// kind, edited on a copy in tabbed pages (Setup File, Communications, the
// closure logic for the kinds with a CTD, the closure pressures or times,
// the upload and header options, and the battery of the AFM or the
// Holdfast). OK makes the copy the settings in use once every page has taken
// its values; Cancel leaves the settings in use as they were. Report writes
// the PSA report of the copy into a file of the program's own temporary
// folder and shows it in TWLTempFileViewer.
#include <memory>
#include <string>
#include <vector>

#include "platform/builddlg/BuildDlg.h"
#include "terminals/autofire/ConfigurationPage.h"
#include "terminals/autofire/MyTabCtrl.h"

namespace ptaf {

class CConfigurationDialog : public CDialog {
 public:
  enum : UINT {
    IDC_TABS = 1900,
    IDC_REPORT = 1901,
    IDC_DEFAULT = 1902,
  };
  static constexpr const char* kTitleSuffix = " Configuration Options";

  // The copy is the dialog's until OK hands it to the setup manager.
  CConfigurationDialog(CWnd* owner, std::unique_ptr<CSettings> copy, int type);
  ~CConfigurationDialog() override;
  // In order; the dialog does not own them.
  void AddPage(CConfigurationPage* page) { m_Pages.push_back(page); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDefault();
  void OnHelpButton();
  void OnReport();
  // Shows a temporary text file in TWLTempFileViewer (from the program's
  // folder, deleting the file when it closes), or in the user's text viewer
  // when the viewer cannot be started. 1.
  int DisplayTempFile(const std::string& path, const std::string& saveName);

  CMyTabCtrl& Tabs() { return m_Tabs; }
  CSettings* Copy() const { return m_pCopy.get(); }
  const std::vector<CConfigurationPage*>& Pages() const { return m_Pages; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CConfigurationPage* CurrentPage();
  void EndPages();

  std::unique_ptr<CSettings> m_pCopy;
  std::vector<CConfigurationPage*> m_Pages;
  const int m_nType;
  CMyTabCtrl m_Tabs;
  DLGTEMPLATE m_template;
};

// The pages of a kind in their order, over the settings being edited; the
// pressures page's template goes into `builder`, which outlives them.
std::vector<std::unique_ptr<CConfigurationPage>> MakeConfigurationPages(int type, CSettings* edited,
                                                                      CBuildDlg& builder);

// The Configure menu's command for a kind: IDOK when the edited settings are
// now the settings in use, else IDCANCEL.
int RunConfigurationDialog(int type);

// The PSA report of the settings: their setup file and its change mark, the
// settings report and, when they name one, the instrument configuration's
// report. CR LF line ends.
std::string PsaReportText(const CSettings& settings);
// Where DisplayTempFile looks for the viewer: the program's folder unless a
// test names another (empty: the program's folder again).
void SetViewerFolder(const std::string& folder);

}  // namespace ptaf
