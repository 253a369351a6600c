#pragma once
// The moored instrument as the endurance library describes it: one object of a
// class derived from CMooredInstrument per model, interface and firmware range.
// The programs create it through CreateMooredInstrument, read the option
// tables and limits, write the user's choices into the public members, build
// the report with UpdateResults and delete the object through its virtual
// destructor. As a TWLXML::IDocObj it writes itself as a test script.
#include <string>
#include <vector>

#include "libs/xml/DocObj.h"

// One entry of an option table.
struct SEquipmentOption {
  std::string strName;  // display name
  int nChoice = 0;      // auxiliary sensors: index of the offered type the wizard chose
  double dValue = 0.0;  // battery table: amp-hours; other tables: amperes
};

class CMooredInstrument : public TWLXML::IDocObj {
 public:
  static constexpr int kBatteries = 5;
  static constexpr int kPressureSensors = 5;
  static constexpr int kPumps = 5;
  static constexpr int kAuxSensors = 9;

  CMooredInstrument(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
                    int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
                    int nRealTimeTransmit, int nSampleParameterForm);
  ~CMooredInstrument() override;

  LONG ReadXML(TWLXML::CInputNode* pNode) override;
  LONG WriteXML(TWLXML::COutputNode* pNode) override = 0;
  virtual void UpdateResults(int bCompute) = 0;
  virtual double CalcEndurance(int nSampleInterval) = 0;
  virtual int StartBinarySearchAt();
  virtual void SetPressureSensorIndex(int nIndex);

  // Returns a new object of the class that serves the model, interface and
  // firmware range, or null. bCreated becomes 1 for the models 0 to 7.
  static CMooredInstrument* CreateMooredInstrument(int nInstrumentNumber, int nCommType,
                                                   int nFirmwareRev, int& bCreated);

  // The sample interval whose endurance comes closest to the target days.
  int CalcSampleInterval(int nTargetDays);

  std::string GetName() const { return m_strName; }
  std::string GetResults() const { return m_strResults; }
  int GetSampleInterval() const { return m_nSampleInterval; }
  void SetSampleInterval(int n) { m_nSampleInterval = n; }
  int GetInstrumentNumber() const { return m_nInstrumentNumber; }
  int GetCommType() const { return m_nCommType; }
  int GetFirmwareRev() const { return m_nFirmwareRev; }
  int GetBatterySelect() const { return m_nBatterySelect; }
  int GetPressureSelect() const { return m_nPressureSelect; }
  int GetPumpSelect() const { return m_nPumpSelect; }
  int GetRealTimeComms() const { return m_nRealTimeComms; }
  int GetSetPumpTime() const { return m_nSetPumpTime; }
  int GetRealTimeTransmit() const { return m_nRealTimeTransmit; }
  int GetSampleParameterForm() const { return m_nSampleParameterForm; }
  unsigned GetMinSampleInterval() const { return static_cast<unsigned>(m_nMinSampleInterval); }
  unsigned GetMaxSampleInterval() const { return static_cast<unsigned>(m_nMaxSampleInterval); }
  int GetHasNCyles() const { return m_bHasNCycles; }
  int GetMinNCycles() const { return m_nMinNCycles; }
  int GetMaxNCycles() const { return m_nMaxNCycles; }
  std::string GetNCycleWarn() const { return m_strNCycleWarn; }
  int GetNeedsEvenNCyles() const { return m_bNeedsEvenNCycles; }
  int GetHasNAvg() const { return m_bHasNAvg; }
  int GetMinNAvg() const { return m_nMinNAvg; }
  int GetMaxNAvg() const { return m_nMaxNAvg; }
  std::string GetNAvgWarn() const { return m_strNAvgWarn; }
  int GetHasParosIntegration() const { return m_bHasParosIntegration; }
  int GetHasDelayBeforeSampling() const { return m_bHasDelayBeforeSampling; }
  int GetHasDelayAfterSampling() const { return m_bHasDelayAfterSampling; }
  int GetNeedsDeploymentTemp() const { return m_bNeedsDeploymentTemp; }
  int GetHasIDO() const { return m_bHasIDO; }
  double GetDeploymentTemp() const { return m_dDeploymentTemp; }
  void SetDeploymentTemp(double d) { m_dDeploymentTemp = d; }
  void SetDeploymentPress(double d) { m_dDeploymentPress = d; }
  double GetDeploymentTau() const { return m_dDeploymentTau; }
  void SetDeploymentTau(double d) { m_dDeploymentTau = d; }
  int GetDeployedBattery() const { return m_nDeployedBattery; }
  void SetDeployedBattery(int n) { m_nDeployedBattery = n; }
  void SetDeployedPump(int n) { m_nDeployedPump = n; }
  int GetPressureSensorIndex() const { return m_nPressureSensorIndex; }
  int GetHasAdaptivePumpControl() const { return m_bHasAdaptivePumpControl; }
  int GetIsAdaptivePumpControlEnabled() const { return m_bAdaptivePumpControlEnabled; }
  void SetAdaptivePumpControlEnabled(int b) { m_bAdaptivePumpControlEnabled = b; }

