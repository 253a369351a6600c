#include "platform/calc/Teos10Variables.h"

#include <cmath>
#include <initializer_list>

#include "platform/calc/CalcTypes.h"
#include "platform/gsw/Gsw.h"

namespace CalcCTD {
namespace {

bool AnyBad(std::initializer_list<double> inputs) {
  for (double v : inputs)
    if (v == kBadFlag) return true;
  return false;
}

// A routine's invalid result is a bad value of the file, and so is a result
// that is no number at all (a negative salinity has no square root): a .cnv
// field never holds "nan".
double Checked(double v) { return std::fabs(v) < 1e10 ? v : kBadFlag; }

// The reference pressure of a density unit: sigma-0 to sigma-4, else the
// water's own pressure (in-situ density, unit 11).
double DensityReferencePressure(int unitID, double p) {
  switch (unitID) {
    case 81: return 0.0;
    case 55: return 1000.0;
    case 56: return 2000.0;
    case 82: return 3000.0;
    case 57: return 4000.0;
    default: return p;
  }
}

}  // namespace

void ComputeAbsoluteSalinityAndCT(STeos10Water* w) { ComputeAbsoluteSalinityAndCT(w, 1); }

void ComputeAbsoluteSalinityAndCT(STeos10Water* waters, int count) {
  // The waters with a CT to work out wait in eights; the last few are
  // worked out in an eight filled up with the last of them.
  constexpr int kLanes = 8;
  STeos10Water* waiting[kLanes];
  int held = 0;
  auto workOut = [&] {
    double sa[kLanes], t[kLanes], p[kLanes], ct[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      const STeos10Water* w = waiting[k < held ? k : held - 1];
      sa[k] = w->sa;
      t[k] = w->t;
      p[k] = w->p;
    }
    tw::gsw::CtFromTEight(sa, t, p, ct);
    for (int k = 0; k < held; ++k) waiting[k]->ct = Checked(ct[k]);
    held = 0;
  };
  for (int i = 0; i < count; ++i) {
    STeos10Water* w = &waters[i];
    w->sa = AnyBad({w->sp, w->p, w->longitude, w->latitude})
                ? kBadFlag
                : Checked(gsw_sa_from_sp(w->sp, w->p, w->longitude, w->latitude));
    w->ct = kBadFlag;
    if (AnyBad({w->sa, w->t, w->p})) continue;
    waiting[held++] = w;
    if (held == kLanes) workOut();
  }
  if (held > 0) workOut();
}

bool IsTeos10Variable(int calcID) { return calcID >= 8000 && calcID <= 8022; }

bool Teos10Value(int calcID, int unitID, const STeos10Water& w, double* value) {
  const double sa = w.sa, ct = w.ct, t = w.t, sp = w.sp, p = w.p, lon = w.longitude, lat = w.latitude;
  auto from = [value](std::initializer_list<double> inputs, auto compute) {
    *value = AnyBad(inputs) ? kBadFlag : Checked(compute());
    return true;
  };
  switch (calcID) {
    case 8000: return from({sa}, [&] { return sa; });
    case 8001: return from({ct}, [&] { return ct; });
    case 8002: return from({sa, p, lon, lat}, [&] { return gsw_sstar_from_sa(sa, p, lon, lat); });
    case 8003: return from({sp}, [&] { return gsw_sr_from_sp(sp); });
    case 8004:
      return from({sa, ct, p}, [&] {
        const double rho = gsw_rho(sa, ct, DensityReferencePressure(unitID, p));
        return unitID == 11 || rho >= 1e10 ? rho : rho - 1000.0;
      });
    case 8005: return from({sa, t, p}, [&] { return gsw_pt0_from_t(sa, t, p); });
    case 8006: return from({sp, p, lon, lat}, [&] { return gsw_deltasa_from_sp(sp, p, lon, lat); });
    case 8007: return from({sa, ct, p}, [&] { return gsw_alpha(sa, ct, p); });
    case 8008: return from({sa, ct, p}, [&] { return gsw_beta(sa, ct, p); });
    case 8009: return from({sa, ct, p}, [&] { return gsw_specvol(sa, ct, p); });
    case 8010: return from({sa, ct, p}, [&] { return gsw_specvol_anom(sa, ct, p); });
    case 8011: return from({sa, ct, p}, [&] { return gsw_sound_speed(sa, ct, p); });
    case 8012: return from({sa, ct, p}, [&] { return gsw_internal_energy(sa, ct, p); });
    case 8013: return from({sa, ct, p}, [&] { return gsw_enthalpy(sa, ct, p); });
    case 8014: return from({sa, ct, p}, [&] { return gsw_dynamic_enthalpy(sa, ct, p); });
    case 8015: return from({sa, p}, [&] { return gsw_ct_freezing(sa, p, 1.0); });
    case 8016: return from({sa, p}, [&] { return gsw_t_freezing(sa, p, 1.0); });
    case 8017: return from({sa, p}, [&] { return gsw_latentheat_melting(sa, p); });
    case 8018: return from({sa, ct}, [&] { return gsw_latentheat_evap_ct(sa, ct); });
    case 8019: return from({sa, ct, p}, [&] { return gsw_kappa(sa, ct, p); });
    case 8020: return from({sa, t, p}, [&] { return gsw_entropy_from_t(sa, t, p); });
    case 8021: return from({lat, p}, [&] { return gsw_grav(lat, p); });
    case 8022: return from({sa, ct, p}, [&] { return gsw_adiabatic_lapse_rate_from_ct(sa, ct, p); });
    default: return false;
  }
}

}  // namespace CalcCTD
