#pragma once
// The header entry dialog ("Enter Header Information"): a row for each
// non-empty prompt (its label sized to the longest one), the answer boxes
// beside them, and a box of comments. Cancel cancels.
#include <array>
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"

namespace classic {

class frmHeader : public CDynDlg {
 public:
  enum { lblPrompt = 1100, txtHeader = 1200, fraComment = 1300, txtComment = 1301 };
  // The 12 prompts; an empty one has no row.
  explicit frmHeader(const std::array<std::string, 12>& prompts, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool Ask();
  // Answer `i` (empty for a prompt without a row) and the comment's lines.
  const std::array<std::string, 12>& Answers() const { return answers_; }
  std::vector<std::string> CommentLines() const;

 private:
  std::array<std::string, 12> prompts_;
  std::array<std::string, 12> answers_;
  std::string comment_;
};

}  // namespace classic
