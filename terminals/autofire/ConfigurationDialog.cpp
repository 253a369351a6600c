/*
 * Runs the tabbed configuration dialog on a copy of the settings, so the current ones stay
 * untouched until OK. RunConfigurationDialog fetches the copy, builds the pages that suit the type
 * and hands both to the dialog; the pages edit the copy through a plain pointer while the dialog
 * owns it. OK saves the visible page, checks the others and passes the copy to
 * CProgramSetupManager; Cancel lets it go with the dialog. The report is made from the same copy,
 * written to a temporary file and shown in a separate viewer process.
 */
#include "terminals/autofire/ConfigurationDialog.h"

#include <sstream>

#include "platform/builddlg/BuildDlg.h"
#include "platform/config/ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Help.h"
#include "terminal/link/TempFolder.h"
#include "terminals/autofire/ConfigureBattery.h"
#include "terminals/autofire/ConfigureBottleClosurePressureTime.h"
#include "terminals/autofire/ConfigureComm.h"
#include "terminals/autofire/ConfigureFileSetup.h"
#include "terminals/autofire/ConfigureHeaderOptions.h"
#include "terminals/autofire/ConfigureLogic.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr const char* kViewer = "TWLTempFileViewer";
const std::string kDashes(80, '-');

// Held inside a function so that it is constructed on first use, whatever the order in which other
// files' static objects start. While it is empty, DisplayTempFile looks in the program's own
// folder.
std::string& ViewerFolder() {
  static std::string folder;
  return folder;
}

void TraceRect(const char* name, const CRect& r) {
  OutputDebugString(tw::os::CrtFormat("%s: left = %d; top = %d; right = %d; bottom = %d;\r\n", name, r.left, r.top,
                                      r.right, r.bottom)
                        .c_str());
}

}  // namespace

void SetViewerFolder(const std::string& folder) { ViewerFolder() = folder; }

// Joins up to three parts: a heading with the setup file's path, the settings' own report, and the
// report of the configuration file. Without a setup path the heading and its note on changes are
// left out; a configuration file that cannot be loaded leaves only the dashes above its place.
// Line ends become CR LF at the very end, so the parts can use plain newlines.
std::string PsaReportText(const CSettings& settings) {
  std::ostringstream out;
  if (!settings.m_SetupFilePath.empty()) {
    out << "PSA report for " << settings.m_SetupFilePath << "\n";
    if (IsSettingsModified(settings)) out << "* NOTE: Settings have changed since they were last saved.\n";
    out << kDashes << "\n";
  }
  settings.Report(out);
  if (!settings.m_XMLConPath.empty()) {
    out << kDashes << "\n";
    CConfigCTD holder;
    if (holder.SelectConFile(settings.m_XMLConPath.c_str()) && holder.GetCTD())
      out << holder.GetCTD()->GetReportText(settings.m_XMLConPath.c_str());
  }
  return tw::os::WithCrLf(out.str());
}

// The template is laid out in dialog units: the tab control ends at 8 + 333 = 341, and so does
// Cancel at 291 + 50. InitModalIndirect keeps only a pointer to the template, which is why it is a
// member that lives as long as the dialog.
CConfigurationDialog::CConfigurationDialog(CWnd* owner, std::unique_ptr<CSettings> copy, int type)
    : m_pCopy(std::move(copy)), m_nType(type) {
  m_template.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  m_template.cx = 347;
  m_template.cy = 350;
  tw::mfc::AddDialogItem(m_template, WC_TABCONTROL, IDC_TABS, WS_TABSTOP, "", 8, 7, 333, 317);
  tw::mfc::AddDialogItem(m_template, "Button", IDC_REPORT, BS_PUSHBUTTON | WS_TABSTOP, "Report", 8, 330, 50, 14);
  tw::mfc::AddDialogItem(m_template, "Button", IDC_DEFAULT, BS_PUSHBUTTON | WS_TABSTOP, "Default", 64, 330, 50, 14);
  tw::mfc::AddDialogItem(m_template, "Button", IDHELP, BS_PUSHBUTTON | WS_TABSTOP, "Help", 120, 330, 50, 14);
  tw::mfc::AddDialogItem(m_template, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 235, 330, 50, 14);
  tw::mfc::AddDialogItem(m_template, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 291, 330, 50, 14);
  InitModalIndirect(&m_template, owner);
}

CConfigurationDialog::~CConfigurationDialog() = default;

