#pragma once
// Castview's command line: the options that start it on a program setup,
// start acquisition or playback by themselves, stop acquisition after a
// time, pass switches on to CastviewAcq and set sensor corrections for the
// calculations. Every argument is matched against one table of options.
#include <string>

#include "platform/config/CommandLineIniOptions.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

class CCastviewCommandLineInfo : public CCommandLineInfo {
 public:
  // What went wrong with a path option (the last one found is reported).
  enum EProblem {
    kNoProblem = 0,
    kSetupPathTooLong = 1,
    kConFileMissing = 2,
    kSharedFilePathEmpty = 3,
    kPlaybackFileMissing = 4,
  };

  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  // A word that starts with "/" or "-" is an option when its letters name one
  // of the table's, so absolute paths given without a marker stay paths.
  BOOL IsSwitch(const char* word) const override;
  // Logs what was ignored; 0 when Castview cannot go on ("aa=" with "autostart=").
  int Validate();

  Config2004::CCommandLineIniOptions m_sensorOptions;
  int m_nAutoStopMinutes = 0;
  int m_bAutoFireOnDowncast = 0;
  int m_bSensorOptionsGiven = 0;
  int m_bShowAlarms = 0;
  int m_bAutomaticPlayback = 0;
  int m_bAutomaticAcquisition = 0;
  int m_nProblem = kNoProblem;
  std::string m_strPsaPath;
  int m_bUniqueDataFile = 0;
  int m_bHelpRequested = 0;
  int m_bQueueTest = 0;
  int m_bIgnoreNMEAChecksum = 0;
  int m_bStartupDelayGiven = 0;
  int m_nStartupDelay = 0;
  int m_bConFileValid = 0;
  std::string m_strConFilePath;
  int m_bPlaybackFileValid = 0;
  std::string m_strPlaybackFilePath;
  int m_bSharedFilePathValid = 0;
  std::string m_strSharedFilePath;
  int m_nDeckUnit = 0;
  int m_bCalcTest = 0;
};

}  // namespace CV2004
