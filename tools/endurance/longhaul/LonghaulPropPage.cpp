#include "tools/endurance/longhaul/LonghaulPropPage.h"

#include <cstdio>

#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"

using namespace Longhaul;

CLonghaulWizPropSheet* CLonghaulPropPage::Sheet() const { return static_cast<CLonghaulWizPropSheet*>(GetSheet()); }

CMooredInstrument* CLonghaulPropPage::Instrument() const {
  CLonghaulWizPropSheet* sheet = Sheet();
  return sheet ? sheet->m_pInstrument : nullptr;
}

void CLonghaulPropPage::SetButtons(DWORD buttons) const {
  if (CLonghaulWizPropSheet* sheet = Sheet()) sheet->SetWizardButtons(buttons);
}

void CLonghaulPropPage::ShowReport() {
  CMooredInstrument* instrument = Instrument();
  if (!instrument) return;
  instrument->UpdateResults(0);
  SetText(IDC_RESULTS, instrument->GetResults());
}

std::string CLonghaulPropPage::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text.str();
}

void CLonghaulPropPage::SetText(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

void CLonghaulPropPage::Show(int id, bool shown) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CLonghaulPropPage::Enable(int id, bool enabled) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled);
}

CComboBox& CLonghaulPropPage::List(int id) { return *static_cast<CComboBox*>(GetDlgItem(id)); }

bool CLonghaulPropPage::ScanUnsigned(int id, unsigned& value) const {
  return std::sscanf(Text(id).c_str(), "%u", &value) == 1;
}

bool CLonghaulPropPage::ScanInt(int id, int& value) const { return std::sscanf(Text(id).c_str(), "%d", &value) == 1; }

bool CLonghaulPropPage::ScanDouble(int id, double& value) const {
  return std::sscanf(Text(id).c_str(), "%lf", &value) == 1;
}

void CLonghaulPropPage::Tell(const std::string& message) { AfxMessageBox(message.c_str(), MB_OK); }

void CLonghaulPropPage::SelectEntry(int id) {
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
    GotoDlgCtrl(edit);
    edit->SetSel(0, -1);
  }
}

void CLonghaulPropPage::ShowSampleInterval(const char* unsetText) {
  const int interval = Instrument()->m_nSampleInterval;
  SetText(IDC_INTERVAL, interval == -1 ? unsetText : std::to_string(interval));
}

bool CLonghaulPropPage::StoreSampleInterval(bool next) {
  CMooredInstrument* instrument = Instrument();
  unsigned value = 0;
  const bool scanned = ScanUnsigned(IDC_INTERVAL, value);
  if (scanned && instrument->GetMinSampleInterval() <= value && value <= instrument->GetMaxSampleInterval()) {
    instrument->m_nSampleInterval = static_cast<int>(value);
    return true;
  }
  if (next) Tell(instrument->GetSampleIntervalWarn());
  return !next;
}

void CLonghaulPropPage::ShowQueryGroup(bool shown) {
  for (int id : {IDC_QUERIED_LABEL, IDC_QUERIED, IDC_COMM_RATE_LABEL, IDC_COMM_RATE}) Show(id, shown);
}

void CLonghaulPropPage::ShowQueryValues() {
  const CMooredInstrument* instrument = Instrument();
  const bool unset = instrument->m_nCommunicationsPerHour == -1;
  SetText(IDC_COMM_RATE, unset ? "0" : std::to_string(instrument->m_nCommunicationsPerHour));
  SetText(IDC_QUERIED, unset ? "0" : std::to_string(instrument->m_nInstrumentsQueried));
}

void CLonghaulPropPage::StoreQueryGroup() {
  CMooredInstrument* instrument = Instrument();
  if (instrument->GetRealTimeComms() == 0) return;
  ScanInt(IDC_COMM_RATE, instrument->m_nCommunicationsPerHour);
  ScanInt(IDC_QUERIED, instrument->m_nInstrumentsQueried);
}
