/*
 * Shows the dialogs in which the user edits a configuration or one sensor's coefficients, or picks
 * a file. CConfigDlg works on m_working, a clone of the holder's configuration, and keeps m_saved
 * to tell whether there are unsaved changes. Typed settings reach m_working through ApplySettings,
 * which therefore runs before coefficients, saving or OK; TakeEdit then passes m_working to the
 * holder on OK or after a successful save. CSensorDlg edits a clone of its sensor in the same way,
 * and its callers take the result after OK. The CConfigCTD methods at the end open these dialogs.
 */
#include "platform/config/ConfigDlg.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/config/SensorKinds.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"

namespace Config2004 {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr int kListWidth = 300;

// "Frequency 1", "A/D voltage 0": a channel's kind, numbered when the
// configuration has several of that kind.
std::string ChannelText(const std::vector<SChannel>& channels, int channel) {
  // The number counts the earlier channels of the same name, so it starts at 0: with two
  // "Frequency" channels and one "Count", the second reads "Frequency 1" and the third just
  // "Count".
  const std::string name = channels[channel].name;
  int ordinal = 0, count = 0;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i)
    if (name == channels[i].name) {
      ordinal += i < channel ? 1 : 0;
      ++count;
    }
  return count > 1 ? name + " " + std::to_string(ordinal) : name;
}

void OkCancel(CBuildDlg& b, UINT below) {
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, below, 10, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kPush, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
}

// The coefficients of one sensor, edited on a copy; `where` (the sensor's
// channel) heads the fields when given.
class CSensorDlg : public CDynDlg {
 public:
  CSensorDlg(const CSensor& sensor, const std::string& title, const std::string& where, CWnd* parent)
      : m_edit(sensor.Clone()) {
    m_pParentWnd = parent;
    CBuildDlg b;
    b.SetDlg(kDialogStyle, title.c_str());
    b.SetMargins(8, 6);
    if (!where.empty()) {
      b.SetControl(IDC_SENSOR_CHANNEL, WC_STATIC, kLabel, where.c_str(), TextWidth(b, where.c_str()), 10);
      b.SetX(8, IDC_SENSOR_CHANNEL);
      b.SetY(8, IDC_SENSOR_CHANNEL);
    }
    // Building asks Fields(), which reads m_edit, so the clone has to exist by now. The fields
    // start at 24 under the channel line (8 plus its height of 10 and a gap of 6), else at 8.
    m_fields.Build(b, Fields(), 8, where.empty() ? 8 : 24);
    OkCancel(b, m_fields.BottomControl());
    SetTemplate(b);
  }
  // Gives the edited sensor to the caller, who then owns it; m_edit is null afterwards, so Edit
  // must not be called after this.
  CSensor* Release() { return m_edit.release(); }
  const CSensor& Edit() const { return *m_edit; }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    m_fields.Fill(this, Fields());
    return TRUE;
  }
  void OnOK() override {
    // Read into a second copy, so that a refusal half way leaves nothing taken.
    std::unique_ptr<CSensor> trial(m_edit->Clone());
    if (!m_fields.Read(this, [&](CFieldVisitor& v) { trial->Fields(v); }, nullptr, true, true)) return;
    m_edit = std::move(trial);
    CDynDlg::OnOK();
  }

 private:
  FieldSource Fields() {
    return [this](CFieldVisitor& v) { m_edit->Fields(v); };
  }
  std::unique_ptr<CSensor> m_edit;
  CFieldControls m_fields{IDC_CONFIG_FIELDS};
};

}  // namespace

BOOL DisplaySensorDialog(CCTD& configuration, int channel, CWnd* parent) {
  const CSensor* sensor = configuration.GetSensor(channel);
  if (!sensor) return FALSE;
  const std::vector<SChannel> channels = configuration.GetChannels();
  const std::string where = tw::os::CrtFormat("Channel %d: %s", channel + 1, ChannelText(channels, channel).c_str());
  CSensorDlg dialog(*sensor, configuration.SensorNameOrdinal(channel) + " Coefficients", where, parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  return configuration.ReplaceSensor(channel, dialog.Release());
}

}  // namespace Config2004

