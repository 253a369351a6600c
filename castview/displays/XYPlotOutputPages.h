#pragma once
// The save and copy options pages of the plot setup sheet, on the output
// pages' base (XYPlotOutputPropertyPage.h, with the print options page).
#include "castview/displays/XYPlotOutputPropertyPage.h"

namespace CV2004 {

// Tells the page's sheet, when it is a plot setup sheet, that `kind` is active.
void ReportPageKind(CPropertyPage* page, int kind);

inline constexpr int kPageKindSetup = 0;
inline constexpr int kPageKindFirstAxis = 4;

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
  // The size list's controls: as its value says, or all disabled.
  void EnableSizeGroup(const SComboGroup& group, bool enable = true);
  void EnableControls(std::initializer_list<UINT> ids, bool enable);
  virtual void OnFormatChanged() {}

  COutputOptionsView* m_pView;
  UINT m_nBase;
  SComboGroup m_metafileSize, m_units, m_jpegSize, m_bitmapSize, m_format;
  bool m_bInitialized = false;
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
