#pragma once
// The bottle summary of one bottle scan file: per bottle its position and
// firing time, the mean and standard deviation (and minimum and maximum)
// of the variables chosen, and the variables derived from the bottle's mean
// pressure, temperature, conductivity and salinity, oxygen scan by scan.
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/calc/CalcTypes.h"
#include "processing/algorithms/bottletab/BottletabData.h"
#include "processing/algorithms/frame/OutputFile.h"

class COxTWL_Base;
class COxCurrentBeckmanSensor;

// In a namespace of its own: the module object of the same name links beside it.
namespace bottletab {

class CBottletab {
 public:
  explicit CBottletab(const SBottletabData& record);
  ~CBottletab();
  CBottletab(const CBottletab&) = delete;
  CBottletab& operator=(const CBottletab&) = delete;

  int Run();

  // Bottle numbers: the start table and the sampler's largest.
  static constexpr int kMaxBottles = 36;
  // Scans of a bottle whose oxygen signals are kept.
  static constexpr int kMaxScansPerBottle = 1441;

 private:
  // Running sums of one quantity over the good values of a bottle.
  struct SSums {
    double sum = 0.0, squares = 0.0, minimum = 1e37, maximum = -1e37;
    long count = 0;
    void Add(double v);
    double Mean() const;
    double Deviation() const;
    void Clear() { *this = SSums{}; }
  };
  // Roles of the .ros columns; -1 where there is none.
  struct SRoles {
    int bottle = -1, pressure = -1, flag = -1, salinity = -1, scan = -1;
    int temperature[2] = {-1, -1}, conductivity[2] = {-1, -1};
    int oxygenCurrent[2] = {-1, -1}, oxygenTemperature[2] = {-1, -1}, oxygenVoltage[2] = {-1, -1};
  };

  bool Fail(const char* message, const std::string& subject);
  bool OpenFiles();
  bool ReadHeader();
  bool CheckColumns();
  void ReadSerialNumbers();
  void Walk();
  bool ReadScanAt(long long position);
  // The scan at `position` (where the input stands); false at the end of the
  // data, or at a line that holds no scan, whose place is then kept.
  bool ReadNextScan(long long position);
  void AddScan();
  void ClearBottle();
  // False when a value could not be formatted.
  bool WriteBottle();
  bool WriteTitles();
  void FiringTime(int* position, std::string* date, std::string* time);
  double DerivedValue(const CCalc& calc, double p, double t1, double t2, double c1, double c2, double s,
                      double tp) const;
  double OxygenValue(const CCalc& calc, double p, double tp, double s) const;
  bool Format(int calcID, int unitID, double value, std::string* out) const;
  void Write(const std::string& text);

  const SBottletabData& m_record;
  std::string m_strConfigurationPath, m_strBottleLogPath;
  FILE* m_input = nullptr;
  FILE* m_bottleLog = nullptr;
  COutputFile m_output;
  long long m_nInputSize = 0;
  int m_nInstrumentType = -1;
  double m_dInterval = 0.0;
  bool m_bStartTime = false;
  struct tm m_startTime {};
  long m_nScansPerBottle = 0;
  const COxTWL_Base* m_oxygenVoltageSensor[2] = {nullptr, nullptr};
  bool m_bType39[2] = {false, false};
  const COxCurrentBeckmanSensor* m_oxygenCurrentSensor[2] = {nullptr, nullptr};

  std::vector<VARIABLE> m_variables;
  SRoles m_roles;
  std::vector<int> m_selected;  // columns of the selected variables, in order
  bool m_bSerialNumbers = false;
  std::string m_serialNumbers[kMaxBottles + 1];

  // The walk.
  std::vector<double> m_scan;
  long long m_bottleStart[kMaxBottles + 1];
  long m_nBottle = 1, m_nBottleScans = 0;
  std::vector<SSums> m_columnSums;
  SSums m_pressure, m_temperature[2], m_conductivity[2], m_salinity;
  double m_dLastScanNumber = 1.0;
  // Per pair: the oxygen current, its sensor's temperature and the oxygen voltage of each scan.
  std::vector<double> m_current[2], m_currentTemperature[2], m_voltage[2];
  int m_nPosition = 0;
  bool m_bTitlesWritten = false;
  bool m_bWriteFailed = false;
  long long m_nBadLinePosition = -1;  // of a line that holds no scan, which fails the run
  // Where the scans of an impossible bottle number stand (a scan read again
  // for an overlapping bottle is skipped and told once).
  std::set<long long> m_skippedScans;
};

}  // namespace bottletab
