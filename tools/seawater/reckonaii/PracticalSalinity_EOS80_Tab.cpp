/*
 * Shows the shared seawater state as a page of input boxes and a results box. An edited text goes
 * through TakeInput into one of the library's setters, and the whole page is then rewritten from
 * the state, so the page keeps no values of its own. ResultsText needs no window; it only turns a
 * state into text and replaces numbers without meaning by words.
 */
#include "tools/seawater/reckonaii/PracticalSalinity_EOS80_Tab.h"

#include <cmath>

#include "tools/seawater/reckonaii/Calculate.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

using namespace Reckona;

namespace {

// The library's fixed answers where a formula has none: Salinity gives -99
// where its temperature term vanishes (and numbers without meaning close to
// it), OxS 99 below absolute zero, and Density the one-atmosphere density
// itself (above 900, where every sigma of water lies far below 500) where its
// pressure term vanishes. A derived salinity or conductivity outside the
// range the library takes as input has no meaning either.
bool SalinityValid(const nsTWLCalc::CReckona& r) {
  // An entered salinity stands as it is; the range is checked only when the salinity was derived.
  return r.m_SalinityIsInput || nsTWLCalc::RangeCheck(4, r.m_Salinity);
}
// The mirror of SalinityValid: conductivity is the derived value when salinity is the input, so
// just one of the two range checks applies at a time.
bool ConductivityValid(const nsTWLCalc::CReckona& r) {
  return !r.m_SalinityIsInput || nsTWLCalc::RangeCheck(3, r.m_Conductivity);
}
bool SigmaValid(double sigma) { return std::isfinite(sigma) && sigma < 500.0; }
bool OxygenValid(const nsTWLCalc::CReckona& r) {
  // The fallback 99 is finite and looks like a result, so the temperature has to be tested as
  // well.
  return std::isfinite(r.m_OxygenSaturation) && r.m_Temperature68 + 273.15 >= 0.0;
}

}  // namespace

CPracticalSalinity_EOS80_Tab::CPracticalSalinity_EOS80_Tab() : CReckonaPropertyPage(IDD_EOS80) {}

const std::vector<CReckonaPropertyPage::InputRow>& CPracticalSalinity_EOS80_Tab::Inputs() const {
  // Built on the first call and kept, so the returned reference stays good. The loop relies on
  // both runs of numbers being consecutive and in the same order: i = 4 pairs label 1049 with box
  // 1004, the salinity.
  static const std::vector<InputRow> rows = [] {
    std::vector<InputRow> r;
    for (int i = 0; i < 7; ++i) r.push_back({IDC_EOS80_LABEL_FIRST + i, IDC_PRESSURE + i});
    return r;
  }();
  return rows;
}

BOOL CPracticalSalinity_EOS80_Tab::OnInitDialog() {
  // The base attaches the input boxes first; the texts written afterwards do not count as edits,
  // because no input has the focus yet.
  CReckonaPropertyPage::OnInitDialog();
  DisplayReckonaParameters();
  return TRUE;
}

BOOL CPracticalSalinity_EOS80_Tab::OnSetActive() {
  // Both pages work on one state, so it may have changed while this page was hidden.
  DisplayReckonaParameters();
  return CReckonaPropertyPage::OnSetActive();
}

void CPracticalSalinity_EOS80_Tab::TakeInput(int id, const CString& previous, const CString& text) {
  nsTWLCalc::CReckona& r = SharedReckona();
  double value = 0.0;
  bool taken = ReadNumber(text, &value);
  if (taken) {
    // A setter refuses a value by returning 0, which is handled like a text that is not a number.
    switch (id) {
      case IDC_PRESSURE: taken = r.SetPressure(value) != 0; break;
      case IDC_TEMPERATURE68: taken = r.SetTemperature68(value) != 0; break;
      case IDC_TEMPERATURE90: taken = r.SetTemperature90(value) != 0; break;
      case IDC_CONDUCTIVITY: taken = r.SetConductivity(value) != 0; break;
      case IDC_SALINITY: taken = r.SetSalinity(value) != 0; break;
      case IDC_REFERENCE_PRESSURE: taken = r.SetReferencePressure(value) != 0; break;
      case IDC_LATITUDE: taken = r.SetLatitude(value) != 0; break;
      default: taken = false; break;
    }
  }
  if (!taken) SetText(id, previous);
  // Runs for accepted and refused input alike, so a pressure typed as 10 comes back as 10.000 and
  // whatever the library recomputed shows too.
  DisplayReckonaParameters();
}

