/*
 * Builds, runs and reads back three modal dialogs that edit a plot setup in place: print options,
 * file or clipboard output options, and process options. Each Disp function at the end fills a
 * template, constructs the dialog on it and runs it; OnInitDialog then loads the controls from the
 * setup, OnCommand reacts to changes and OnOK stores the result. The print and output dialogs
 * share the helpers for the size rows, and both remember the size source last shown, so that typed
 * values are read from the boxes before another source replaces them. List positions serve
 * directly as the setup's values, so the order of the text tables matters.
 */
#include "processing/chartix/OutputOptionsDlgs.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"
#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/PlotSetupValues.h"

namespace {

// A modal frame with caption and system menu; the caption is set when the
// dialog opens.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The flags add up as 0x80000000 + 0x10000000 + 0x00C00000 + 0x00080000 + 0x80. A change to the
// style above has to change this number too, or the build stops.
static_assert(kDialogStyle == 0x90C80080);
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// ES_AUTOHSCROLL lets a number longer than the 48 wide box be typed; without it the edit control
// takes no more text than fits.
constexpr DWORD kBoxStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = WS_VISIBLE | SS_LEFT;
// Where each dialog pins its first control. The others are placed from a control set before them,
// so a change here moves the whole layout.
constexpr int kFirstX = 8, kFirstY = 8;

void StartTemplate(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, "");
  b.SetMargins(8, 6);
}

void AddLabel(CBuildDlg& b, UINT id, LPCSTR text, int width) {
  b.SetControl(id, WC_STATIC, kLabelStyle, text, width, 12);
}
void AddBox(CBuildDlg& b, UINT id) { b.SetControl(id, WC_EDIT, kBoxStyle, "", 48, 12); }
// The width is measured from the text, with 20 more for the check square and its gap, so a longer
// text needs no other change.
void AddCheckBox(CBuildDlg& b, UINT id, LPCSTR text) {
  b.SetControl(id, WC_BUTTON, kCheckStyle, text, b.FindExtent(text) + 20, 10);
}

