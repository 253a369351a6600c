#pragma once
// The record of one program setup (.psa): option switches, the instrument's
// serial port, the TCP ports, the acquisition program's link, time-outs,
// NMEA and water sampler settings, playback settings, the header form, the
// calculation library's static data, the file paths and the main window's
// place. Its element is "Settings" of the program setup file.
#include <cstdio>
#include <string>

#include "castview/hub/playback/ArchivedDataPlaybackSettings.h"
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/WaterSamplerData.h"
#include "castview/outputs/headerform/HeaderForm.h"
#include "libs/xml/DocObj.h"
#include "platform/calc/StaticData.h"
#include "platform/mfc/WinDef.h"

class CCTD;

namespace CV2004 {

inline constexpr const char* kUntitledSetupFile = "<untitled psa file>";
// How an empty data file path is written.
inline constexpr const char* kNoDataFileSelected = "<none selected>";
// The longest path a setup keeps.
inline constexpr std::size_t kMaxSetupPath = 259;

// The bits of ConfirmProgramSetupChange.
inline constexpr int kPromptToSaveSetupChanges = 1;
inline constexpr int kSaveSetupChangesOnExit = 2;

class CProgramSetupData : public TWLXML::IDocObj {
 public:
  CProgramSetupData() = default;
  CProgramSetupData(const CProgramSetupData& other) = default;
  CProgramSetupData& operator=(const CProgramSetupData& other);
  bool operator==(const CProgramSetupData& other) const;
  bool operator!=(const CProgramSetupData& other) const { return !(*this == other); }

  // Reads the "Settings" element. Every field starts from its default (the
  // setup file path excepted: it names the file being read), so a key that
  // a file lacks never takes the value of the file read before.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  void SetConfigurationFilePath(const std::string& path);
  void SetDataFilePath(const std::string& path);
  void SetSetupFilePath(const std::string& path);
  void SetMainWindowPosition(const RECT* position);

  // Section 0 (data acquisition, ports, sampler, header, calculation data)
  // or 1 (options) of the settings report.
  void WriteReport(FILE* stream, CCTD* configuration, int section) const;

  std::string m_strConfigurationFilePath;
  std::string m_strSetupFilePath = kUntitledSetupFile;
  std::string m_strDataFilePath;
  int m_bStatusWindowIsVisible = 0;
  int m_nConfirmProgramSetupChange = kPromptToSaveSetupChanges;
  int m_bConfirmInstrumentConfigurationChange = 1;
  int m_bConfirmDisplaySetupChange = 1;
  int m_bOverwriteOutputFileWarning = 1;
  int m_bCheckScanLength = 1;
  int m_bCompareSerialNumbers = 1;
  int m_bArchiveData = 1;
  int m_bDelayWrite = 0;
  SSerialPortConfig m_instrumentPort;
  int m_bNmeaAppendToEveryScan = 0;
  int m_bNmeaAddToNavFileOnCtrlF7 = 0;
  int m_nTimeoutAtStartup = 60;
  int m_nTimeoutBetweenScans = 20;
  int m_nAcqDataPort = 49163;
  int m_nAcqStatusPort = 49165;
  int m_nAcqCommandPort = 49164;
  RECT m_mainWindowPosition{0, 0, 0, 0};
  SWaterSamplerData m_waterSampler;
  int m_nRemoteBottleFireCommandPort = 49167;
  int m_nRemoteBottleFireStatusPort = 49168;
  int m_nRemoteRawDataPort = 49160;
  int m_nRemoteProcessedDataPort = 49161;
  CArchivedDataPlaybackSettings m_playback;
  CalcCTD::SCalcStaticData m_calcData;
  int m_bEnablePumpControl = 0;
  int m_bMaximizedPlotMayCoverCastview = 0;
  int m_nNmeaPcSerialPort = 4;
  int m_nNmeaPcBaudRate = 4800;
  int m_bResetDeckUnitToState1 = 1;
  SHeaderForm m_headerForm;
};

}  // namespace CV2004
