/*
 * Builds and runs the property pages around a data file's header: one shows the header lines read
 * from disk, the other edits the choice and the prompts of an SHeaderForm. The Build functions
 * fill a CBuildDlg with controls, and a page built on it finds them again by ID in OnInitDialog,
 * so template and page have to use the same IDs. The editing page works on the caller's form by
 * reference: it reads the form in OnInitDialog and writes to it only in SaveAndValidate.
 */
#include "castview/outputs/headerform/HeaderPropertyPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
// A piece that reaches this length is passed on without waiting for its line end: a line of 603
// characters goes through as 510 and 93.
constexpr std::size_t kHeaderLineLimit = 510;
constexpr std::size_t kHeaderSearchLimit = 64000;

// unique_ptr skips its deleter when it holds null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The header choices in list order, with their stored values.
constexpr std::pair<const char*, int> kChoices[] = {
    {"Prompt for Header Information", 1},
    {"Include Default Header Information in File", 2},
    {"Don't Include Header Information in File", 0},
};

}  // namespace

// Header and error texts come back through the same string, so the caller can show the result
// unchecked. When the search fails, the lines gathered so far are dropped for the error text.
std::string ReadHeaderForTab(const std::string& path) {
  // Binary mode keeps the "\r\n" pairs that the line test below looks for.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return "Error, file could not be opened.";
  // An empty file gives EOF here, which matches neither character and so counts as an invalid
  // header.
  const int first = std::fgetc(file.get());
  if (first != '*' && first != '#') return "Error, header is missing or invalid.";
  std::rewind(file.get());
  std::string text;
  std::string line;
  std::size_t read = 0;
  for (int c; (c = std::fgetc(file.get())) != EOF;) {
    if (++read > kHeaderSearchLimit) break;
    line += static_cast<char>(c);
    // A lone '\n' does not end a line; it stays inside the piece being gathered.
    const bool ended = c == '\n' && line.size() >= 2 && line[line.size() - 2] == '\r';
    if (!ended && line.size() < kHeaderLineLimit) continue;
    text += line;
    // A prefix test, so "*END*\r\n" matches. The line is already in the text by now, which is why
    // the result includes it.
    const bool end = line.compare(0, 5, "*END*") == 0;
    line.clear();
    if (end) return text;
  }
  return "*END* not found in header.";
}

void BuildHeaderTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Header");
  b.SetMargins(8, 6);
  // Takes the Return key, so that it does not end the sheet.
  b.SetControl(IDC_HEADER_TAB_DEFAULT, WC_BUTTON, WS_VISIBLE | BS_DEFPUSHBUTTON, "", 1, 1);
  b.SetX(0, IDC_HEADER_TAB_DEFAULT);
  b.SetY(0, IDC_HEADER_TAB_DEFAULT);
  b.SetControl(IDC_HEADER_TAB_TEXT, WC_EDIT,
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                   ES_AUTOHSCROLL,
               "", 310, 250);
  b.SetX(8, IDC_HEADER_TAB_TEXT);
  b.SetY(6, IDC_HEADER_TAB_TEXT);
}

CHeaderPropertyPage::CHeaderPropertyPage(CBuildDlg& builder) : CDynPropertyPage(builder) {}

void CHeaderPropertyPage::SetDataFilePath(const std::string& path) {
  m_strDataFilePath = path;
  if (m_bInitialized) ShowHeader();
}

BOOL CHeaderPropertyPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  m_edit.SubclassDlgItem(IDC_HEADER_TAB_TEXT, this);
  // Set before ShowHeader, which returns at once while the flag is false, and after the
  // subclassing that gives m_edit its window.
  m_bInitialized = true;
  ShowHeader();
  SetHelpID(kHeaderTabHelpContext);
  return TRUE;
}

// Reads the file anew on each call, so setting the same path again picks up changed contents.
void CHeaderPropertyPage::ShowHeader() {
  if (!m_bInitialized) return;
  m_edit.SetWindowText(ReadHeaderForTab(m_strDataFilePath).c_str());
  const int length = m_edit.GetWindowTextLength();
  m_edit.SetSel(length, length);  // the last line scrolled into view
}