// Cancel `gap` below `below` with its right edge on that of `rightEdge`, OK
// 4 to its left.
void AddOkCancel(CBuildDlg& b, UINT below, int gap, UINT rightEdge) {
  // GetX and GetWidth are read at once, so `rightEdge` must already have its final place and
  // width. With `rightEdge` at x 100 and 80 wide, its right edge is 180: Cancel starts at 180 - 40
  // = 140, and OK, also 40 wide, ends at 136 and starts at 96.
  b.SetControl(IDCANCEL, WC_BUTTON, kButtonStyle, "Cancel", 40, 14);
  b.PosBelow(IDCANCEL, below, gap, CBuildDlg::kAlignKeep);
  b.SetX(b.GetX(rightEdge) + b.GetWidth(rightEdge) - 40, IDCANCEL);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

bool IsChecked(const CWnd* dialog, UINT id) { return dialog->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
// Any nonzero setup flag counts as on. Setting the check from code sends no BN_CLICKED, so a
// caller must itself update the controls that depend on the box.
void SetChecked(CWnd* dialog, UINT id, int on) {
  dialog->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

// Only the width comes from the table here: the widest text plus 20. The texts themselves are
// added in OnInitDialog, which has to use the same table or they may not fit.
void AddList(CBuildDlg& b, UINT id, const SValueTable& table) {
  const int width = b.FindMaxExtent(table.texts, table.count) + 20;
  b.SetComboBox(id, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, width, 40);
}

// The position in the list counted from 0, or CB_ERR (-1) when nothing is selected.
int Selection(const CWnd* dialog, UINT id) {
  return static_cast<int>(dialog->SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL));
}
// CB_SETCURSEL sends no CBN_SELCHANGE, so selecting from code never runs the dialogs' change
// handlers. That is why the callers refresh the labels themselves, and why a format can be put
// back without asking the user again.
void Select(CWnd* dialog, UINT id, int index) {
  dialog->SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(index));
}

// The size source and the size of an output: the source list, the units
// line, the size shown as text for the plot window's or the File Setup
// page's size, and the boxes for a size typed in. The print and the output
// dialog lay it out alike under their own identifiers.
constexpr UINT kSourceLabel = 202, kWidthLabel = 203, kHeightLabel = 204;
// A position in kSizeSourceTable, as are the bare 0 (the plot window) and 1 (the File Setup page)
// tested below. Reordering that table would change the meaning of stored setups.
constexpr int kSourceEntered = 2;  // "Values Entered Below"

// The constants below fill this by position and all members are UINT, so two swapped identifiers
// would still compile and show one value in the other's place.
struct SSizeControls {
  UINT sourceList, unitsLine, widthLine, heightLine, widthBox, heightBox;
};

// The rows from the source list down, `gap` below `above`.
void AddSizeRows(CBuildDlg& b, const SSizeControls& c, UINT above, int gap, int labelWidth) {
  AddLabel(b, kSourceLabel, "Size determined by", labelWidth);
  b.PosBelow(kSourceLabel, above, gap, CBuildDlg::kAlignLeft);
  AddList(b, c.sourceList, kSizeSourceTable);
  b.PosRight(c.sourceList, kSourceLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(c.unitsLine, WC_STATIC, kLabelStyle, "", 120, 12);
  // The two text lines and the two label and box rows both start 6 below the units line and have
  // the same heights and gaps, so they lie on top of each other. ShowSizeSource keeps one set
  // hidden; a change to one set's spacing must be made to the other as well.
  b.PosBelow(c.unitsLine, kSourceLabel, 8, CBuildDlg::kAlignLeft);
  b.SetControl(c.widthLine, WC_STATIC, kLabelStyle, "", 120, 12);
  b.PosBelow(c.widthLine, c.unitsLine, 6, CBuildDlg::kAlignLeft);
  b.SetControl(c.heightLine, WC_STATIC, kLabelStyle, "", 120, 12);
  b.PosBelow(c.heightLine, c.widthLine, 6, CBuildDlg::kAlignLeft);
  AddLabel(b, kWidthLabel, "Width", labelWidth);
  b.PosBelow(kWidthLabel, c.unitsLine, 6, CBuildDlg::kAlignLeft);
  AddBox(b, c.widthBox);
  b.PosRight(c.widthBox, kWidthLabel, 4, CBuildDlg::kAlignTop);
  AddLabel(b, kHeightLabel, "Height", labelWidth);
  b.PosBelow(kHeightLabel, kWidthLabel, 6, CBuildDlg::kAlignLeft);
  AddBox(b, c.heightBox);
  b.PosRight(c.heightBox, kHeightLabel, 4, CBuildDlg::kAlignTop);
  // Placed below the height text line, which shares its row with the height box, so the buttons
  // clear whichever of the two is showing.
  AddOkCancel(b, c.heightLine, 8, c.sourceList);
  b.SetMarginsCombo(12);
}

// A size typed in shows the labels and boxes; any other source its size as
// the two lines of text.
void ShowSizeSource(CWnd* dialog, const SSizeControls& c, int source) {
  const int typed = source == kSourceEntered ? SW_SHOW : SW_HIDE;
  const int shown = source == kSourceEntered ? SW_HIDE : SW_SHOW;
  // The windows are used without a null test, so every identifier in `c` must have been put into
  // the template by AddSizeRows.
  for (UINT id : {c.widthLine, c.heightLine}) dialog->GetDlgItem(static_cast<int>(id))->ShowWindow(shown);
  for (UINT id : {kWidthLabel, c.widthBox, kHeightLabel, c.heightBox})
    dialog->GetDlgItem(static_cast<int>(id))->ShowWindow(typed);
}

// Real sizes are shown with six decimals, 6.5 as "Width = 6.500000". The overload below takes
// whole pixels, 640 as "Width = 640"; the argument types choose between them.
void ShowSizeLines(CWnd* dialog, const SSizeControls& c, double width, double height) {
  char text[64];
  std::snprintf(text, sizeof text, "Width = %lf", width);
  dialog->SetDlgItemText(static_cast<int>(c.widthLine), text);
  std::snprintf(text, sizeof text, "Height = %lf", height);
  dialog->SetDlgItemText(static_cast<int>(c.heightLine), text);
}

void ShowSizeLines(CWnd* dialog, const SSizeControls& c, int width, int height) {
  char text[64];
  std::snprintf(text, sizeof text, "Width = %d", width);
  dialog->SetDlgItemText(static_cast<int>(c.widthLine), text);
  std::snprintf(text, sizeof text, "Height = %d", height);
  dialog->SetDlgItemText(static_cast<int>(c.heightLine), text);
}

// The typed size (OutputOptions.h).
bool TakeRealSize(CWnd* dialog, const SSizeControls& c, double& width, double& height) {
  // The leading :: picks the function that takes the two boxes. The sizes go in as well as out: a
  // stored 3.93700787 is shown by "%g" as 3.93701, and if that text is untouched the stored digits
  // stay. Callers therefore pass the value the box was filled from, not a fresh variable.
  return ::TakeRealSize(dialog->GetDlgItem(static_cast<int>(c.widthBox)),
                        dialog->GetDlgItem(static_cast<int>(c.heightBox)), width, height);
}

bool TakePixelSize(CWnd* dialog, const SSizeControls& c, int& width, int& height) {
  return ::TakePixelSize(dialog->GetDlgItem(static_cast<int>(c.widthBox)),
                         dialog->GetDlgItem(static_cast<int>(c.heightBox)), width, height);
}

// "Units are in millimeters": the unit's name, its first letter lowered.
std::string UnitsLine(int units) {
  // An empty name gives a blank instead of a letter, and `name + 1` is not read past its end. The
  // cast to unsigned char is needed because tolower is undefined for negative char values.
  const char* name = kOutputUnitsTable.Text(units);
  char text[64];
  std::snprintf(text, sizeof text, "Units are in %c%s", *name ? std::tolower(static_cast<unsigned char>(*name)) : ' ',
                *name ? name + 1 : "");
  return text;
}

// The plot window's client area in pixels.
SIZE ViewPixels(const CWnd* plotWindow) {
  RECT client{};
  // The rectangle starts as zeros, so a null plot window, or one without a handle, gives 0 by 0.
  if (plotWindow != nullptr && plotWindow->m_hWnd != nullptr) ::GetClientRect(plotWindow->m_hWnd, &client);
  return {client.right - client.left, client.bottom - client.top};
}

// The plot window's client area at the screen's pixels per millimetre, in
// the units.
void ViewSizeInUnits(const CWnd* plotWindow, int units, double* width, double* height) {
  // Pixels are divided by pixels per millimetre and then converted: 400 pixels at 4 per millimetre
  // are 100 mm, or 3.937008 inches. A scale that is not positive gives 0 instead of a division by
  // zero.
  const SIZE pixels = ViewPixels(plotWindow);
  double horizontal = 0.0, vertical = 0.0;
  chartix::GetPixelsPerMillimetre(plotWindow != nullptr ? plotWindow->m_hWnd : nullptr, &horizontal, &vertical);
  *width = ConvertUnits(kUnitsMillimetres, units, horizontal > 0 ? pixels.cx / horizontal : 0.0);
  *height = ConvertUnits(kUnitsMillimetres, units, vertical > 0 ? pixels.cy / vertical : 0.0);
}

// Print options.
enum : UINT {
  IDC_PRINT_HEIGHT = 301, IDC_PRINT_HEIGHT_LINE = 302, IDC_PRINT_ORIENTATION = 303, IDC_PRINT_FULL_PAGE = 304,
  IDC_PRINT_SOURCE = 305, IDC_PRINT_UNITS = 306, IDC_PRINT_WIDTH = 307, IDC_PRINT_WIDTH_LINE = 308,
};
constexpr SSizeControls kPrintSize{IDC_PRINT_SOURCE,     IDC_PRINT_UNITS, IDC_PRINT_WIDTH_LINE,
                                   IDC_PRINT_HEIGHT_LINE, IDC_PRINT_WIDTH, IDC_PRINT_HEIGHT};

// File and clipboard output options.
enum : UINT {
  // Identifiers need to differ only within one dialog, so the numbers from 301 are used again here
  // with other meanings. A helper shared by two dialogs must get them through SSizeControls.
  IDC_OUTPUT_FORMAT = 301, IDC_OUTPUT_HEIGHT = 302, IDC_OUTPUT_HEIGHT_LINE = 303, IDC_OUTPUT_SOURCE = 304,
  IDC_OUTPUT_UNITS = 305, IDC_OUTPUT_WIDTH = 306, IDC_OUTPUT_WIDTH_LINE = 307,
};
constexpr SSizeControls kOutputSize{IDC_OUTPUT_SOURCE,      IDC_OUTPUT_UNITS, IDC_OUTPUT_WIDTH_LINE,
                                    IDC_OUTPUT_HEIGHT_LINE, IDC_OUTPUT_WIDTH, IDC_OUTPUT_HEIGHT};
// Any other format is handled as a bitmap throughout the output dialog.
constexpr int kFormatMetafile = 0, kFormatJpeg = 1;

// Process options.
enum : UINT {
  IDC_PROCESS_HELP = 301, IDC_PROCESS_LIFT_PEN = 302, IDC_PROCESS_BAD_SCANS = 303, IDC_PROCESS_TO_END = 304,
  IDC_PROCESS_SCANS = 305, IDC_PROCESS_SKIP_START = 306, IDC_PROCESS_SKIP_BETWEEN = 307,
};
constexpr UINT kProcessHelpTopic = 1288;

}  // namespace

// Print options.

void CPrintOptionsDlg::BuildTemplate(CBuildDlg& b) {
  StartTemplate(b);
  // Measured on the size rows' label and used for the first row too, so that the lists and boxes
  // stand in one column.
  const int labelWidth = b.FindExtent("Size determined by") + 8;
  AddLabel(b, 201, "Orientation", labelWidth);
  b.SetX(kFirstX, 201);
  b.SetY(kFirstY, 201);
  AddList(b, IDC_PRINT_ORIENTATION, kOrientationTable);
  b.PosRight(IDC_PRINT_ORIENTATION, 201, 4, CBuildDlg::kAlignTop);
  AddCheckBox(b, IDC_PRINT_FULL_PAGE, "Print full page");
  b.PosBelow(IDC_PRINT_FULL_PAGE, 201, 6, CBuildDlg::kAlignLeft);
  AddSizeRows(b, kPrintSize, IDC_PRINT_FULL_PAGE, 8, labelWidth);
}

CPrintOptionsDlg::CPrintOptionsDlg(CBuildDlg& builder, CWnd* plotWindow, CChartixPsu& setup)
    : CDynDlg(builder, plotWindow),
      m_pPlotWindow(plotWindow),
      m_Setup(setup),
      m_PrintOptions(setup.m_PrintOptionsView),
      m_nSizeFrom(setup.m_PrintSizeFrom),
      m_Width(setup.m_PrintOptionsView.m_OutputWidth),
      m_Height(setup.m_PrintOptionsView.m_OutputHeight) {}

// The order matters: UpdateLabels reads the source list and, when the stored source is the typed
// one, the boxes as well, so all of these must be filled first. The boxes are filled for the other
// sources too, so that switching to typed values later starts from the stored size.
BOOL CPrintOptionsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetWindowText("Print Output Options");
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_PRINT_ORIENTATION)), kOrientationTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_PRINT_SOURCE)), kSizeSourceTable);
  TWUtility::DoubleToEdit(m_Width, GetDlgItem(IDC_PRINT_WIDTH), "%g");
  TWUtility::DoubleToEdit(m_Height, GetDlgItem(IDC_PRINT_HEIGHT), "%g");
  Select(this, IDC_PRINT_ORIENTATION, m_PrintOptions.m_Orientation);
  Select(this, IDC_PRINT_SOURCE, m_Setup.m_PrintSizeFrom);
  UpdateLabels();
  SetChecked(this, IDC_PRINT_FULL_PAGE, m_PrintOptions.m_PrintFullPage);
  EnableControls();
  return TRUE;
}

