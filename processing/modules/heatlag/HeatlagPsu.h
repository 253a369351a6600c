#pragma once
// The cell thermal-mass module's program setup: the framework's file
// setup, then for the primary and the secondary conductivity sensor whether
// it is corrected, the temperature used and the two filter constants.
#include "processing/framework/StepdeckPsu.h"

struct SHeatlag_Data;

struct SHeatlagSensor {
  int Correct = 1;
  int TempSensor = 0;  // 0 the primary temperature, 1 the secondary
  double TA_Amplitude = 0.03;
  double TA_TimeConstant = 7.0;
  bool operator==(const SHeatlagSensor&) const = default;
};

class CHeatlag_Psu : public CStepdeckPsu {
 public:
  CHeatlag_Psu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 5; }
  std::string GetDefaultFileName() const override { return "Heatlag.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CHeatlag_Psu& other) const { return m_Sensor[0] == other.m_Sensor[0] && m_Sensor[1] == other.m_Sensor[1]; }
  void FillRecord(SHeatlag_Data& record) const;
  // Sensor `s` (0 primary, 1 secondary) back at its defaults, not corrected.
  void ResetSensor(int s);

  SHeatlagSensor m_Sensor[2];  // the primary, then the secondary
};
