/*
 * Runs the common part of the configuration sheets: a button row of their own in place of the
 * standard one, routing of its commands, and a report of the current settings. For a report the
 * pages are saved into the settings objects first, the text is built in memory, written to a
 * temporary file with CR LF line ends, and handed to a viewer program. The report writers are free
 * functions that take the settings as arguments, so they also work without a sheet. The sheet
 * holds references to those objects and does not own them.
 */
#include "castview/outputs/ConfigurePropertySheet.h"

#include <algorithm>
#include <cstdlib>

#include "castview/hub/ProgramSetupData.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/App.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"
#include "platform/utility/Help.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

constexpr int kButtonGap = 6;
// Used both as the viewer's ini section and as its window title.
constexpr const char* kReportSection = "PSA Report";

// Shared by all sheets and set through SetProgramFolder. While it is empty, DisplayTempFile asks
// the system for the program's folder.
std::string g_programFolder;

// The setup file's name with "txt" for its extension; empty without a file.
std::string SuggestedSaveName(const std::string& setupPath) {
  // An untitled setup gives no name either, and ViewerArguments then leaves the save name option
  // out.
  if (setupPath.empty() || setupPath == kUntitledSetupFile) return {};
  std::string name = tw::os::FileNameOfPath(setupPath);
  // The search runs on the file name alone, so a dot in a folder name does not count. Only the
  // last extension is replaced: "cast.v2.psa" becomes "cast.v2.txt", and "cast" becomes
  // "cast.txt".
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + "txt";
}

}  // namespace

// The settings are kept by reference, so the caller's objects have to outlive the sheet.
CConfigurePropertySheet::CConfigurePropertySheet(CProgramSetupData& setup, CConfigCTD& holder,
                                                 CTextOutputClientsData& textOutputs, SAlarmSettings& deckUnitAlarms,
                                                 CTWL65RemoteDisplaySettings& remoteDisplay,
                                                 SAlarmSettingsPC& pcAlarms, LPCTSTR title, CWnd* parent,
                                                 UINT firstPage, int passThrough, ESheetKind kind)
    : CPropertySheet(title, parent, firstPage),
      m_setup(setup),
      m_holder(holder),
      m_textOutputs(textOutputs),
      m_deckUnitAlarms(deckUnitAlarms),
      m_remoteDisplay(remoteDisplay),
      m_pcAlarms(pcAlarms),
      m_nPassThrough(passThrough),
      m_kind(kind) {}

BOOL CConfigurePropertySheet::OnInitDialog() {
  // The base class creates the page and the standard buttons, whose positions BuildButtonRow
  // measures, so it has to run first.
  const BOOL result = CPropertySheet::OnInitDialog();
  BuildButtonRow();
  return result;
}

// Takes the left edge and width of the row from the active page, and its top and height from the
// standard Cancel button. If either is absent it returns early and the standard buttons stay
// visible.
void CConfigurePropertySheet::BuildButtonRow() {
  CPropertyPage* page = GetActivePage();
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!page || !page->m_hWnd || !cancel) return;
  CRect pageRect, buttonRect;
  page->GetWindowRect(&pageRect);
  // The rectangles come in screen coordinates, but child windows are created in client coordinates
  // of the sheet.
  ScreenToClient(&pageRect);
  cancel->GetWindowRect(&buttonRect);
  ScreenToClient(&buttonRect);
  const bool playback = m_kind == kPlaybackSheet;
  const int count = playback ? 5 : 4;
  // Equal buttons with equal gaps across the page's width.
  const int width = (pageRect.Width() - kButtonGap * (count - 1)) / count;
  struct SButton {
    CButton* button;
    const char* text;
    UINT id;
    bool isDefault;
    bool shown;
  };
  // The order here is the order on the screen. Playback makes Start the default button and calls
  // the OK button "Exit"; on other sheets OK is the default.
  const SButton row[] = {
      {&m_buttonReport, "Report", IDC_CONFIGURE_REPORT, false, m_kind != kPlotSetupSheet},
      {&m_buttonHelp, "Help", IDC_CONFIGURE_HELP, false, true},
      {&m_buttonStart, "Start", IDC_CONFIGURE_START, playback, playback},
      {&m_buttonOK, playback ? "Exit" : "OK", IDC_CONFIGURE_OK, !playback, true},
      {&m_buttonCancel, "Cancel", IDC_CONFIGURE_CANCEL, false, true},
  };
  int x = pageRect.left;
  for (const SButton& b : row) {
    // A button that the sheet does not show takes no place in the row.
    if (!b.shown) {
      // Still created, though invisible and without size, so that the member has a window behind
      // it on every kind of sheet.
      b.button->Create(b.text, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, b.id);
      continue;
    }
    const CRect place(x, buttonRect.top, x + width, buttonRect.bottom);
    b.button->Create(b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                     place, this, b.id);
    x += width + kButtonGap;
  }
  // The standard buttons are hidden, not destroyed, and any of them that the sheet lacks is
  // skipped.
  for (UINT standard : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(ID_APPLY_NOW)})
    if (CWnd* button = GetDlgItem(standard)) button->ShowWindow(SW_HIDE);
}