// The boxes are switched only while the typed source is selected. That is enough because the
// source list is itself disabled while full page is on: the source cannot change in between, so
// boxes disabled by the check are enabled again when it is cleared.
void CPrintOptionsDlg::EnableControls() {
  // A full page has no size of its own.
  const BOOL sized = !IsChecked(this, IDC_PRINT_FULL_PAGE);
  GetDlgItem(IDC_PRINT_SOURCE)->EnableWindow(sized);
  if (Selection(this, IDC_PRINT_SOURCE) == kSourceEntered) {
    GetDlgItem(IDC_PRINT_WIDTH)->EnableWindow(sized);
    GetDlgItem(IDC_PRINT_HEIGHT)->EnableWindow(sized);
  }
}

void CPrintOptionsDlg::UpdateLabels() {
  // The plot window's print size is in the File Setup print record's units.
  const int units = m_Setup.m_PrintSetup.m_OutputUnits;
  // The string from UnitsLine is a temporary that lives until the end of this statement; keeping
  // its c_str() in a variable for later use would leave a dangling pointer.
  SetDlgItemText(IDC_PRINT_UNITS, UnitsLine(units).c_str());
  if (m_nSizeFrom == kSourceEntered) {
    // Leaving the typed size: a refused box ends the update here, with the
    // size shown as it was.
    if (!TakeRealSize(this, kPrintSize, m_Width, m_Height)) return;
  }
  // Up to here m_nSizeFrom is the source being left, and from here the one now selected. Going
  // from 2 to 0 first takes the boxes into m_Width and m_Height, then shows the window's size.
  // After a refusal it stays 2, so the next change tests the boxes again.
  m_nSizeFrom = Selection(this, IDC_PRINT_SOURCE);
  if (m_nSizeFrom == 0) {
    double width = 0.0, height = 0.0;
    ViewSizeInUnits(m_pPlotWindow, units, &width, &height);
    ShowSizeLines(this, kPrintSize, width, height);
  } else if (m_nSizeFrom == 1) {
    ShowSizeLines(this, kPrintSize, m_Setup.m_PrintSetup.m_OutputWidth, m_Setup.m_PrintSetup.m_OutputHeight);
  }
  ShowSizeSource(this, kPrintSize, m_nSizeFrom);
}

