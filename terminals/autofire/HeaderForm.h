#pragma once
// The header form of PortalkAF2's deployment settings: twelve prompts for
// the "** " header lines of uploaded files, kept in the program setup file as
// Prompt elements (no header choice: PortalkAF2 keeps its header options as
// settings fields of their own); the "Header Information" dialog that asks
// for the answers (the suite's one, castview/outputs/headerform), and the
// "Header Form" dialog that edits the prompts.
#include <ostream>
#include <string>

#include "castview/outputs/headerform/HeaderForm.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "platform/builddlg/DynDlg.h"

namespace ptaf {

struct SHeaderForm : public CV2004::SHeaderForm {
  // The Prompt elements alone.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The prompts alone count (both absent, or the same text).
  bool operator==(const SHeaderForm& other) const { return m_prompts == other.m_prompts; }
  bool operator!=(const SHeaderForm& other) const { return !(*this == other); }
  // "** " and the prompt, a line each (CR LF), for every prompt up to the
  // last present one (an absent one before it gives "** " alone).
  std::string GetDefaultHeaderText() const { return CV2004::GetDefaultHeaderText(*this); }
  // "    prompt %d = %s" for each present prompt.
  void Report(std::ostream& out) const;
};

class CHeaderInformationDialog {
 public:
  // Asks for the answers to the form's prompts (offering those given before
  // in this run): IDOK with the header text, or IDCANCEL with it empty.
  static int Run(const SHeaderForm& form, CWnd* parent, std::string& headerText);
};

// The Header Form dialog's controls (the rows are the Header Form tab's).
enum EHeaderFormDialogControl : UINT {
  IDC_HEADER_FORM_HELP = 9,
  IDC_HEADER_FORM_LABEL_FIRST = CV2004::IDC_HEADER_PROMPT_LABEL_FIRST,  // 13048 + row
  IDC_HEADER_FORM_EDIT_FIRST = CV2004::IDC_HEADER_PROMPT_EDIT_FIRST,    // 13060 + row
};
inline constexpr DWORD_PTR kHeaderFormHelpTopic = 1033;

void BuildHeaderFormDialogTemplate(CBuildDlg& builder);

class CHeaderFormConfigurationDialog : public CDynDlg {
 public:
  // Edits a copy of the form and copies it back on OK: the dialog's result.
  static INT_PTR Run(SHeaderForm& form, CWnd* parent);

  CHeaderFormConfigurationDialog(SHeaderForm& working, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // Stores each box's text as its prompt (an empty one as none); nothing is refused.
  void SaveAndValidate();

  SHeaderForm& m_form;
};

}  // namespace ptaf
