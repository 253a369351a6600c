/*
 * Turns a form's prompts into "** " header lines, stores the prompts as XML, and runs the dialog
 * that asks for their answers. GetHeaderInformation picks by the form's choice between no header,
 * the dialog and the bare prompts. The dialog is laid out from the form's prompts plus a notes
 * box, and OK joins prompts, answers and notes into the text. Answers and notes stay in
 * function-local statics while the program runs, so they refill the next dialog and also serve a
 * run with no user. A prompt's index ties together its row, its control ids and its remembered
 * answer.
 */
#include "castview/outputs/headerform/HeaderForm.h"

#include <algorithm>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/mfc/Renderer.h"

namespace CV2004 {

namespace {

constexpr unsigned kPromptBufferSize = 260;  // at most 259 characters of a stored prompt
constexpr DWORD kDialogStyle = 0x90c80080;   // popup, visible, caption, system menu, modal frame
constexpr DWORD kLabelStyle = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEditStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kNotesStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                              ES_WANTRETURN;
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The answers typed in this run of the program; only the user-interface
// thread opens the dialog.
std::array<std::string, kHeaderPromptCount>& Remembered() {
  // Kept by row number, not by prompt text: a different form is offered the same answers in the
  // same rows.
  static std::array<std::string, kHeaderPromptCount> answers;
  return answers;
}

// The notes typed in this run, offered again with the answers.
std::string& RememberedNotes() {
  static std::string notes;
  return notes;
}

}  // namespace

// Looks up each of the twelve indexes in turn and sets every slot, so prompts the form held before
// do not survive a read. A missing child or value counts as an empty prompt, not as an error, and
// the result is always 0.
LONG ReadHeaderPrompts(TWLXML::CInputNode* node, SHeaderForm& form) {
  for (int i = 0; i < kHeaderPromptCount; ++i) {
    char value[kPromptBufferSize] = {};
    TWLXML::CInputNode* child = nullptr;
    if (node->GetChild("Prompt", &child, i, "index") != 0 || child == nullptr ||
        child->GetStringAttribute("value", value, sizeof value) != 0) {
      // Drops anything a failed read may have left in the buffer.
      value[0] = '\0';
    }
    form.SetPrompt(i, value);
  }
  return 0;
}

LONG WriteHeaderPrompts(TWLXML::COutputNode* node, const SHeaderForm& form) {
  LONG result = 0;
  for (int i = 0; i < kHeaderPromptCount && result == 0; ++i) {
    // An empty prompt is skipped but the others keep their index, so a gap is still there after
    // reading: with prompts 0 and 2 set, the children carry indexes 0 and 2.
    if (form.m_prompts[i].empty()) continue;
    result = node->OpenChild("Prompt", i, "index");
    if (result != 0) break;
    result = node->PutStringAttribute("value", form.m_prompts[i].c_str());
    // The child is closed even when the attribute could not be written, so that open and close
    // stay paired. The earlier error is the one returned.
    const LONG closed = node->CloseChild();
    if (result == 0) result = closed;
  }
  return result;
}

LONG SHeaderForm::ReadXML(TWLXML::CInputNode* node) {
  node->GetIntAttribute("HeaderChoice", &m_nHeaderChoice);
  return ReadHeaderPrompts(node, *this);
}

LONG SHeaderForm::WriteXML(TWLXML::COutputNode* node) {
  const LONG result = node->PutIntAttribute("HeaderChoice", m_nHeaderChoice);
  return result != 0 ? result : WriteHeaderPrompts(node, *this);
}

void SHeaderForm::SetPrompt(int i, const char* text) {
  if (i < 0 || i >= kHeaderPromptCount) return;
  // A null text clears the prompt; assigning a null pointer to a std::string would be undefined.
  m_prompts[i] = text ? text : "";
}

const char* HeaderChoiceName(int choice) {
  switch (choice) {
    case 0: return "Don't Include Header Information in File";
    case 1: return "Prompt for Header Information";
    case 2: return "Include Default Header Information in File";
    default: return "";
  }
}

void SHeaderForm::WriteReport(FILE* stream) const {
  std::fprintf(stream, "   Header Choice = %s\n", HeaderChoiceName(m_nHeaderChoice));
  if (m_nHeaderChoice != 1 && m_nHeaderChoice != 2) return;
  for (int i = 0; i < kHeaderPromptCount && !m_prompts[i].empty(); ++i)
    std::fprintf(stream, "      prompt %d = %s\n", i, m_prompts[i].c_str());
}

int CountHeaderPrompts(const SHeaderForm& form) {
  // Searches from the end, so gaps count as rows. With prompts 0 and 2 set, the loop stops at i =
  // 3 and returns 3, and row 1 is blank.
  for (int i = kHeaderPromptCount; i > 0; --i)
    if (!form.m_prompts[i - 1].empty()) return i;
  return 0;
}

std::string GetDefaultHeaderText(const SHeaderForm& form) {
  std::string text;
  const int rows = CountHeaderPrompts(form);
  for (int i = 0; i < rows; ++i) text += "** " + form.m_prompts[i] + "\r\n";
  return text;
}

// Cuts the notes at each LF and drops a CR that stands right before it. For example, "a\r\nb\n"
// gives "** a\r\n** b\r\n", and "a\n\nb" gives a bare "** " line in the middle. Empty notes give
// an empty text.
std::string NotesToHeaderLines(const std::string& notes) {
  std::string text;
  std::size_t begin = 0;
  while (begin < notes.size()) {
    std::size_t end = notes.find('\n', begin);
    const bool last = end == std::string::npos;
    if (last) end = notes.size();
    std::size_t stop = end;
    // The test stop > begin keeps the step back within the current line, so an empty line cannot
    // reach into the line before it.
    if (!last && stop > begin && notes[stop - 1] == '\r') --stop;
    text += "** " + notes.substr(begin, stop - begin) + "\r\n";
    // Stepping past the LF ends the loop when that LF was the last character, which is why a
    // trailing line break adds no line.
    begin = last ? notes.size() : end + 1;
  }
  return text;
}

// The text the dialog gives when OK is pressed with the answers and the
// notes it offers.
static std::string HeaderTextOfRememberedAnswers(const SHeaderForm& form) {
  std::string text;
  const int rows = CountHeaderPrompts(form);
  // This format has to match the one in CHeaderInformationDialog::OnOK, or a run without a user
  // would write other lines than pressing OK does.
  for (int i = 0; i < rows; ++i) text += "** " + form.m_prompts[i] + " " + Remembered()[i] + "\r\n";
  return text + NotesToHeaderLines(RememberedNotes());
}

int PromptForHeaderText(const SHeaderForm& form, std::string& text, CWnd* parent) {
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    // Nobody is there to answer (an unattended start): the dialog is taken
    // as its default button would end it, and the run goes on.
    std::fputs("Header Information: no one to answer; the prompts are written with the answers given before.\n",
               stderr);
    text = HeaderTextOfRememberedAnswers(form);
    return text.empty() ? 2 : 1;
  }
  CHeaderInformationDialog dialog(form, parent);
  // Cancel returns before the text is touched, and the remembered answers stay as they were,
  // because OnOK is what stores them.
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.GetHeaderText(text);
}

