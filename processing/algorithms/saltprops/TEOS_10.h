#pragma once
// The TEOS-10 derive of one file: the step of the standard .cnv pass that
// finds the columns' roles and the sources of position and pressure, adds
// the chosen TEOS-10 variables before the flag, and computes Absolute
// Salinity and Conservative Temperature of both sensor pairs for every scan.
#include <string>
#include <vector>

#include "platform/calc/Teos10Variables.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/algorithms/saltprops/TextFileReader.h"

namespace teos10a {

class CTEOS_10 : public CCnvStep {
 public:
  explicit CTEOS_10(const SSaltpropsData& record);
  virtual ~CTEOS_10() = default;

  // The whole file; DoSaltprops's result.
  int Run(SSaltpropsData& record);

  const char* ModuleWord() const override { return "Saltprops"; }
  const char* Version() const override { return m_strVersion.c_str(); }
  const char* SeeLogMessage() const override { return "Error, see log for details."; }
  void InheritedHeaderLine(CCnvPass& pass, const std::string& text) override;
  std::vector<SCnvAddedColumn> AddedColumns(CCnvPass& pass) override;
  std::string FlagNameText(const std::string&) const override { return "flag: flag"; }
  bool WriteModuleLines(CCnvPass& pass) override;
  bool Prepare(CCnvPass& pass) override;
  bool ProcessScans(CCnvPass& pass) override;

 private:
  // The columns' roles; -1 where the file has none.
  struct SRoles {
    int temperature[2] = {-1, -1};
    int conductivity[2] = {-1, -1};
    int salinity[2] = {-1, -1};
    int latitude = -1, longitude = -1, pressure = -1, flag = -1;
    int fallbackTemperature = -1, fallbackConductivity = -1, fallbackSalinity = -1;
    bool fallbackMode = false;
  };

  void FindRoles(const CCnvPass& pass);
  bool WriteSources(CCnvPass& pass);
  // One pair's water of the scan (its temperature and practical salinity),
  // from its temperature column (-1: none) and its conductivity or salinity
  // column.
  // A practical salinity the pair's conductivity gives is left to work out
  // (`pending` says of what), a block of scans at once.
  struct SPendingSalinity {
    bool pending = false;
    double c = 0.0, t68 = 0.0;
  };
  void PairWater(const CCnvPass& pass, const double* scan, int temperatureColumn, int conductivityColumn,
                 int salinityColumn, int remoteTemperatureColumn, CalcCTD::STeos10Water* water,
                 SPendingSalinity* pending) const;
  // Both pairs' water of the scan, of the pairs `wanted`, before their
  // salinity from conductivity, Absolute Salinity and CT: made where the
  // block keeps them, not copied there (a copy of a water just made reads it
  // back wider than it was written, and waits).
  void ScanWater(const CCnvPass& pass, const double* scan, const bool wanted[2], CalcCTD::STeos10Water* const water[2],
                 SPendingSalinity* const pending[2]) const;
  // A block of scans: read, then their waters worked out together.
  static constexpr int kBlock = 16;
  // The practical salinities left to work out, four at a time.
  static void PendingSalinities(CalcCTD::STeos10Water* water, const SPendingSalinity* pending, int count);
  bool IsThermosalinograph() const { return m_record.m_nInstrumentType == 4 || m_record.m_nInstrumentType == 6; }

  const SSaltpropsData& m_record;
  std::string m_strVersion;
  STextFileReader m_textFile;
  SRoles m_roles;
  bool m_bHeaderLatitude = false, m_bHeaderLongitude = false;
  double m_dHeaderLatitude = 0.0, m_dHeaderLongitude = 0.0;
  // Position and pressure for the scans when the file has no column for them.
  double m_dLatitude = 0.0, m_dLongitude = 0.0, m_dPressure = 0.0;
};

}  // namespace teos10a
