/*
 * Runs the dialog that turns an .asc upload into a .cnv file. The constructor lays the dialog out
 * in code for the instrument type current at that moment, and the input handlers keep the output
 * name in step with the input name. OnOK then works in a fixed order: it checks what was typed,
 * loads the conversion library, settles an output name that may be written, calls the entry point
 * for the type and reports its result. The outcome stays readable through Result and Called after
 * the dialog has closed.
 */
#include "classic/portalk/main/frmConvert.h"

#include <cerrno>
#include <cstring>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/main/ConvertNames.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"
#include "platform/os/Files.h"

namespace portalk {

BEGIN_MESSAGE_MAP(frmConvert, CDynDlg)
  ON_BN_CLICKED(cmdBrowse, &frmConvert::OnBrowse)
  ON_BN_CLICKED(chkPressOrDepth, &frmConvert::OnCheck)
  ON_EN_CHANGE(txtInput, &frmConvert::OnInputChange)
END_MESSAGE_MAP()

namespace {

// OnOK has a library call for these three types. A type added here needs a branch of its own
// there, because the last branch takes whatever is neither TWL81 nor TWL83.
bool Convertible(const std::string& type) { return type == "TWL81" || type == "TWL83" || type == "TWL83IM"; }

}  // namespace

frmConvert::frmConvert(frmMDI& main, CWnd* parent) : main_(main), type_(main.CurInstrument->InstrType()) {
  CBuildDlg b(2048, 1024);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Convert - Input and Output files");
  b.SetMargins(8, 8);
  const DWORD label = WS_VISIBLE | SS_LEFT;
  const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  b.SetControl(lblInput, WC_STATIC, label, "Please enter the input file name [.ASC]:", 200, 10);
  b.SetX(8, lblInput);
  b.SetY(8, lblInput);
  b.SetControl(txtInput, WC_EDIT, edit, "", 200, 12);
  b.PosBelow(txtInput, lblInput, 2, CBuildDlg::kAlignLeft);
  b.SetControl(cmdBrowse, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Browse", 50, 14);
  b.PosRight(cmdBrowse, txtInput, 6, CBuildDlg::kAlignTop);
  b.SetControl(lblOutput, WC_STATIC, label, "Please enter the output file name [.CNV]:", 200, 10);
  b.PosBelow(lblOutput, txtInput, 8, CBuildDlg::kAlignLeft);
  b.SetControl(txtOutput, WC_EDIT, edit, "", 200, 12);
  b.PosBelow(txtOutput, lblOutput, 2, CBuildDlg::kAlignLeft);
  const char* check = type_ == "TWL81" ? "Insert deployment pressure" : "Convert pressure to depth";
  b.SetControl(chkPressOrDepth, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, check, 200, 12);
  b.PosBelow(chkPressOrDepth, txtOutput, 8, CBuildDlg::kAlignLeft);
  // The label starts empty and OnCheck gives it one of these two prompts later, so its width is
  // measured from the longer one now; the value field is placed to its right.
  const int value = b.FindMaxExtent({"Please enter the deployment pressure in decibars",
                                     "Please Enter Latitude for depth calculation"}) + 6;
  b.SetControl(lblValue, WC_STATIC, SS_LEFT, "", value, 10);
  b.PosBelow(lblValue, chkPressOrDepth, 6, CBuildDlg::kAlignLeft);
  b.SetControl(txtUserPressure, WC_EDIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, "0.0", 50, 12);
  b.PosRight(txtUserPressure, lblValue, 4, CBuildDlg::kAlignTop);
  b.SetControl(chkJulian, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Start new year at Julian time 0",
               200, 12);
  b.PosBelow(chkJulian, lblValue, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, chkJulian, 10, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 6, CBuildDlg::kAlignTop);
  m_pParentWnd = parent;
  SetTemplate(b);
}

std::string frmConvert::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text.str();
}

// A control that does not exist counts as unchecked.
bool frmConvert::Checked(int id) const {
  const CWnd* control = GetDlgItem(id);
  return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void frmConvert::Show(int id, bool shown) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL frmConvert::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetDlgItemText(txtInput, "");
  SetDlgItemText(txtOutput, "");
  SetDlgItemText(txtUserPressure, "0.0");
  Show(lblValue, false);
  Show(txtUserPressure, false);
  return TRUE;
}

void frmConvert::OnCheck() {
  const bool checked = Checked(chkPressOrDepth);
  if (checked)
    SetDlgItemText(lblValue, type_ == "TWL81" ? "Please enter the deployment pressure in decibars"
                                              : "Please Enter Latitude for depth calculation");
  Show(lblValue, checked);
  Show(txtUserPressure, checked);
}

void frmConvert::OnInputChange() {
  // Setting the input text from OnBrowse raises this change notice too. The flag skips it, because
  // a browsed name gets its output name from ChosenConvertedName, while a typed one gets it from
  // ConvertedName.
  if (browsing_) return;
  const std::string input = Text(txtInput);
  SetDlgItemText(txtOutput, input.empty() ? "" : ConvertedName(input).c_str());
}

void frmConvert::OnBrowse() {
  std::string chosen;
  if (!main_.AskFile("Select .ASC file to open", "Datafile (*.asc)|*.asc", chosen)) return;
  browsing_ = true;
  SetDlgItemText(txtInput, chosen.c_str());
  browsing_ = false;
  SetDlgItemText(txtOutput, ChosenConvertedName(chosen).c_str());
  // The folder just used becomes the program's data path, which is part of the settings written by
  // the main window's SaveIniFile.
  main_.Program().DataPath = tw::os::FolderOfPath(chosen);
  SetDlgItemText(txtUserPressure, "0.0");
}

void frmConvert::OnOK() {
  const std::string input = Text(txtInput);
  std::string output = Text(txtOutput);
  if (output.empty()) {
    AfxMessageBox("No output file name entered", MB_OK);
    return;
  }
  if (input.empty()) {
    AfxMessageBox("No input file entered", MB_OK);
    return;
  }
  if (!tw::os::FileExists(input)) {
    AfxMessageBox("Input file not found", MB_OK);
    return;
  }
  // type_ was fixed in the constructor, so nothing typed here could make the conversion possible.
  // That is why this check ends the dialog, while the checks on the names leave it open.
  if (!Convertible(type_)) {
    AfxMessageBox(("Conversion is for the uploads of the TWL81, TWL83 and TWL83IM; the instrument is a " + type_ + ".")
                      .c_str(),
                  MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  const std::string valueText = Text(txtUserPressure);
  // Text that IsNumeric refuses counts as 0.0, the value the field starts with. The number is a
  // pressure in decibars for a TWL81 and a latitude for the other two types.
  const double value = classic::IsNumeric(valueText) ? classic::Val(valueText) : 0.0;
  // A latitude off the globe would give every depth of the file wrong.
  if (type_ != "TWL81" && (value < -90.0 || value > 90.0)) {
    AfxMessageBox(("The latitude " + valueText + " is not one of -90 to 90 degrees.").c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string reason;
  CPortalkConv& library = CPortalkConv::Instance();
  // Loaded before the output name is settled, so nobody is asked about overwriting a file when no
  // conversion can run.
  if (!library.Load(&reason)) {
    AfxMessageBox(("Can't load the conversion library " + CPortalkConv::FileName() + ": " + reason).c_str(), MB_OK);
    return;
  }
  const auto chooseName = [this](std::string& name) {
    return main_.AskFile("", "Datafile (*.cnv)|*.cnv", name);
  };
  // Repeats until the name is free or overwriting is accepted. A new name goes through
  // ChosenConvertedName and is tested again, so choosing a second existing file asks once more.
  while (tw::os::FileExists(output)) {
    classic::frmFileExists exists(output, "New Name", chooseName, this);
    const auto choice = exists.Ask();
    if (choice == classic::frmFileExists::EChoice::kOverWrite) break;
    if (choice == classic::frmFileExists::EChoice::kCancel) {
      EndDialog(IDCANCEL);
      return;
    }
    if (choice == classic::frmFileExists::EChoice::kNewName) output = ChosenConvertedName(exists.FName());
  }
  const int16_t julianWrap = Checked(chkJulian) ? 1 : 0;
  int error = 0;
  {
    CWaitCursor wait;
    // Cleared first, so that a nonzero errno after the call comes from this conversion. It is
    // copied right after the call, before the message boxes below can change it.
    errno = 0;
    if (type_ == "TWL81")
      result_ = library.Convert81(input.c_str(), output.c_str(), julianWrap, 0, value);
    else if (type_ == "TWL83")
      result_ = library.Convert83(input.c_str(), output.c_str(), julianWrap, value);
    else
      result_ = library.Convert83IM(input.c_str(), output.c_str(), julianWrap, value);
    error = errno;
    called_ = true;
  }
  // A result outside -1 to -4 closes the dialog without a message. Results -1, -3 and -4 are
  // reported and then close it with IDOK too, so IDOK alone does not say that scans were
  // converted; Result does.
  switch (result_) {
    case -1: AfxMessageBox("Can't open the input file", MB_OK); break;
    case -2:
      // The file and why, and the dialog stays with what was typed: another
      // name or folder is all it takes.
      AfxMessageBox(("Can't open the output file\n\n" + output + (error ? "\n" + std::string(std::strerror(error)) : ""))
                        .c_str(),
                    MB_OK | MB_ICONERROR);
      SetDlgItemText(txtOutput, output.c_str());
      return;
    case -3: AfxMessageBox("Input file improperly formed, can't find the start line", MB_OK); break;
    case -4: AfxMessageBox("No data in the input file", MB_OK); break;
    default: break;
  }
  EndDialog(IDOK);
}

}  // namespace portalk
