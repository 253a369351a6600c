#pragma once
// The Water Sampler tab of Configure Inputs: the sampler type, its bottles,
// the firing sequence, remote firing, the two firing tables (edited in
// their dialogs), the confirmation tone and the GO 1016 arm offset. Its
// check runs at OK, also when the tab was never shown.
#include "castview/outputs/WaterSamplerData.h"
#include "platform/builddlg/DynDlg.h"

class CConfigCTD;

namespace CV2004 {

class CProgramSetupData;
class CConfigureInputsTabSerialPorts;

enum EWaterSamplerTabControl : UINT {
  IDC_SAMPLER_NOTICE = 13097,
  IDC_SAMPLER_TYPE_LABEL = 13083,
  IDC_SAMPLER_TYPE = 13084,
  IDC_BOTTLES_LABEL = 13085,
  IDC_BOTTLES = 13086,
  IDC_FIRING_SEQUENCE_LABEL = 13087,
  IDC_FIRING_SEQUENCE = 13088,
  IDC_ENABLE_REMOTE_FIRING = 13089,
  IDC_TABLE_POSITIONS = 13090,
  IDC_AUTO_FIRE_SETUP = 13091,
  IDC_SAMPLER_PORT_HINT = 13213,
  IDC_REMOTE_FIRING_HINT = 13214,
  IDC_TEST_TONE = 13224,
  IDC_TONE_INTERNAL_SPEAKER = 13226,
  IDC_TONE_SOUND_CARD = 13227,
  IDC_TONE_LABEL = 13228,
  IDC_ARM_OFFSET_LABEL = 13231,
  IDC_ARM_OFFSET = 13232,
  IDC_ARM_OFFSET_HINT = 13233,
  IDC_ARM_OFFSET_BOX = 13234,
  IDC_REMOTE_FIRING_BOX = 13235,
  IDC_TONE_BOX = 13236,
};

// What the last check found wrong.
enum ESamplerFailure { kSamplerValid = 0, kBottleCount = 1, kSequenceNotOffered = 2, kAutoFireTable = 3, kPositionTable = 4 };

void BuildWaterSamplerTabTemplate(CBuildDlg& builder);
// Whether the sampler type offers the firing sequence.
bool IsFiringSequenceAllowed(int type, int sequence);

class CConfigureInputsTabWaterSampler : public CDynPropertyPage {
 public:
  CConfigureInputsTabWaterSampler(CBuildDlg& builder, CProgramSetupData& setup, CConfigCTD& holder);
  // The Serial Ports tab, whose CTD defaults depend on the sampler type.
  void SetSerialPortsTab(CConfigureInputsTabSerialPorts* tab) { m_pSerialPortsTab = tab; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateControls();
  // 1 valid, 0 invalid (the failure kind says what).
  int SaveAndValidate();
  int GetFailure() const { return m_nFailure; }

  void OnChangeWaterSamplerType();
  void OnChangeFiringSequence();
  void OnEnableRemoteFiring();
  void OnButtonTablePositions();
  void OnButtonAutoFireSetup();
  void OnTestTone();
  void OnFocusFailedControl();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Supported() const;
  void LoadControls();
  // False when an edit held no integer (the user was told, the rest not stored).
  bool StoreControls();
  void FillFiringSequenceCombo();
  int ValidateNumberOfBottles();
  SWaterSamplerData& Sampler();

  CProgramSetupData& m_setup;
  CConfigCTD& m_holder;
  CConfigureInputsTabSerialPorts* m_pSerialPortsTab = nullptr;
  bool m_bShown = false;
  int m_nBottles;
  int m_nArmOffset;
  int m_nFailure = kSamplerValid;
};

}  // namespace CV2004
