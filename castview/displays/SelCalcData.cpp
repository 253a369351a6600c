/*
 * Holds a display's list of selected variables and copies, compares and stores it as XML, each row
 * owning its calculation object. Copies are deep: a list clones its rows through the virtual
 * Clone, and a row creates a fresh object from the ID of the old one. Reading makes rows through
 * the virtual NewRow, so that a subclass decides whether they carry column widths. A missing minor
 * value lowers the result to 1 and reading goes on, while a missing essential one ends it with
 * XML_E_FAIL. InitializeAllCalcObjects then registers the objects and swaps in substitutes where
 * registration fails.
 */
#include "castview/displays/SelCalcData.h"

#include <cstdio>
#include <memory>
#include <string>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ModelessDialogPosition.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// More rows than any list holds: a larger "Size" is a damaged file, and is
// refused before it sizes the list.
constexpr int kMostRowsRead = 4096;

// Makes an empty object of the same ID and fills it from the source; the caller owns the result.
// Null comes back both for a null source and for a failed copy, so a copied row can end up without
// a variable.
CCalc* CopyOfCalc(const CCalc* calc) {
  if (!calc) return nullptr;
  std::unique_ptr<CCalc> copy(CreateCalcObject(calc->GetCalcID()));
  if (!copy || !CopyCalcObject(copy.get(), calc)) return nullptr;
  return copy.release();
}

}  // namespace

// CSelCalcRow ------------------------------------------------------------

CSelCalcRow::CSelCalcRow(const CSelCalcRow& other)
    : TWLXML::IDocObj(other),
      m_pCalc(CopyOfCalc(other.m_pCalc)),
      m_nDecimalDigits(other.m_nDecimalDigits),
      m_crText(other.m_crText),
      m_crBackground(other.m_crBackground) {}

CSelCalcRow& CSelCalcRow::operator=(const CSelCalcRow& other) {
  // Without this test, assigning a row to itself would replace its object by a copy, and a failed
  // copy would lose the variable.
  if (this != &other) {
    SetCalc(CopyOfCalc(other.m_pCalc));
    m_nDecimalDigits = other.m_nDecimalDigits;
    m_crText = other.m_crText;
    m_crBackground = other.m_crBackground;
  }
  return *this;
}

CSelCalcRow::~CSelCalcRow() { delete m_pCalc; }

void CSelCalcRow::SetCalc(CCalc* calc) {
  // Setting the object the row already holds must do nothing: otherwise it would be deleted and
  // the dead pointer kept.
  if (calc == m_pCalc) return;
  delete m_pCalc;
  m_pCalc = calc;
}

CSelCalcRow* CSelCalcRow::Clone() const { return new CSelCalcRow(*this); }

bool CSelCalcRow::operator==(const CSelCalcRow& other) const {
  // The objects are compared through CalcObjectsEqual, not by address, because each row owns its
  // own and two equal rows hold different pointers.
  return CalcObjectsEqual(m_pCalc, other.m_pCalc) && m_nDecimalDigits == other.m_nDecimalDigits &&
         m_crText == other.m_crText && m_crBackground == other.m_crBackground;
}

int DecimalDigitsFromSetup(int digits, const CCalc* calc) {
  if (digits >= 0 && digits <= kMostDecimalDigits) return digits;
  // The nearer end of the range is used: -3 gives 0 and 12 gives 9.
  const int used = digits < 0 ? 0 : kMostDecimalDigits;
  const std::string name = calc ? calc->FullName() : std::string("a variable");
  char text[400];
  std::snprintf(text, sizeof text, "Warning: DecimalDigits = %d of %s is outside 0 to %d; %d is used.", digits,
                name.c_str(), kMostDecimalDigits, used);
  TWUtility::CDiagnostics::Log(text, TWUtility::CDiagnostics::LOG_WARNINGS);
  // A run with nobody at the screen is read from its standard error: the
  // setting it did not take is said there too.
  if (!tw::mfc::CurrentRenderer().HasUser()) std::fprintf(stderr, "%s\n", text);
  return used;
}

