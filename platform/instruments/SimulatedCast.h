#pragma once
// A simulated cast of any instrument type and configuration: the scans the
// instrument sends while it goes down through a small ocean profile and
// back up, firing bottles on the way, and the files an acquisition program
// makes of them: the raw file (.hex, or .dat for the TWL 264plus, or the
// TWL 72plus memory XML), its header (.hdr) and the bottle log (.bl).
#include <memory>
#include <string>
#include <vector>

#include "platform/instruments/Ocean.h"
#include "platform/instruments/ScanEncoder.h"

namespace tw::instruments {

enum class ERawFormat { kHex, kDat, kXml72Plus };

struct SFiring {
  int order = 0;        // 1 for the first bottle of the cast
  int position = 0;     // the sampler's position
  double seconds = 0.0;  // since the start of the cast
  int firstScan = 0;    // the scan number (from 1) at which the firing was reported
  int lastScan = 0;
  bool jammed = false;   // the position did not fire (a sampler's jam)
};

class CSimulatedCast {
 public:
  CSimulatedCast(const CCTD& configuration, const SCastPlan& plan = SCastPlan(),
                 const SOceanProfile& ocean = SOceanProfile());
  ~CSimulatedCast();

  const CCTD& Configuration() const { return m_encoder->Configuration(); }
  const SCastPlan& Plan() const { return m_plan; }
  double Interval() const { return m_interval; }
  int GetScanCount() const { return m_nScans; }
  // Whether the scans carry the NMEA position that the configuration
  // appends (the header says so); true at construction.
  void SetNmeaAppended(bool appended) { m_bNmeaAppended = appended; }
  bool GetNmeaAppended() const { return m_bNmeaAppended; }
  // The header's "System UpLoad Time": the end of the cast, as after an
  // upload from memory, unless a live cast sets its own (the computer's
  // time as archiving begins).
  void SetUploadTime(time_t uploadTime) { m_uploadTime = uploadTime; }

  // The water at scan i (from 0) and what else the scan carries.
  SWaterState Water(int i) const;
  SScanExtras Extras(int i) const;
  // TWL 69: whether scan i is a reference scan, and whether its low one.
  bool IsReferenceScan(int i) const;
  bool IsLowReference(int i) const;

  // What the instrument sends for scan i: hexadecimal text (the TWL 267plus
  // layout when the configuration's data come through one), the TWL 87's
  // line, or a TWL 72plus memory sample when the configuration is for memory XML.
  std::string ScanText(int i) const;
  // The bytes of scan i in the configuration's layout (the .dat scan).
  std::vector<uint8_t> ScanBytes(int i) const;

  const std::vector<SFiring>& Firings() const { return m_firings; }

  // The header lines of the raw file (CR LF, "*END*" last); the path is the raw file's.
  std::string HeaderText(const std::string& dataPath) const;
  // The bottle log of the firings for the raw file at dataPath.
  std::string BottleLogText(const std::string& dataPath) const;
  // The raw file's name for a base path ("cast" gives "cast.hex", ".dat" or ".xml").
  static std::string DataPath(const std::string& basePath, ERawFormat format);
  // Writes the raw file, the .hdr and the .bl (only when bottles were fired)
  // beside it. False, with the reason, when the format does not suit the
  // configuration or a file cannot be written.
  bool WriteFiles(const std::string& basePath, ERawFormat format, std::string* error) const;

 private:
  SCastPlan m_plan;
  SOceanProfile m_ocean;
  std::unique_ptr<CCastMotion> m_motion;
  std::unique_ptr<CScanEncoder> m_encoder;
  double m_interval = 1.0;
  int m_nScans = 0;
  bool m_bNmeaAppended = true;
  time_t m_uploadTime = -1;  // -1: the end of the cast
  bool m_bThermosalinograph = false;
  std::vector<SFiring> m_firings;
};

// A date and time as the suite's headers write it: "Mar 05 2024 14:07:59".
std::string FormatHeaderTime(double unixTime);

}  // namespace tw::instruments
