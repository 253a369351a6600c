#pragma once
// The base of every display's settings record: the .dsa file the settings
// came from or went to, the window's placement, and the variable list the
// hub and the calculator read through the calculation-array interface.
#include "castview/hub/queue/CalcArrayInterface.h"
#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

class CCTD;

namespace CV2004 {

inline constexpr int kDisplayTypeFixed = 1;
inline constexpr int kDisplayTypeScrolled = 2;
inline constexpr int kDisplayTypePlot = 4;

class CDisplaySettings : public CCalcArrayInterface, public CObject, public TWLXML::IDocObj {
 public:
  CDisplaySettings();
  CDisplaySettings(const CDisplaySettings& other);
  CDisplaySettings& operator=(const CDisplaySettings& other);
  ~CDisplaySettings() override;

  // 1 fixed display, 2 scrolled display, 4 plot.
  virtual int GetDisplayType() = 0;
  // A new copy of the same class; the caller owns it.
  virtual CDisplaySettings* Clone() = 0;
  // Checks every variable against the configuration and replaces those that
  // cannot be calculated (`changed` := 1 when one was); TRUE while at least
  // one variable is left.
  virtual BOOL InitializeAllCalcObjects(CCTD* configuration, int* changed) = 0;
  virtual RECT* GetPositionRect() = 0;

  // The base part of the equality: the .dsa paths without regard to case
  // and all eleven values of the placements.
  BOOL operator==(const CDisplaySettings& other) const;
  BOOL operator!=(const CDisplaySettings& other) const { return !(*this == other); }

  void SetDsaPath(const char* path);
  const char* GetDsaPath() const { return m_szDsaPath; }

  // The "WindowPlacement" element of the settings element. Reading forces
  // the length to 44 whatever the file held; a failure zeroes the placement
  // and returns the reader's status.
  LONG ReadWindowPlacement(TWLXML::CInputNode* node);
  LONG WriteWindowPlacement(TWLXML::COutputNode* node);

  char m_szDsaPath[260];
  WINDOWPLACEMENT m_windowPlacement;
};

}  // namespace CV2004
