#include "terminals/autofire/HeaderForm.h"

#include <cstdio>

#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"

namespace ptaf {

namespace {

constexpr DWORD kDialogStyle = 0x90c80080;  // popup, visible, caption, system menu, modal frame
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr const char* kSampleSentence = "Now is the time for all good persons to come to the party!";

}  // namespace

LONG SHeaderForm::ReadXML(TWLXML::CInputNode* node) { return CV2004::ReadHeaderPrompts(node, *this); }

LONG SHeaderForm::WriteXML(TWLXML::COutputNode* node) { return CV2004::WriteHeaderPrompts(node, *this); }

void SHeaderForm::Report(std::ostream& out) const {
  // Every prompt that is set, also after an absent one: the default header
  // and the Header Information dialog use them all.
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i)
    if (!m_prompts[i].empty()) out << "    prompt " << i << " = " << m_prompts[i] << "\n";
}

int CHeaderInformationDialog::Run(const SHeaderForm& form, CWnd* parent, std::string& headerText) {
  headerText.clear();
  return CV2004::PromptForHeaderText(form, headerText, parent) == 0 ? IDCANCEL : IDOK;
}

void BuildHeaderFormDialogTemplate(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, "Header Form");
  b.SetMargins(8, 6);
  const std::initializer_list<LPCSTR> alsoFits = {"Header Information", "Prompt for line #0001"};
  const int labelWidth = CV2004::HeaderPromptLabelWidth(b, alsoFits);
  // Label and box together as wide as a long sentence typed into the box.
  const int fieldWidth = std::max(b.FindExtent(kSampleSentence) + 8 - labelWidth, 40);
  CV2004::AddHeaderPromptRows(b, alsoFits, fieldWidth, [&](UINT first) {
    b.SetX(8, first);
    b.SetY(8, first);
  });
  const UINT lastLabel = IDC_HEADER_FORM_LABEL_FIRST + CV2004::kHeaderPromptCount - 1;
  b.SetControl(IDOK, WC_BUTTON, kButtonStyle | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosBelow(IDOK, lastLabel, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kButtonStyle, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDOK, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_HEADER_FORM_HELP, WC_BUTTON, kButtonStyle, "Help", 40, 14);
  b.PosRight(IDC_HEADER_FORM_HELP, IDCANCEL, 6, CBuildDlg::kAlignTop);
}

CHeaderFormConfigurationDialog::CHeaderFormConfigurationDialog(SHeaderForm& working, CWnd* parent)
    : m_form(working) {
  m_pParentWnd = parent;
  CBuildDlg builder;
  BuildHeaderFormDialogTemplate(builder);
  SetTemplate(builder);
}

INT_PTR CHeaderFormConfigurationDialog::Run(SHeaderForm& form, CWnd* parent) {
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fputs("Header Form: no one to edit the prompts; they stay as they were.\n", stderr);
    return IDCANCEL;
  }
  SHeaderForm working = form;
  CHeaderFormConfigurationDialog dialog(working, parent);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) form = working;
  return result;
}

BOOL CHeaderFormConfigurationDialog::OnInitDialog() {
  CDynDlg::OnInitDialog();
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i) SetDlgItemText(IDC_HEADER_FORM_EDIT_FIRST + i, m_form.GetPrompt(i));
  return TRUE;
}

void CHeaderFormConfigurationDialog::SaveAndValidate() {
  OutputDebugString("CHeaderFormConfigurationDialog::SaveAndValidate()\n");
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i) {
    CString text;
    GetDlgItemText(IDC_HEADER_FORM_EDIT_FIRST + i, text);
    m_form.SetPrompt(i, text);
  }
}

void CHeaderFormConfigurationDialog::OnOK() {
  SaveAndValidate();
  CDynDlg::OnOK();
}

BOOL CHeaderFormConfigurationDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_HEADER_FORM_HELP && HIWORD(wParam) == BN_CLICKED) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kHeaderFormHelpTopic, 1);  // HELP_CONTEXT
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

}  // namespace ptaf
