#pragma once
// The header form: up to twelve prompts kept in a program setup (element
// "HeaderForm"), the Header Information dialog that asks for their answers
// before data are acquired or uploaded, and the "** " header lines made of
// them. Castview and the terminal programs share it, so it depends on no
// more than the XML library and the dialog builder.
#include <array>
#include <cstdio>
#include <string>

#include "libs/xml/DocObj.h"
#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

inline constexpr int kHeaderPromptCount = 12;

struct SHeaderForm : public TWLXML::IDocObj {
  // 0 no header, 1 prompt for the header, 2 write the prompts as the header.
  int m_nHeaderChoice = 1;
  // An empty prompt stands for no prompt.
  std::array<std::string, kHeaderPromptCount> m_prompts;

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // Prompt i (0 to 11) becomes the text, or none for an empty text; other i are ignored.
  void SetPrompt(int i, const char* text);
  const char* GetPrompt(int i) const { return i >= 0 && i < kHeaderPromptCount ? m_prompts[i].c_str() : ""; }
  bool operator==(const SHeaderForm& other) const {
    return m_nHeaderChoice == other.m_nHeaderChoice && m_prompts == other.m_prompts;
  }
  bool operator!=(const SHeaderForm& other) const { return !(*this == other); }
  void WriteReport(FILE* stream) const;
};

// The Prompt children of a node (index first, then value; only the prompts
// that are set), as every program setup that holds a header form keeps them.
// Reading takes at most 259 characters of a value; a missing one is no prompt.
LONG ReadHeaderPrompts(TWLXML::CInputNode* node, SHeaderForm& form);
LONG WriteHeaderPrompts(TWLXML::COutputNode* node, const SHeaderForm& form);

// The report name of a header choice ("" for a value the form does not know).
const char* HeaderChoiceName(int choice);

// The 1-based index of the last prompt that is set, 0 when none is (empty
// prompts before it count as rows).
int CountHeaderPrompts(const SHeaderForm& form);

// "** " and the prompt, a line each, for the first CountHeaderPrompts prompts.
std::string GetDefaultHeaderText(const SHeaderForm& form);

// The notes box's text as header lines: every line begins with "** ". A line
// ends at CR LF and also at a lone LF (text pasted from this system), so no
// pasted line reaches the raw file's header without its prefix; a trailing
// line break adds no empty line.
std::string NotesToHeaderLines(const std::string& notes);

// The entry used before acquisition or upload: 0 cancelled, 1 a header text
// was made (in `text`), 2 no header.
int GetHeaderInformation(const SHeaderForm& form, std::string& text, CWnd* parent);

// The answers typed into the dialog during this run of the program, offered
// again the next time it opens.
const std::string& RememberedHeaderAnswer(int i);
void ForgetHeaderAnswers();

enum EHeaderInformationControl : UINT {
  IDC_HEADER_NOTES_LABEL = 13001,
  IDC_HEADER_NOTES = 13002,
  IDC_HEADER_PROMPT_FIRST = 14000,  // + row
  IDC_HEADER_ANSWER_FIRST = 15000,  // + row
};

// Builds the dialog's template; returns the number of prompt rows made.
int BuildHeaderInformationDialogTemplate(CBuildDlg& builder, const SHeaderForm& form);

class CHeaderInformationDialog : public CDynDlg {
 public:
  // Runs the dialog for the form's prompts: 0 cancelled, 1 text entered,
  // 2 nothing entered.
  static int DisplayDialog(const SHeaderForm& form, std::string& text, CWnd* parent);
  CHeaderInformationDialog(const SHeaderForm& form, CWnd* parent);
  // The text made on OK: 1 when it is not empty, 2 when it is.
  int GetHeaderText(std::string& text) const;
  int GetRowCount() const { return m_nRows; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  const SHeaderForm& m_form;
  int m_nRows = 0;
  std::string m_text;
};

// The same dialog under the name the other callers know: 0 cancelled, 1 text
// entered, 2 nothing entered.
inline int PromptForHeaderText(const SHeaderForm& form, std::string& text, CWnd* parent) {
  return CHeaderInformationDialog::DisplayDialog(form, text, parent);
}

}  // namespace CV2004
