#pragma once
// The program setup file (.psa): XML with the root "PortalkAF_Setup" and its
// attributes ConfigurationType, DisplayVersion "2.1.4" and FileVersion
// "2.1.0.4", the rest written and read by the settings object of the type.
// A file is written whole or not at all: it is made under a temporary name
// beside the file and takes the file's name only when complete, so a failed
// write leaves the earlier file as it was.
#include <memory>
#include <string>

#include "libs/xml/DocObj.h"
#include "terminals/autofire/Settings.h"

namespace ptaf {

inline constexpr const char* kSetupRootElement = "PortalkAF_Setup";
inline constexpr const char* kSetupDisplayVersion = "2.1.4";
inline constexpr const char* kSetupFileVersion = "2.1.0.4";

class CSettingsImportExport : public TWLXML::IDocObj {
 public:
  // The settings the file holds, owned by the caller; null when the file
  // cannot be read, its root is another, its ConfigurationType is missing
  // or unknown (logged) or a required element is missing or malformed.
  CSettings* ReadSettingsFile(const std::string& path);
  // True when the file was written whole.
  bool WriteSettingsFile(CSettings* settings, const std::string& path);

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

 private:
  CSettings* m_Settings = nullptr;
  int m_ConfigurationType = 2;
};

std::unique_ptr<CSettings> ReadSettingsFile(const std::string& path);
bool WriteSettingsFile(CSettings& settings, const std::string& path);

// True when the settings differ from what their program setup file holds,
// or that file cannot be read or is older than 2.1.3.
bool IsSettingsModified(const CSettings& settings);

}  // namespace ptaf
