#!/usr/bin/python3
"""Writes reference_cases.csv, the table of TEOS-10 reference values the GSW
tests compare with. Run once with Debian's python3-gsw (3.6.16); the tests
read the table and need no Python.

Rows: kind, inputs, then python3-gsw's value of each function (nan where it
gives none). Kinds: ocean (spread over the atlas and the ocean's range of
SP, t and p), edge (on and next to the atlas's borders and nodes), land,
baltic, panama (the Central American barrier), outside (beyond the atlas's
latitudes), funnel (SA, CT, p inside the oceanographic funnel, where the
48-term expression is fitted; their exact Gibbs-function equivalents).
"""
import csv
import sys

import numpy as np
import gsw

SSO = 35.16504
CP0 = 3991.86795711963
rng = np.random.default_rng(20101)
rows = []


def add(kind, sp, sa, t, ct, p, p_ref, lon, lat, sf=1.0):
    rows.append(dict(kind=kind, sp=sp, sa=sa, t=t, ct=ct, p=p, p_ref=p_ref, lon=lon, lat=lat, sf=sf))


for _ in range(300):
    add('ocean', rng.uniform(2, 42), rng.uniform(0.5, 42), rng.uniform(-2, 32), rng.uniform(-2, 32),
        rng.uniform(0, 6500), rng.uniform(0, 4000), rng.uniform(-180, 360), rng.uniform(-86, 90),
        rng.uniform(0, 1))
for lon, lat, p in [(0, -86, 0), (360, 90, 0), (0, 90, 100), (360, -86, 100), (359.9999, 89.9999, 50),
                    (-0.0001, -85.9999, 50), (-180, 0, 1000), (180, 0, 1000), (4, -82, 0), (8, 2, 10),
                    (200, -30, 10000), (200, -30, 6131), (200, -30, 5872), (176, -38, 3000),
                    (300, 30, 0), (300, 30, -5), (40, 10, 7000), (356, 86, 20)]:
    add('edge', 35.0, 35.2, 10.0, 10.0, p, 0.0, lon, lat)
for lon, lat in [(80, 45), (15, 25), (-100, 40), (0, -85), (100, 35), (290, -20), (25, 0), (135, -25)]:
    add('land', 34.0, 34.2, 12.0, 12.0, 100.0, 0.0, lon, lat)
for lon, lat in [(20, 58), (15, 55), (25, 62), (20, 64), (24, 65.5), (10, 54.5), (12.7, 50.1),
                 (28, 60), (13, 56), (7.5, 58.9), (30, 60)]:
    add('baltic', 7.0, 7.1, 8.0, 8.0, 50.0, 0.0, lon, lat)
for lon, lat in [(260, 16), (275, 10), (280, 8), (285, 5), (270, 15), (279, 9), (-81, 8.5), (277, 12),
                 (291.9, 3.5), (262, 19.5)]:
    add('panama', 34.5, 34.7, 26.0, 26.0, 500.0, 0.0, lon, lat)
for lon, lat in [(100, -87), (100, 90.5), (0, -90)]:
    add('outside', 34.5, 34.7, 2.0, 2.0, 500.0, 0.0, lon, lat)
for _ in range(200):
    p = rng.uniform(0, 5500)
    add('funnel', 35.0, rng.uniform(33, 37.5), 10.0, rng.uniform(-1.5, max(3.0, 30 - p / 200)), p,
        0.0, 0.0, 0.0)


def values(r):
    sp, sa, t, ct, p, p_ref, lon, lat, sf = (r[k] for k in ('sp', 'sa', 't', 'ct', 'p', 'p_ref', 'lon', 'lat', 'sf'))
    t_of_ct = gsw.t_from_CT(sa, ct, p)
    ct_sa, ct_t, _ = gsw.CT_first_derivatives_wrt_t_exact(sa, t_of_ct, p)
    alpha_t = gsw.alpha_wrt_t_exact(sa, t_of_ct, p)
    enthalpy = gsw.enthalpy_CT_exact(sa, ct, p)
    specvol = gsw.specvol_t_exact(sa, t_of_ct, p)
    return dict(
        SA_from_SP=gsw.SA_from_SP(sp, p, lon, lat),
        SP_from_SA=gsw.SP_from_SA(sa, p, lon, lat),
        Sstar_from_SA=gsw.Sstar_from_SA(sa, p, lon, lat),
        deltaSA_from_SP=gsw.deltaSA_from_SP(sp, p, lon, lat),
        deltaSA_atlas=gsw.deltaSA_atlas(p, lon, lat),
        SR_from_SP=gsw.SR_from_SP(sp),
        SP_from_SR=gsw.SP_from_SR(sa),
        CT_from_t=gsw.CT_from_t(sa, t, p),
        pt0_from_t=gsw.pt0_from_t(sa, t, p),
        pt_from_t=gsw.pt_from_t(sa, t, p, p_ref),
        t_from_CT=t_of_ct,
        pt_from_CT=gsw.pt_from_CT(sa, ct),
        CT_from_pt=gsw.CT_from_pt(sa, t),
        entropy_from_t=gsw.entropy_from_t(sa, t, p),
        adiabatic_lapse_rate_from_CT=gsw.adiabatic_lapse_rate_from_CT(sa, ct, p),
        grav=gsw.grav(lat, p),
        z_from_p=gsw.z_from_p(p, lat),
        t_freezing=gsw.t_freezing(sa, p, sf),
        CT_freezing=gsw.CT_freezing(sa, p, sf),
        latentheat_evap_CT=gsw.latentheat_evap_CT(sa, ct),
        latentheat_melting=gsw.latentheat_melting(sa, p),
        rho_exact=gsw.rho_t_exact(sa, t_of_ct, p),
        alpha_exact=alpha_t / ct_t,
        beta_exact=gsw.beta_const_t_exact(sa, t_of_ct, p) + alpha_t * ct_sa / ct_t,
        specvol_exact=specvol,
        specvol_anom_exact=specvol - gsw.specvol_t_exact(SSO, gsw.t_from_CT(SSO, 0.0, p), p),
        sound_speed_exact=gsw.sound_speed_t_exact(sa, t_of_ct, p),
        kappa_exact=gsw.kappa_t_exact(sa, t_of_ct, p),
        enthalpy_exact=enthalpy,
        internal_energy_exact=enthalpy - (101325.0 + 1e4 * p) * specvol,
        dynamic_enthalpy_exact=enthalpy - CP0 * ct,
    )


out = csv.writer(open(sys.argv[1] if len(sys.argv) > 1 else 'reference_cases.csv', 'w', newline=''),
                 lineterminator='\n')
first = True
for r in rows:
    v = values(r)
    if first:
        out.writerow(list(r.keys()) + list(v.keys()))
        first = False
    out.writerow([r['kind']] + ['%.17g' % r[k] for k in list(r.keys())[1:]] +
                 ['%.17g' % float(x) for x in v.values()])
