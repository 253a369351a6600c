#pragma once
// The TEOS-10 derive module's program setup: the framework's file setup,
// then where position and (moored) pressure come from, the values entered,
// the instrument type and the TEOS-10 variables to compute. Its keys are
// elements holding their values, with comments for the reader of the file.
#include "platform/calc/Calc.h"
#include "processing/framework/StepdeckPsu.h"

struct SSaltpropsData;

// The instrument types of the Data Setup page, in list order.
struct SSaltpropsInstrument {
  int value;
  const char* text;
};
inline constexpr SSaltpropsInstrument kSaltpropsInstruments[] = {
    {-1, "Other"}, {4, "TWL 71 Oxbow Thermosalinograph"}, {6, "TWL 87 Wakeline Thermosalinograph"}};

class CSaltpropsPsu : public CStepdeckPsu {
 public:
  CSaltpropsPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 19; }
  std::string GetDefaultFileName() const override { return "Saltprops.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CSaltpropsPsu& other) const;
  void FillRecord(SSaltpropsData& record) const;

  int m_SourceForLatitudeLongitude;  // 0 values entered, 1 text file
  int m_SourceForMooredPressure;     // 0 value entered, 1 text file
  double m_Latitude;
  double m_Longitude;
  double m_MooredPressure;  // decibars
  int m_InstrumentType;     // kSaltpropsInstruments
  CCalcArray m_CalcArray;
};