void CPracticalSalinity_EOS80_Tab::DisplayReckonaParameters() {
  // Without a window there are no boxes to write to. When TakeInput calls this, the base has
  // already forgotten the focused input, so the change notifications of these writes are ignored.
  if (!m_hWnd) return;
  const nsTWLCalc::CReckona& r = SharedReckona();
  SetText(IDC_PRESSURE, FormatValue("%5.3lf", r.m_Pressure).c_str());
  SetText(IDC_TEMPERATURE68, FormatValue("%8.6lf", r.m_Temperature68).c_str());
  SetText(IDC_TEMPERATURE90, FormatValue("%8.6lf", r.m_Temperature90).c_str());
  // The words "out of range" can thus stand in an input box; they are not read back unless the
  // user changes them.
  SetText(IDC_CONDUCTIVITY, FormatValue("%8.6lf", r.m_Conductivity, ConductivityValid(r)).c_str());
  SetText(IDC_SALINITY, FormatValue("%7.5lf", r.m_Salinity, SalinityValid(r)).c_str());
  SetText(IDC_REFERENCE_PRESSURE, FormatValue("%4.2lf", r.m_ReferencePressure).c_str());
  SetText(IDC_LATITUDE, FormatValue("%3.1lf", r.m_Latitude).c_str());
  SetText(IDC_RESULTS, ResultsText(r).c_str());
}

std::string CPracticalSalinity_EOS80_Tab::ResultsText(const nsTWLCalc::CReckona& r) {
  const bool s = SalinityValid(r);
  struct Line {
    const char* format;
    double value;
    bool valid;
  };
  // Each format holds its label and exactly one number ending in "lf", which the replacement below
  // depends on. Depths and gravity do not hang on the salinity and are marked valid outright.
  const Line lines[] = {
      {"depth [salt water, m] = %5.3lf\r\n", r.m_DepthSalt, true},
      {"depth [fresh water, m] = %5.3lf\r\n", r.m_DepthFresh, true},
      {"density [sigma-t, kg m^-3] = %7.5lf\r\n", r.m_Sigma_t, s && SigmaValid(r.m_Sigma_t)},
      {"density [sigma-theta, kg m^-3] = %7.5lf\r\n", r.m_Sigma_theta, s && SigmaValid(r.m_Sigma_theta)},
      {"density [sigma-ref p, kg m^-3] = %7.5lf\r\n", r.m_Sigma_ref, s && SigmaValid(r.m_Sigma_ref)},
      {"potential temperature [IPTS-68, deg C] = %7.5lf\r\n", r.m_PotTemp68, s},
      {"sound velocity [Chen-Millero, m s^-1] = %5.3lf\r\n", r.m_SoundVelChen, s},
      {"sound velocity [Wilson, m s^-1] = %5.3lf\r\n", r.m_SoundVelWilson, s},
      {"sound velocity [Delgrosso, m s^-1] = %5.3lf\r\n", r.m_SoundVelDelGrosso, s},
      {"specific volume anomaly [10^-8 * m^3 kg^-1] = %5.3lf\r\n", r.m_SpecVolAnom, s},
      {"oxygen saturation, Weiss [ml l^-1] = %5.3lf\r\n", r.m_OxygenSaturation, s && OxygenValid(r)},
      {"gravity [m s^-2] = %8.6lf", r.m_Gravity, true},
  };
  std::string text;
  for (const Line& line : lines) {
    // The finite test is repeated here because FormatValue would replace the entire line, label
    // included, by the words.
    if (line.valid && std::isfinite(line.value)) {
      text += FormatValue(line.format, line.value);
    } else {
      // The label as the line gives it, with the words in place of the number.
      const std::string format = line.format;
      // For "gravity [m s^-2] = %8.6lf" the part before the percent sign is kept and the words
      // follow; whatever comes after "lf", such as a line break, is added last. A label must
      // therefore hold no percent sign.
      const std::size_t at = format.find('%');
      text += format.substr(0, at) + kOutOfRange;
      const std::size_t end = format.find("lf", at);
      text += format.substr(end + 2);
    }
  }
  return text;
}
