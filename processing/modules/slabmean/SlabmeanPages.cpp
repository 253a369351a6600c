/*
 * Checks an input file and edits the bin settings. CheckInputFile notes on the file page whether
 * the input holds pressure and depth; LoadControls reads those two flags to decide which bin types
 * to list, so the list fits an input only if the check ran before the load. Settings travel from
 * the setup to the controls in LoadControls and back in ReadControls. List positions shift with
 * the input, so a bin type is found by its text, both for storing it and for switching the surface
 * bin controls.
 */
#include "processing/modules/slabmean/SlabmeanPages.h"

#include <cstring>
#include <iterator>

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/slabmean/Slabmean.h"

namespace {

using P = CSlabmeanDataPage;
namespace R = SlabmeanRules;

// The index here is the type kept in the setup and its files, so existing entries must keep their
// places. The texts must stay distinct, because ChosenBinType turns a text back into its index. A
// new type also needs a place in kListOrder and a wider range rule in the setup.
const char* const kBinTypes[] = {"Pressure",      "Pressure, no interpolation", "Depth", "Scan number",
                                 "Time, seconds", "Time, hours",                "Depth, no interpolation"};
// Shows type 6 right after type 2, which keeps the two depth types together without renumbering
// them.
constexpr int kListOrder[] = {0, 1, 2, 6, 3, 4, 5};
// Here the list position is the stored cast value, 0 to 2, so the order is fixed.
const char* const kCasts[] = {"Upcast and downcast", "Downcast", "Upcast"};
constexpr int kDepthID = 17;

// The -1 that ChosenBinType gives for no choice is neither a pressure nor a depth type.
bool IsPressureType(int type) { return type == 0 || type == 1; }
bool IsDepthType(int type) { return type == 2 || type == 6; }

// The trailing true marks a row whose field is a drop-down list; rows without it are edit boxes.
const Stepdeck::SLabelledRow kBinRows[] = {
    {P::IDC_TYPE_LABEL, "Bin type", P::IDC_BIN_TYPE, true},
    {P::IDC_SIZE_LABEL, R::kBinSize.name, P::IDC_BIN_SIZE},
};
const Stepdeck::SLabelledRow kSkipRows[] = {
    {P::IDC_SKIP_LABEL, R::kScansToSkip.name, P::IDC_SCANS_TO_SKIP},
    {P::IDC_CAST_LABEL, "Cast to process", P::IDC_CAST, true},
};
const Stepdeck::SLabelledRow kSurfaceRows[] = {
    {P::IDC_SURFACE_MIN_LABEL, "Surface bin minimum value", P::IDC_SURFACE_MIN},
    {P::IDC_SURFACE_MAX_LABEL, "Surface bin maximum value", P::IDC_SURFACE_MAX},
    {P::IDC_SURFACE_VALUE_LABEL, "Surface bin value", P::IDC_SURFACE_VALUE},
};

void Enable(CWnd* page, UINT id, bool on) {
  if (CWnd* w = page->GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

CSlabmeanFilePropPage::CSlabmeanFilePropPage(CSlabmean* module) : CCnvFilePropPageOf<CSlabmeanPsu>(module) {}

// A result of 1 accepts the file and 0 refuses it. When a read fails or the unit is wrong, the two
// flags keep the values of the file checked before.
int CSlabmeanFilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) {
    m_PressureAvailable = m_DepthAvailable = 1;  // nothing to go by: every bin type is offered
    return 1;
  }
  std::string unit, value;
  if (!Stepdeck::ReadCnvIntervalReported(path, unit, value)) return 0;
  // Averaged files (intervals of decibars or meters) cannot be binned by time again.
  if (unit != "seconds") {
    Notice(Stepdeck::FileNameOf(path) + " does not have an interval type of 'seconds'.", "Cannot Select Input File",
           MB_OK | MB_ICONWARNING);
    return RefuseInputFile();
  }
  CCalcArray variables;
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  m_PressureAvailable = Stepdeck::HasPressureVariable(variables) ? 1 : 0;
  m_DepthAvailable = Stepdeck::HasVariable(variables, kDepthID, 0) ? 1 : 0;
  return 1;
}

void CSlabmeanDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  // One width, taken from the bin type names, serves the lists and edits of all three groups, so
  // their fields line up.
  const int listWidth = b.FindMaxExtent(kBinTypes, static_cast<int>(std::size(kBinTypes))) + 16;
  // Each group is placed below the control whose id it is given; 0 starts the page, and the id
  // returned here anchors the next check box.
  const UINT size = Stepdeck::AddLabelledEdits(b, kBinRows, 0, listWidth);
  Stepdeck::AddCheckBox(b, IDC_INCLUDE_SCANS, "Include number of scans per bin", size, 12);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", IDC_INCLUDE_SCANS, 6);
  const UINT cast = Stepdeck::AddLabelledRows(b, kSkipRows, std::size(kSkipRows), IDC_EXCLUDE_BAD, listWidth);
  Stepdeck::AddCheckBox(b, IDC_INCLUDE_SURFACE, "Include surface bin", cast, 12);
  Stepdeck::AddLabelledEdits(b, kSurfaceRows, IDC_INCLUDE_SURFACE, listWidth);
}