// If the sample takes 80 and the longest other text 90, the result is 94. The sample's two digits
// stand for any row number.
int HeaderPromptLabelWidth(CBuildDlg& b, std::initializer_list<LPCSTR> alsoFits) {
  // The labels' own texts are measured too, so that none is cut.
  int width = b.FindMaxExtent({"Prompt for line # 00:"});
  for (LPCSTR text : alsoFits) width = std::max(width, b.FindExtent(text));
  return width + 4;
}

void AddHeaderPromptRows(CBuildDlg& b, std::initializer_list<LPCSTR> alsoFits, int fieldWidth,
                         const std::function<void(UINT firstLabel)>& placeFirst) {
  const int labelWidth = HeaderPromptLabelWidth(b, alsoFits);
  // Each row's label goes below the label of the row above (its edit stands
  // to the label's right): the rows keep one column.
  for (int i = 0; i < kHeaderPromptCount; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "Prompt for line # %02d:", i + 1);
    // With twelve rows the labels take 13048 to 13059, right up to the first edit at 13060; a
    // thirteenth label would collide with it.
    const UINT label = IDC_HEADER_PROMPT_LABEL_FIRST + i;
    const UINT edit = IDC_HEADER_PROMPT_EDIT_FIRST + i;
    b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT, text, labelWidth, 8);
    if (i == 0) {
      placeFirst(label);
    } else {
      // As far below as 8 under the taller edit beside it.
      b.PosBelow(label, label - 1, 12, CBuildDlg::kAlignLeft);
    }
    b.SetControl(edit, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", fieldWidth, 12);
    b.PosRight(edit, label, 4, CBuildDlg::kAlignTop);
  }
}

void BuildHeaderFormTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Header Form");
  b.SetMargins(8, 6);
  const std::initializer_list<LPCSTR> alsoFits = {"Header Choice", "Header Information", "Prompt for line #01"};
  // Measured from the same list that AddHeaderPromptRows gets, so the choice row and the prompt
  // rows share one column width.
  const int labelWidth = HeaderPromptLabelWidth(b, alsoFits);
  // What the label and the gap of 4 leave of the page: a label width of 90 gives 310 - 90 - 4 =
  // 216.
  const int fieldWidth = kHeaderFormPageWidth - labelWidth - 4;
  b.SetControl(IDC_HEADER_CHOICE_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Header Choice", labelWidth, 8);
  b.SetX(8, IDC_HEADER_CHOICE_LABEL);
  b.SetY(8, IDC_HEADER_CHOICE_LABEL);
  b.SetComboBox(IDC_HEADER_CHOICE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, fieldWidth, 64);
  b.PosRight(IDC_HEADER_CHOICE, IDC_HEADER_CHOICE_LABEL, 4, CBuildDlg::kAlignTop);
  AddHeaderPromptRows(b, alsoFits, fieldWidth, [&](UINT first) {
    // The combo box stands in the right column, so it only settles the height here; SetX then
    // brings the label back to the left margin.
    b.PosBelowCombo(first, IDC_HEADER_CHOICE, 8, CBuildDlg::kAlignKeep);
    b.SetX(8, first);
  });
}

