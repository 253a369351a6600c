#pragma once
// The first-run setup: asked when the settings file could not be read, for
// the instrument type and the COM port. OK takes them (the main window
// stores them and writes the file); any other way of closing it ends the
// program.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace portalk {

class frmPortalkSetup : public CDynDlg {
 public:
  enum { kTypeLabel = 1001, kType = 1002, kPortLabel = 1003, kPort = 1004, kText = 1005 };
  explicit frmPortalkSetup(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The texts of the two lists as they stood at OK.
  const std::string& ChosenType() const { return type_; }
  const std::string& ChosenPort() const { return port_; }

  static const char* const kExplanation;

 private:
  std::string type_, port_;
};

}  // namespace portalk
