#pragma once
// The pages of the header form: the Header tab that shows a data file's
// header lines (playback's dialog), and Configure Outputs' Header Form tab
// that edits the choice and the twelve prompts.
#include <functional>
#include <initializer_list>
#include <string>

#include "castview/outputs/headerform/HeaderForm.h"

namespace CV2004 {

// What the Header tab shows for a data file: its header lines up to and
// with the "*END*" line, or one of the tab's error texts.
std::string ReadHeaderForTab(const std::string& path);

enum EHeaderTabControl : UINT { IDC_HEADER_TAB_DEFAULT = 1, IDC_HEADER_TAB_TEXT = 301 };
inline constexpr UINT kHeaderTabHelpContext = 6145;

void BuildHeaderTabTemplate(CBuildDlg& builder);

class CHeaderPropertyPage : public CDynPropertyPage {
 public:
  explicit CHeaderPropertyPage(CBuildDlg& builder);
  // Shows the file's header at once when the page is initialised, else when it is.
  void SetDataFilePath(const std::string& path);
  const std::string& GetDataFilePath() const { return m_strDataFilePath; }
  void ShowHeader();

 protected:
  BOOL OnInitDialog() override;

 private:
  std::string m_strDataFilePath;
  CEdit m_edit;
  bool m_bInitialized = false;
};

enum EHeaderFormTabControl : UINT {
  IDC_HEADER_CHOICE_LABEL = 13045,
  IDC_HEADER_CHOICE = 13046,
  IDC_HEADER_PROMPT_LABEL_FIRST = 13048,  // + i
  IDC_HEADER_PROMPT_EDIT_FIRST = 13060,   // + i
};
inline constexpr UINT kHeaderFormTabHelpContext = 3080;
// The content width of the configuration sheets' pages.
inline constexpr int kHeaderFormPageWidth = 310;

// Configure Outputs' Header Form tab (Castview's page width).
void BuildHeaderFormTabTemplate(CBuildDlg& builder);
// The terminals' "Header Form" page of their upload sheets: the columns as
// wide as the longest of its texts need. Returns 1.
int BuildHeaderFormPageTemplate(CBuildDlg& builder);

// The twelve rows "Prompt for line # %02d:" (labels 13048 on) with their
// edit boxes (13060 on) to the right, each row's label below the one above
// (`placeFirst` places the first label). The labels' width holds their own
// texts and `alsoFits`.
void AddHeaderPromptRows(CBuildDlg& builder, std::initializer_list<LPCSTR> alsoFits, int fieldWidth,
                         const std::function<void(UINT firstLabel)>& placeFirst);
// The width AddHeaderPromptRows gives the labels.
int HeaderPromptLabelWidth(CBuildDlg& builder, std::initializer_list<LPCSTR> alsoFits);

// The page that edits a header form, on either template: the choice (the
// rows "Prompt for Header Information", "Include Default Header Information
// in File", "Don't Include Header Information in File") and the twelve prompts.
class CHeaderFormConfigurationPropertyPage : public CDynPropertyPage {
 public:
  // Configure Outputs' tab: read-only while a cast is acquired.
  CHeaderFormConfigurationPropertyPage(BOOL readOnly, CBuildDlg& builder, SHeaderForm& form);
  // A terminal's page, on BuildHeaderFormPageTemplate.
  CHeaderFormConfigurationPropertyPage(CBuildDlg& builder, SHeaderForm* form);
  // 0 when the page was never shown; else stores the choice and the prompts, 1.
  int SaveAndValidate();

 protected:
  BOOL OnInitDialog() override;

 private:
  BOOL m_bReadOnly;
  UINT m_nHelpContext;
  bool m_bShown = false;
  SHeaderForm& m_form;
  CComboBox m_choice;
};

// Castview's name of the page.
using CConfigureOutputsTabHeaderForm = CHeaderFormConfigurationPropertyPage;

}  // namespace CV2004
