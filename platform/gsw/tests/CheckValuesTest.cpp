// The published check values of the toolkit's C version 3.0 (its
// gsw_check_functions program): SP 35.5, SA 35.7, SR 35.5, t 15, CT 20, pt 15
// deg C, p 300, p_ref 100 dbar, 260 E 16 N (60 N 20 E for the Baltic),
// saturation fraction 0.5, each with the difference the toolkit accepts.
#include <gtest/gtest.h>

#include "platform/gsw/Gsw.h"

namespace {

constexpr double sp = 35.5, sa = 35.7, sr = 35.5, t = 15, ct = 20, pt = 15, p = 300, pRef = 100,
                 lon = 260, lat = 16, sf = 0.5;

struct CheckValue {
  const char* name;
  // The accepted difference is absolute and in the value's own unit. For rho it is 2.9e-10 on
  // 1026.46, about 3e-13 of the value, so a coefficient rounded to single precision would show.
  double computed, published, accepted;
};

TEST(GswCheckValues, AgreeWithTheToolkitsPublishedValues) {
  // The fields are filled by position, and the last three are all doubles, so a row with two of
  // them exchanged still compiles. The Baltic rows pass 20, 60 in place of lon, lat, longitude
  // first, which moves sa_from_sp from 35.671 to 35.666.
  const CheckValue values[] = {
      {"sa_from_sp", gsw_sa_from_sp(sp, p, lon, lat), 35.671358392019094, 1.300080043620255e-10},
      {"ct_from_t", gsw_ct_from_t(sa, t, p), 14.930280459895560, 6.261107188265669e-10},
      {"deltasa_from_sp", gsw_deltasa_from_sp(sp, p, lon, lat), 3.96067773336028495e-3, 6.963318810448982e-13},
      {"sr_from_sp", gsw_sr_from_sp(sp), 35.667397714285734, 1.303233077010191e-10},
      {"sp_from_sr", gsw_sp_from_sr(sr), 35.333387933015295, 1.297122409482654e-10},
      {"sp_from_sa", gsw_sp_from_sa(sa, p, lon, lat), 35.528504019167094, 1.297113527698457e-10},
      {"sstar_from_sa", gsw_sstar_from_sa(sa, p, lon, lat), 35.694648791860907, 1.300008989346679e-10},
      {"pt_from_ct", gsw_pt_from_ct(sa, ct), 20.023899375975017, 6.054037271496782e-10},
      {"t_from_ct", gsw_t_from_ct(sa, ct, p), 20.079820359223014, 6.000142604989378e-10},
      {"ct_from_pt", gsw_ct_from_pt(sa, pt), 14.976021403957613, 6.261107188265669e-10},
      {"pt0_from_t", gsw_pt0_from_t(sa, t, p), 14.954241363902305, 6.054037271496782e-10},
      {"pt_from_t", gsw_pt_from_t(sa, t, p, pRef), 14.969381237883740, 6.054037271496782e-10},
      {"rho", gsw_rho(sa, ct, p), 1026.4562376198473, 2.945625965367071e-10},
      {"alpha", gsw_alpha(sa, ct, p), 2.62460550806784356e-4, 8.264713918662917e-15},
      {"beta", gsw_beta(sa, ct, p), 7.29314455934463365e-4, 1.846179459308317e-15},
      {"specvol", gsw_specvol(sa, ct, p), 9.74225654586897711e-4, 2.821094052807283e-16},
      {"specvol_anom", gsw_specvol_anom(sa, ct, p), 2.90948181201264571e-6, 2.810252031082428e-16},
      {"sound_speed", gsw_sound_speed(sa, ct, p), 1527.2011773569989, 2.596152626210824e-9},
      {"internal_energy", gsw_internal_energy(sa, ct, p), 79740.482561720783, 2.499342372175306e-6},
      {"enthalpy", gsw_enthalpy(sa, ct, p), 82761.872939932495, 2.499356924090534e-6},
      {"dynamic_enthalpy", gsw_dynamic_enthalpy(sa, ct, p), 2924.5137975399025, 2.288754734930485e-7},
      {"ct_freezing", gsw_ct_freezing(sa, p, sf), -2.1801450326174852, 2.257127817983928e-11},
      {"t_freezing", gsw_t_freezing(sa, p, sf), -2.1765521998023516, 2.157829470661454e-11},
      {"latentheat_melting", gsw_latentheat_melting(sa, p), 329330.54839618353, 6.286427378654480e-8},
      {"latentheat_evap_ct", gsw_latentheat_evap_ct(sa, ct), 2450871.0228523901, 1.455657184123993e-6},
      {"sa_from_sp, Baltic", gsw_sa_from_sp(sp, p, 20, 60), 35.666154857142850, 1.300080043620255e-10},
      {"sp_from_sa, Baltic", gsw_sp_from_sa(sa, p, 20, 60), 35.533769845749660, 1.297113527698457e-10},
  };
  // EXPECT_NEAR lets the loop go on after a failing row, so one run names each routine that is
  // off. A computed NaN fails too, because no comparison with it holds.
  for (const CheckValue& v : values)
    EXPECT_NEAR(v.computed, v.published, v.accepted) << v.name;
}

}  // namespace