// m_PrintOptions refers to the setup's own record, so these lines change the setup at once. The
// boxes are read afresh into that record, not taken from m_Width and m_Height, and only for the
// typed source; otherwise the typed size stored earlier is kept.
void CPrintOptionsDlg::OnOK() {
  m_PrintOptions.m_Orientation.SetValue(Selection(this, IDC_PRINT_ORIENTATION));
  m_PrintOptions.m_PrintFullPage = IsChecked(this, IDC_PRINT_FULL_PAGE) ? 1 : 0;
  m_Setup.m_PrintSizeFrom.SetValue(Selection(this, IDC_PRINT_SOURCE));
  if (m_Setup.m_PrintSizeFrom == kSourceEntered &&
      !TakeRealSize(this, kPrintSize, m_PrintOptions.m_OutputWidth, m_PrintOptions.m_OutputHeight))
    return;
  CDynDlg::OnOK();
}

BOOL CPrintOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_PRINT_FULL_PAGE && code == BN_CLICKED) {
    EnableControls();
    return TRUE;
  }
  if (id == IDC_PRINT_SOURCE && code == CBN_SELCHANGE) {
    UpdateLabels();
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

// File and clipboard output options.

void COutputOptionsDlg::BuildTemplate(CBuildDlg& b) {
  StartTemplate(b);
  const int labelWidth = b.FindExtent("Size determined by") + 8;
  AddLabel(b, 201, "Data format", labelWidth);
  b.SetX(kFirstX, 201);
  b.SetY(kFirstY, 201);
  AddList(b, IDC_OUTPUT_FORMAT, kDataFormatTable);
  b.PosRight(IDC_OUTPUT_FORMAT, 201, 4, CBuildDlg::kAlignTop);
  AddSizeRows(b, kOutputSize, 201, 8, labelWidth);
}

// m_View is bound by reference to one of the setup's two views, and m_Working is copied from it.
// Members are initialised in the order of their declaration, so m_View must stay declared before
// m_Working.
COutputOptionsDlg::COutputOptionsDlg(CBuildDlg& builder, CWnd* plotWindow, CChartixPsu& setup, int fileFlag)
    : CDynDlg(builder, plotWindow),
      m_pPlotWindow(plotWindow),
      m_Setup(setup),
      m_nFileFlag(fileFlag),
      m_View(fileFlag ? setup.m_FileOptionsView : setup.m_ClipOptionsView),
      m_Working(m_View) {}

BOOL COutputOptionsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetWindowText(m_nFileFlag ? "File Output Options" : "Clipboard Output Options");
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FORMAT)), kDataFormatTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_SOURCE)), kSizeSourceTable);
  // Must come before Refresh, which takes the format from this list.
  Select(this, IDC_OUTPUT_FORMAT, m_View.m_DataFormat);
  Refresh();
  return TRUE;
}