// Enter reaches a dialog as an IDOK command, which the base sheet would handle as its own OK
// button. It is turned into ID_USER_HIT_ENTER instead, and posted, so OnCommand sees it only after
// the current message is done.
LRESULT CConfigurePropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_USER_HIT_ENTER, 0), 0);
    return 0;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

// Commands not listed here, including those of the Start and OK buttons, go on to the base class.
BOOL CConfigurePropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_CONFIGURE_REPORT: OnButtonReport(); return TRUE;
    case IDC_CONFIGURE_HELP: OnButtonHelp(); return TRUE;
    case IDC_CONFIGURE_CANCEL: OnButtonCancel(); return TRUE;
    case ID_USER_HIT_ENTER: OnUserHitEnter(); return TRUE;
    default: return CPropertySheet::OnCommand(wParam, lParam);
  }
}

void CConfigurePropertySheet::OnUserHitEnter() { OnDefaultButtonPressed(); }

// Ends the sheet with IDCANCEL without calling SaveAllPages.
void CConfigurePropertySheet::OnButtonCancel() { EndDialog(IDCANCEL); }

// The active page's help id selects the topic, so the same button serves every tab. Without an
// application object or an active page nothing happens.
void CConfigurePropertySheet::OnButtonHelp() {
  CPropertyPage* page = GetActivePage();
  if (CWinApp* app = AfxGetApp(); app && page) app->WinHelp(page->m_nIDHelp, TWUtility::CHelp::kContext);
}

// Writes nothing at all without a stream or a loaded configuration. The order of the calls is the
// order of the sections; the setup data writes two parts, selected by the last argument, one
// before the output and alarm settings and one at the end.
void WriteSettingsReport(FILE* stream, const CProgramSetupData& setup, const CConfigCTD& holder,
                         const CTextOutputClientsData& textOutputs, const SAlarmSettings& deckUnitAlarms,
                         const CTWL65RemoteDisplaySettings& remoteDisplay, const SAlarmSettingsPC& pcAlarms) {
  CCTD* configuration = holder.GetCTD();
  if (!stream || !configuration) return;
  // The header comes from the setup manager and is left out when there is none.
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->WriteReportHeader(stream);
  configuration->Report(stream, holder.GetConFilePath());
  if (configuration->GetCTD_ID() == CTD_264PLUS) {
    std::fprintf(stream, "---------------------------------------------\n");
    std::fprintf(stream, "Pump Control\n");
    std::fprintf(stream, "   This setting is only applicable to a custom build of the TWL 2plus.\n");
    std::fprintf(stream, "   Enable pump on / pump off commands: %s\n", setup.m_bEnablePumpControl ? "YES" : "NO");
    // The stored port counts from zero: a value of 0 is printed as COM1.
    if (setup.m_bEnablePumpControl)
      std::fprintf(stream, "   Serial port for 264 pump control: COM%d\n", setup.m_waterSampler.m_nPort + 1);
  }
  setup.WriteReport(stream, configuration, 0);
  textOutputs.WriteReport(stream);
  deckUnitAlarms.WriteReport(stream, kDeckUnitAlarmReport);
  remoteDisplay.WriteReport(stream);
  pcAlarms.WriteReport(stream, kPCAlarmReport);
  std::fprintf(stream, "   Alarm uses PC %s.\n", pcAlarms.m_bUseInternalSpeaker ? "internal speakers" : "sound card");
  setup.WriteReport(stream, configuration, 1);
}