BOOL CConfigurationDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  OutputDebugString("CConfigurationDialog::OnInitDialog()\n");
  SetWindowText((std::string(ConfigurationTypeOf(m_nType).name) + kTitleSuffix).c_str());
  // The tab control must be attached to its window before pages are added or its rectangles read.
  m_Tabs.SubclassDlgItem(IDC_TABS, this);
  for (CConfigurationPage* page : m_Pages) m_Tabs.AddPage(page);
  // Every tab the same size: six fill the row, three-line titles fit.
  CRect client, first, area;
  m_Tabs.GetClientRect(&client);
  m_Tabs.GetItemRect(0, &first);
  // Tab height comes from the first tab's measured bottom edge: 20 pixels give 50.
  const int tabHeight = static_cast<int>(2.5 * first.bottom);
  // A client width of 500 gives tabs of 82 pixels, 492 for six, so the row does not wrap.
  m_Tabs.SetItemSize(CSize(client.Width() / 6 - 1, tabHeight));
  m_Tabs.GetWindowRect(&area);
  ScreenToClient(&area);
  TraceRect("Tab control", area);
  const CRect page(area.left + 2, area.top + tabHeight + 3, area.left + client.Width() - 2, client.Height());
  TraceRect("Page", page);
  m_Tabs.SetPageRect(page);
  // Pages after the first are hidden by hand; the first is filled by OnPageEntered and then shown.
  for (int i = 1; i < m_Tabs.PageCount(); ++i)
    if (CWnd* window = m_Tabs.Page(i)->GetPageWindow()) window->ShowWindow(SW_HIDE);
  if (CConfigurationDialogPageInterface* setup = m_Tabs.Page(0)) {
    setup->OnPageEntered();
    m_Tabs.ShowPage(0);
  }
  return TRUE;
}

// Null when the tab control yields no page of this class, so each caller tests the result.
CConfigurationPage* CConfigurationDialog::CurrentPage() {
  return dynamic_cast<CConfigurationPage*>(m_Tabs.Page(m_Tabs.CurrentPage()));
}

void CConfigurationDialog::EndPages() {
  for (CConfigurationPage* page : m_Pages) page->OnDialogEnding();
}

void CConfigurationDialog::OnOK() {
  CConfigurationPage* current = CurrentPage();
  // A page that refuses its values keeps the dialog open, with nothing handed over yet.
  if (!current || current->SaveToSettings() != 0) return;
  // Every other page is checked again: a value a page never took (one read
  // from a setup file, say) stops OK on its own page, shown as the settings hold it.
  for (int i = 0; i < m_Tabs.PageCount(); ++i) {
    auto* page = dynamic_cast<CConfigurationPage*>(m_Tabs.Page(i));
    // The current page is skipped because SaveToSettings has just accepted it. The scan stops at
    // the first page that fails, so several bad pages are met one at a time, in tab order.
    if (!page || page == current || page->CheckValues(true)) continue;
    m_Tabs.SetCurSel(i);
    m_Tabs.ShowPage(i);
    page->OnPageEntered();
    page->CheckValues(false);
    return;
  }
  // Reached only when every page has passed. release() gives up ownership and leaves m_pCopy null,
  // so nothing after this line may use it; the pages' own pointers still name the same object.
  CProgramSetupManager::SetCurrentSettings(m_pCopy.release());
  EndPages();
  EndDialog(IDOK);
}

void CConfigurationDialog::OnCancel() {
  EndPages();
  EndDialog(IDCANCEL);
}

// Resets the whole copy, not just the visible page's values, though only the visible page is told
// here. Cancel still undoes it, as the current settings are not touched.
void CConfigurationDialog::OnDefault() {
  m_pCopy->SetDefaults();
  if (CConfigurationPage* page = CurrentPage()) page->OnDefault();
}

void CConfigurationDialog::OnHelpButton() {
  CConfigurationPage* page = CurrentPage();
  if (!page) return;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(page->GetWindowContextHelpId(), TWUtility::CHelp::kContext);
}

