#pragma once
// CastviewRem's program setup: the record under "Settings" of the file with
// the root "CastviewRemoteProgramSetup". A key that a file lacks keeps the
// value it had.
#include <cstdint>
#include <string>

#include "castview/hub/SetupFiles.h"
#include "castview/rem/BottleFireStatus.h"
#include "libs/xml/TWLXML.h"
#include "platform/calc/StaticData.h"
#include "platform/mfc/WinDef.h"

namespace CVRem {

inline constexpr const char* kRemoteSetupRoot = "CastviewRemoteProgramSetup";
inline constexpr const char* kUntitledSetup = "<untitled psa file>";

class CRemoteProgramSetupData : public TWLXML::IDocObj {
 public:
  CRemoteProgramSetupData() = default;
  CRemoteProgramSetupData(const CRemoteProgramSetupData&) = default;
  CRemoteProgramSetupData& operator=(const CRemoteProgramSetupData&) = default;
  bool operator==(const CRemoteProgramSetupData& other) const;
  bool operator!=(const CRemoteProgramSetupData& other) const { return !(*this == other); }

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // Keeps at most 259 characters.
  void SetSharedFileOutputPath(const std::string& path);

  int m_bStatusWindowIsVisible = 0;
  int m_bMaximizedPlotMayCoverCastview = 0;
  int m_nConfirmProgramSetupChange = 1;
  int m_bConfirmDisplaySetupChange = 1;
  int m_nRemoteBottleFireCommandPort = 49167;
  int m_nRemoteBottleFireStatusPort = 49168;
  int m_nRemoteProcessedDataPort = 49161;
  std::string m_strSharedFileOutputPath;
  int m_bUseSharedFileAsDataSource = 0;
  int m_bUpdateDisplaysWhileCatchingUp = 1;
  int m_bDoNotErasePlotsOnConnect = 0;
  // First octet in the high byte; written as a signed number.
  int32_t m_nIPAddressCastview = 0x7F000001;
  CalcCTD::SCalcStaticData m_calcData;
  SWaterSamplerData m_waterSampler;
  RECT m_mainWindowPosition{};
  std::string m_strSetupFilePath = kUntitledSetup;
};

// How CastviewRem's messages about its setup files name it.
inline constexpr CV2004::SSetupFileKind kRemoteSetupFileKind = {kRemoteSetupRoot, "CastviewRem", "Castview Remote",
                                                                "Castview Remote", "CastviewRem.psa"};

// The whole file: the version, the settings, then the display windows
// ("Clients") when `clients` is given, written whole or not at all (a
// failure is shown and logged). 0 on success.
LONG WriteRemoteProgramSetupFile(const std::string& path, CRemoteProgramSetupData& setup, const char* version,
                                 TWLXML::IDocObj* clients = nullptr);
// 0 when the file is a CastviewRem setup and was read; otherwise `setup` is
// left as it was. `clients`, when given, reads the display windows' part.
// With `showErrors`, a missing file, one that does not parse and one of
// another program are shown to the user.
LONG ReadRemoteProgramSetupFile(const std::string& path, CRemoteProgramSetupData& setup,
                                TWLXML::IDocObj* clients = nullptr, bool showErrors = false);

}  // namespace CVRem