// Loads the selected format's source and size from the view, not from the working copy;
// OnFormatChange has made the two agree before it calls this. The source list and boxes are filled
// before UpdateLabels because it reads them back when the source is the typed one.
void COutputOptionsDlg::Refresh() {
  m_nFormat = Selection(this, IDC_OUTPUT_FORMAT);
  if (m_nFormat == kFormatMetafile) {
    m_nSizeFrom = m_View.m_MetafileSizeFrom;
    m_Width = m_View.m_MetafileView.m_OutputWidth;
    m_Height = m_View.m_MetafileView.m_OutputHeight;
  } else {
    const bool jpeg = m_nFormat == kFormatJpeg;
    m_nSizeFrom = jpeg ? m_View.m_JpegSizeFrom : m_View.m_bitmapSizeFrom;
    const CFileOptions& size = jpeg ? m_View.m_JpegView : m_View.m_BitmapView;
    m_nWidth = size.m_OutputWidth;
    m_nHeight = size.m_OutputHeight;
  }
  Select(this, IDC_OUTPUT_SOURCE, m_nSizeFrom);
  if (m_nFormat == kFormatMetafile) {
    TWUtility::DoubleToEdit(m_Width, GetDlgItem(IDC_OUTPUT_WIDTH), "%g");
    TWUtility::DoubleToEdit(m_Height, GetDlgItem(IDC_OUTPUT_HEIGHT), "%g");
  } else {
    TWUtility::IntToEdit(m_nWidth, GetDlgItem(IDC_OUTPUT_WIDTH));
    TWUtility::IntToEdit(m_nHeight, GetDlgItem(IDC_OUTPUT_HEIGHT));
  }
  UpdateLabels();
}

