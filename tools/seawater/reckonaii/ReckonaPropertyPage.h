#pragma once
// The common base of both pages: their input boxes, which take a value when
// they lose the focus (Enter moves on as Tab does), and the Report, which
// writes the page's inputs and results to a temporary file and shows it in
// the suite's report viewer.
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "tools/seawater/Reckona.h"

// An input box: Enter becomes Tab, so it moves to the next box instead of
// making a line in the box.
class CReckonaInputEdit : public CEdit {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CReckonaPropertyPage : public CPropertyPage {
 public:
  explicit CReckonaPropertyPage(UINT templateId);
  ~CReckonaPropertyPage() override;

  // Writes the report of this page and opens it in the viewer.
  virtual void OnReport();

  // The input being edited (0 for none) and whether its text changed.
  int FocusInput() const { return m_nFocusInput; }
  bool IsModified() const { return m_bModified; }

 protected:
  struct InputRow {
    int labelId;
    int editId;
  };
  // The page's inputs in the order the report lists them.
  virtual const std::vector<InputRow>& Inputs() const = 0;
  // An input was edited: `text` is its new text, `previous` the one it had
  // when it got the focus.
  virtual void TakeInput(int id, const CString& previous, const CString& text) = 0;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  // Takes the value of an input that is still being edited.
  void TakePendingInput();
  bool IsInput(int id) const;
  CString GetText(int id) const;
  void SetText(int id, const CString& text);

  void OnInputSetFocus(UINT id);
  void OnInputChange(UINT id);
  void OnInputKillFocus(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  int m_nFocusInput = 0;
  bool m_bModified = false;
  CString m_strPrevious;
  std::vector<std::unique_ptr<CReckonaInputEdit>> m_edits;
};

namespace Reckona {

// The shared seawater inputs of both pages, made with the library's defaults.
nsTWLCalc::CReckona& SharedReckona();

// "%lf" of a text: true when it reads one number.
bool ReadNumber(const CString& text, double* value);

// The report file: the inputs as "label = text" lines, then the results as
// they stand, in a new unique file "RKC....tmp" of the program's own folder
// in the temporary folder (made for this user alone). Its path, or empty
// when it could not be written whole.
std::string WriteReportFile(const std::string& text);

// The viewer's command: TWLTempFileViewer of `programFolder` showing and
// deleting the report; the user's text viewer when the folder is unknown.
std::vector<std::string> ViewerArguments(const std::string& programFolder, const std::string& reportPath);

}  // namespace Reckona