// CalcID comes first because it decides which object to create; the "Calc" element then fills that
// object. The row's old object is replaced only when both have succeeded, so a failure up to there
// leaves the row as it was.
LONG CSelCalcRow::ReadXML(TWLXML::CInputNode* node) {
  int calcID = 0;
  if (!node || node->GetChildIntAttribute("CalcID", &calcID, "value") != 0) return TWLXML::XML_E_FAIL;
  std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
  if (!calc || node->ReadChildObject("Calc", calc.get()) != 0) return TWLXML::XML_E_FAIL;
  SetCalc(calc.release());

  LONG result = 0;
  int digits = 0, text = 0, background = 0;
  // The new object is already in place here, so that a warning about the digits can name the
  // variable.
  if (node->GetChildIntAttribute("DecimalDigits", &digits, "value") == 0)
    m_nDecimalDigits = DecimalDigitsFromSetup(digits, m_pCalc);
  else
    result = 1;
  if (node->GetChildIntAttribute("Fore", &text, "value") == 0)
    m_crText = static_cast<COLORREF>(text);
  else
    result = 1;
  if (node->GetChildIntAttribute("Back", &background, "value") == 0)
    m_crBackground = static_cast<COLORREF>(background);
  else
    result = 1;
  return result;
}

LONG CSelCalcRow::WriteXML(TWLXML::COutputNode* node) {
  if (!node || !m_pCalc) return TWLXML::XML_E_FAIL;
  LONG result = node->PutChildWithIntAttribute("CalcID", m_pCalc->GetCalcID(), "value");
  if (result == 0) result = node->WriteChildObject("Calc", m_pCalc);
  if (result == 0) result = node->PutChildWithIntAttribute("DecimalDigits", m_nDecimalDigits, "value");
  // Colours are stored as signed integers; the cast in ReadXML restores the same 32 bits.
  if (result == 0) result = node->PutChildWithIntAttribute("Fore", static_cast<int>(m_crText), "value");
  if (result == 0) result = node->PutChildWithIntAttribute("Back", static_cast<int>(m_crBackground), "value");
  return result;
}

// CSelCalcRow4ScrolledView -------------------------------------------------

LONG CSelCalcRow4ScrolledView::ReadXML(TWLXML::CInputNode* node) {
  const LONG result = CSelCalcRow::ReadXML(node);
  // Only a complete failure stops here. A result of 1 is kept and returned at the end, with the
  // width still read.
  if (result == TWLXML::XML_E_FAIL) return result;
  int width = 0;
  if (node->GetChildIntAttribute("ColumnWidth", &width, "value") == 0) {
    m_nColumnWidth = width;
    // A stored 0 counts as no width, so OnCreate of the scrolled view falls back to the default
    // cell width. A missing element does the same and does not worsen the result.
    m_bColumnWidthSet = width != 0 ? 1 : 0;
  } else {
    m_bColumnWidthSet = 0;
  }
  return result;
}

LONG CSelCalcRow4ScrolledView::WriteXML(TWLXML::COutputNode* node) {
  LONG result = CSelCalcRow::WriteXML(node);
  if (result == 0) result = node->PutChildWithIntAttribute("ColumnWidth", m_nColumnWidth, "value");
  return result;
}

// Without this override a copied list would hold plain rows: the widths would be lost and the
// scrolled view's cast to this type would give null.
CSelCalcRow* CSelCalcRow4ScrolledView::Clone() const { return new CSelCalcRow4ScrolledView(*this); }

// CSelCalcData -------------------------------------------------------------

CSelCalcData::CSelCalcData(int displayType) : m_nDisplayType(displayType) {}

