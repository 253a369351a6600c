#pragma once
// What the playback benchmarks share: a long cast in its raw file, as a
// simulated cast writes one (the cast's header, then its scans over and over
// until the wanted count, so that a file of any length is played without
// being kept in memory), beside its configuration in a folder of the run's
// own; and Castview started as start-up makes it, with both selected and
// the playback dialog answered with Start.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/hub/HubBenchConsumers.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/DataProvider.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"

namespace CV2004 {

inline bool WriteLongCast(const CCTD& ctd, const std::string& path, long scans) {
  tw::instruments::CSimulatedCast cast(ctd);
  std::ofstream out(path, std::ios::binary);
  out << cast.HeaderText(path);
  const int cycle = cast.GetScanCount();
  std::vector<std::string> lines;
  for (int i = 0; i < cycle; ++i) lines.push_back(cast.ScanText(i) + "\r\n");
  for (long i = 0; i < scans; ++i) out << lines[static_cast<std::size_t>(i % cycle)];
  return static_cast<bool>(out);
}

struct SLongCastFiles {
  std::string folder;    // the run's own, for Castview's settings and temporary files too
  std::string conFile;   // a TWL 264plus (24 Hz) with typical calibrations
  std::string dataFile;  // its .hex
};

// The files of a cast of `scans` scans; the reason when they could not be written.
inline std::string WriteLongCastFiles(const char* prefix, long scans, SLongCastFiles* files) {
  files->folder = MakeBenchFolder(prefix);
  if (files->folder.empty()) return "no folder for the settings";
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  files->conFile = files->folder + "/cast.xmlcon";
  files->dataFile = files->folder + "/cast.hex";
  WriteConFile(ctd.get(), files->conFile.c_str());
  if (!WriteLongCast(*ctd, files->dataFile, scans)) return "the cast could not be written";
  return std::string();
}

inline int StartFromThePlaybackDialog(CWnd*, CProgramSetupData&, CConfigCTD&) { return 4; }

// Castview with the cast's configuration selected and its file to play;
// false when the main frame could not be made.
inline bool StartCastviewToPlay(CCastviewApp& app, const SLongCastFiles& files) {
  if (!StartBenchCastview(app)) return false;
  GetClientManager()->SelectConfigurationFile(files.conFile.c_str());
  CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
  setup.m_strConfigurationFilePath = files.conFile;
  setup.m_playback.SetPlaybackFilePath(files.dataFile);
  CDataProvider::SetPlaybackDialogRunner(&StartFromThePlaybackDialog);
  return true;
}

}  // namespace CV2004
