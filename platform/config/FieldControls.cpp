/*
 * Lays out, fills and reads back dialog controls for whatever fields an object visits, without
 * knowing the object's type. Build, Fill and Read each run the field source again with a visitor
 * of their own, and a field is tied to its control only by its position in that visit. The source
 * must therefore visit the same fields in the same order each time, and Build must come first,
 * since it sets the count that FieldOf relies on. Reading stops at the first wrong entry, which
 * Read then reports.
 */
#include "platform/config/FieldControls.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/Afx.h"
#include "platform/os/NumberFormat.h"

namespace Config2004 {

namespace {

constexpr int kEditWidth = 96;  // room for the longest exact number, "-1.234567890123457e-300"
constexpr int kRowHeight = 12;
constexpr int kRowGap = 4;
constexpr int kColumnGap = 12;

struct SFieldInfo {
  std::string key, label;
  char kind;  // 'i', 'r', 't', 'f' (flag)
};

// Records key, label and kind of the visited fields and leaves their values alone, so that Build
// can measure the labels before it places a control.
class CFieldLister : public CFieldVisitor {
 public:
  void Int(const char* key, const char* label, int&, int, int) override { m_fields.push_back({key, label, 'i'}); }
  void Real(const char* key, const char* label, double&, double, double) override {
    m_fields.push_back({key, label, 'r'});
  }
  void Text(const char* key, const char* label, std::string&) override { m_fields.push_back({key, label, 't'}); }
  void Flag(const char* key, const char* label, int&) override { m_fields.push_back({key, label, 'f'}); }
  std::vector<SFieldInfo> m_fields;
};

std::vector<SFieldInfo> ListFields(const FieldSource& fields) {
  CFieldLister lister;
  fields(lister);
  return lister.m_fields;
}

// Strips blanks and tabs from both ends: for "  12 " the first kept position is 2 and the last 3,
// which gives "12". Text of blanks alone becomes empty, which the number parsers refuse.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Puts each value into its control.
class CFiller : public CFieldVisitor {
 public:
  CFiller(CWnd* dialog, UINT firstId) : m_dialog(dialog), m_id(firstId) {}
  void Int(const char*, const char*, int& value, int, int) override { Set(FormatInt(value)); }
  void Real(const char*, const char*, double& value, double, double) override { Set(FormatReal(value)); }
  void Text(const char*, const char*, std::string& value) override { Set(value); }
  void Flag(const char*, const char*, int& value) override {
    m_dialog->CheckDlgButton(static_cast<int>(m_id), value ? BST_CHECKED : BST_UNCHECKED);
    // A check box has no separate label, yet it still uses up two identifiers; a step of one would
    // shift the controls of the fields after it.
    m_id += 2;
  }

 private:
  void Set(const std::string& text) {
    m_dialog->SetDlgItemText(static_cast<int>(m_id), text.c_str());
    m_id += 2;
  }
  CWnd* m_dialog;
  UINT m_id;
};

// Reads each control back and checks it against its field's bounds.
class CReader : public CFieldVisitor {
 public:
  CReader(CWnd* dialog, UINT firstId, bool write, int only)
      : m_dialog(dialog), m_firstId(firstId), m_write(write), m_only(only) {}

  void Int(const char* key, const char* label, int& value, int low, int high) override {
    std::string text;
    if (!Next(text)) return;
    int read = 0;
    // The parsers refuse leading blanks, so the text arrives here already trimmed. Both bounds are
    // themselves allowed values.
    if (!ParseInt(text, read))
      Fail(tw::os::CrtFormat("%s: \"%s\" is not a whole number.", label, text.c_str()));
    else if (read < low || read > high)
      Fail(tw::os::CrtFormat("%s must lie between %d and %d.", label, low, high));
    else
      Take(key, value, read);
  }
  void Flag(const char* key, const char*, int& value) override {
    if (!Next()) return;
    // A flag reads back as 0 or 1 only, so another nonzero value, shown as checked, becomes 1 when
    // written.
    Take(key, value, m_dialog->IsDlgButtonChecked(static_cast<int>(Id())) == BST_CHECKED ? 1 : 0);
  }
  void Real(const char* key, const char* label, double& value, double low, double high) override {
    std::string text;
    if (!Next(text)) return;
    double read = 0;
    // The parser takes what strtod takes, including "inf" and "nan". A NaN would pass the range
    // test below, because both comparisons with it are false, so it has to be refused here.
    if (!ParseReal(text, read) || !std::isfinite(read)) {
      Fail(tw::os::CrtFormat("%s: \"%s\" is not a number.", label, text.c_str()));
    } else if (read < low || read > high) {
      Fail(tw::os::CrtFormat("%s must lie between %g and %g.", label, low, high));
    } else {
      SControlValue v{key, 'r', 0, read, {}};
      if (m_write) value = read;
      m_values.push_back(v);
    }
  }
  void Text(const char* key, const char* label, std::string& value) override {
    if (!Next()) return;
    CString raw;
    m_dialog->GetDlgItemText(static_cast<int>(Id()), raw);
    const std::string text = raw.GetString();
    // Text is compared untrimmed with its cleaned form; any difference means a character was
    // dropped or the end was cut, and the entry is refused rather than silently altered.
    if (CleanFieldText(text) != text) {
      Fail(tw::os::CrtFormat("%s may hold at most %d characters and no control characters.", label,
                             static_cast<int>(kMaxFieldText)));
      return;
    }
    if (m_write) value = text;
    m_values.push_back({key, 't', 0, 0, text});
  }

