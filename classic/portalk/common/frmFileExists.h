#pragma once
// The file-exists window of the classic programs: "<path> already exists"
// (its title, and again in its body) with OverWrite, New Name (or Append, as
// the caller captions it) and Cancel.
// New Name asks the program's file dialog for another name; a cancelled file
// dialog leaves the window open with nothing chosen.
#include <functional>
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace classic {

class frmFileExists : public CDynDlg {
 public:
  enum { lblQuestion = 1000, cmdOverWrite = 1001, CmdNewName = 1002, cmdCancel = IDCANCEL };
  enum class EChoice { kNone, kOverWrite, kAppend, kNewName, kCancel };

  // `chooseName` runs the program's file dialog: the chosen path, "" for an
  // empty choice, nothing (false) when it was cancelled.
  using NameChooser = std::function<bool(std::string& path)>;
  frmFileExists(const std::string& path, const std::string& middleCaption, NameChooser chooseName,
                CWnd* parent = nullptr);

  // Shows it modally; the choice and, for New Name, the name.
  EChoice Ask();
  EChoice Choice() const { return choice_; }
  // Portalk's and PortalkAF's names for the results.
  bool OverWrite() const { return choice_ == EChoice::kOverWrite; }
  bool Append() const { return choice_ == EChoice::kAppend; }
  const std::string& FName() const { return name_; }
  bool Cancelled() const { return choice_ == EChoice::kCancel; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

 private:
  void OnOverWrite();
  void OnNewName();
  std::string middle_;
  NameChooser chooseName_;
  EChoice choice_ = EChoice::kNone;
  std::string name_;
  DECLARE_MESSAGE_MAP()
};

}  // namespace classic