CSelCalcData::CSelCalcData(const CSelCalcData& other)
    : CDisplaySettings(other),
      m_dSecBetweenUpdate(other.m_dSecBetweenUpdate),
      m_nPixelX(other.m_nPixelX),
      m_nPixelY(other.m_nPixelY),
      m_nMaxExtent(other.m_nMaxExtent),
      m_nDisplayType(other.m_nDisplayType),
      m_rcPosition(other.m_rcPosition) {
  // A null row is copied as null, so the indexes of both lists still match.
  for (const CSelCalcRow* row : other.m_rows) m_rows.Add(row ? row->Clone() : nullptr);
}

CSelCalcData::~CSelCalcData() { DeleteRows(); }

void CSelCalcData::DeleteRows() {
  for (CSelCalcRow* row : m_rows) delete row;
  m_rows.RemoveAll();
}

int CSelCalcData::GetCalcCount() { return static_cast<int>(m_rows.GetSize()); }

CCalc* CSelCalcData::GetCalc(int index) {
  CSelCalcRow* row = m_rows.GetAt(index);
  return row ? row->m_pCalc : nullptr;
}

void CSelCalcData::CopySelCalcData(const CSelCalcData& other) {
  // Essential, since DeleteRows would empty the source before it is copied. The display type is
  // left as it is, unlike in the copy constructor.
  if (this == &other) return;
  CDisplaySettings::operator=(other);
  DeleteRows();
  for (const CSelCalcRow* row : other.m_rows) m_rows.Add(row ? row->Clone() : nullptr);
  m_dSecBetweenUpdate = other.m_dSecBetweenUpdate;
  m_nPixelX = other.m_nPixelX;
  m_nPixelY = other.m_nPixelY;
  m_nMaxExtent = other.m_nMaxExtent;
  m_rcPosition = other.m_rcPosition;
}

// Rows are compared index by index, so the same variables in another order are a difference. The
// text measures (PixelX, PixelY, MaxExtent) and the display type take no part.
BOOL CSelCalcData::SelCalcDataEqual(const CSelCalcData& other) const {
  if (CDisplaySettings::operator!=(other)) return FALSE;
  if (m_dSecBetweenUpdate != other.m_dSecBetweenUpdate) return FALSE;
  if (m_rows.GetSize() != other.m_rows.GetSize()) return FALSE;
  const RECT& a = m_rcPosition;
  const RECT& b = other.m_rcPosition;
  if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return FALSE;
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) {
    const CSelCalcRow* mine = m_rows[i];
    const CSelCalcRow* theirs = other.m_rows[i];
    if (!mine || !theirs) {
      if (mine != theirs) return FALSE;
    } else if (*mine != *theirs) {
      return FALSE;
    }
  }
  return TRUE;
}

// A row whose object registers stays as it is; otherwise the row takes over a substitute if one is
// found. With three rows of which the second is substituted, changed becomes 1, the list still has
// three rows and the result is TRUE. The result tells only whether the list has rows.
BOOL CSelCalcData::InitializeAllCalcObjects(CCTD* /*configuration*/, int* changed) {
  if (changed) *changed = 0;
  for (INT_PTR i = m_rows.GetSize() - 1; i >= 0; --i) {
    CSelCalcRow* row = m_rows[i];
    if (!row || CCastviewCalculator::RegisterCalc(row->m_pCalc)) continue;
    if (CCalc* substitute = CCastviewCalculator::FindSubstituteCalc(row->m_pCalc)) {
      row->SetCalc(substitute);
      if (changed) *changed = 1;
    }
    // Without a substitute the row stays: the display shows it as 0.0.
  }
  return m_rows.GetSize() > 0;
}