// Copies the edited values into the caller's object instead of replacing it, so the caller's
// pointer stays good. It works without a configuration, hence the empty channel text.
int COxTWL_CalDlg::DisplayDialog(COxTWL_Base* sensor) {
  if (!sensor) return 0;
  Config2004::CSensorDlg dialog(*sensor, std::string(sensor->GetSensorName()) + " Coefficients", "", nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  return CopySensorObject(sensor, &dialog.Edit()) ? 1 : 0;
}

namespace Config2004 {

// The holder must have a configuration, since it is cloned here without a check. The two clones
// start equal, so a new default configuration counts as unchanged until it is edited.
CConfigDlg::CConfigDlg(CConfigCTD& holder, int confirmChanges, CWnd* parent)
    : m_holder(holder),
      m_confirm(confirmChanges),
      m_working(holder.GetCTD()->Clone()),
      m_saved(holder.GetCTD()->Clone()) {
  m_pParentWnd = parent;
  CBuildDlg b;
  b.SetDlg(kDialogStyle, "");
  b.SetMargins(8, 6);
  const std::string instrument = std::string("Instrument: ") + m_working->GetCTD_Name();
  b.SetControl(IDC_CONFIG_INSTRUMENT, WC_STATIC, kLabel, instrument.c_str(), kListWidth, 10);
  b.SetX(8, IDC_CONFIG_INSTRUMENT);
  b.SetY(8, IDC_CONFIG_INSTRUMENT);
  m_settings.Build(b, Settings(), 16, 36);
  b.SetControl(IDC_CONFIG_SETTINGS_BOX, WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_GROUPBOX, "Settings", 0, 0);
  // DrawBox sizes the box around the settings controls, so it comes after Build. The controls
  // below are placed relative to the box, which lets them move down when an instrument has more
  // settings.
  b.DrawBox(IDC_CONFIG_SETTINGS_BOX, m_settings.FirstControl(), m_settings.LastControl(), 8, 6, 14);
  b.SetControl(IDC_CONFIG_SCAN, WC_STATIC, kLabel, "", kListWidth, 10);
  b.PosBelow(IDC_CONFIG_SCAN, IDC_CONFIG_SETTINGS_BOX, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CONFIG_SENSORS_LABEL, WC_STATIC, kLabel, "Channels: sensor and serial number", kListWidth, 10);
  b.PosBelow(IDC_CONFIG_SENSORS_LABEL, IDC_CONFIG_SCAN, 4, CBuildDlg::kAlignLeft);
  // LBS_NOTIFY brings the selection and double-click messages OnCommand waits for, and
  // LBS_USETABSTOPS makes the list expand the tabs in SensorRow's text. There is no LBS_SORT,
  // because a row's index is taken as its channel.
  b.SetControl(IDC_CONFIG_SENSORS, WC_LISTBOX,
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS, "", kListWidth, 100);
  b.PosBelow(IDC_CONFIG_SENSORS, IDC_CONFIG_SENSORS_LABEL, 2, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CONFIG_COEFFICIENTS, WC_BUTTON, kPush, "Coefficients...", 70, 14);
  b.PosRight(IDC_CONFIG_COEFFICIENTS, IDC_CONFIG_SENSORS, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_CONFIG_SENSOR_TYPE_LABEL, WC_STATIC, kLabel, "Sensor", 60, 10);
  b.PosBelow(IDC_CONFIG_SENSOR_TYPE_LABEL, IDC_CONFIG_COEFFICIENTS, 8, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_CONFIG_SENSOR_TYPE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 130, 120);
  b.PosBelow(IDC_CONFIG_SENSOR_TYPE, IDC_CONFIG_SENSOR_TYPE_LABEL, 2, CBuildDlg::kAlignLeft);
  OkCancel(b, IDC_CONFIG_SENSORS);
  b.SetControl(IDC_CONFIG_SAVE, WC_BUTTON, kPush, "Save", 50, 14);
  b.PosRight(IDC_CONFIG_SAVE, IDCANCEL, 16, CBuildDlg::kAlignTop);
  b.SetControl(IDC_CONFIG_SAVE_AS, WC_BUTTON, kPush, "Save As...", 50, 14);
  b.PosRight(IDC_CONFIG_SAVE_AS, IDC_CONFIG_SAVE, 4, CBuildDlg::kAlignTop);
  SetTemplate(b);
}

// Compares the holder before and after, so the modify flag is set when a save took the edits even
// if Cancel followed, and not by edits that were cancelled. It is never cleared here.
int CConfigDlg::Run() {
  const std::unique_ptr<CCTD> before(m_holder.GetCTD()->Clone());
  m_accepted = DoModal() == IDOK;
  if (!CTD_ObjectsEqual(before.get(), m_holder.GetCTD())) m_holder.SetModifyFlag(1);
  return 1;  // shown; callers compare the configuration to see what changed
}

std::string CConfigDlg::SensorRow(const CCTD& configuration, int channel) {
  const std::vector<SChannel> channels = configuration.GetChannels();
  const CSensor* sensor = configuration.GetSensor(channel);
  if (!sensor || channel >= static_cast<int>(channels.size())) return "";
  return tw::os::CrtFormat("%d\t%s\t%s\t%s", channel + 1, ChannelText(channels, channel).c_str(),
                           configuration.SensorNameOrdinal(channel).c_str(), sensor->GetSerialNum());
}

FieldSource CConfigDlg::Settings() {
  return [this](CFieldVisitor& v) { m_working->Fields(v); };
}

BOOL CConfigDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  UpdateCaption();
  m_settings.Fill(this, Settings());
  ShowConfiguration();
  // Setting the selection from code sends no LBN_SELCHANGE, so the sensor choice is brought up to
  // date by the call that follows.
  static_cast<CListBox*>(GetDlgItem(IDC_CONFIG_SENSORS))->SetCurSel(0);
  ShowSensorChoice();
  return TRUE;
}

void CConfigDlg::UpdateCaption() {
  const std::string name = tw::os::FileNameOfPath(m_holder.GetConFilePath());
  SetWindowText(name.empty() ? m_working->GetCTD_Name() : name.c_str());
}

// `only` is the index of one field to take, or negative for all of them; `refuse` asks for a
// message when a value is not accepted. Values are read first and then set one by one, so a failed
// read changes nothing in m_working, while a refused setting leaves the ones before it in place.
bool CConfigDlg::ApplySettings(bool refuse, int only) {
  std::vector<SControlValue> values;
  if (!m_settings.Read(this, Settings(), &values, false, refuse, only)) return false;
  for (const SControlValue& v : values) {
    const int ok = v.kind == 'i'   ? m_working->SetSetting(v.key.c_str(), v.whole)
                   : v.kind == 'r' ? m_working->SetSetting(v.key.c_str(), v.real)
                                   : m_working->SetSetting(v.key.c_str(), v.text.c_str());
    if (!ok) {
      if (refuse)
        MessageBox(("The setting " + v.key + " was refused.").c_str(), kInvalidEntryCaption,
                   MB_OK | MB_ICONEXCLAMATION);
      ShowConfiguration();
      return false;
    }
  }
  // A partial read leaves other fields as the user typed them, to be checked later.
  if (only < 0) m_settings.Fill(this, Settings());
  ShowConfiguration();
  return true;
}

void CConfigDlg::ShowConfiguration() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_CONFIG_SENSORS));
  // ResetContent loses the selection, so it is noted first and set again below, limited to the
  // last row: index 7 in a list that shrank to five rows becomes 4.
  const int selected = list->GetCurSel();
  list->ResetContent();
  std::vector<std::string> rows;
  for (int i = 0; i < m_working->GetSensorCount(); ++i) rows.push_back(SensorRow(*m_working, i));
  SetColumns(*list, rows);
  for (const std::string& row : rows) list->AddString(row.c_str());
  if (selected >= 0) list->SetCurSel(std::min(selected, list->GetCount() - 1));
  std::string scan = tw::os::CrtFormat("Scan interval: %g seconds", m_working->GetScanInterval());
  if (const int bytes = m_working->GetScanBytes(); bytes > 0 && m_working->GetCTD_ID() != CTD_87)
    scan += tw::os::CrtFormat(", raw scan: %d bytes", bytes);
  SetDlgItemText(IDC_CONFIG_SCAN, scan.c_str());
  ShowSensorChoice();
}

