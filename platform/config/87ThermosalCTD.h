/*
 * Declares a configuration that overrides the scan layout with an empty one and the scan length
 * with 0, while its settings, channels and sensors work as in the other instruments. Setters pass
 * a key to SetSetting and return 1 when the value was taken, 0 when it was refused.
 */
#pragma once
// The TWL 87 Wakeline thermosalinograph. It sends its values as text in
// engineering units, so its scans have no fixed layout.
#include "platform/config/CTD.h"

class C87ThermosalCTD : public CCTD {
 public:
  C87ThermosalCTD();
  int GetnSampleInterval() const { return m_nSampleInterval; }
  int GetbOutputConductivity() const { return m_bOutputConductivity; }
  int GetbOutputSalinity() const { return m_bOutputSalinity; }
  int GetbOutputSoundVelocity() const { return m_bOutputSoundVelocity; }
  int GetbUseJunctionBox() const { return m_bUseJunctionBox; }
  // A TWL 82 remote temperature, through the junction box.
  int GetbTWL82Added() const { return m_bTWL82Added; }
  int SetnSampleInterval(int seconds) { return SetSetting("SampleInterval", seconds); }
  int SetbOutputConductivity(int on) { return SetSetting("OutputConductivity", on); }
  int SetbOutputSalinity(int on) { return SetSetting("OutputSalinity", on); }
  int SetbOutputSoundVelocity(int on) { return SetSetting("OutputSoundVelocity", on); }
  int SetbUseJunctionBox(int on) { return SetSetting("UseJunctionBox", on); }
  int SetbTWL82Added(int on) { return SetSetting("TWL82Added", on); }
  // With this 0, GetReportText prints "0 (text lines)" as the scan length.
  int GetScanLen() const override { return 0; }
  double GetScanInterval() const override { return m_nSampleInterval; }
  // Temperature and conductivity only; the TWL 82 channel is serial, hence unlisted and not
  // counted.
  int GetNumChannelMax() const override { return 2; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  void ScanLayout(std::vector<SScanField>& fields) const override;

 private:
  int m_nSampleInterval = 10;
  // Conductivity is the only output switched on in a new object.
  int m_bOutputConductivity = 1;
  int m_bOutputSalinity = 0;
  int m_bOutputSoundVelocity = 0;
  int m_bUseJunctionBox = 0;
  int m_bTWL82Added = 0;
};
