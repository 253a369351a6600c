#pragma once
// The Gibbs SeaWater routines of TEOS-10, toolkit version 3.01: the functions
// the suite calls, under their published names. Every argument and result is
// a double; a result that cannot be given (an input outside the routine's
// range, a position outside the atlas, no atlas at all) is kGswInvalid, 9e15,
// as the toolkit returns it.
//
// Density and the quantities derived from it (alpha, beta, specific volume,
// sound speed, compressibility, enthalpies, internal energy) use the 48-term
// expression in SA, CT and p of this version. Conversions between salinities,
// temperatures and entropy use the full Gibbs function. Absolute Salinity
// from Practical Salinity needs the Absolute Salinity Anomaly Ratio atlas:
// it is read once, from the data folder beside the programs (see README.md).
//
// Units: SP PSS-78; SA, SR, Sstar g/kg; t, CT, pt degrees Celsius ITS-90;
// p and p_ref sea pressure in dbar; lon degrees east, lat degrees north.

extern "C" {

// Salinities.
double gsw_sa_from_sp(double sp, double p, double lon, double lat);
double gsw_sp_from_sa(double sa, double p, double lon, double lat);
double gsw_sr_from_sp(double sp);
double gsw_sp_from_sr(double sr);
double gsw_sstar_from_sa(double sa, double p, double lon, double lat);
double gsw_deltasa_from_sp(double sp, double p, double lon, double lat);

// Temperatures and entropy.
double gsw_ct_from_t(double sa, double t, double p);
double gsw_ct_from_pt(double sa, double pt);
double gsw_pt_from_ct(double sa, double ct);
double gsw_pt_from_t(double sa, double t, double p, double p_ref);
double gsw_pt0_from_t(double sa, double t, double p);
double gsw_t_from_ct(double sa, double ct, double p);
double gsw_entropy_from_t(double sa, double t, double p);
double gsw_adiabatic_lapse_rate_from_ct(double sa, double ct, double p);

// The 48-term density expression and what derives from it.
double gsw_rho(double sa, double ct, double p);
double gsw_alpha(double sa, double ct, double p);
double gsw_beta(double sa, double ct, double p);
double gsw_specvol(double sa, double ct, double p);
double gsw_specvol_anom(double sa, double ct, double p);
double gsw_sound_speed(double sa, double ct, double p);
double gsw_kappa(double sa, double ct, double p);
double gsw_internal_energy(double sa, double ct, double p);
double gsw_enthalpy(double sa, double ct, double p);
double gsw_dynamic_enthalpy(double sa, double ct, double p);

// Freezing, latent heats, gravity.
double gsw_ct_freezing(double sa, double p, double saturation_fraction);
double gsw_t_freezing(double sa, double p, double saturation_fraction);
double gsw_latentheat_melting(double sa, double p);
double gsw_latentheat_evap_ct(double sa, double ct);
double gsw_grav(double lat, double p);
double gsw_z_from_p(double p, double lat);

// The atlas values themselves: the anomaly ratio and the anomaly (g/kg).
double gsw_saar(double p, double lon, double lat);
double gsw_deltasa_atlas(double p, double lon, double lat);

}  // extern "C"

inline constexpr double kGswInvalid = 9e15;

namespace tw::gsw {

// gsw_ct_from_t of eight waters at once, each with gsw_ct_from_t's bits: a
// caller of many scans has the eight chains of steps run beside each other
// (two vectors of four where the wider units are, whose chains overlap).
void CtFromTEight(const double sa[8], const double t[8], const double p[8], double ct[8]);

}  // namespace tw::gsw
