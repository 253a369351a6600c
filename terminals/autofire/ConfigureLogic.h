#pragma once
// The "Bottle Closure Logic" page: when the firing controller closes its
// bottles (the closure mode, stored at each click), the bottom bottle, and
// the eight thresholds of the upcast/downcast and stationary logic. Every
// enabled threshold must be a decimal number within its range; a disabled
// one is not read. Only the kinds with a CTD have it; the Holdfast closes on
// the upcast and shows the bottom bottle and its four fields alone.
#include "terminals/autofire/ConfigurationPage.h"

namespace ptaf {

class CConfigureLogic : public CConfigurationPage {
 public:
  enum : UINT {
    IDC_UPCAST = 1201,
    IDC_DOWNCAST = 1202,
    IDC_STATIONARY = 1203,
    IDC_ELAPSED_RECORD = 1204,
    IDC_ELAPSED_NO_RECORD = 1205,
    IDC_BOTTOM_BOTTLE = 1206,
    IDC_OPTIONS_GROUP = 1210,
    IDC_UPCAST_GROUP = 1211,
    IDC_STATIONARY_GROUP = 1212,
    // The eight fields in the order below, each a label and a box.
    IDC_FIELD_LABEL_FIRST = 1220,
    IDC_FIELD_EDIT_FIRST = 1230,
  };
  enum EField : int {
    kFirstField,  // minimum pressure to determine upcast / pressure to enable bottom bottle
    kPressureDecrease,
    kStationaryTimeOnBottom,
    kBottomPressureWindow,
    kTimeToHold,
    kPressureWindowSize,
    kMinimumChange,
    kFirstBottlePressure,
    kFieldCount
  };
  static constexpr const char* kUpcastLabel = "Minimum pressure to determine upcast [db]";
  static constexpr const char* kBottomBottleLabel = "Pressure to enable bottom bottle [db]";

  CConfigureLogic(int type, CSettings* settings);

  int LoadFromSettings() override;
  int SaveToSettings() override;
  int OnDefault() override;
  int OnPageEntered() override;
  // The enable rules of the closure mode and the bottom bottle.
  void EnableControls();
  void OnRadioButtonClick();
  void OnCheckBottomBottle();

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int CheckedMode();
  void EnableField(int field, bool enabled);
  void SetFirstFieldLabel(bool bottomBottle);
  // The settings field and the range bit of each field.
  double& FieldValue(CSettings& settings, int field) const;
};

}  // namespace ptaf
