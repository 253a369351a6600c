/*
 * Keeps one record of calculation settings and carries it between four forms: built-in defaults,
 * the shared record behind LibraryStaticData(), an XML element and a text report. A new record
 * starts from the defaults, so reading XML into it overlays the stored values on them. Changing a
 * separate record has no effect on the shared settings until SetCalcLibraryStaticData() copies it
 * there. The two oxygen flags also live as statics of COxTWL_Calc, which both copy methods take
 * into account.
 */
#include "platform/calc/StaticData.h"

#include <string>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/XmlFields.h"
#include "platform/os/NumberFormat.h"

namespace CalcCTD {
using TWLXML::CInputNode;
using TWLXML::COutputNode;
using TWLXML::XML_OK;

// The class gives its numbers no initial values, so a field added later must also be set in
// SetDefault() or it starts out indeterminate.
SCalcStaticData::SCalcStaticData() { SetDefault(); }
SCalcStaticData::SCalcStaticData(const SCalcStaticData& other) = default;
SCalcStaticData& SCalcStaticData::operator=(const SCalcStaticData& other) = default;
SCalcStaticData::~SCalcStaticData() = default;

// Compares exactly, without a tolerance: a number that lost digits on its way through text counts
// as changed, and a NaN makes a record unequal even to itself. The flags compare as integers, so 1
// and 2 differ although both mean on.
bool SCalcStaticData::operator==(const SCalcStaticData& o) const {
  return m_dLatitude == o.m_dLatitude && m_dDescentRateWindowSize == o.m_dDescentRateWindowSize &&
         m_dOxygenWindowSize == o.m_dOxygenWindowSize &&
         m_bApplyHysteresisCorrection == o.m_bApplyHysteresisCorrection &&
         m_bApplyTauCorrection == o.m_bApplyTauCorrection && m_dAvgSVMinimumPressure == o.m_dAvgSVMinimumPressure &&
         m_dAvgSVMinimumSalinity == o.m_dAvgSVMinimumSalinity &&
         m_dAvgSVPressureWindowSize == o.m_dAvgSVPressureWindowSize &&
         m_dAvgSVTimeWindowSize == o.m_dAvgSVTimeWindowSize && m_dPlumeThetaB == o.m_dPlumeThetaB &&
         m_dPlumeSalinityB == o.m_dPlumeSalinityB && m_dPlumeThetaZSalinityZRatio == o.m_dPlumeThetaZSalinityZRatio &&
         m_dPlumeReferencePressure == o.m_dPlumeReferencePressure &&
         m_dPotentialTempAnomalyA0 == o.m_dPotentialTempAnomalyA0 &&
         m_dPotentialTempAnomalyA1 == o.m_dPotentialTempAnomalyA1 &&
         m_nPotentialTempAnomalyA1Multiplier == o.m_nPotentialTempAnomalyA1Multiplier;
}

void SCalcStaticData::SetDefault() {
  m_dLatitude = 0.0;
  m_dDescentRateWindowSize = 2.0;
  m_dOxygenWindowSize = 2.0;
  m_bApplyHysteresisCorrection = 1;
  m_bApplyTauCorrection = 1;
  m_dAvgSVMinimumPressure = 20.0;
  m_dAvgSVMinimumSalinity = 20.0;
  m_dAvgSVPressureWindowSize = 20.0;
  m_dAvgSVTimeWindowSize = 60.0;
  m_dPlumeThetaB = 0.0;
  m_dPlumeSalinityB = 0.0;
  m_dPlumeThetaZSalinityZRatio = 0.0;
  m_dPlumeReferencePressure = 0.0;
  m_dPotentialTempAnomalyA0 = 0.0;
  m_dPotentialTempAnomalyA1 = 0.0;
  m_nPotentialTempAnomalyA1Multiplier = 0;
}

void SCalcStaticData::SetCalcLibraryStaticData() const {
  // The copy already includes the two flags; the statics are set as well so that the shared record
  // and the oxygen variable agree once this returns.
  LibraryStaticData() = *this;
  COxTWL_Calc::m_bDoOxygenHysteresisCorrection = m_bApplyHysteresisCorrection;
  COxTWL_Calc::m_bDoOxygenTauCorrection = m_bApplyTauCorrection;
}

// Takes the whole shared record first and then lets the oxygen statics win. If the shared record
// says tau 1 but the static was set to 0, this record ends with 0, while the shared record still
// holds 1.
void SCalcStaticData::GetCalcLibraryStaticData() {
  *this = LibraryStaticData();
  // Callers set the oxygen flags on the oxygen variable itself too.
  m_bApplyHysteresisCorrection = COxTWL_Calc::m_bDoOxygenHysteresisCorrection;
  m_bApplyTauCorrection = COxTWL_Calc::m_bDoOxygenTauCorrection;
}

// A null node is the one failure reported; XML_OK does not promise that the fields were present.
LONG SCalcStaticData::ReadXML(CInputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  ReadValue(node, "Latitude", &m_dLatitude);
  // Two groups hold a value named WindowSize; the group around it decides whether it is the
  // descent rate's or the oxygen's.
  ReadGroup(node, "DescentRateAndAcceleration", [&] { ReadValue(node, "WindowSize", &m_dDescentRateWindowSize); });
  ReadGroup(node, "Oxygen", [&] {
    ReadValue(node, "WindowSize", &m_dOxygenWindowSize);
    ReadValue(node, "ApplyHysteresisCorrection", &m_bApplyHysteresisCorrection);
    ReadValue(node, "ApplyTauCorrection", &m_bApplyTauCorrection);
  });
  ReadGroup(node, "AverageSoundVelocity", [&] {
    ReadValue(node, "MinimumPressure", &m_dAvgSVMinimumPressure);
    ReadValue(node, "MinimumSalinity", &m_dAvgSVMinimumSalinity);
    ReadValue(node, "PressureWindowSize", &m_dAvgSVPressureWindowSize);
    ReadValue(node, "TimeWindowSize", &m_dAvgSVTimeWindowSize);
  });
  ReadGroup(node, "PlumeAnomaly", [&] {
    ReadValue(node, "ThetaB", &m_dPlumeThetaB);
    ReadValue(node, "SalinityB", &m_dPlumeSalinityB);
    ReadValue(node, "ThetaZSalinityZRatio", &m_dPlumeThetaZSalinityZRatio);
    ReadValue(node, "ReferencePressure", &m_dPlumeReferencePressure);
  });
  ReadGroup(node, "PotentialTempAnomaly", [&] {
    ReadValue(node, "A0", &m_dPotentialTempAnomalyA0);
    ReadValue(node, "A1", &m_dPotentialTempAnomalyA1);
    ReadValue(node, "A1Multiplier", &m_nPotentialTempAnomalyA1Multiplier);
  });
  return XML_OK;
}

// Group and value names have to match those in ReadXML() exactly, or a saved setting is not found
// again on reading.
LONG SCalcStaticData::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  CValueWriter w(node);
  w.Put("Latitude", m_dLatitude);
  w.Group("DescentRateAndAcceleration", [&](CValueWriter& g) { g.Put("WindowSize", m_dDescentRateWindowSize); });
  w.Group("Oxygen", [&](CValueWriter& g) {
    g.Put("WindowSize", m_dOxygenWindowSize)
        .Put("ApplyHysteresisCorrection", m_bApplyHysteresisCorrection)
        .Put("ApplyTauCorrection", m_bApplyTauCorrection);
  });
  w.Group("AverageSoundVelocity", [&](CValueWriter& g) {
    g.Put("MinimumPressure", m_dAvgSVMinimumPressure)
        .Put("MinimumSalinity", m_dAvgSVMinimumSalinity)
        .Put("PressureWindowSize", m_dAvgSVPressureWindowSize)
        .Put("TimeWindowSize", m_dAvgSVTimeWindowSize);
  });
  w.Group("PlumeAnomaly", [&](CValueWriter& g) {
    g.Put("ThetaB", m_dPlumeThetaB)
        .Put("SalinityB", m_dPlumeSalinityB)
        .Put("ThetaZSalinityZRatio", m_dPlumeThetaZSalinityZRatio)
        .Put("ReferencePressure", m_dPlumeReferencePressure);
  });
  w.Group("PotentialTempAnomaly", [&](CValueWriter& g) {
    g.Put("A0", m_dPotentialTempAnomalyA0)
        .Put("A1", m_dPotentialTempAnomalyA1)
        .Put("A1Multiplier", m_nPotentialTempAnomalyA1Multiplier);
  });
  return w.Result();
}

