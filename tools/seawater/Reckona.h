#pragma once
// One set of seawater inputs with every property derived from them, kept up
// to date whenever an input is set.
#include "tools/seawater/TarnwellCalculator.h"

namespace nsTWLCalc {

class TWLCALC_API CReckona {
 public:
  CReckona();
  CReckona(const CReckona& other);
  CReckona& operator=(const CReckona& other);
  virtual ~CReckona();

  // Each setter returns 0 and changes nothing when the value is out of range,
  // else 1 after every derived field has been recomputed.
  int SetPressure(double p);
  int SetTemperature68(double t);
  int SetTemperature90(double t);
  int SetConductivity(double c);  // conductivity becomes the input
  int SetSalinity(double s);      // salinity becomes the input
  int SetReferencePressure(double p);
  int SetLatitude(double latitude);

  double GetTemperature68() const { return m_Temperature68; }
  double GetTemperature90() const { return m_Temperature90; }
  double GetConductivity() const { return m_Conductivity; }
  double GetSalinity() const { return m_Salinity; }
  double GetLatitude() const { return m_Latitude; }
  double GetReferencePressure() const { return m_ReferencePressure; }
  double GetPressure() const { return m_Pressure; }
  double GetDepthSalt() const { return m_DepthSalt; }
  double GetDepthFresh() const { return m_DepthFresh; }
  double GetSigma_t() const { return m_Sigma_t; }
  double GetSigma_theta() const { return m_Sigma_theta; }
  double GetSigma_ref() const { return m_Sigma_ref; }
  double GetPotTemp68() const { return m_PotTemp68; }
  double GetSoundVelChen() const { return m_SoundVelChen; }
  double GetSoundVelWilson() const { return m_SoundVelWilson; }
  double GetSoundVelDelGrosso() const { return m_SoundVelDelGrosso; }
  double GetSpecVolAnom() const { return m_SpecVolAnom; }
  double GetOxygenSaturation() const { return m_OxygenSaturation; }
  double GetGravity() const { return m_Gravity; }

  int m_SalinityIsInput;        // 0: conductivity is the input, 1: salinity is
  double m_DepthSalt;           // m
  double m_DepthFresh;          // m
  double m_Sigma_t;             // sigma at the surface
  double m_Sigma_theta;         // potential density referred to 0 dbar
  double m_Sigma_ref;           // potential density referred to the reference pressure
  double m_PotTemp68;           // potential temperature referred to 0 dbar, IPTS-68
  double m_SoundVelChen;        // m/s
  double m_SoundVelWilson;      // m/s
  double m_SoundVelDelGrosso;   // m/s
  double m_SpecVolAnom;         // 1e-8 m^3/kg
  double m_OxygenSaturation;    // ml/l
  double m_Gravity;             // m/s^2
  double m_Temperature68;       // degC IPTS-68
  double m_Temperature90;       // degC ITS-90
  double m_Pressure;            // dbar
  double m_ReferencePressure;   // dbar
  double m_Salinity;            // PSS-78
  double m_Conductivity;        // S/m
  double m_Latitude;            // degrees

 private:
  // kind says which input was just set: 0 pressure, 1 T68, 2 T90,
  // 3 conductivity, 4 salinity, 5 reference pressure, 6 latitude.
  int UpdateParameters(int kind);
};

}  // namespace nsTWLCalc