CSlabmeanDataPage::CSlabmeanDataPage(CBuildDlg& builder, CSlabmeanPsu* setup, CSlabmeanFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pFilePage(filePage) {}

std::vector<UINT> CSlabmeanDataPage::ControlIds() const {
  return {IDC_BIN_TYPE, IDC_BIN_SIZE, IDC_INCLUDE_SCANS, IDC_EXCLUDE_BAD, IDC_SCANS_TO_SKIP, IDC_CAST,
          IDC_INCLUDE_SURFACE, IDC_SURFACE_MIN, IDC_SURFACE_MAX, IDC_SURFACE_VALUE};
}

void CSlabmeanDataPage::LoadControls() {
  const CSlabmeanPsu& s = *m_pSetup;
  const bool pressure = m_pFilePage->m_PressureAvailable != 0, depth = m_pFilePage->m_DepthAvailable != 0;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_BIN_TYPE))) {
    // The page can be loaded again for another input, so old entries go first; otherwise they
    // would show twice.
    list->ResetContent();
    // The level types the input allows first, then those that every input allows.
    for (int type : kListOrder)
      if ((!IsPressureType(type) || pressure) && (!IsDepthType(type) || depth)) list->AddString(kBinTypes[type]);
    // A level type that the input lacks shows the first type it allows.
    const bool offered = (!IsPressureType(s.m_BinType) || pressure) && (!IsDepthType(s.m_BinType) || depth);
    // With a depth-only input and a saved type 0, nothing is searched and position 0 shows
    // "Depth". The exact search matters because "Pressure" also begins "Pressure, no
    // interpolation". The stored type must lie in 0 to 6, as it indexes the table.
    const int at = offered ? list->FindStringExact(-1, kBinTypes[s.m_BinType]) : 0;
    list->SetCurSel(at >= 0 ? at : 0);
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CAST))) {
    list->ResetContent();
    for (const char* cast : kCasts) list->AddString(cast);
    list->SetCurSel(s.m_CastToProcess.GetValue());
  }
  const std::pair<UINT, double> numbers[] = {{IDC_BIN_SIZE, s.m_BinSize},
                                             {IDC_SURFACE_MIN, s.m_SurfaceBinMinVal},
                                             {IDC_SURFACE_MAX, s.m_SurfaceBinMaxVal},
                                             {IDC_SURFACE_VALUE, s.m_SurfaceBinVal}};
  for (const auto& [id, value] : numbers) TWUtility::DoubleToEdit(value, GetDlgItem(static_cast<int>(id)), "%g");
  TWUtility::IntToEdit(s.m_ScansToSkip, GetDlgItem(IDC_SCANS_TO_SKIP));
  CheckDlgButton(IDC_INCLUDE_SCANS, s.m_IncludeNumberScans ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EXCLUDE_BAD, s.m_ExcludeMarkedBad ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_INCLUDE_SURFACE, s.m_IncludeSurfaceBin ? BST_CHECKED : BST_UNCHECKED);
  // Comes last, since it reads both the bin type list and the check box filled above.
  EnableSurfaceBin();
}