  std::vector<SControlValue> m_values;
  std::string m_error;
  UINT m_errorId = 0;

 private:
  // Valid only after Next has counted the current field: with a first identifier of 1100, the
  // third field has m_n at 3 and its control at 1104.
  UINT Id() const { return m_firstId + 2 * static_cast<UINT>(m_n - 1); }
  // Moves to the next field; false when it is skipped or an error came before.
  bool Next() {
    // Counts skipped fields too, so that Id stays in step with the visit. Once an error is set the
    // remaining fields are passed over, which keeps the first message and its control. Fields
    // stored before the error keep their new values.
    ++m_n;
    return m_error.empty() && (m_only < 0 || m_only == m_n - 1);
  }
  bool Next(std::string& text) {
    if (!Next()) return false;
    CString raw;
    m_dialog->GetDlgItemText(static_cast<int>(Id()), raw);
    text = Trimmed(raw.GetString());
    return true;
  }
  void Take(const char* key, int& value, int read) {
    if (m_write) value = read;
    m_values.push_back({key, 'i', read, 0, {}});
  }
  void Fail(const std::string& why) {
    m_error = why;
    m_errorId = Id();
  }

  CWnd* m_dialog;
  UINT m_firstId;
  bool m_write;
  int m_only;
  int m_n = 0;
};

}  // namespace

// Integer arithmetic in dialog units: an extent of 40 gives 40 * 5 / 4 + 8 = 58.
int TextWidth(const CBuildDlg& builder, const char* text) { return builder.FindExtent(text) * 5 / 4 + 8; }

int CFieldControls::Build(CBuildDlg& b, const FieldSource& fields, int x, int y) {
  const std::vector<SFieldInfo> list = ListFields(fields);
  m_count = static_cast<int>(list.size());
  // Zero stands for no control yet, so a repeated Build starts afresh and an empty field list
  // leaves all three at 0.
  m_first = m_last = m_bottom = 0;
  int labelWidth = 0, checkWidth = 0;
  for (const SFieldInfo& f : list) {
    if (f.kind == 'f')
      checkWidth = std::max(checkWidth, TextWidth(b, f.label.c_str()) + 16);
    else
      labelWidth = std::max(labelWidth, TextWidth(b, f.label.c_str()));
  }
  // Both columns share one width, wide enough for the longest label with its edit or for the
  // longest check box, whose 16 extra units leave room for the box itself.
  const int columnWidth = std::max(labelWidth + 4 + kEditWidth, checkWidth);
  // The odd field goes to the left column: 13 fields give 7 rows, with fields 0 to 6 on the left
  // and 7 to 12 on the right.
  const int rows = m_count > kRowsPerColumn ? (m_count + 1) / 2 : m_count;
  int bottomRow = -1;
  for (int n = 0; n < m_count; ++n) {
    const SFieldInfo& f = list[n];
    const UINT id = m_firstId + 2 * static_cast<UINT>(n);
    const int column = n / std::max(rows, 1), row = n % std::max(rows, 1);
    const int left = x + column * (columnWidth + kColumnGap), top = y + row * (kRowHeight + kRowGap);
    UINT first = id;
    if (f.kind == 'f') {
      b.SetControl(id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, f.label.c_str(), columnWidth, kRowHeight);
    } else {
      // The label is added before its edit, so for such a field it is the label that counts as the
      // first control.
      first = id + 1;
      b.SetControl(id + 1, WC_STATIC, WS_VISIBLE | SS_LEFT, f.label.c_str(), labelWidth, kRowHeight);
      b.SetX(left, id + 1);
      b.SetY(top + 2, id + 1);
      b.SetControl(id, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", kEditWidth, kRowHeight);
    }
    b.SetX(f.kind == 'f' ? left : left + labelWidth + 4, id);
    b.SetY(top, id);
    if (m_first == 0) m_first = first;
    m_last = id;
    // Only a row lower than all before it counts, so with two columns the left one decides. For an
    // edit field the label is taken, as it starts two units lower at the same height and so
    // reaches further down.
    if (row > bottomRow) {
      bottomRow = row;
      m_bottom = f.kind == 'f' ? id : id + 1;
    }
  }
  return m_count;
}

int CFieldControls::FieldOf(UINT id) const {
  // The lower bound is tested first because the subtraction is unsigned and would wrap. With a
  // first identifier of 1100, 1104 is field 2, while 1105 is a label and gives -1.
  if (id < m_firstId || id >= m_firstId + 2 * static_cast<UINT>(m_count) || (id - m_firstId) % 2 != 0) return -1;
  return static_cast<int>((id - m_firstId) / 2);
}

void CFieldControls::Fill(CWnd* dialog, const FieldSource& fields) const {
  CFiller filler(dialog, m_firstId);
  fields(filler);
}

bool CFieldControls::Read(CWnd* dialog, const FieldSource& fields, std::vector<SControlValue>* values, bool write,
                          bool refuse, int only) const {
  CReader reader(dialog, m_firstId, write, only);
  fields(reader);
  if (!reader.m_error.empty()) {
    if (refuse) {
      dialog->MessageBox(reader.m_error.c_str(), kInvalidEntryCaption, MB_OK | MB_ICONEXCLAMATION);
      // The focus is set after the message box has closed, so that the user lands on the refused
      // entry.
      if (CWnd* control = dialog->GetDlgItem(static_cast<int>(reader.m_errorId))) control->SetFocus();
    }
    return false;
  }
  // The caller's list is replaced only when the whole read succeeded; after an error it stays as
  // it was.
  if (values) *values = std::move(reader.m_values);
  return true;
}

}  // namespace Config2004
