/*
 * Converts between practical, absolute and reference salinity on a property page and shows the
 * results as text. Activation loads the fields from SharedReckona, an accepted edit recalculates
 * through the CCalculate instance, and deactivation offers the values back to the shared state.
 * The string members mirror the controls, so UpdateData(TRUE) has to come before they are read and
 * UpdateData(FALSE) after they are changed.
 */
#include "tools/seawater/reckonaii/AbsoluteSalinity_TEOS_10_Tab.h"

#include "tools/seawater/reckonaii/Calculate.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

using namespace Reckona;

namespace {

// "%1.6lf" of a computed salinity, or the words where there is none.
CString SalinityText(double value) { return FormatValue("%1.6lf", value, IsGswValue(value)).c_str(); }

// A text as a number; an empty or unreadable text counts 0.
double NumberOf(const CString& text) {
  double value = 0.0;
  return ReadNumber(text, &value) ? value : 0.0;
}

// Six decimals are kept: a shared temperature of 15 / 1.00024 becomes "14.996401".
CString Lf(double value) {
  CString text;
  text.Format("%lf", value);
  return text;
}

}  // namespace

CAbsoluteSalinity_TEOS_10_Tab::CAbsoluteSalinity_TEOS_10_Tab() : CReckonaPropertyPage(IDD_TEOS10) {}

const std::vector<CReckonaPropertyPage::InputRow>& CAbsoluteSalinity_TEOS_10_Tab::Inputs() const {
  static const std::vector<InputRow> rows = {
      {IDC_TEOS_LABEL_FIRST + 0, IDC_TEOS_SP},         {IDC_TEOS_LABEL_FIRST + 1, IDC_TEOS_T},
      {IDC_TEOS_LABEL_FIRST + 2, IDC_TEOS_P},          {IDC_TEOS_LABEL_FIRST + 3, IDC_TEOS_PREF},
      {IDC_TEOS_LABEL_FIRST + 4, IDC_TEOS_LATITUDE},   {IDC_TEOS_LABEL_FIRST + 5, IDC_TEOS_LONGITUDE},
      {IDC_TEOS_LABEL_FIRST + 6, IDC_TEOS_SA},         {IDC_TEOS_LABEL_FIRST + 7, IDC_TEOS_SR},
      {IDC_TEOS_LABEL_FIRST + 8, IDC_TEOS_SATURATION},
  };
  return rows;
}

// The fields are exchanged as strings, so unreadable text still reaches the members and is judged
// later by ReadNumber.
void CAbsoluteSalinity_TEOS_10_Tab::DoDataExchange(CDataExchange* dx) {
  CReckonaPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_TEOS_SP, m_strSP);
  DDX_Text(dx, IDC_TEOS_T, m_strT);
  DDX_Text(dx, IDC_TEOS_P, m_strP);
  DDX_Text(dx, IDC_TEOS_PREF, m_strPRef);
  DDX_Text(dx, IDC_TEOS_LATITUDE, m_strLat);
  DDX_Text(dx, IDC_TEOS_LONGITUDE, m_strLon);
  DDX_Text(dx, IDC_TEOS_SA, m_strSA);
  DDX_Text(dx, IDC_TEOS_SR, m_strSR);
  DDX_Text(dx, IDC_TEOS_SATURATION, m_strSatFraction);
  DDX_Text(dx, IDC_RESULTS, m_strResults);
}

// The mode returns to practical salinity because that is the salinity the shared state holds.
// Longitude and saturation have no counterpart there and keep the page's own text.
BOOL CAbsoluteSalinity_TEOS_10_Tab::OnSetActive() {
  const nsTWLCalc::CReckona& r = SharedReckona();
  m_nMode = 0;
  m_strSP = Lf(r.m_Salinity);
  m_strT = Lf(r.m_Temperature90);
  m_strP = Lf(r.m_Pressure);
  m_strPRef = Lf(r.m_ReferencePressure);
  m_strLat = Lf(r.m_Latitude);
  // This must precede the display call, which starts by reading the controls and would otherwise
  // replace the values just loaded with the old text.
  UpdateData(FALSE);
  DisplayTEOS_2010_Parameters();
  return CReckonaPropertyPage::OnSetActive();
}

BOOL CAbsoluteSalinity_TEOS_10_Tab::OnKillActive() {
  TakePendingInput();
  UpdateData(TRUE);
  // The library's setters take what they accept, in this order; a value
  // they refuse leaves the shared state as it was.
  nsTWLCalc::CReckona& r = SharedReckona();
  double value = 0.0;
  // Unlike NumberOf, which counts unreadable text as 0, these tests skip the setter, so the shared
  // value stays.
  if (ReadNumber(m_strT, &value)) r.SetTemperature90(value);
  if (ReadNumber(m_strLat, &value)) r.SetLatitude(value);
  if (ReadNumber(m_strP, &value)) r.SetPressure(value);
  if (ReadNumber(m_strPRef, &value)) r.SetReferencePressure(value);
  // Setting salinity last makes it the shared input, even if conductivity was before, and the
  // final conductivity is then solved at the new temperature and pressure.
  if (ReadNumber(m_strSP, &value)) r.SetSalinity(value);
  return CReckonaPropertyPage::OnKillActive();
}

void CAbsoluteSalinity_TEOS_10_Tab::TakeInput(int id, const CString& previous, const CString& text) {
  UpdateData(TRUE);
  double value = 0.0;
  if (!ReadNumber(text, &value)) {
    SetText(id, previous);
    // The first UpdateData put the refused text into the members; reading again after the restore
    // brings them back into step with the controls.
    UpdateData(TRUE);
    return;
  }
  // Editing any other field keeps the mode: after an absolute salinity is typed, a new pressure
  // holds it fixed and recomputes the other two.
  if (id == IDC_TEOS_SP) m_nMode = 0;
  else if (id == IDC_TEOS_SA) m_nMode = 1;
  else if (id == IDC_TEOS_SR) m_nMode = 2;
  DisplayTEOS_2010_Parameters();
}

void CAbsoluteSalinity_TEOS_10_Tab::DisplayTEOS_2010_Parameters() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CCalculate& c = CCalculate::Instance();
  // The conversion methods take no arguments, so their inputs are stored in the shared instance
  // before the switch.
  c.m_p = NumberOf(m_strP);
  c.m_Lat = NumberOf(m_strLat);
  c.m_Lon = NumberOf(m_strLon);
  c.m_pRef = NumberOf(m_strPRef);
  c.m_t = NumberOf(m_strT);
  c.m_SatFraction = NumberOf(m_strSatFraction);
  switch (m_nMode) {
    // Each case rewrites only the two salinities it derives; the one that was entered keeps its
    // text as typed.
    case 1:
      c.m_SA = NumberOf(m_strSA);
      c.FromAbsoluteSalinity();
      m_strSR = SalinityText(c.m_SR);
      m_strSP = SalinityText(c.m_SP);
      break;
    case 2:
      c.m_SR = NumberOf(m_strSR);
      c.FromReferenceSalinity();
      m_strSA = SalinityText(c.m_SA);
      m_strSP = SalinityText(c.m_SP);
      break;
    default:
      c.m_SP = NumberOf(m_strSP);
      c.FromPracticalSalinity();
      m_strSA = SalinityText(c.m_SA);
      m_strSR = SalinityText(c.m_SR);
      break;
  }
  m_dSA = c.m_SA;
  m_dSP = c.m_SP;
  m_dSR = c.m_SR;
  // The text is requested after the conversion, so that it follows the salinities just worked out.
  m_strResults = c.ResultsText().c_str();
  UpdateData(FALSE);
}
