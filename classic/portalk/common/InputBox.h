#pragma once
// The input box of the classic forms: a prompt, a text box and OK and Cancel.
// OK gives the text as typed; Cancel, Escape and the close box give the empty
// text, as the forms expect. Headless with nobody at the screen it is
// cancelled at once.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace classic {

class CInputBox : public CDynDlg {
 public:
  enum { kPrompt = 1001, kText = 1002 };
  CInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
            CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const std::string& Answer() const { return answer_; }

 private:
  std::string default_;
  std::string answer_;
};

// Shows the box modally and returns what was typed, or the empty text.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText = {},
                     CWnd* parent = nullptr);

}  // namespace classic
