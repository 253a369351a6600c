#pragma once
// The display settings file (.dsa): the settings of one display window under
// the root "DisplaySetup", and the folder such files were last used in.
#include <string>

#include "castview/displays/DisplaySettings.h"

namespace CV2004 {

class CDisplaySettingsImportExport : public TWLXML::IDocObj {
 public:
  // The "Display" element with its "Type" and the record's own element.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // The record read (the caller owns it), or null when the file could not be
  // read, its root is not "DisplaySetup", its type is unknown or its record failed.
  CDisplaySettings* ReadDsaFile(const char* path);
  // The whole file or none: it is written beside its place and put there when complete.
  BOOL WriteDsaFile(CDisplaySettings* settings, const char* path);

 private:
  CDisplaySettings* m_pSettings = nullptr;
  int m_nDisplayType = -1;
};

// An empty settings record of a display type (1 fixed, 2 scrolled), or null.
CDisplaySettings* CreateDisplaySettings(int displayType);
// TRUE when both are null or both are equal records of the same class.
BOOL DisplaySettingsAreEqual(CDisplaySettings* first, CDisplaySettings* second);

// The folder of a .dsa file used, kept in Castview.ini.
void RememberDsaFolder(const char* path);
// That folder, or the user's profile folder when none was kept.
std::string GetDsaFolder();

}  // namespace CV2004
