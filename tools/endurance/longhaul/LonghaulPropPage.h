#pragma once
// What every page of the endurance wizard shares: the way to the sheet and
// its instrument, the report box, and the entries that several pages check
// alike (the sample interval, the query group).
#include <string>

#include "platform/mfc/Afx.h"
#include "tools/endurance/qle/MooredInstrument.h"

class CLonghaulWizPropSheet;

class CLonghaulPropPage : public CPropertyPage {
 public:
  explicit CLonghaulPropPage(UINT templateId, UINT captionId = 0) : CPropertyPage(templateId, captionId) {}

  LRESULT OnWizardNext() override { return Leave(true); }
  LRESULT OnWizardBack() override { return Leave(false); }

 protected:
  // Stores the page's entries on the way out: -1 keeps the page shown.
  virtual LRESULT Leave(bool next) {
    (void)next;
    return 0;
  }

  CLonghaulWizPropSheet* Sheet() const;
  CMooredInstrument* Instrument() const;
  void SetButtons(DWORD buttons) const;
  // Rebuilds the report without the endurance and shows it.
  void ShowReport();

  std::string Text(int id) const;
  void SetText(int id, const std::string& text);
  void Show(int id, bool shown);
  void Enable(int id, bool enabled);
  bool IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void SetCheck(int id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }
  CComboBox& List(int id);

  // An entry read with its scan format; false when it holds no number.
  bool ScanUnsigned(int id, unsigned& value) const;
  bool ScanInt(int id, int& value) const;
  bool ScanDouble(int id, double& value) const;
  // A message box with an OK button and the program's name as caption.
  static void Tell(const std::string& message);
  // Gives the entry the focus with all its text selected.
  void SelectEntry(int id);

  // The sample interval entry: "600" (or the page's own default) while the
  // instrument has none, else its interval.
  void ShowSampleInterval(const char* unsetText);
  // Stores a sample interval within the instrument's limits. Outside them
  // Next tells the limits and answers false (stay); Back skips it.
  bool StoreSampleInterval(bool next);
  // The instruments queried and the communication rate.
  void ShowQueryGroup(bool shown);
  void ShowQueryValues();
  void StoreQueryGroup();
};