LONG CSelCalcData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("SelCalcData");
  if (result != 0) return result;
  result = node->PutIntAttribute("Size", static_cast<int>(m_rows.GetSize()));
  for (INT_PTR i = 0; result == 0 && i < m_rows.GetSize(); ++i)
    result = node->WriteChildObject("SelCalcRow", m_rows[i], static_cast<int>(i), "index");
  if (result == 0) result = WriteRectXML(node, "Position", m_rcPosition);
  if (result == 0) result = WriteWindowPlacement(node);
  if (result == 0) result = node->PutChildWithDoubleAttribute("SecBetweenUpdate", m_dSecBetweenUpdate, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("PixelX", m_nPixelX, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("PixelY", m_nPixelY, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("MaxExtent", m_nMaxExtent, "value");
  // The element is closed even after a failed write, to keep the nesting balanced. The first error
  // is returned in preference to the one from closing.
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

LONG CSelCalcData::ReadXML(TWLXML::CInputNode* node) {
  if (!node || node->OpenChild("SelCalcData") != 0) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  // Every failure after OpenChild has to leave through this, so that the node is back at the
  // parent element for the next reader.
  auto fail = [&] {
    node->CloseChild();
    return TWLXML::XML_E_FAIL;
  };

  int size = 0;
  // Checked before DeleteRows, so a bad size leaves the present rows alone. Failures further down
  // come after the rows have been replaced.
  if (node->GetIntAttribute("Size", &size) != 0 || size <= 0 || size > kMostRowsRead) return fail();
  DeleteRows();
  for (int i = 0; i < size; ++i) {
    std::unique_ptr<CSelCalcRow> row(NewRow());
    const LONG read = node->ReadChildObject("SelCalcRow", row.get(), i, "index");
    // A row that came without its variable (its record missing or broken)
    // could be neither shown nor written again: it is left out.
    if (read == TWLXML::XML_E_FAIL || !row->m_pCalc) {
      result = 1;
      continue;
    }
    if (read != 0) result = 1;
    m_rows.Add(row.release());
  }
  // With a Size of 3 and one broken row, two rows remain and the result is 1; if all three are
  // broken, the whole read fails.
  if (m_rows.IsEmpty()) return fail();

  RECT position{0, 0, 0, 0};
  // The position is required. The window placement after it is optional: its failure is only
  // traced and does not change the result.
  if (ReadRectXML(node, "Position", position) != 0) return fail();
  m_rcPosition = position;
  if (ReadWindowPlacement(node) != 0)
    OutputDebugString("CSelCalcData::ReadXML failed to read the window placement\n");
  double seconds = 0.0;
  if (node->GetChildDoubleAttribute("SecBetweenUpdate", &seconds, "value") == 0)
    m_dSecBetweenUpdate = seconds;
  else
    result = 1;
  int pixelX = 0, pixelY = 0, maxExtent = 0;
  if (node->GetChildIntAttribute("PixelX", &pixelX, "value") != 0 ||
      node->GetChildIntAttribute("PixelY", &pixelY, "value") != 0 ||
      node->GetChildIntAttribute("MaxExtent", &maxExtent, "value") != 0)
    return fail();
  // Assigned only after all three were read, so the measures are taken together or not at all.
  m_nPixelX = pixelX;
  m_nPixelY = pixelY;
  m_nMaxExtent = maxExtent;
  node->CloseChild();
  return result;
}

// CSelectVariablesData -----------------------------------------------------

void CSelectVariablesData::CopyFrom(const CSelCalcData& other) {
  // Equal lists are left alone, which keeps the existing rows and pointers to them valid; a copy
  // would delete and rebuild them.
  if (IsNotEqual(other)) CopySelCalcData(other);
}

LONG CSelectVariablesData::ReadXML(TWLXML::CInputNode* /*node*/) { return TWLXML::XML_E_FAIL; }
LONG CSelectVariablesData::WriteXML(TWLXML::COutputNode* /*node*/) { return TWLXML::XML_E_FAIL; }

// Text size factors ----------------------------------------------------------

double GetTextSizeXFactor(int size) {
  // Sizes above 1 count as 2 and those below 1, negative ones included, as 0. At size 1 a width of
  // 100 becomes 140.
  if (size > 1) return 1.8;
  return size == 1 ? 1.4 : 1.0;
}

double GetTextSizeYFactor(int size) {
  if (size > 1) return 2.0;
  return size == 1 ? 1.5 : 1.0;
}

}  // namespace CV2004