void COutputOptionsDlg::UpdateLabels() {
  const bool metafile = m_nFormat == kFormatMetafile;
  // The plot window's metafile size is in the File Setup metafile record's units.
  const int units = m_Setup.m_MetafileSetup.m_OutputUnits;
  SetDlgItemText(IDC_OUTPUT_UNITS, metafile ? UnitsLine(units).c_str() : "Units are in pixels");
  // m_nFormat, not the list, decides how the boxes are read, since they still hold the values of
  // the format last shown: real numbers for a metafile, whole pixels for the others.
  if (m_nSizeFrom == kSourceEntered) {
    // Leaving the typed size: a refused box ends the update here, with the
    // size shown as it was.
    const bool taken = metafile ? TakeRealSize(this, kOutputSize, m_Width, m_Height)
                                : TakePixelSize(this, kOutputSize, m_nWidth, m_nHeight);
    if (!taken) return;
  }
  m_nSizeFrom = Selection(this, IDC_OUTPUT_SOURCE);
  if (m_nSizeFrom == 0) {
    if (metafile) {
      double width = 0.0, height = 0.0;
      ViewSizeInUnits(m_pPlotWindow, units, &width, &height);
      ShowSizeLines(this, kOutputSize, width, height);
    } else {
      const SIZE pixels = ViewPixels(m_pPlotWindow);
      // The casts are required: SIZE holds LONG values, for which the int and double overloads
      // would be equally good and the call ambiguous.
      ShowSizeLines(this, kOutputSize, static_cast<int>(pixels.cx), static_cast<int>(pixels.cy));
    }
  } else if (m_nSizeFrom == 1) {
    if (metafile) {
      ShowSizeLines(this, kOutputSize, m_Setup.m_MetafileSetup.m_OutputWidth, m_Setup.m_MetafileSetup.m_OutputHeight);
    } else {
      const CFileOptions& size = m_nFormat == kFormatJpeg ? m_Setup.m_JpegSetup : m_Setup.m_BitmapSetup;
      ShowSizeLines(this, kOutputSize, size.m_OutputWidth, size.m_OutputHeight);
    }
  }
  ShowSizeSource(this, kOutputSize, m_nSizeFrom);
}

// Writes only to the working copy, so a refusal leaves the view as it was. For format 1 with typed
// values 640 and 480, m_JpegSizeFrom becomes 2 and m_JpegView 640 by 480. For the other two
// sources the boxes are not read and the stored typed size stays.
bool COutputOptionsDlg::TakeEntries(int format) {
  CRange<int>& source = format == kFormatMetafile ? m_Working.m_MetafileSizeFrom
                        : format == kFormatJpeg   ? m_Working.m_JpegSizeFrom
                                                  : m_Working.m_bitmapSizeFrom;
  source.SetValue(Selection(this, IDC_OUTPUT_SOURCE));
  if (source != kSourceEntered) return true;
  if (format == kFormatMetafile) {
    CMetafileOptions& size = m_Working.m_MetafileView;
    return TakeRealSize(this, kOutputSize, size.m_OutputWidth, size.m_OutputHeight);
  }
  CFileOptions& size = format == kFormatJpeg ? m_Working.m_JpegView : m_Working.m_BitmapView;
  return TakePixelSize(this, kOutputSize, size.m_OutputWidth, size.m_OutputHeight);
}