// Builds the complete text before opening the output file, so that the line ends can be converted
// in one go. Each failure ends the function before a viewer is started.
void ShowSettingsReport(const CProgramSetupData& setup, const CConfigCTD& holder,
                        const CTextOutputClientsData& textOutputs, const SAlarmSettings& deckUnitAlarms,
                        const CTWL65RemoteDisplaySettings& remoteDisplay, const SAlarmSettingsPC& pcAlarms) {
  if (!holder.GetCTD()) return;
  char path[MAX_PATH] = {};
  // With 0 as the unique number the system picks a free name and creates the empty file itself;
  // the fopen below then fills that file.
  if (!GetTempFileNameA(GetOutputHost().GetTempFolder().c_str(), "RPT", 0, path)) {
    CDiagnostics::LogError("GetTempFileName failed in CConfigurePropertySheet::OnButtonReport().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return;
  }
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (!memory) return;
  WriteSettingsReport(memory, setup, holder, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms);
  // The buffer and its size are final only once the stream is closed, so they must not be read
  // earlier. The buffer then belongs to this function, which frees it after the copy is made.
  std::fclose(memory);
  const std::string text = tw::os::WithCrLf(std::string(buffer, size));
  std::free(buffer);
  // Binary mode, because the text already has its CR LF line ends and must not be translated a
  // second time.
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    CDiagnostics::LogError("CConfigurePropertySheet::OnButtonReport() could not write the report.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first in the condition so that the file is closed even after a short write. Its
  // result counts too, as buffered data may fail to reach the disk only at that point.
  if (std::fclose(file) != 0 || !written) {
    CDiagnostics::LogError("CConfigurePropertySheet::OnButtonReport() could not write the report.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return;
  }
  CConfigurePropertySheet::DisplayTempFile(path, SuggestedSaveName(setup.m_strSetupFilePath));
}

void CConfigurePropertySheet::WriteSettingsReport(FILE* stream) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  CV2004::WriteSettingsReport(stream, m_setup, m_holder, m_textOutputs, m_deckUnitAlarms, m_remoteDisplay, m_pcAlarms);
}

void CConfigurePropertySheet::OnButtonReport() {
  // The report reads the settings objects and not the controls, so edits on the pages have to be
  // stored first to appear in it.
  SaveAllPages(0);
  ShowSettingsReport(m_setup, m_holder, m_textOutputs, m_deckUnitAlarms, m_remoteDisplay, m_pcAlarms);
}

void CConfigurePropertySheet::SetProgramFolder(const std::string& folder) { g_programFolder = folder; }

// Each option is a single element with its value after the equals sign, so a path with blanks, as
// in "/Path=C:\My Data\a.tmp", needs no quotes here. The first element is the program itself.
std::vector<std::string> CConfigurePropertySheet::ViewerArguments(const std::string& viewer, const std::string& path,
                                                                  const std::string& iniFile,
                                                                  const std::string& saveName) {
  std::vector<std::string> arguments = {viewer,
                                        "/Path=" + path,
                                        "/IniFile=" + iniFile,
                                        std::string("/Section=") + kReportSection,
                                        "/Key=DefaultFolder",
                                        "/Delete=1",
                                        std::string("/WindowTitle=") + kReportSection};
  if (!saveName.empty()) arguments.push_back("/SaveFileName=" + saveName);
  return arguments;
}

// Tries the suite's viewer from the program folder and falls back on the user's text viewer if the
// folder is unknown or the viewer is not there. If the suite's viewer exists but does not start,
// there is no second attempt. The result is 1 in every case; a failed start shows only in the log.
int CConfigurePropertySheet::DisplayTempFile(const std::string& path, const std::string& saveName) {
  const std::string folder = g_programFolder.empty() ? tw::os::ProgramFolder() : g_programFolder;
  bool started = false;
  if (folder.empty()) {
    CDiagnostics::LogError("GetModuleFileName() failed in  CConfigurePropertySheet::DisplayTempFile().",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    started = tw::os::StartTextViewer(path);
  } else {
    const std::string viewer = tw::os::JoinPath(folder, "TWLTempFileViewer");
    if (!tw::os::FileExists(viewer)) {
      // Without the suite's viewer the user's text viewer shows the report.
      started = tw::os::StartTextViewer(path);
    } else {
      // An argument vector, never a shell: a path may hold blanks and quotes.
      tw::os::StartedProcess process;
      started = tw::os::StartProcess(ViewerArguments(viewer, path, GetOutputHost().GetIniFilePath(), saveName),
                                     tw::os::ProcessOptions{}, &process);
      // Closing the handle does not end the viewer, which goes on running independently; it only
      // gives up this program's hold on the process.
      if (started) CloseHandle(process.process);
    }
  }
  if (!started)
    CDiagnostics::LogError("CConfigurePropertySheet::DisplayTempFile() failed to launch TWLTempFileViewer",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
  // The calling thread is blocked for a second on every path, whether or not a viewer was started.
  Sleep(1000);
  return 1;
}

}  // namespace CV2004
