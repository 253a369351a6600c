// The calculator's resources: the two page templates, the About box, the
// splash window's picture and the program icon.
#include <mutex>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/mfc/Resources.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

namespace Reckona {
namespace {

// Both pages share this size, in dialog units rather than pixels. With a margin of 7 on each side,
// 286 remain for the introduction and the results box.
constexpr short kPageWidth = 300;
// Both results boxes end at 285, which leaves the same margin of 7 at the bottom: 156 + 129 and
// 178 + 107.
constexpr short kPageHeight = 292;
// Every input keeps the Enter key (its subclass turns it into Tab).
constexpr DWORD kInput = WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL;
// There is no tab stop, so Tab passes over the results; the lines need the multiline style.
constexpr DWORD kResults = WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

// Gathers a dialog in memory, item by item, and registers it under its number once it is complete.
class Template {
 public:
  Template(const char* caption, DWORD style, short cx, short cy) {
    t_.style = style | DS_SETFONT;
    t_.caption = caption;
    t_.cx = cx;
    t_.cy = cy;
  }
  // The order of the calls is also the order in which Tab visits the controls.
  Template& Add(const char* cls, int id, DWORD style, const std::string& text, short x, short y, short cx, short cy) {
    tw::mfc::AddDialogItem(t_, cls, id, style, text, x, y, cx, cy);
    return *this;
  }
  // A label on the left and its input on the right.
  Template& Input(int labelId, const char* label, int editId, short y) {
    // The label sits 2 units lower so that its text lines up with the text inside the bordered
    // box; it ends at 147, just before the input at 150.
    Add(WC_STATIC, labelId, SS_LEFT, label, 7, y + 2, 140, 10);
    return Add(WC_EDIT, editId, kInput, "", 150, y, 90, 13);
  }
  void Register(UINT id) { tw::mfc::AddDialogResource(id, t_); }

 private:
  DLGTEMPLATE t_;
};

// The pages are children of the sheet, and the caption given to the template becomes the text of
// the tab.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_3DLOOK;

void RegisterEos80Page() {
  Template p("EOS-80 (Practical Salinity)", kPageStyle, kPageWidth, kPageHeight);
  p.Add(WC_STATIC, IDC_EOS80_INTRO, SS_LEFT,
        "Use this tab to calculate properties of seawater based on the Equation of Seawater 1980 (EOS-80), which "
        "is a function of Practical Salinity (PSS-78)",
        7, 7, 286, 30);
  // The order must follow the control numbers from IDC_PRESSURE on, since the loop pairs them by
  // index alone.
  const char* const labels[] = {"pressure [dbar]",
                                "temperature [IPTS-68, deg C]",
                                "temperature [ITS-90, deg C]",
                                "Conductivity [S m^-1]",
                                "Practical Salinity [PSU]",
                                "reference pressure [dbar]",
                                "latitude [deg]"};
  // Rows are 16 apart: the last starts at 40 + 96 = 136 and its box ends at 149, clear of the
  // results at 156.
  for (int i = 0; i < 7; ++i)
    p.Input(IDC_EOS80_LABEL_FIRST + i, labels[i], IDC_PRESSURE + i, static_cast<short>(40 + 16 * i));
  p.Add(WC_EDIT, IDC_RESULTS, kResults, "", 7, 156, 286, 129);
  p.Register(IDD_EOS80);
}

void RegisterTeos10Page() {
  Template p("TEOS-10 (Absolute Salinity)", kPageStyle, kPageWidth, kPageHeight);
  p.Add(WC_STATIC, IDC_TEOS_INTRO, SS_LEFT,
        "Use this tab to calculate Absolute Salinity and other properties based on the 48-term expression for "
        "density as defined by the international Thermodynamic Equation of Seawater \xE2\x80\x93 2010 (TEOS-10)",
        7, 7, 286, 30);
  struct Row {
    const char* label;
    int id;
  };
  // These input numbers have gaps, so each is listed with its label; only the label controls are
  // numbered by the index.
  const Row rows[] = {{"Practical Salinity [PSU]", IDC_TEOS_SP},
                      {"temperature [ITS-90, deg C]", IDC_TEOS_T},
                      {"pressure [dbar]", IDC_TEOS_P},
                      {"reference pressure [dbar]", IDC_TEOS_PREF},
                      {"latitude [deg]", IDC_TEOS_LATITUDE},
                      {"longitude [deg E]", IDC_TEOS_LONGITUDE},
                      {"Absolute Salinity [g kg^-1]", IDC_TEOS_SA},
                      {"Reference Salinity [g kg^-1]", IDC_TEOS_SR},
                      {"saturation fraction", IDC_TEOS_SATURATION}};
  // Nine rows need the tighter step of 15: the last starts at 160 and its box ends at 173, above
  // the results at 178.
  for (int i = 0; i < 9; ++i)
    p.Input(IDC_TEOS_LABEL_FIRST + i, rows[i].label, rows[i].id, static_cast<short>(40 + 15 * i));
  // The calculator lists 21 results, more than fit into this height, hence the scroll bar that the
  // other page does without.
  p.Add(WC_EDIT, IDC_RESULTS, kResults | WS_VSCROLL, "", 7, 178, 286, 107);
  p.Register(IDD_TEOS10);
}

void RegisterAboutBox() {
  Template a("About Reckona III", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 235, 55);
  a.Add(WC_STATIC, IDC_ABOUT_ICON, SS_ICON, "", 11, 10, 21, 20);
  // Empty here because CAboutDlg writes the name and version when it opens; without SS_NOPREFIX an
  // ampersand in them would be taken as a shortcut mark.
  a.Add(WC_STATIC, IDC_ABOUT_VERSION, SS_LEFT | SS_NOPREFIX, "", 40, 10, 119, 8);
  // The number -1 marks a control that no code addresses.
  a.Add(WC_STATIC, -1, SS_LEFT, "Copyright (C) 2013 Tarnwell", 40, 25, 119, 8);
  a.Add(WC_BUTTON, IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, "OK", 178, 7, 50, 14);
  a.Register(IDD_ABOUTBOX);
}

}  // namespace

void RegisterResources() {
  static std::once_flag once;
  // Later calls do nothing, and a second thread calling meanwhile waits until the first has
  // registered everything.
  std::call_once(once, [] {
    RegisterEos80Page();
    RegisterTeos10Page();
    RegisterAboutBox();
    tw::mfc::AddIconResource(IDR_MAINFRAME, "Reckona III");
    tw::mfc::AddBitmapResource(IDB_SPLASH, "Reckona III", 606, 392);
  });
}

}  // namespace Reckona
