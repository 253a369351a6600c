#pragma once
// The "Setup File" page: the program setup file (.psa) of the settings being
// edited, saved there or into a new file; and, for the kinds whose CTD
// configuration the program reads itself (TWL 69, TWL 72, the Holdfast's
// TWL 264plus), the instrument configuration file (.con or .xmlcon) chosen,
// created or edited through the program's configuration holder, a
// description of its pressure, temperature and conductivity sensors, and
// whether the CTD's firmware is older than 3.0.
//
// A stored configuration file is never erased by leaving the page: an empty
// box, or a stored file that is missing or of another instrument type, keeps
// the stored path, and the description says so.
#include <string>

#include "terminals/autofire/ConfigurationPage.h"

class CCTD;

namespace ptaf {

class CConfigureFileSetup : public CConfigurationPage {
 public:
  enum : UINT {
    IDC_SETUP_GROUP = 1800,
    IDC_SETUP_PATH = 1801,
    IDC_SAVE = 1802,
    IDC_SAVE_AS = 1803,
    IDC_CON_GROUP = 1810,
    IDC_CON_PATH = 1811,
    IDC_BROWSE = 1812,
    IDC_MODIFY = 1813,
    IDC_CREATE = 1814,
    IDC_DESCRIPTION = 1815,
    IDC_FIRMWARE_OLD = 1816,
    IDC_FIRMWARE_NEW = 1817,
  };
  static constexpr const char* kNoFile = "No instrument configuration file selected";

  // The configuration library's instrument type that the kind's file must
  // have (2 TWL 69, 5 TWL 72, 8 TWL 264plus), or -1.
  static int RequiredInstrumentType(int type);

  CConfigureFileSetup(int type, CSettings* settings);

  int LoadFromSettings() override;
  int SaveToSettings() override;
  int OnDefault() override { return LoadFromSettings(); }

  void OnBrowse();
  void OnModify();
  void OnCreate();
  void OnSave();
  void OnSaveAs();
  const std::string& Description() const { return m_strDescription; }

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The description of the holder's loaded configuration: true when it was
  // of the required type and taken.
  bool UpdateDescription();
  void Refresh();
  bool WriteSetup(const std::string& path);

  const int m_nRequiredType;
  std::string m_strDescription = kNoFile;
  std::string m_strConfigBox;
};

// The description blocks of the sensors (empty when the configuration lacks them).
std::string StrainGaugeBlock(const CCTD& configuration);
std::string DigiquartzBlock(const CCTD& configuration);
std::string TemperatureAndConductivityLines(const CCTD& configuration);

}  // namespace ptaf