// Runs when the list already shows the new format while m_nFormat and the boxes still belong to
// the old one, so the old entries are taken first.
void COutputOptionsDlg::OnFormatChange() {
  bool taken = false;
  // A refusal can arrive as false or as an exception. It is caught here so that both reach the
  // step that puts the list back; otherwise the list would name one format and the boxes hold
  // another's size.
  try {
    taken = TakeEntries(m_nFormat);
  } catch (CUserException* e) {
    e->Delete();  // the user was told
  }
  if (!taken) {
    // Back to the format whose entries were refused, so they can be put right.
    Select(this, IDC_OUTPUT_FORMAT, m_nFormat);
    return;
  }
  // Yes stores the sizes in the setup at once, and a later Cancel does not undo it; the setup's
  // data format still changes only on OK. Any other answer drops the changes from the working
  // copy, so that they cannot slip in with a later OK.
  if (m_Working != m_View) {
    char text[128];
    std::snprintf(text, sizeof text, "Do you what to save %s settings?", kDataFormatTable.Text(m_nFormat));
    if (MessageBox(text, "Options Were Changed", MB_YESNO | MB_ICONQUESTION) == IDYES)
      m_View = m_Working;
    else
      m_Working = m_View;
  }
  Refresh();
}

// The list and the boxes belong to the same format here, because OnFormatChange either reloads the
// boxes or puts the list back.
void COutputOptionsDlg::OnOK() {
  const int format = Selection(this, IDC_OUTPUT_FORMAT);
  if (!TakeEntries(format)) return;
  m_View = m_Working;
  // Must follow the copy: the working copy still holds the old data format and would overwrite the
  // new one.
  m_View.m_DataFormat.SetValue(format);
  CDynDlg::OnOK();
}

BOOL COutputOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_OUTPUT_FORMAT && code == CBN_SELCHANGE) {
    OnFormatChange();
    return TRUE;
  }
  if (id == IDC_OUTPUT_SOURCE && code == CBN_SELCHANGE) {
    UpdateLabels();
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

// Process options.

void CProcessOptionsDlg::BuildTemplate(CBuildDlg& b) {
  StartTemplate(b);
  // One width for the three labels, measured on this text, keeps the boxes in a column.
  const int labelWidth = b.FindExtent("Scans to skip between points") + 8;
  AddCheckBox(b, IDC_PROCESS_TO_END, "Process scans to end of file");
  b.SetX(kFirstX, IDC_PROCESS_TO_END);
  b.SetY(kFirstY, IDC_PROCESS_TO_END);
  struct Row {
    UINT label;
    LPCSTR text;
    UINT box;
    int gap;
  } rows[] = {{201, "Scans to process", IDC_PROCESS_SCANS, 6},
              {202, "Scans to skip at start", IDC_PROCESS_SKIP_START, 4},
              {203, "Scans to skip between points", IDC_PROCESS_SKIP_BETWEEN, 4}};
  // Each row hangs below the label of the row before it, the first below the check box. The check
  // box after the loop is tied to label 203, so a row added at the end must replace that number.
  UINT above = IDC_PROCESS_TO_END;
  for (const Row& row : rows) {
    AddLabel(b, row.label, row.text, labelWidth);
    b.PosBelow(row.label, above, row.gap, CBuildDlg::kAlignLeft);
    AddBox(b, row.box);
    b.PosRight(row.box, row.label, 4, CBuildDlg::kAlignTop);
    above = row.label;
  }
  AddCheckBox(b, IDC_PROCESS_BAD_SCANS, "Plot scans marked bad by loop edit");
  b.PosBelow(IDC_PROCESS_BAD_SCANS, 203, 6, CBuildDlg::kAlignLeft);
  AddCheckBox(b, IDC_PROCESS_LIFT_PEN, "Lift pen over bad data");
  b.PosBelow(IDC_PROCESS_LIFT_PEN, IDC_PROCESS_BAD_SCANS, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PROCESS_HELP, WC_BUTTON, kButtonStyle, "Help", 40, 14);
  b.PosBelow(IDC_PROCESS_HELP, IDC_PROCESS_LIFT_PEN, 8, CBuildDlg::kAlignLeft);
  // The same control and gap as for Help, so the three buttons share a row: Help at the left,
  // Cancel ending at the right edge of the number boxes.
  AddOkCancel(b, IDC_PROCESS_LIFT_PEN, 8, IDC_PROCESS_SKIP_BETWEEN);
}

CProcessOptionsDlg::CProcessOptionsDlg(CBuildDlg& builder, CChartixPsu& setup) : CDynDlg(builder), m_Setup(setup) {}

BOOL CProcessOptionsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetWindowText("Process Options");
  SetChecked(this, IDC_PROCESS_TO_END, m_Setup.m_ProcessScansToEnd);
  TWUtility::IntToEdit(m_Setup.m_ScansToProcess, GetDlgItem(IDC_PROCESS_SCANS));
  TWUtility::IntToEdit(m_Setup.m_SkipAtStart, GetDlgItem(IDC_PROCESS_SKIP_START));
  TWUtility::IntToEdit(m_Setup.m_SkipBetweenPoints, GetDlgItem(IDC_PROCESS_SKIP_BETWEEN));
  SetChecked(this, IDC_PROCESS_BAD_SCANS, m_Setup.m_PlotBadScans);
  SetChecked(this, IDC_PROCESS_LIFT_PEN, m_Setup.m_LiftPenOverBadData);
  // Needs the check box to be set already, as it reads the control and not the setup.
  EnableScansToProcess();
  return TRUE;
}