  std::string GetSampleIntervalWarn() const;
  std::string GetModelShortName() const;
  std::string GetCommShortName() const;
  bool IsTWL81() const;
  std::string GetTWL81SampleTypeString() const;
  std::string GetTWL83SampleTypeString() const;

  // One "name = value" line of a computation to the debugger output.
  static void Trace(const char* szName, double dValue);

  // Truncates toward zero like a cast, but a value beyond an int (or not a
  // number, which a script may hold) gives the nearest limit (or 0).
  static int TruncateToInt(double d);

  // The model line, the firmware text of this object's range and a line end.
  void SetModelName(const char* szModelLine);

  // Table reads that an unchosen (-1) or foreign index cannot take outside
  // the table: they give 0 and the name "none".
  double BatteryCapacity() const;
  std::string BatteryName() const;
  double PressureCurrent() const;
  std::string PressureName() const;
  double PumpCurrent() const;
  std::string PumpName() const;
  int AuxSensorsInUse() const;
  // The query settings stay -1 until chosen; an omitted one counts as none.
  double InstrumentsQueried() const;
  double CommunicationsPerHour() const;

  std::string m_strSampleIntervalAdjustment;
  std::string m_strName = "none";
  int m_nInstrumentNumber;
  int m_nCommType;
  int m_nFirmwareRev;
  int m_nBatterySelect;
  int m_nPressureSelect;
  int m_nPumpSelect;
  int m_nRealTimeComms;
  int m_nSetPumpTime;
  int m_nRealTimeTransmit;
  int m_nSampleParameterForm;
  double m_dQuiescentCurrent = 0.0;
  int m_nMinSampleInterval = 10;
  int m_nMaxSampleInterval = 32767;
  int m_bHasNCycles = 0;
  int m_nMinNCycles = 1;
  int m_nMaxNCycles = 100;
  std::string m_strNCycleWarn = "NCycles must be between 1 and 100 seconds";
  int m_bNeedsEvenNCycles = 0;
  int m_bHasNAvg = 0;
  int m_nMinNAvg = 1;
  int m_nMaxNAvg = 100;
  std::string m_strNAvgWarn = "NAvg must be between 1 and 100";
  int m_bHasParosIntegration = 0;
  int m_bHasDelayBeforeSampling = 0;
  int m_bHasDelayAfterSampling = 0;
  int m_bNeedsDeploymentTemp = 0;
  double m_dDeploymentTemp = 15.0;
  int m_bHasIDO = 0;
  // Surface pressure and a typical oxygen time constant, so that an
  // oxygen model computed before the caller set them gives a sane figure.
  double m_dDeploymentPress = 0.0;
  double m_dDeploymentTau = 5.5;
  double m_dCommCurrent = 0.0;
  double m_dCommTime = 0.0;
  double m_dBaseSampleTime = 0.0;
  int m_bHasAdaptivePumpControl = 0;
  int m_bAdaptivePumpControlEnabled = 0;
  std::vector<std::string> m_arrAuxSensorNames;
  std::vector<std::string> m_arrAuxSensorCurrents;
  double m_dDelayBeforeSampling = 0.0;
  double m_dDelayAfterSampling = 0.0;
  int m_nSampleInterval = -1;
  std::string m_strResults;
  int m_nNCycles = 1;
  int m_nNAvg = 4;
  int m_nInstrumentsQueried = -1;
  int m_nCommunicationsPerHour = -1;
  int m_nParosIntegrationTime = 0;
  int m_bTransmitRealTime = 0;
  int m_nSamplingType = 0;
  int m_nSampleMode = 0;
  int m_bReceiveLineValid = 0;
  SEquipmentOption m_batteries[kBatteries];
  int m_nDeployedBattery = -1;
  SEquipmentOption m_pressureSensors[kPressureSensors];
  int m_nPressureSensorIndex = -1;
  SEquipmentOption m_pumps[kPumps];
  int m_nDeployedPump = -1;
  int m_nPumpMode = 0;
  int m_nMaxAuxSensors = -1;
  SEquipmentOption m_auxSensors[kAuxSensors];
  int m_nAuxSensorCount = -1;

 protected:
  // Report and script builders shared by the families.
  void UpdateResults81(int bCompute);
  void UpdateResults83(int bCompute);
  void UpdateResults83IM(int bCompute);
  // The oxygen models: bAdaptive for the pump-controlled classes (their pump
  // time and their pack in joules), bRS232 for the serial-line classes.
  void UpdateResultsPumpedOxygen(int bCompute, bool bAdaptive, bool bRS232, double dPumpTime);
  LONG WriteXML81(TWLXML::COutputNode* pNode);
  LONG WriteXML83RS232(TWLXML::COutputNode* pNode);
  LONG WriteXML83IM(TWLXML::COutputNode* pNode);
  LONG WriteInstrumentAttributes(TWLXML::COutputNode* pNode);
  // Writes the attributes on the caller's element, opens "Instrument" and
  // writes them again on it.
  LONG BeginInstrumentElement(TWLXML::COutputNode* pNode);

  // The report's head, its pressure line and its endurance lines.
  void AppendReportHead();
  void AppendPressureLine();
  void AppendEnduranceLine(double dEndurance, bool bPumpedOxygen);
  void AppendBatteryLines81();

};