// Goes by text, not position: for a depth-only input "Time, seconds" stands at position 3 but is
// type 4.
int CSlabmeanDataPage::ChosenBinType() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_BIN_TYPE));
  if (list == nullptr || list->GetCurSel() < 0) return -1;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  for (int type = 0; type < static_cast<int>(std::size(kBinTypes)); ++type)
    if (std::strcmp(static_cast<LPCTSTR>(text), kBinTypes[type]) == 0) return type;
  return -1;
}

void CSlabmeanDataPage::EnableSurfaceBin() {
  const int type = ChosenBinType();
  const bool level = IsPressureType(type) || IsDepthType(type);
  // Cleared before the box is read below, so a change to a time or scan type also disables the
  // three value edits. Their texts stay, and ReadControls still parses them.
  if (!level) CheckDlgButton(IDC_INCLUDE_SURFACE, BST_UNCHECKED);
  Enable(this, IDC_INCLUDE_SURFACE, level);
  const bool surface = IsDlgButtonChecked(IDC_INCLUDE_SURFACE) == BST_CHECKED;
  for (UINT id : {IDC_SURFACE_MIN, IDC_SURFACE_MAX, IDC_SURFACE_VALUE}) Enable(this, id, surface);
}

bool CSlabmeanDataPage::ReadControls() {
  CSlabmeanPsu& s = *m_pSetup;
  // Values are parsed into locals first; one refused edit returns false with the setup wholly
  // unchanged.
  double size = s.m_BinSize, low = s.m_SurfaceBinMinVal, high = s.m_SurfaceBinMaxVal, value = s.m_SurfaceBinVal;
  int skip = s.m_ScansToSkip;
  if (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_BIN_SIZE), size, R::kBinSize) ||
      !TWUtility::EditToIntRule(GetDlgItem(IDC_SCANS_TO_SKIP), skip, R::kScansToSkip) ||
      !TWUtility::EditToDouble(GetDlgItem(IDC_SURFACE_MIN), low) ||
      !TWUtility::EditToDouble(GetDlgItem(IDC_SURFACE_MAX), high) ||
      !TWUtility::EditToDouble(GetDlgItem(IDC_SURFACE_VALUE), value))
    return false;
  const int type = ChosenBinType();
  // Without a choice in the list the stored type stays.
  if (type >= 0) s.m_BinType = type;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CAST)); list != nullptr && list->GetCurSel() >= 0)
    s.m_CastToProcess.SetValue(list->GetCurSel());
  s.m_BinSize = size;
  s.m_ScansToSkip = skip;
  s.m_SurfaceBinMinVal = low;
  s.m_SurfaceBinMaxVal = high;
  s.m_SurfaceBinVal = value;
  s.m_IncludeNumberScans = IsDlgButtonChecked(IDC_INCLUDE_SCANS) == BST_CHECKED ? 1 : 0;
  s.m_ExcludeMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  s.m_IncludeSurfaceBin = IsDlgButtonChecked(IDC_INCLUDE_SURFACE) == BST_CHECKED ? 1 : 0;
  return true;
}

BOOL CSlabmeanDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Only a new selection or a click can change what the surface bin controls allow; other
  // notifications go to the base class.
  if ((id == IDC_BIN_TYPE && HIWORD(wParam) == CBN_SELCHANGE) || (id == IDC_INCLUDE_SURFACE && HIWORD(wParam) == BN_CLICKED)) {
    EnableSurfaceBin();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
