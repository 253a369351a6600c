// The routines against the reference table of TEOS-10 values made once with
// python3-gsw 3.6.16 (make_reference_cases.py): a later toolkit generation
// than 3.01. Where 3.01 computes the same thing the table must agree to
// 1e-10 relative; where 3.01 differs (its atlas's anomaly ratio, its
// polynomial freezing point and melting heat, the 48-term density where the
// later toolkit has the exact Gibbs function) the bound is the difference
// between the versions, as README.md documents.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gsw/Gsw.h"

namespace {

struct Row {
  std::string kind;
  std::map<std::string, double> v;
  double operator[](const std::string& name) const { return v.at(name); }
};

std::vector<Row> ReadReferenceCases() {
  std::ifstream in(std::string(TW_TEST_SOURCE_DIR) + "/reference_cases.csv");
  std::vector<Row> rows;
  std::string line;
  std::vector<std::string> names;
  std::getline(in, line);
  for (std::stringstream header(line); std::getline(header, line, ',');) names.push_back(line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    Row row;
    std::string field;
    std::getline(fields, row.kind, ',');
    for (std::size_t i = 1; std::getline(fields, field, ','); ++i) row.v[names.at(i)] = std::stod(field);
    rows.push_back(row);
  }
  return rows;
}

enum class Bound { Relative, Absolute };

struct Comparison {
  const char* column;  // the table's value
  std::function<double(const Row&)> ours;
  Bound bound;
  double tolerance;
  std::vector<std::string> kinds;  // the rows it applies to; none: all
};

void Compare(const std::vector<Row>& rows, const Comparison& c) {
  int compared = 0;
  for (const Row& row : rows) {
    if (!c.kinds.empty() && std::find(c.kinds.begin(), c.kinds.end(), row.kind) == c.kinds.end()) continue;
    const double expected = row[c.column];
    const double got = c.ours(row);
    ++compared;
    const std::string where = std::string(c.column) + " at row kind " + row.kind + ", lon " +
                              std::to_string(row["lon"]) + ", lat " + std::to_string(row["lat"]) +
                              ", p " + std::to_string(row["p"]);
    if (std::isnan(expected)) {
      EXPECT_EQ(got, kGswInvalid) << where;
      continue;
    }
    ASSERT_LT(std::fabs(got), 1e10) << where;
    const double allowed = c.bound == Bound::Relative ? c.tolerance * std::fabs(expected) : c.tolerance;
    EXPECT_LE(std::fabs(got - expected), std::max(allowed, 1e-300)) << where << ": " << got << " vs " << expected;
  }
  EXPECT_GT(compared, 0) << c.column;
}

const std::vector<Row>& Cases() {
  static const std::vector<Row> rows = ReadReferenceCases();
  return rows;
}

const std::vector<std::string> kNotFunnel = {"ocean", "edge", "land", "baltic", "panama", "outside"};

TEST(GswReferenceCases, TheTableIsThere) { EXPECT_GT(Cases().size(), 500u); }

TEST(GswReferenceCases, GibbsFunctionConversionsAgreeToMachinePrecision) {
  const Comparison comparisons[] = {
      {"CT_from_t", [](const Row& r) { return gsw_ct_from_t(r["sa"], r["t"], r["p"]); }, Bound::Relative, 1e-10, {}},
      {"pt0_from_t", [](const Row& r) { return gsw_pt0_from_t(r["sa"], r["t"], r["p"]); }, Bound::Relative, 1e-10, {}},
      {"pt_from_t", [](const Row& r) { return gsw_pt_from_t(r["sa"], r["t"], r["p"], r["p_ref"]); }, Bound::Relative, 1e-10, {}},
      {"t_from_CT", [](const Row& r) { return gsw_t_from_ct(r["sa"], r["ct"], r["p"]); }, Bound::Relative, 1e-10, {}},
      {"pt_from_CT", [](const Row& r) { return gsw_pt_from_ct(r["sa"], r["ct"]); }, Bound::Relative, 1e-10, {}},
      {"CT_from_pt", [](const Row& r) { return gsw_ct_from_pt(r["sa"], r["t"]); }, Bound::Relative, 1e-10, {}},
      {"entropy_from_t", [](const Row& r) { return gsw_entropy_from_t(r["sa"], r["t"], r["p"]); }, Bound::Relative, 1e-10, {}},
      {"adiabatic_lapse_rate_from_CT", [](const Row& r) { return gsw_adiabatic_lapse_rate_from_ct(r["sa"], r["ct"], r["p"]); }, Bound::Relative, 1e-10, {}},
      {"SR_from_SP", [](const Row& r) { return gsw_sr_from_sp(r["sp"]); }, Bound::Relative, 1e-10, {}},
      {"SP_from_SR", [](const Row& r) { return gsw_sp_from_sr(r["sa"]); }, Bound::Relative, 1e-10, {}},
      {"latentheat_evap_CT", [](const Row& r) { return gsw_latentheat_evap_ct(r["sa"], r["ct"]); }, Bound::Relative, 1e-10, {}},
  };
  for (const Comparison& c : comparisons) Compare(Cases(), c);
}

// The atlas's anomaly field is the same in both versions: every path of the
// interpolation (edges, land, gaps, the Central American barrier, pressures
// below the deepest level) must give the same numbers.
TEST(GswReferenceCases, AtlasInterpolationAgreesEverywhere) {
  Compare(Cases(), {"deltaSA_atlas", [](const Row& r) { return gsw_deltasa_atlas(r["p"], r["lon"], r["lat"]); },
                    Bound::Absolute, 1e-15, {}});
}

// Absolute Salinity: the Baltic formula and the latitudes outside the atlas
// are the same in both versions; elsewhere the later toolkit's anomaly-ratio
// field differs from the 3.0 atlas by up to a few 1e-3 g/kg at these points.
TEST(GswReferenceCases, AbsoluteSalinityAgreesWhereTheAtlasRatioIsNotInvolved) {
  const std::vector<std::string> same = {"baltic", "outside"};
  Compare(Cases(), {"SA_from_SP", [](const Row& r) { return gsw_sa_from_sp(r["sp"], r["p"], r["lon"], r["lat"]); }, Bound::Relative, 1e-10, same});
  Compare(Cases(), {"SP_from_SA", [](const Row& r) { return gsw_sp_from_sa(r["sa"], r["p"], r["lon"], r["lat"]); }, Bound::Relative, 1e-10, same});
  Compare(Cases(), {"deltaSA_from_SP", [](const Row& r) { return gsw_deltasa_from_sp(r["sp"], r["p"], r["lon"], r["lat"]); }, Bound::Absolute, 1e-12, same});

  const std::vector<std::string> ratio = {"ocean", "edge", "land", "panama", "funnel"};
  Compare(Cases(), {"SA_from_SP", [](const Row& r) { return gsw_sa_from_sp(r["sp"], r["p"], r["lon"], r["lat"]); }, Bound::Absolute, 0.01, ratio});
  Compare(Cases(), {"SP_from_SA", [](const Row& r) { return gsw_sp_from_sa(r["sa"], r["p"], r["lon"], r["lat"]); }, Bound::Absolute, 0.01, ratio});
  Compare(Cases(), {"deltaSA_from_SP", [](const Row& r) { return gsw_deltasa_from_sp(r["sp"], r["p"], r["lon"], r["lat"]); }, Bound::Absolute, 0.01, ratio});
  Compare(Cases(), {"Sstar_from_SA", [](const Row& r) { return gsw_sstar_from_sa(r["sa"], r["p"], r["lon"], r["lat"]); }, Bound::Absolute, 0.01, {}});
}

// Gravity uses the height of the pressure, which 3.01 integrates with the
// 48-term specific volume and the later toolkit with its 75-term one.
TEST(GswReferenceCases, GravityAndHeightDifferOnlyByTheDensityExpression) {
  Compare(Cases(), {"grav", [](const Row& r) { return gsw_grav(r["lat"], r["p"]); }, Bound::Relative, 1e-9, {}});
  Compare(Cases(), {"z_from_p", [](const Row& r) { return gsw_z_from_p(r["p"], r["lat"]); }, Bound::Absolute, 5e-3, {}});
}

// 3.01 fits the freezing Conservative Temperature and the latent heat of
// melting with polynomials; the later toolkit solves the Gibbs functions of
// seawater and ice exactly.
TEST(GswReferenceCases, FreezingPointAndMeltingHeatAreTheirPolynomialFits) {
  Compare(Cases(), {"CT_freezing", [](const Row& r) { return gsw_ct_freezing(r["sa"], r["p"], r["sf"]); }, Bound::Absolute, 5e-4, kNotFunnel});
  Compare(Cases(), {"t_freezing", [](const Row& r) { return gsw_t_freezing(r["sa"], r["p"], r["sf"]); }, Bound::Absolute, 5e-4, kNotFunnel});
  Compare(Cases(), {"latentheat_melting", [](const Row& r) { return gsw_latentheat_melting(r["sa"], r["p"]); }, Bound::Absolute, 5.0, kNotFunnel});
}

// Inside the oceanographic funnel, where it was fitted, the 48-term
// expression stays within these bounds of the exact Gibbs function.
TEST(GswReferenceCases, FortyEightTermExpressionIsWithinItsFitOfTheGibbsFunction) {
  const std::vector<std::string> funnel = {"funnel"};
  const Comparison comparisons[] = {
      {"rho_exact", [](const Row& r) { return gsw_rho(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 1.5e-3, funnel},
      {"alpha_exact", [](const Row& r) { return gsw_alpha(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 2e-7, funnel},
      {"beta_exact", [](const Row& r) { return gsw_beta(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 2e-7, funnel},
      {"specvol_exact", [](const Row& r) { return gsw_specvol(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 1.5e-9, funnel},
      {"specvol_anom_exact", [](const Row& r) { return gsw_specvol_anom(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 1.5e-9, funnel},
      {"sound_speed_exact", [](const Row& r) { return gsw_sound_speed(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 0.2, funnel},
      {"kappa_exact", [](const Row& r) { return gsw_kappa(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 1e-13, funnel},
      {"enthalpy_exact", [](const Row& r) { return gsw_enthalpy(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 0.05, funnel},
      {"internal_energy_exact", [](const Row& r) { return gsw_internal_energy(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 0.06, funnel},
      {"dynamic_enthalpy_exact", [](const Row& r) { return gsw_dynamic_enthalpy(r["sa"], r["ct"], r["p"]); }, Bound::Absolute, 0.05, funnel},
  };
  for (const Comparison& c : comparisons) Compare(Cases(), c);
}

TEST(GswTemperatures, CtOfEightWatersAtOnceHasTheBitsOfEachAlone) {
  // Each row beside the next seven, and beside itself, then the waters
  // outside the ocean's range whose steps give no number.
  const std::vector<Row>& rows = Cases();
  std::vector<std::array<double, 3>> waters;
  for (const Row& row : rows) waters.push_back({row["sa"], row["t"], row["p"]});
  waters.push_back({-1.0, 10.0, 100.0});
  waters.push_back({0.0, -2.0, 0.0});
  waters.push_back({120.0, 40.0, 10000.0});
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (std::size_t i = 0; i < waters.size(); ++i)
    for (const bool alone : {true, false}) {
      double sa[8], t[8], p[8], ct[8];
      for (std::size_t k = 0; k < 8; ++k) {
        const auto& w = waters[alone ? i : (i + k) % waters.size()];
        sa[k] = w[0];
        t[k] = w[1];
        p[k] = w[2];
      }
      tw::gsw::CtFromTEight(sa, t, p, ct);
      for (int k = 0; k < 8; ++k) {
        const double single = gsw_ct_from_t(sa[k], t[k], p[k]);
        if (std::isnan(single)) EXPECT_TRUE(std::isnan(ct[k])) << sa[k] << " " << t[k] << " " << p[k];
        else EXPECT_EQ(bits(ct[k]), bits(single)) << sa[k] << " " << t[k] << " " << p[k];
      }
    }
}

TEST(GswInvalidResults, OutOfRangeInputsGiveTheInvalidMarker) {
  EXPECT_EQ(gsw_sa_from_sp(35, 100, 100, -87), kGswInvalid);
  EXPECT_EQ(gsw_sa_from_sp(35, 100, 400, 10), kGswInvalid);
  EXPECT_EQ(gsw_sa_from_sp(35, 100, NAN, 10), kGswInvalid);
  EXPECT_EQ(gsw_sstar_from_sa(35, NAN, 10, 10), kGswInvalid);
  EXPECT_EQ(gsw_deltasa_from_sp(35, 100, 10, 95), kGswInvalid);
  EXPECT_EQ(gsw_ct_freezing(35, 10001, 1), kGswInvalid);
  EXPECT_EQ(gsw_t_freezing(121, 0, 1), kGswInvalid);
  EXPECT_EQ(gsw_sr_from_sp(1e11), kGswInvalid);
  // Far from any ocean node the ratio is zero: SA is Reference Salinity.
  EXPECT_DOUBLE_EQ(gsw_sa_from_sp(35, 0, 80, 45), gsw_sr_from_sp(35));
}

}  // namespace
