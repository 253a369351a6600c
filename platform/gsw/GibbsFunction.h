#pragma once
// The TEOS-10 Gibbs function of seawater (IAPWS-08 saline part with the
// IAPWS-09 pure-water part), in the derivatives the conversions need, and the
// pieces of entropy the potential-temperature iterations compare. The
// pieces in line are of doubles or of several in a vector's lanes
// (tools/seawater/Lanes.h): the same operations lane by lane, and so the
// same bits, for callers that work out several waters at once.
#include <cmath>

#include "platform/gsw/GswConstants.h"
#include "tools/seawater/Lanes.h"

namespace tw::gsw {

// Derivatives of the specific Gibbs energy at (SA g/kg, t deg C, p dbar), in
// SI units (J/kg per K, per K^2, per K Pa).
double GibbsT(double sa, double t, double p);
double GibbsTT(double sa, double t, double p);
double GibbsTP(double sa, double t, double p);

using nsTWLCalc::Lanes;
using nsTWLCalc::SquareRoot;

// x^2 = SA/(40 uPS) and x: the Gibbs function's salinity variable, which a
// conversion computes once for all its steps at one SA.
template <typename T>
struct BasicReducedSalinity {
  T x2, x;
  explicit BasicReducedSalinity(T sa) : x2(kSfac * sa), x(SquareRoot(x2)) {}
};
using ReducedSalinity = BasicReducedSalinity<double>;

// The Gibbs function's reduced variables: x^2 = SA/(40 uPS), y = t/40 C,
// z = p/10^4 dbar.
template <typename T>
struct BasicReduced {
  T x2, x, y, z;
  BasicReduced(T sa, T t, T p) : x2(kSfac * sa), x(SquareRoot(x2)), y(t * 0.025), z(p * 1e-4) {}
  BasicReduced(const BasicReducedSalinity<T>& s, T t, T p) : x2(s.x2), x(s.x), y(t * 0.025), z(p * 1e-4) {}
};
using Reduced = BasicReduced<double>;

// The temperature derivative of the Gibbs function (before its factor 1/40)
// less its terms in SA alone: entropy, which every potential-temperature
// step compares at one SA, needs no more.
template <typename T>
inline T GibbsTLessSalinityTerms(const BasicReduced<T>& r) {
  const T x = r.x, y = r.y, z = r.z;
  const T pure =
      z * (-270.983805184062 +
           z * (776.153611613101 +
                z * (-196.51255088122 + (28.9796526294175 - 2.13290083518327 * z) * z))) +
      y * (-24715.571866078 +
           z * (2910.0729080936 +
                z * (-1513.116771538718 +
                     z * (546.959324647056 + z * (-111.1208127634436 + 8.68841343834394 * z)))) +
           y * (2210.2236124548363 +
                z * (-2017.52334943521 +
                     z * (1498.081172457456 +
                          z * (-718.6359919632359 +
                               (146.4037555781616 - 4.9892131862671505 * z) * z))) +
                y * (-592.743745734632 +
                     z * (1591.873781627888 +
                          z * (-1207.261522487504 + (608.785486935364 - 105.4993508931208 * z) * z)) +
                     y * (290.12956292128547 +
                          z * (-973.091553087975 +
                               z * (602.603274510125 +
                                    z * (-276.361526170076 + 32.40953340386105 * z))) +
                          y * (-113.90630790850321 + y * (21.35571525415769 - 67.41756835751434 * z) +
                               z * (381.06836198507096 +
                                    z * (-133.7383902842754 + 49.023632509086724 * z)))))));
  const T saline =
      r.x2 *
      (z * (729.116529735046 +
            z * (-343.956902961561 +
                 z * (124.687671116248 + z * (-31.656964386073 + 7.04658803315449 * z)))) +
       x * (x * (y * (-137.1145018408982 +
                      y * (148.10030845687618 + y * (-68.5590309679152 + 12.4848504784754 * y))) -
                 22.6683558512829 * z) +
            z * (-175.292041186547 + (83.1923927801819 - 29.483064349429 * z) * z) +
            y * (-86.1329351956084 +
                 z * (766.116132004952 + z * (-108.3834525034224 + 51.2796974779828 * z)) +
                 y * (-30.0682112585625 - 1380.9597954037708 * z +
                      y * (3.50240264723578 + 938.26075044542 * z)))) +
       y * (1760.062705994408 +
            y * (-675.802947790203 +
                 y * (365.7041791005036 + y * (-108.30162043765552 + 12.78101825083098 * y) +
                      z * (-1190.914967948748 + (298.904564555024 - 145.9491676006352 * z) * z)) +
                 z * (2082.7344423998043 +
                      z * (-614.668925894709 + (340.685093521782 - 33.3848202979239 * z) * z))) +
            z * (-1721.528607567954 +
                 z * (674.819060538734 +
                      z * (-356.629112415276 + (88.4080716616 - 15.84003094423364 * z) * z)))));
  return pure + saline;
}

// Entropy less its terms in SA alone: those cancel when entropies at the same
// SA are compared, as every potential-temperature iteration does.
template <typename T>
inline T EntropyPart(const BasicReducedSalinity<T>& s, T t, T p) {
  return -GibbsTLessSalinityTerms(BasicReduced<T>(s, t, p)) * 0.025;
}

// The same, and GibbsTT, at p = 0, in their short forms: potential
// temperature and CT call them in every step, so they are here to be
// compiled into those steps.
template <typename T>
inline T EntropyPartZeroP(const BasicReducedSalinity<T>& s, T pt0) {
  const T x = s.x, y = pt0 * 0.025;
  const T pure =
      y * (-24715.571866078 +
           y * (2210.2236124548363 +
                y * (-592.743745734632 +
                     y * (290.12956292128547 + y * (-113.90630790850321 + y * 21.35571525415769)))));
  const T saline =
      s.x2 *
      (x * (x * (y * (-137.1145018408982 +
                      y * (148.10030845687618 + y * (-68.5590309679152 + 12.4848504784754 * y)))) +
            y * (-86.1329351956084 + y * (-30.0682112585625 + y * 3.50240264723578))) +
       y * (1760.062705994408 +
            y * (-675.802947790203 +
                 y * (365.7041791005036 + y * (-108.30162043765552 + 12.78101825083098 * y)))));
  return -(pure + saline) * 0.025;
}

template <typename T>
inline T GibbsTTZeroP(const BasicReducedSalinity<T>& s, T pt0) {
  const T x = s.x, y = pt0 * 0.025;
  const T pure =
      -24715.571866078 +
      y * (4420.4472249096725 +
           y * (-1778.231237203896 +
                y * (1160.5182516851419 + y * (-569.531539542516 + y * 128.13429152494615))));
  const T saline =
      s.x2 * (1760.062705994408 +
              x * (-86.1329351956084 +
                   x * (-137.1145018408982 +
                        y * (296.20061691375236 + y * (-205.67709290374563 + 49.9394019139016 * y))) +
                   y * (-60.136422517125 + y * 10.50720794170734)) +
              y * (-1351.605895580406 +
                   y * (1097.1125373015109 + y * (-433.20648175062206 + 63.905091254154904 * y))));
  return (pure + saline) * 0.000625;
}


}  // namespace tw::gsw