void CConfigDlg::SetColumns(CListBox& list, const std::vector<std::string>& rows) {
  // Each column as wide as its widest entry and a gap, so that the columns line up.
  const auto font = reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT));
  const SIZE base = tw::mfc::DialogBaseUnits(font);
  std::vector<int> widths;
  for (const std::string& row : rows) {
    std::size_t start = 0;
    for (std::size_t column = 0;; ++column) {
      const std::size_t tab = row.find('\t', start);
      if (tab == std::string::npos) break;  // the last part needs no stop after it
      // List box tab stops are given in dialog units, while the text is measured in pixels.
      const int units = tw::mfc::PixelsToDialogUnitsX(
          tw::mfc::TextExtent(font, std::string_view(row).substr(start, tab - start)).cx, base);
      if (widths.size() <= column) widths.resize(column + 1, 0);
      widths[column] = std::max(widths[column], units);
      start = tab + 1;
    }
  }
  std::vector<int> stops;
  int at = 0;
  // Each stop is a distance from the left edge, so the widths add up: widths of 10, 60 and 80 give
  // stops at 18, 86 and 174.
  for (int width : widths) stops.push_back(at += width + 8);
  list.SetTabStops(static_cast<int>(stops.size()), stops.data());
}

// Row and channel are the same number, because ShowConfiguration adds one row per sensor in
// channel order. Without a selection the list answers -1 (LB_ERR) and so does this.
int CConfigDlg::SelectedChannel() const {
  const int channel = static_cast<const CListBox*>(GetDlgItem(IDC_CONFIG_SENSORS))->GetCurSel();
  return channel >= 0 && channel < m_working->GetSensorCount() ? channel : -1;
}

