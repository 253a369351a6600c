#pragma once
// "Load XML Command File": the user picks a command-set file, one of the
// firmware versions it lists and, in the programs that address their
// instrument, the prefix sent before each command. The file is checked with
// the quick XML parser as it is chosen.
#include <memory>
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "terminal/link/CommandFileEventHandler.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandSetChoice.h"

namespace TWTerminal {

class CLoadCommandFileDialog;

// Checks the file's structure by nesting level and lists its firmware
// versions in the dialog.
class CLoadCommandFileDialog_EventHandler : public CCommandFileEventHandler {
 public:
  explicit CLoadCommandFileDialog_EventHandler(CLoadCommandFileDialog& dialog) : m_dialog(dialog) {}
  // Raises the first missing element's failure.
  void CheckComplete() const;

  int m_nRootElements = 0;
  int m_nCommandSets = 0;
  int m_nIdentifiers = 0;
  int m_nFirmwareVersions = 0;
  int m_nCommandGroups = 0;
  int m_nCommands = 0;

 private:
  void start_TWLInstrumentCommandFile(CXMLAttributeList& attributes) override;
  void end_TWLInstrumentCommandFile() override;
  void end_TWLInstrumentCommandSet() override;
  void end_InstrumentIdentifier() override;
  void end_FirmwareVersion() override;
  void end_CommandGroup() override;
  void end_InstrumentCommand() override;
  void OnStartTagNotSupported(CXMLAttributeList&) override {}
  void OnTagMisMatch(const std::string& found, const std::string& expected) override;
  void OnStackEmptyError(const std::string& found) override;

  CLoadCommandFileDialog& m_dialog;
};

class CLoadCommandFileDialog : public CDynDlg, public CCommandFileSource {
 public:
  enum {
    IDC_HELP_BUTTON = 301,
    IDC_FIRMWARE_LIST = 302,
    IDC_FILE_FIELD = 303,
    IDC_SELECT = 304,
    IDC_NO_PREFIX = 305,
    IDC_PREFIX_EXCLAMATION = 306,
    IDC_PREFIX_HASH = 307,
    IDC_FILE_BOX = 308,
    IDC_FIRMWARE_BOX = 309,
    IDC_PREFIX_BOX = 310,
  };
  static constexpr UINT kHelpTopic = 300;

  // The file dialog, then this dialog; IDOK when params were filled, anything
  // else leaves them as they were.
  static int DisplayLoadCommandFileDialog(SCommandFileParams& params, CWnd* parent);
  // Fills the path, folder, file name and alias on OK; the dialog's result.
  static int PresentFileDialog(SCommandFileParams& params);
  // The target's name from the file name: "ABC_CommandSet.xml" gives "ABC Commands".
  static int ConstructAlias(SCommandFileParams& params, const char* fileName);
  static void BuildDialogResource(CBuildDlg& builder, int prefixChoice);

  CLoadCommandFileDialog(CBuildDlg& builder, SCommandFileParams& params, CWnd* parent);
  ~CLoadCommandFileDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override {}

  void AddFirmwareVersion(const std::string& version);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  bool RootSeen() const override { return m_pHandler && m_pHandler->m_nRootElements > 0; }
  void OnButtonSelectPath();
  void OnButtonHelp();
  void FillListBox();
  void OnParseFailed();
  void VariablesToControls();
  void ReleaseControls();

  std::unique_ptr<CLoadCommandFileDialog_EventHandler> m_pHandler;
  SCommandFileParams& m_params;
  CListBox* m_pFirmwareList = nullptr;
  CString m_strSelectedFirmware;
  CEdit* m_pFileField = nullptr;
  CString m_strPath;
  int m_bPrefixChoice;
};

}  // namespace TWTerminal