void CProcessOptionsDlg::EnableScansToProcess() {
  GetDlgItem(IDC_PROCESS_SCANS)->EnableWindow(!IsChecked(this, IDC_PROCESS_TO_END));
}

void CProcessOptionsDlg::OnOK() {
  // Each field goes into the setup as it is read; a refused box (the user
  // was told) keeps the dialog open.
  m_Setup.m_ProcessScansToEnd = IsChecked(this, IDC_PROCESS_TO_END) ? 1 : 0;
  // The tests stop at the first refused box. If the skip at the start is refused, the to-end flag
  // and the scan count are already in the setup, while the skip between points and the two flags
  // below keep their old values. The scan count is tested even when its box is disabled.
  if (!TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SCANS), m_Setup.m_ScansToProcess, 1, 0) ||
      !TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SKIP_START), m_Setup.m_SkipAtStart, 2, 0) ||
      !TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SKIP_BETWEEN), m_Setup.m_SkipBetweenPoints, 2, 0))
    return;
  m_Setup.m_PlotBadScans = IsChecked(this, IDC_PROCESS_BAD_SCANS) ? 1 : 0;
  m_Setup.m_LiftPenOverBadData = IsChecked(this, IDC_PROCESS_LIFT_PEN) ? 1 : 0;
  CDynDlg::OnOK();
}

BOOL CProcessOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_PROCESS_TO_END && HIWORD(wParam) == BN_CLICKED) {
    EnableScansToProcess();
    return TRUE;
  }
  // Help leaves the dialog open and stores nothing.
  if (id == IDC_PROCESS_HELP) {
    TWUtility::CHelp::LaunchHtmlHelp(kProcessHelpTopic, TWUtility::CHelp::kContext);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

// The template has to be complete before the dialog is constructed on the builder. The builder is
// declared first so that it outlives the dialog; the two functions below keep the same order.
void DispPrintOptionsDlg(CWnd* plotWindow, CChartixPsu& setup) {
  CBuildDlg builder(1024, 512);
  CPrintOptionsDlg::BuildTemplate(builder);
  CPrintOptionsDlg dialog(builder, plotWindow, setup);
  dialog.DoModal();
}

// `fileFlag` does not affect the template; it picks the view that is edited and the caption, any
// nonzero value meaning the file view.
void DispOutputOptionsDlg(CWnd* plotWindow, CChartixPsu& setup, int fileFlag) {
  CBuildDlg builder(1024, 512);
  COutputOptionsDlg::BuildTemplate(builder);
  COutputOptionsDlg dialog(builder, plotWindow, setup, fileFlag);
  dialog.DoModal();
}

void DispProcessOptionsDlg(CChartixPsu& setup) {
  CBuildDlg builder(1024, 512);
  CProcessOptionsDlg::BuildTemplate(builder);
  CProcessOptionsDlg dialog(builder, setup);
  dialog.DoModal();
}