int GetHeaderInformation(const SHeaderForm& form, std::string& text, CWnd* parent) {
  switch (form.m_nHeaderChoice) {
    case 0:
      text.clear();
      return 2;
    case 1:
      return PromptForHeaderText(form, text, parent);
    case 2:
      text = GetDefaultHeaderText(form);
      // The result is 2 when no prompt is set, so the caller is not told of a header that has no
      // lines.
      return text.empty() ? 2 : 1;
    default:
      return 2;
  }
}

const std::string& RememberedHeaderAnswer(int i) {
  // Static, because the function returns a reference: an index out of range must still refer to a
  // string that outlives the call.
  static const std::string none;
  return i >= 0 && i < kHeaderPromptCount ? Remembered()[i] : none;
}

void ForgetHeaderAnswers() {
  // Clears all twelve answers, not just the rows the last dialog showed.
  for (std::string& answer : Remembered()) answer.clear();
  RememberedNotes().clear();
}

// Lays the dialog out from top to bottom: a label and an edit box for each row, the notes label
// and box, then OK and Cancel. Controls are placed relative to ones already made, so the order of
// the calls matters.
int BuildHeaderInformationDialogTemplate(CBuildDlg& b, const SHeaderForm& form) {
  b.SetDlg(kDialogStyle, "Header Information");
  b.SetMargins(8, 6);
  const int rows = CountHeaderPrompts(form);
  int widest = 0;
  // All labels get the width of the widest prompt, so the edit boxes line up in one column.
  for (int i = 0; i < rows; ++i) widest = std::max(widest, b.FindExtent(form.m_prompts[i].c_str()));
  const int labelWidth = widest + 6;
  for (int i = 0; i < rows; ++i) {
    const UINT label = IDC_HEADER_PROMPT_FIRST + i;
    const UINT edit = IDC_HEADER_ANSWER_FIRST + i;
    b.SetControl(label, WC_STATIC, kLabelStyle, form.m_prompts[i].c_str(), labelWidth, 12);
    if (i == 0) {
      b.SetX(8, label);
      b.SetY(6, label);
    } else {
      // Row ids are consecutive, so label - 1 is the label of the row above.
      b.PosBelow(label, label - 1, 3, CBuildDlg::kAlignLeft);
    }
    b.SetControl(edit, WC_EDIT, kEditStyle, "", 250, 12);
    b.PosRight(edit, label, 0, CBuildDlg::kAlignTop);
  }
  // With rows, the notes box spans both columns: label width (widest + 6) plus edit width 250. For
  // widest = 80 that is 86 + 250 = 336, the same as 80 + 256. A change to either width has to be
  // repeated here.
  const int notesWidth = rows > 0 ? widest + 256 : 250;
  b.SetControl(IDC_HEADER_NOTES_LABEL, WC_STATIC, kLabelStyle, "Notes:", notesWidth, 8);
  if (rows > 0) {
    b.PosBelow(IDC_HEADER_NOTES_LABEL, IDC_HEADER_PROMPT_FIRST + rows - 1, 12, CBuildDlg::kAlignLeft);
  } else {
    b.SetX(8, IDC_HEADER_NOTES_LABEL);
    b.SetY(6, IDC_HEADER_NOTES_LABEL);
  }
  b.SetControl(IDC_HEADER_NOTES, WC_EDIT, kNotesStyle, "", notesWidth, 60);
  b.PosBelow(IDC_HEADER_NOTES, IDC_HEADER_NOTES_LABEL, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDOK, WC_BUTTON, kButtonStyle | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosBelow(IDOK, IDC_HEADER_NOTES, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kButtonStyle, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDOK, 6, CBuildDlg::kAlignTop);
  return rows;
}

// The dialog keeps a reference to the form and reads its prompts again in OnOK, so the form must
// outlive the dialog and keep its prompts while it is open. The row count is fixed here.
CHeaderInformationDialog::CHeaderInformationDialog(const SHeaderForm& form, CWnd* parent) : m_form(form) {
  m_pParentWnd = parent;
  CBuildDlg builder;
  m_nRows = BuildHeaderInformationDialogTemplate(builder, form);
  SetTemplate(builder);
}

BOOL CHeaderInformationDialog::OnInitDialog() {
  CDynDlg::OnInitDialog();
  for (int i = 0; i < m_nRows; ++i) SetDlgItemText(IDC_HEADER_ANSWER_FIRST + i, Remembered()[i].c_str());
  SetDlgItemText(IDC_HEADER_NOTES, RememberedNotes().c_str());
  return TRUE;
}

// Builds the text and stores the answers before the base class ends the dialog, while the edit
// boxes can still be read.
void CHeaderInformationDialog::OnOK() {
  m_text.clear();
  for (int i = 0; i < m_nRows; ++i) {
    CString answer;
    GetDlgItemText(IDC_HEADER_ANSWER_FIRST + i, answer);
    const std::string typed = static_cast<LPCTSTR>(answer);
    // A row is written even when its answer is empty: prompt "Ship" without an answer gives "**
    // Ship " and a line end.
    m_text += "** " + m_form.m_prompts[i] + " " + typed + "\r\n";
    Remembered()[i] = typed;
  }
  CString notes;
  GetDlgItemText(IDC_HEADER_NOTES, notes);
  RememberedNotes() = static_cast<LPCTSTR>(notes);
  m_text += NotesToHeaderLines(RememberedNotes());
  CDynDlg::OnOK();
}

int CHeaderInformationDialog::GetHeaderText(std::string& text) const {
  text = m_text;
  // Since each row adds a line, the text is empty only when the form has no rows and the notes are
  // empty, or when OK was never pressed.
  return text.empty() ? 2 : 1;
}

}  // namespace CV2004
