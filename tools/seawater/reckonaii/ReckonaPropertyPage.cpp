/*
 * Tracks the input box being edited, hands its new text to the derived page and produces the
 * page's report. Gaining the focus records the box and its text, a change marks it, and losing the
 * focus or leaving the page passes the text on once. The derived page names its boxes through
 * Inputs, which the attaching of the boxes, the filter on control numbers and the report all use.
 */
#include "tools/seawater/reckonaii/ReckonaPropertyPage.h"

#include <cstdio>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

LRESULT CReckonaInputEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // One press of Enter brings a key message and a character 13. The character is dropped here, or
  // the multiline box would start a new line.
  if (message == WM_CHAR && wParam == 13) return 0;
  // Straight to the edit's own procedure: the message being handled still says Enter.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) return DefWindowProc(WM_KEYDOWN, VK_TAB, lParam);
  return CEdit::WindowProc(message, wParam, lParam);
}

// The range 1000 to 1034 also covers controls that are no inputs, such as the results box 1019;
// OnInputSetFocus filters them out.
BEGIN_MESSAGE_MAP(CReckonaPropertyPage, CPropertyPage)
  ON_CONTROL_RANGE(EN_SETFOCUS, Reckona::IDC_PRESSURE, Reckona::IDC_TEOS_SATURATION,
                   &CReckonaPropertyPage::OnInputSetFocus)
  ON_CONTROL_RANGE(EN_CHANGE, Reckona::IDC_PRESSURE, Reckona::IDC_TEOS_SATURATION,
                   &CReckonaPropertyPage::OnInputChange)
  ON_CONTROL_RANGE(EN_KILLFOCUS, Reckona::IDC_PRESSURE, Reckona::IDC_TEOS_SATURATION,
                   &CReckonaPropertyPage::OnInputKillFocus)
END_MESSAGE_MAP()

CReckonaPropertyPage::CReckonaPropertyPage(UINT templateId) : CPropertyPage(templateId) {}

CReckonaPropertyPage::~CReckonaPropertyPage() = default;

BOOL CReckonaPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_edits.clear();
  for (const InputRow& row : Inputs()) {
    // Held by pointer because an attached window is tied to the address of its object, which must
    // not move when the vector grows.
    auto edit = std::make_unique<CReckonaInputEdit>();
    edit->SubclassDlgItem(static_cast<UINT>(row.editId), this);
    m_edits.push_back(std::move(edit));
  }
  return TRUE;
}

bool CReckonaPropertyPage::IsInput(int id) const {
  for (const InputRow& row : Inputs())
    if (row.editId == id) return true;
  return false;
}

CString CReckonaPropertyPage::GetText(int id) const {
  CString text;
  if (CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

void CReckonaPropertyPage::SetText(int id, const CString& text) { SetDlgItemText(id, text); }

void CReckonaPropertyPage::OnInputSetFocus(UINT id) {
  if (!IsInput(static_cast<int>(id))) return;
  m_nFocusInput = static_cast<int>(id);
  m_bModified = false;
  m_strPrevious = GetText(m_nFocusInput);
}

void CReckonaPropertyPage::OnInputChange(UINT id) {
  // Texts set by the program raise this notification as well; only a change in the box that has
  // the focus counts as an edit.
  if (m_nFocusInput != 0 && static_cast<int>(id) == m_nFocusInput) m_bModified = true;
}

void CReckonaPropertyPage::OnInputKillFocus(UINT id) {
  if (static_cast<int>(id) == m_nFocusInput) TakePendingInput();
}

void CReckonaPropertyPage::TakePendingInput() {
  if (m_nFocusInput == 0) return;
  const int id = m_nFocusInput;
  // Forgotten before TakeInput runs, because that may rewrite the boxes. It also means that a
  // focus loss followed by leaving the page takes the input just once.
  m_nFocusInput = 0;
  if (!m_bModified) return;
  m_bModified = false;
  TakeInput(id, m_strPrevious, GetText(id));
}

BOOL CReckonaPropertyPage::OnKillActive() {
  // The page can be left while a box is still being edited, so its text is taken before the base
  // decides.
  TakePendingInput();
  return CPropertyPage::OnKillActive();
}

void CReckonaPropertyPage::OnReport() {
  std::string text;
  for (const InputRow& row : Inputs()) {
    // Labels and values are read from the controls, so the report repeats what the page shows, for
    // example "pressure [dbar] = 10.000".
    text += GetText(row.labelId).str() + " = " + GetText(row.editId).str() + "\r\n";
  }
  text += GetText(Reckona::IDC_RESULTS).str();
  const std::string path = Reckona::WriteReportFile(text);
  if (path.empty()) return;
  // The viewer shows the report and deletes it; a viewer that does not start
  // is not reported.
  const std::string folder = Reckona::ProgramFolder();
  if (folder.empty()) {
    tw::os::StartTextViewer(path);
    return;
  }
  tw::os::StartedProcess started;
  // Closing the handle does not end the viewer; it only gives up this program's hold on the
  // process.
  if (tw::os::StartProcess(Reckona::ViewerArguments(folder, path), {}, &started)) CloseHandle(started.process);
}

namespace Reckona {

nsTWLCalc::CReckona& SharedReckona() {
  static nsTWLCalc::CReckona reckona;
  return reckona;
}

// A number at the start is enough; an empty text or plain words give false and leave the value
// untouched.
bool ReadNumber(const CString& text, double* value) { return std::sscanf(text.GetString(), "%lf", value) == 1; }

std::string WriteReportFile(const std::string& text) {
  const std::optional<std::string> temp = tw::os::EnvironmentVariable("TMP");
  if (!temp || temp->empty()) return {};
  const std::optional<std::string> folder = tw::os::OwnTempFolder(*temp, "ReckonaII");
  if (!folder) return {};
  char path[MAX_PATH] = {};
  // With 0 as the number the call also creates the file to claim its name, which is why a failed
  // write has to delete it.
  if (GetTempFileName(folder->c_str(), "RKC", 0, path) == 0) return {};
  tw::os::StagedFile file;
  // Commit is reached only after every byte was written, so a short write ends in the deletion
  // below.
  const bool written = file.Open(path) && std::fwrite(text.data(), 1, text.size(), file.Get()) == text.size() &&
                       file.Commit();
  if (!written) {
    DeleteFile(path);
    return {};
  }
  return path;
}

std::vector<std::string> ViewerArguments(const std::string& programFolder, const std::string& reportPath) {
  return {tw::os::JoinPath(programFolder, "TWLTempFileViewer"), "/Path=" + reportPath, "/Delete=1",
          "/WindowTitle=Reckona II Results"};
}

}  // namespace Reckona