void CConfigDlg::ShowSensorChoice() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_CONFIG_SENSOR_TYPE));
  combo->ResetContent();
  const int channel = SelectedChannel();
  GetDlgItem(IDC_CONFIG_COEFFICIENTS)->EnableWindow(channel >= 0);
  if (channel < 0) {
    combo->EnableWindow(FALSE);
    return;
  }
  const int current = m_working->GetSensor(channel)->GetSensorID();
  const std::vector<SChannel> channels = m_working->GetChannels();
  for (int type : channels[channel].allowed) {
    // The type travels as item data, so that OnSensorType gets it back without depending on the
    // item's position or text. A current type that is not among the allowed ones leaves the box
    // without a selection.
    const int item = combo->AddString(GetSensorTypeName(type));
    combo->SetItemData(item, static_cast<DWORD_PTR>(type));
    if (type == current) combo->SetCurSel(item);
  }
  combo->EnableWindow(m_working->CanChangeSensor(channel));
}

void CConfigDlg::OnCoefficients() {
  // Settings come first: applying them can change the channels and redraws the list, so the
  // selected channel is asked for only afterwards.
  if (!ApplySettings(true)) return;
  const int channel = SelectedChannel();
  if (channel >= 0 && DisplaySensorDialog(*m_working, channel, this)) ShowConfiguration();
}

void CConfigDlg::OnSensorType() {
  const int channel = SelectedChannel();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_CONFIG_SENSOR_TYPE));
  if (channel < 0 || combo->GetCurSel() < 0) return;
  const int type = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  // A new sensor type starts with a sensor of its own: the old one's
  // coefficients mean nothing to it.
  if (type != m_working->GetSensor(channel)->GetSensorID()) m_working->ReplaceSensor(channel, CreateSensorObject(type));
  ShowConfiguration();
}

// The holder keeps its own CCTD object and has the contents copied into it, so a pointer from
// GetCTD stays good.
void CConfigDlg::TakeEdit() {
  // Copying gives the configuration new sensor objects: only when there is
  // a change, so that a caller's sensor pointers stay good otherwise.
  if (!CTD_ObjectsEqual(m_holder.GetCTD(), m_working.get())) CopyCTDObject(m_holder.GetCTD(), m_working.get());
}

bool CConfigDlg::HasUnsavedChanges() const { return !CTD_ObjectsEqual(m_working.get(), m_saved.get()); }