void CConfigurationDialog::OnReport() {
  CConfigurationPage* page = CurrentPage();
  if (!page) {
    CDiagnostics::Log("Failed to do the report.", CDiagnostics::LOG_ERRORS);
    return;
  }
  // The visible page is saved first so that the report includes what has just been typed. Those
  // values stay in the copy afterwards.
  if (page->SaveToSettings() != 0) {
    CDiagnostics::Log("Failed to do report.", CDiagnostics::LOG_ERRORS);
    return;
  }
  // The terminals' own folder (this user's alone), a new file in it each time.
  const char* folder = TWTerminal::GetTempFolder();
  if (!folder) {
    CDiagnostics::LogError("GetTempPath failed - can't do report.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return;
  }
  if (std::string(folder).size() >= MAX_PATH) {
    CDiagnostics::Log("GetTempPath failed --- can't do report.", CDiagnostics::LOG_ERRORS);
    return;
  }
  char path[MAX_PATH] = "";
  // With 0 as the unique number the call also creates the file, so a failed write further down has
  // to remove it.
  if (!GetTempFileNameA(folder, "RPT", 0, path)) {
    CDiagnostics::LogError("GetTempFileName failed - can't do report.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return;
  }
  const std::string text = PsaReportText(*m_pCopy);
  // Binary mode, because the text already has CR LF line ends and text mode on Windows would add a
  // second CR.
  std::FILE* file = std::fopen(path, "wb");
  const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs whenever the file was opened, even after a short write, so the handle is not
  // leaked. Its result counts too: buffered text may reach the disk only at the close.
  if (!(file && std::fclose(file) == 0 && written)) {
    CDiagnostics::LogError("Failed to write the report.", tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
    std::remove(path);
    return;
  }
  DisplayTempFile(path, "Report.txt");
}

// Starts the viewer with the file's path and falls back to the system's text viewer when no folder
// is known or the start fails. Either way it pauses for a second and returns 1, so the result does
// not tell which one was used.
int CConfigurationDialog::DisplayTempFile(const std::string& path, const std::string& saveName) {
  const std::string folder = ViewerFolder().empty() ? tw::os::ProgramFolder() : ViewerFolder();
  if (folder.empty()) {
    CDiagnostics::LogError("GetModuleFileName() failed in  CConfigurationDialog::DisplayTempFile().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    tw::os::StartTextViewer(path);
  } else {
    // An argument vector, never a command line: a path may hold any character.
    std::vector<std::string> arguments = {tw::os::JoinPath(folder, kViewer),
                                          "/Path=" + path,
                                          "/IniFile=" + CProgramSetupManager::IniFilePath(),
                                          std::string("/Section=") + ConfigurationTypeOf(m_nType).name,
                                          "/Key=folder_for_PSA_report",
                                          "/Delete=1",
                                          "/WindowTitle=PSA Report"};
    if (!saveName.empty()) arguments.push_back("/SaveFileName=" + saveName);
    tw::os::StartedProcess viewer;
    if (tw::os::StartProcess(arguments, tw::os::ProcessOptions{}, &viewer)) {
      // Closing the handle does not end the viewer, which goes on by itself.
      CloseHandle(viewer.process);
    } else {
      CDiagnostics::LogError("CConfigurationDialog::DisplayTempFile() failed to launch TWLTempFileViewer",
                             GetLastError(), CDiagnostics::LOG_ERRORS);
      tw::os::StartTextViewer(path);
    }
  }
  Sleep(1000);
  return 1;
}

BOOL CConfigurationDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_REPORT: OnReport(); return TRUE;
      case IDC_DEFAULT: OnDefault(); return TRUE;
      case IDHELP: OnHelpButton(); return TRUE;
      default: break;
    }
  }
  // OK and Cancel are not handled above: the base class turns them into OnOK and OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}

// The order here is the order of the tabs, and file setup must stay first because the dialog opens
// on page 0. A type with a CTD and a battery page gets six pages, the number the tab width is
// divided by; an optional page that does not apply is left out, and later ones move up.
std::vector<std::unique_ptr<CConfigurationPage>> MakeConfigurationPages(int type, CSettings* edited,
                                                                      CBuildDlg& builder) {
  RegisterConfigurationTabTitles();
  std::vector<std::unique_ptr<CConfigurationPage>> pages;
  pages.push_back(std::make_unique<CConfigureFileSetup>(type, edited));
  pages.push_back(std::make_unique<CConfigureComm>(type, edited));
  if (ConfigurationTypeOf(type).hasCTD) pages.push_back(std::make_unique<CConfigureLogic>(type, edited));
  // Fills the builder before the page that is constructed from it.
  CConfigureBottleClosurePressureTime::BuildPressureTimeTemplate(type, builder);
  pages.push_back(std::make_unique<CConfigureBottleClosurePressureTime>(type, edited, builder));
  pages.push_back(std::make_unique<CConfigureHeaderOptions>(type, edited));
  if (type == kHoldfast2plus)
    pages.push_back(std::make_unique<CConfigureHoldfast_BatteryFirmware>(type, edited));
  else if (ConfigurationTypeOf(type).sampler == kSamplerAFM)
    pages.push_back(std::make_unique<CConfigureBattery>(type, edited));
  return pages;
}

int RunConfigurationDialog(int type) {
  std::unique_ptr<CSettings> copy(CProgramSetupManager::GetSettingsForType(type));
  if (!copy) {
    AfxMessageBox("Failed.");
    return IDCANCEL;
  }
  // Taken before the move, which leaves copy null.
  CSettings* edited = copy.get();
  CConfigurationDialog dialog(AfxGetMainWnd(), std::move(copy), type);
  // The pressures page's template lives until the dialog has ended.
  CBuildDlg builder(1024, 512);
  // Declared after the dialog and the builder, so the pages are destroyed first, while the
  // template and, after a Cancel, the settings they point to still exist.
  const std::vector<std::unique_ptr<CConfigurationPage>> pages = MakeConfigurationPages(type, edited, builder);
  for (const auto& page : pages) dialog.AddPage(page.get());
  return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}

}  // namespace ptaf
