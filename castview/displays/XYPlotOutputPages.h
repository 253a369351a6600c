#pragma once
// The output option pages of the plot setup sheet: the base they share (the
// page kind the sheet reopens on, number fields that keep the user on the
// page until they hold a number, lists that enable the controls they
// govern), the print options page, and the save and copy options pages.
#include "castview/displays/XYPlotSetupData.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

// The sheet that the pages of a plot setup tell which page is active.
class CXYPlotSetupPageSink {
 public:
  virtual ~CXYPlotSetupPageSink() = default;
  // 0 the setup page, 1 print, 2 file, 3 clipboard, 4 + i the page of axis i.
  virtual void SetCurrentPageKind(int kind) = 0;
};
// Tells the page's sheet, when it is a plot setup sheet, that `kind` is active.
void ReportPageKind(CPropertyPage* page, int kind);

inline constexpr int kPageKindSetup = 0;
inline constexpr int kPageKindPrint = 1;
inline constexpr int kPageKindFile = 2;
inline constexpr int kPageKindClipboard = 3;
inline constexpr int kPageKindFirstAxis = 4;

// A drop-down list bound to a 32-bit option, with the controls it governs.
struct SComboControlledGroup {
  SComboControlledGroup(UINT id, int32_t* option) : m_nID(id), m_pOption(option) {}
  CComboBox* m_pCombo = nullptr;
  UINT m_nID;
  int32_t* m_pOption;
  WORD m_nControlled[8] = {};
};

class CXYPlotOutputPropertyPage : public CDynPropertyPage {
 public:
  CXYPlotOutputPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings);

  virtual int GetPageKind() const = 0;
  // 1 when a field does not hold a number (remembered as the invalid one).
  virtual int ValidatePage() = 0;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  // The edit that held no number at the last validation (0 when none).
  UINT GetInvalidControl() const { return m_nInvalidControl; }
  void ForgetInvalidControl() { m_nInvalidControl = 0; }

 protected:
  // 0 when the edit holds a number (then stored), else 1 with the edit remembered.
  int ReadNumberField(UINT id, double& value);
  int ReadUnsignedField(UINT id, int32_t& value);
  void ShowNumberField(UINT id, double value);
  void ShowUnsignedField(UINT id, int32_t value);
  // Attaches and fills the group's list, selecting the option's value.
  void AttachGroup(SComboControlledGroup& group, const TWUtility::SComboItem* items, int count);
  // The selected entry's value into the option; false without a selection.
  bool ReadGroup(SComboControlledGroup& group);
  // The governed controls are enabled exactly when the option is 1
  // ("Values entered below") and `enable` allows it.
  void EnableSizeGroup(const SComboControlledGroup& group, bool enable = true);
  void EnableControls(std::initializer_list<UINT> ids, bool enable);
  // The units list changed: both size fields converted into the new units.
  void ChangeUnits(SComboControlledGroup& units, UINT widthId, UINT heightId, double& width, double& height);

  CXYPlotSetupData* m_pSettings;
  CXYPlotOutputOptions* m_pOptions;
  UINT m_nInvalidControl = 0;
  bool m_bInitialized = false;
};

class CXYPlotPrintOptionsPropertyPage : public CXYPlotOutputPropertyPage {
 public:
  CXYPlotPrintOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings);
  static void BuildTemplate(CBuildDlg& builder);
  int GetPageKind() const override { return kPageKindPrint; }
  int ValidatePage() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { m_bInitialized = false; }

 private:
  void ApplyFullPage();
  SComboControlledGroup m_orientation, m_units, m_sizeMode;
};

// The save (file) and copy (clipboard) options pages: three format groups
// each, ids from `base` (20100 save, 20150 copy; JPEG +100, bitmap +200).
class CXYPlotImageOptionsPropertyPage : public CXYPlotOutputPropertyPage {
 public:
  CXYPlotImageOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings, COutputOptionsView* view, UINT base);
  int ValidatePage() override;

 protected:
  static void BuildGroups(CBuildDlg& builder, UINT base, UINT below, const char* const titles[3]);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { m_bInitialized = false; }
  // Enables one format group whole (its title, size list and what the list governs) or disables it.
  void EnableFormatGroup(int format, bool enable);
  virtual void OnFormatChanged() {}

  COutputOptionsView* m_pView;
  UINT m_nBase;
  SComboControlledGroup m_metafileSize, m_units, m_jpegSize, m_bitmapSize, m_format;
};

class CXYPlotFileOptionsPropertyPage : public CXYPlotImageOptionsPropertyPage {
 public:
  CXYPlotFileOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings);
  static void BuildTemplate(CBuildDlg& builder);
  int GetPageKind() const override { return kPageKindFile; }

 protected:
  BOOL OnInitDialog() override;
  void OnFormatChanged() override;
};

class CXYPlotClipboardOptionsPropertyPage : public CXYPlotImageOptionsPropertyPage {
 public:
  CXYPlotClipboardOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings);
  static void BuildTemplate(CBuildDlg& builder);
  int GetPageKind() const override { return kPageKindClipboard; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnFormatChanged() override { ApplyFormatChoice(); }

 private:
  void ApplyFormatChoice();
};

}  // namespace CV2004