// A failed write returns before the holder or m_saved changes. After a success the holder has the
// edits, so Cancel no longer takes them back, and m_saved becomes the new base for unsaved
// changes. An empty path goes to SaveAs, which calls back with the chosen one.
bool CConfigDlg::Save(const std::string& path) {
  if (path.empty()) return SaveAs();
  if (!::WriteConFile(m_working.get(), path.c_str())) {
    const std::string text = path + " could not be saved.\n\n" + CCTDImportExport::GetLastError();
    MessageBox(text.c_str(), "Cannot Save Instrument Configuration", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // What is on file is what memory holds.
  TakeEdit();
  m_saved.reset(m_working->Clone());
  m_holder.SetConFilePath(path.c_str());
  m_holder.SetTypeFilePath(m_working->GetCTD_ID(), path.c_str());
  UpdateCaption();
  return true;
}

bool CConfigDlg::SaveAs() {
  const std::string current = m_holder.GetConFilePath();
  const bool con = LowerExtension(current) == "con";
  const std::string folder = tw::os::FolderOfPath(current);
  const std::string name = tw::os::FileNameOfPath(current);
  CFileDialog dialog(FALSE, con ? "con" : "xmlcon", name.empty() ? nullptr : name.c_str(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, kConFileSaveFilter, this);
  dialog.m_ofn.lpstrTitle = "Save Instrument Configuration As";
  // Filter indexes count from 1, so this expects the .xmlcon entry first and .con second in
  // kConFileSaveFilter. A holder without a path gets .xmlcon.
  dialog.m_ofn.nFilterIndex = con ? 2 : 1;
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return false;
  return Save(dialog.GetPathName().GetString());
}

void CConfigDlg::OnOK() {
  if (!ApplySettings(true)) return;
  // Without m_confirm, changes go to the holder with no question and no write to file.
  if (m_confirm && HasUnsavedChanges()) {
    std::string name = tw::os::FileNameOfPath(m_holder.GetConFilePath());
    if (name.empty()) name = m_working->GetCTD_Name();
    const std::string question = "Do you want to save the changes to " + name + "?";
    const int answer =
        MessageBox(question.c_str(), "Instrument Configuration Changed", MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel, or a save that failed or was called off, leaves the dialog open. No goes on to
    // TakeEdit: the holder gets the changes though the file does not.
    if (answer == IDCANCEL) return;
    if (answer == IDYES && !Save(m_holder.GetConFilePath())) return;
  }
  TakeEdit();
  CDynDlg::OnOK();
}

BOOL CConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // These fields are applied one at a time and with `refuse` off, so ApplySettings shows no
  // message of its own while the user is still moving between fields; the full check comes with
  // OK, Save or Coefficients.
  if (const int field = m_settings.FieldOf(id); field >= 0) {
    // A flag takes effect when clicked, a typed value when the user leaves
    // it, so that the channels below follow the settings at once.
    if (code == BN_CLICKED || code == EN_KILLFOCUS) ApplySettings(false, field);
    return TRUE;
  }
  switch (id) {
    case IDC_CONFIG_SENSORS:
      if (code == LBN_SELCHANGE) ShowSensorChoice();
      if (code == LBN_DBLCLK) OnCoefficients();
      return TRUE;
    case IDC_CONFIG_COEFFICIENTS:
      if (code == BN_CLICKED) OnCoefficients();
      return TRUE;
    case IDC_CONFIG_SENSOR_TYPE:
      if (code == CBN_SELCHANGE) OnSensorType();
      return TRUE;
    case IDC_CONFIG_SAVE:
      if (code == BN_CLICKED && ApplySettings(true)) Save(m_holder.GetConFilePath());
      return TRUE;
    case IDC_CONFIG_SAVE_AS:
      if (code == BN_CLICKED && ApplySettings(true)) SaveAs();
      return TRUE;
    default:
      return CDynDlg::OnCommand(wParam, lParam);
  }
}

}  // namespace Config2004

int CConfigCTD::DispSelectedConFile(CWnd* parent, int confirmChanges) {
  if (!GetCTD()) return 0;
  Config2004::CConfigDlg dialog(*this, confirmChanges, parent);
  return dialog.Run();
}

int CConfigCTD::DispConDlg(int type) {
  if (type < 0 || type >= kInstrumentTypeCount) return 0;
  // The dialog works through a holder of its own, so that the loaded
  // configuration and this holder's path are left alone.
  CConfigCTD file;
  const std::string remembered = GetTypeFilePath(type);
  // The order matters: SelectConFile is tried only with a remembered path, and m_selCTD_ID tells
  // the file's type only after it succeeded. A file of another type is put aside like an
  // unreadable one.
  if (remembered.empty() || !file.SelectConFile(remembered.c_str()) || file.m_selCTD_ID != type) {
    file.SetCTD(CreateCTDObject(type));
    // After a file of another type was loaded, its path is still set here; left in place, Save
    // would write over that file.
    file.SetConFilePath("");
  }
  Config2004::CConfigDlg dialog(file, 1, nullptr);
  dialog.Run();
  // Done whatever button closed the dialog, because a save may have come before Cancel. An empty
  // path means nothing was saved, and the remembered path stays.
  if (*file.GetConFilePath()) SetTypeFilePath(type, file.GetConFilePath());
  return dialog.Accepted() ? 1 : 0;
}

int CConfigCTD::SelectConFile() {
  const std::string current = m_path;
  std::string folder, name;
  if (tw::os::FolderExists(current)) {
    folder = current;
  } else {
    folder = tw::os::FolderOfPath(current);
    name = tw::os::FileNameOfPath(current);
  }
  CFileDialog dialog(TRUE, nullptr, name.empty() ? nullptr : name.c_str(),
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, Config2004::kConFileOpenFilter);
  dialog.m_ofn.lpstrTitle = "Select Instrument Configuration File";
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return 0;
  const std::string path = dialog.GetPathName().GetString();
  if (SelectConFile(path.c_str())) return 1;
  const std::string text = path + " is not an instrument configuration that can be read.\n\n" + m_lastError;
  MessageBox(nullptr, text.c_str(), "Cannot Read Instrument Configuration", MB_OK | MB_ICONEXCLAMATION);
  return 0;
}
