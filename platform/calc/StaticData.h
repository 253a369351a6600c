#pragma once
// The library's static calculation settings: window sizes, the latitude,
// the average sound velocity limits, the plume anomaly and potential
// temperature anomaly coefficients and the oxygen correction flags. The
// variables read them from the library; a record moves them in and out.
#include <cstdio>

#include "libs/xml/DocObj.h"

namespace CalcCTD {

struct SCalcStaticData : public TWLXML::IDocObj {
  SCalcStaticData();
  SCalcStaticData(const SCalcStaticData& other);
  SCalcStaticData& operator=(const SCalcStaticData& other);
  ~SCalcStaticData() override;

  bool operator==(const SCalcStaticData& other) const;
  bool operator!=(const SCalcStaticData& other) const { return !(*this == other); }

  void SetDefault();
  // Makes this record the library's settings, respectively copies the
  // library's settings into this record.
  void SetCalcLibraryStaticData() const;
  void GetCalcLibraryStaticData();

  // The element's content: "Latitude", "DescentRateAndAcceleration",
  // "Oxygen", "AverageSoundVelocity", "PlumeAnomaly", "PotentialTempAnomaly".
  // Reading leaves a field that is missing as it was.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // The settings as lines of a settings report.
  void Report(FILE* stream) const;

  double m_dLatitude;                     // depth and average sound velocity, degrees
  double m_dDescentRateWindowSize;        // descent rate and acceleration, seconds
  double m_dOxygenWindowSize;             // oxygen slopes, seconds
  int m_bApplyHysteresisCorrection;       // TWL 85 oxygen
  int m_bApplyTauCorrection;              // oxygen slopes enter the equations
  double m_dAvgSVMinimumPressure;         // decibars
  double m_dAvgSVMinimumSalinity;         // PSU
  double m_dAvgSVPressureWindowSize;      // decibars
  double m_dAvgSVTimeWindowSize;          // seconds
  double m_dPlumeThetaB;                  // degrees Celsius
  double m_dPlumeSalinityB;               // PSU
  double m_dPlumeThetaZSalinityZRatio;    // degrees Celsius per PSU
  double m_dPlumeReferencePressure;       // decibars
  double m_dPotentialTempAnomalyA0;
  double m_dPotentialTempAnomalyA1;
  int m_nPotentialTempAnomalyA1Multiplier;  // 0 salinity, 1 sigma-theta
};

// The library's settings themselves (the per-variable statics read them).
SCalcStaticData& LibraryStaticData();

}  // namespace CalcCTD
