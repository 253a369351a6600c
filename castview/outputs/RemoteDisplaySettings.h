#pragma once
// The settings of the TWL 65 remote display: whether it is on, its port,
// the wanted time between updates, what it shows and its alarm settings.
#include <cstdio>

#include "castview/outputs/AlarmSettings.h"
#include "libs/xml/DocObj.h"

namespace CV2004 {

// What the display shows.
enum ERemoteDisplayDataType {
  kDisplayAltimeter = 1,
  kDisplayPressure = 2,
  kDisplayPressureAndAltimeter = 3,
  kDisplayDepth = 4,
  kDisplayDepthAndAltimeter = 5,
};
// The bit that marks the types showing depth.
inline constexpr int kDisplayDepthBit = 4;

class CTWL65RemoteDisplaySettings : public TWLXML::IDocObj {
 public:
  int m_bEnableRemoteDisplay = 0;
  int m_nComPort = 0;  // 0 for COM1
  double m_dSecondsBetweenUpdates = 0.0;
  int m_nRemoteDisplayDataType = kDisplayPressureAndAltimeter;
  int m_nDepthType = 0;  // 0 fresh water, 1 salt water
  SAlarmSettings m_AlarmSettings;

  bool operator==(const CTWL65RemoteDisplaySettings& other) const;
  bool operator!=(const CTWL65RemoteDisplaySettings& other) const { return !(*this == other); }
  // A missing element leaves its field.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void WriteReport(FILE* stream) const;
};

// "altimeter height", "pressure", ...; null for a type that does not exist.
const char* RemoteDisplayDataTypeName(int type);

}  // namespace CV2004