int BuildHeaderFormPageTemplate(CBuildDlg& b) {
  const int w1 = b.FindExtent("Now is the time for all good persons to come to the party!");
  const int w2 = b.FindMaxExtent({"Header Choice", "Header Information", "Prompt for line #01___"});
  // Wide enough for the longest choice beside the box's arrow too.
  const int choices = b.FindMaxExtent({kChoices[0].first, kChoices[1].first, kChoices[2].first}) + 16;
  // The larger need wins: extents of 200 and 80 give 128, but choices that need 150 make it 150.
  const int fieldWidth = std::max(w1 - w2 + 8, choices);
  b.SetDlg(0x90C80080, "Header Form");
  b.SetControl(IDC_HEADER_CHOICE_LABEL, WC_STATIC, 0x5000000C, "Header Choice", w2, 10);
  b.SetComboBox(IDC_HEADER_CHOICE, 0x50210003, fieldWidth, 64);
  b.PosRight(IDC_HEADER_CHOICE, IDC_HEADER_CHOICE_LABEL, 4, CBuildDlg::kAlignTop);
  // The first row hangs from the choice label, each later one from the label before it.
  UINT above = IDC_HEADER_CHOICE_LABEL;
  for (int n = 1; n <= kHeaderPromptCount; ++n) {
    char text[32];
    std::snprintf(text, sizeof text, "Prompt for line # %02d:", n);
    const UINT label = IDC_HEADER_PROMPT_LABEL_FIRST + n - 1;
    const UINT edit = IDC_HEADER_PROMPT_EDIT_FIRST + n - 1;
    b.SetControl(label, WC_STATIC, 0x5000000C, text, w2, 10);
    b.PosBelow(label, above, 8, CBuildDlg::kAlignLeft);
    b.SetControl(edit, WC_EDIT, 0x50810080, "", fieldWidth, 12);
    b.PosRight(edit, label, 4, CBuildDlg::kAlignTop);
    above = label;
  }
  b.SetMargins(8, 6);
  return 1;
}

CHeaderFormConfigurationPropertyPage::CHeaderFormConfigurationPropertyPage(BOOL readOnly, CBuildDlg& builder,
                                                                           SHeaderForm& form)
    : CDynPropertyPage(builder), m_bReadOnly(readOnly), m_nHelpContext(kHeaderFormTabHelpContext), m_form(form) {}

// The form is dereferenced at once, so it must not be null, and it has to outlive the page. Help
// context 0 makes OnInitDialog skip SetHelpID.
CHeaderFormConfigurationPropertyPage::CHeaderFormConfigurationPropertyPage(CBuildDlg& builder, SHeaderForm* form)
    : CDynPropertyPage(builder), m_bReadOnly(FALSE), m_nHelpContext(0), m_form(*form) {}

BOOL CHeaderFormConfigurationPropertyPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  if (m_nHelpContext) SetHelpID(m_nHelpContext);
  m_choice.SubclassDlgItem(IDC_HEADER_CHOICE, this);
  for (const auto& [text, value] : kChoices) {
    const int item = m_choice.AddString(text);
    // The stored values 1, 2, 0 differ from the list positions 0, 1, 2, so each item carries its
    // own value. A form value of 2 selects the second row; a value not in the table selects none.
    m_choice.SetItemData(item, static_cast<DWORD_PTR>(value));
    if (value == m_form.m_nHeaderChoice) m_choice.SetCurSel(item);
  }
  for (int i = 0; i < kHeaderPromptCount; ++i) SetDlgItemText(IDC_HEADER_PROMPT_EDIT_FIRST + i, m_form.GetPrompt(i));
  m_bShown = true;
  // Read-only just disables the controls. SaveAndValidate still runs and writes back the values
  // they were filled with.
  if (m_bReadOnly) {
    m_choice.EnableWindow(FALSE);
    for (int i = 0; i < kHeaderPromptCount; ++i)
      if (CWnd* edit = GetDlgItem(IDC_HEADER_PROMPT_EDIT_FIRST + i)) edit->EnableWindow(FALSE);
  }
  return TRUE;
}

int CHeaderFormConfigurationPropertyPage::SaveAndValidate() {
  OutputDebugString("CHeaderFormConfigurationPropertyPage::SaveAndValidate()\n");
  // Before OnInitDialog there are no controls to read, and storing their missing texts would lose
  // the form's prompts.
  if (!m_bShown) return 0;
  const int selected = m_choice.GetCurSel();
  // With no row selected GetCurSel is negative, and the form keeps the choice it had.
  if (selected >= 0) m_form.m_nHeaderChoice = static_cast<int>(m_choice.GetItemData(selected));
  for (int i = 0; i < kHeaderPromptCount; ++i) {
    CString text;
    GetDlgItemText(IDC_HEADER_PROMPT_EDIT_FIRST + i, text);
    m_form.SetPrompt(i, text);
  }
  return 1;
}

}  // namespace CV2004
