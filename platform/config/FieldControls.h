#pragma once
// The fields of a configuration object (an instrument's settings, a sensor's
// serial number, calibration date and coefficients) as controls of a
// dialog: a label and an edit per number or text, a check box per flag. The
// field list comes from the object's own visit (FieldVisitor.h), so every
// instrument type and sensor class is shown by the same code.
#include <functional>
#include <string>
#include <vector>

#include "platform/builddlg/BuildDlg.h"
#include "platform/config/FieldVisitor.h"

class CWnd;

namespace Config2004 {

// The caption under which a wrong entry is refused.
inline constexpr const char* kInvalidEntryCaption = "Invalid Entry";

// The width to give a text in dialog units: its extent in the template's
// font with room to spare, as screen fonts run wider than the font's model.
int TextWidth(const CBuildDlg& builder, const char* text);

// Visits the fields of one object.
using FieldSource = std::function<void(CFieldVisitor&)>;

// One field as read back from its control, checked against its bounds.
struct SControlValue {
  std::string key;
  char kind = 'i';  // 'i' whole number or flag, 'r' real, 't' text
  int whole = 0;
  double real = 0;
  std::string text;
};

class CFieldControls {
 public:
  // The field n has its edit or check box at `firstId` + 2 n and its label
  // at the next identifier.
  explicit CFieldControls(UINT firstId) : m_firstId(firstId) {}

  // Adds the controls to the template, the first at (x, y); more than
  // kRowsPerColumn fields go into two columns. Gives the number of fields.
  int Build(CBuildDlg& builder, const FieldSource& fields, int x, int y);
  UINT FirstId() const { return m_firstId; }
  // The first and last control added (for boxes and placement); 0 without fields.
  UINT FirstControl() const { return m_first; }
  UINT LastControl() const { return m_last; }
  // The control of the field lowest in the template (to place below).
  UINT BottomControl() const { return m_bottom; }

  // The field of a control, -1 for a control that is none of them.
  int FieldOf(UINT id) const;
  // Shows the fields' values.
  void Fill(CWnd* dialog, const FieldSource& fields) const;
  // Reads and checks the fields (only the field `only` when it is not -1).
  // With `write` the values go into the visited fields. On the first value
  // that is no number or lies outside its bounds: with `refuse`, a message
  // box says why and the control takes the focus; false either way.
  bool Read(CWnd* dialog, const FieldSource& fields, std::vector<SControlValue>* values, bool write,
            bool refuse, int only = -1) const;

  static constexpr int kRowsPerColumn = 12;

 private:
  UINT m_firstId;
  int m_count = 0;
  UINT m_first = 0;
  UINT m_last = 0;
  UINT m_bottom = 0;
};

}  // namespace Config2004