void SCalcStaticData::Report(FILE* stream) const {
  if (stream == nullptr) return;
  // fputs takes the finished text as it is, so a percent sign in it is not read as a format a
  // second time.
  auto line = [stream](const std::string& text) { std::fputs((text + "\n").c_str(), stream); };
  line("Miscellaneous data for calculations");
  // %g keeps six significant digits, so 47.123456 appears as 47.1235.
  line(tw::os::CrtFormat("  Latitude for depth and average sound velocity = %g", m_dLatitude));
  line(tw::os::CrtFormat("  Descent rate and acceleration window size [s] = %g", m_dDescentRateWindowSize));
  line(tw::os::CrtFormat("  Oxygen window size [s] = %g", m_dOxygenWindowSize));
  line(tw::os::CrtFormat("  Apply oxygen hysteresis correction = %s", m_bApplyHysteresisCorrection ? "yes" : "no"));
  line(tw::os::CrtFormat("  Apply oxygen tau correction = %s", m_bApplyTauCorrection ? "yes" : "no"));
  line(tw::os::CrtFormat("  Average sound velocity: minimum pressure [db] = %g, minimum salinity [PSU] = %g",
                         m_dAvgSVMinimumPressure, m_dAvgSVMinimumSalinity));
  line(tw::os::CrtFormat("  Average sound velocity: pressure window [db] = %g, time window [s] = %g",
                         m_dAvgSVPressureWindowSize, m_dAvgSVTimeWindowSize));
  line(tw::os::CrtFormat("  Plume anomaly: theta-B = %g, salinity-B = %g, theta-Z/salinity-Z = %g, "
                         "reference pressure [db] = %g",
                         m_dPlumeThetaB, m_dPlumeSalinityB, m_dPlumeThetaZSalinityZRatio, m_dPlumeReferencePressure));
  // 0 prints as salinity and any other value as sigma-theta.
  line(tw::os::CrtFormat("  Potential temperature anomaly: a0 = %g, a1 = %g, a1 multiplier = %s",
                         m_dPotentialTempAnomalyA0, m_dPotentialTempAnomalyA1,
                         m_nPotentialTempAnomalyA1Multiplier == 0 ? "salinity" : "sigma-theta"));
}

// The record is built with the defaults on the first call, so it is ready even for a caller that
// runs during static initialisation. Writing through the returned reference changes the shared
// settings at once but leaves the oxygen statics as they are.
SCalcStaticData& LibraryStaticData() {
  static SCalcStaticData data;
  return data;
}

}  // namespace CalcCTD
