/*
 * Turns one set of seawater inputs into the list of TEOS-10 results and their text. A caller fills
 * the public inputs of the single instance, calls the conversion that matches the salinity it was
 * given, and then asks for the results. That order matters, because Results reads m_SA and m_SP as
 * they stand. Each value is paired with a validity flag, and the text puts words where the flag is
 * false.
 */
#include "tools/seawater/reckonaii/Calculate.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/gsw/Gsw.h"

namespace Reckona {

// The failure marker is a finite number, so isfinite alone would let it through; the strict
// comparison rejects the marker itself and its negative.
bool IsGswValue(double value) { return std::isfinite(value) && std::fabs(value) < kGswInvalid; }

std::string FormatValue(const char* format, double value, bool valid) {
  if (!valid || !std::isfinite(value)) return kOutOfRange;
  // The first call only measures. For 35.165 in "%1.5lf" it returns 8, the buffer gets 9
  // characters so that the terminating null fits, and the resize below drops it again.
  const int length = std::snprintf(nullptr, 0, format, value);
  if (length < 0) return kOutOfRange;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace Reckona

namespace {
std::unique_ptr<CCalculate> g_instance;
}  // namespace

CCalculate& CCalculate::Instance() {
  // make_unique cannot reach the private constructor, hence the plain new.
  if (!g_instance) g_instance.reset(new CCalculate);
  return *g_instance;
}

// References taken from Instance are dangling after this, and the next Instance call starts again
// from default inputs.
void CCalculate::DeleteInstance() { g_instance.reset(); }

CCalculate::~CCalculate() = default;

// Pressure, longitude and latitude must be set beforehand, since SA depends on the place; SR
// follows from SP alone.
void CCalculate::FromPracticalSalinity() {
  m_SA = gsw_sa_from_sp(m_SP, m_p, m_Lon, m_Lat);
  m_SR = gsw_sr_from_sp(m_SP);
}

void CCalculate::FromAbsoluteSalinity() {
  m_SP = gsw_sp_from_sa(m_SA, m_p, m_Lon, m_Lat);
  // Uses the SP computed just above, so the two steps cannot be swapped.
  m_SR = gsw_sr_from_sp(m_SP);
}

void CCalculate::FromReferenceSalinity() {
  m_SP = gsw_sp_from_sr(m_SR);
  m_SA = gsw_sa_from_sp(m_SP, m_p, m_Lon, m_Lat);
}

std::vector<CCalculate::Result> CCalculate::Results() const {
  using Reckona::IsGswValue;
  const double sa = m_SA, t = m_t, p = m_p;
  // One of the two salinities may be derived from the other, so a failed conversion on either side
  // rules out what depends on SA.
  const bool saValid = IsGswValue(sa) && IsGswValue(m_SP);
  const double ct = gsw_ct_from_t(sa, t, p);
  const bool ctValid = saValid && IsGswValue(ct);
  // A result is valid when its inputs and the routine itself gave numbers.
  auto of = [](const char* label, double value, bool inputsValid) {
    return Result{label, value, inputsValid && IsGswValue(value)};
  };
  // The order is fixed by ResultsText, which formats the first entry differently. Gravity needs
  // only latitude and pressure, so it stands even when the salinity fails.
  return {
      of("Preformed Salinity [g kg^-1] = ", gsw_sstar_from_sa(sa, p, m_Lon, m_Lat), saValid),
      of("Conservative Temperature [deg C] = ", ct, saValid),
      of("potential temperature [deg C] = ", gsw_pt_from_t(sa, t, p, m_pRef), saValid),
      of("Absolute Salinity Anomaly [g kg^-1] = ", gsw_deltasa_from_sp(m_SP, p, m_Lon, m_Lat), IsGswValue(m_SP)),
      of("density [kg m^-3] = ", gsw_rho(sa, ct, p), ctValid),
      of("potential density [kg m^-3] = ", gsw_rho(sa, ct, m_pRef), ctValid),
      of("thermal expansion coefficient [K^-1] = ", gsw_alpha(sa, ct, p), ctValid),
      of("saline contraction coefficient [kg g^-1] = ", gsw_beta(sa, ct, p), ctValid),
      of("specific volume [m^3 kg^-1] = ", gsw_specvol(sa, ct, p), ctValid),
      of("specific volume anomaly [m^3 kg^-1] = ", gsw_specvol_anom(sa, ct, p), ctValid),
      of("sound speed [m s^-1] = ", gsw_sound_speed(sa, ct, p), ctValid),
      of("internal energy [J kg^-1] = ", gsw_internal_energy(sa, ct, p), ctValid),
      of("enthalpy [J kg^-1] = ", gsw_enthalpy(sa, ct, p), ctValid),
      of("dynamic enthalpy [J kg^-1] = ", gsw_dynamic_enthalpy(sa, ct, p), ctValid),
      of("entropy [J kg^-1 K^-1] = ", gsw_entropy_from_t(sa, t, p), saValid),
      of("Conservative Temperature freezing [deg C] = ", gsw_ct_freezing(sa, p, m_SatFraction), saValid),
      of("temperature freezing [deg C] = ", gsw_t_freezing(sa, p, m_SatFraction), saValid),
      of("latent heat of melting [J kg^-1] = ", gsw_latentheat_melting(sa, p), saValid),
      of("latent heat of evaporation [J kg^-1] = ", gsw_latentheat_evap_ct(sa, ct), ctValid),
      of("isentropic compressibility [Pa^-1] = ", gsw_kappa(sa, ct, p), ctValid),
      of("gravity [m s^-2] = ", gsw_grav(m_Lat, p), true),
  };
}

std::string CCalculate::ResultsText() const {
  std::string text;
  bool first = true;
  for (const Result& r : Results()) {
    text += r.label;
    // With "%1.5lf" 34.5 becomes 34.50000, while "%g" keeps six significant digits, so 1027.3456
    // becomes 1027.35.
    text += Reckona::FormatValue(first ? "%1.5lf" : "%g", r.value, r.valid);
    text += "  \r\n";
    first = false;
  }
  return text;
}
