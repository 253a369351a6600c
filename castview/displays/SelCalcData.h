#pragma once
// The selected variables of the fixed and scrolled displays and of the
// Select Variables dialog: each a calculation object with its decimal digits
// and, on displays, its colours.
#include "castview/displays/DisplaySettings.h"

class CCalc;

namespace CV2004 {

// The most decimal digits a variable of a display or output may have: what
// the selection grids take.
inline constexpr int kMostDecimalDigits = 9;
// The decimal digits a setup file gives a variable, within 0 to
// kMostDecimalDigits: a number outside is clamped, with a warning in the log
// naming the variable (a number far too large would ask the formatting for
// a field of that width).
int DecimalDigitsFromSetup(int digits, const CCalc* calc);

// One selected variable of a fixed display.
class CSelCalcRow : public TWLXML::IDocObj {
 public:
  CSelCalcRow() = default;
  CSelCalcRow(const CSelCalcRow& other);
  CSelCalcRow& operator=(const CSelCalcRow& other);
  ~CSelCalcRow() override;

  // "CalcID", "Calc", "DecimalDigits", "Fore", "Back". Reading gives 1
  // when any of the last three is missing (the row keeps its defaults).
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  virtual CSelCalcRow* Clone() const;

  bool operator==(const CSelCalcRow& other) const;
  bool operator!=(const CSelCalcRow& other) const { return !(*this == other); }
  // Takes ownership of the object; the old one is deleted.
  void SetCalc(CCalc* calc);

  CCalc* m_pCalc = nullptr;
  int32_t m_nDecimalDigits = 0;
  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crBackground = 0;
};

// One column of a scrolled display.
class CSelCalcRow4ScrolledView : public CSelCalcRow {
 public:
  CSelCalcRow4ScrolledView() = default;
  CSelCalcRow4ScrolledView(const CSelCalcRow4ScrolledView& other) = default;
  CSelCalcRow4ScrolledView& operator=(const CSelCalcRow4ScrolledView& other) = default;

  // Adds "ColumnWidth": a non-zero width sets the flag; missing, the flag is off.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  CSelCalcRow* Clone() const override;

  int32_t m_bColumnWidthSet = 0;
  int32_t m_nColumnWidth = 0;
};

using CSelCalcRowArray = CArray<CSelCalcRow*, CSelCalcRow*>;

// The settings of a fixed or scrolled display (and the list of the Select
// Variables dialog): the rows in display order with their update interval
// and the text measures of the dialog that last edited them.
class CSelCalcData : public CDisplaySettings {
 public:
  explicit CSelCalcData(int displayType);
  CSelCalcData(const CSelCalcData& other);
  ~CSelCalcData() override;

  int GetCalcCount() override;
  // An index outside the rows raises CInvalidArgException.
  CCalc* GetCalc(int index) override;
  int GetDisplayType() override { return m_nDisplayType; }
  BOOL InitializeAllCalcObjects(CCTD* configuration, int* changed) override;
  RECT* GetPositionRect() override { return &m_rcPosition; }
  virtual void CopyFrom(const CSelCalcData& other) = 0;
  virtual BOOL IsEqual(const CSelCalcData& other) const = 0;
  virtual BOOL IsNotEqual(const CSelCalcData& other) const = 0;

  // The "SelCalcData" element: 0 when everything was read, 1 when something
  // was missing but the list is usable, 0x80004005 when it is not.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  void DeleteRows();

  double m_dSecBetweenUpdate = 1.0;
  int32_t m_nPixelX = 0;
  int32_t m_nPixelY = 0;
  int32_t m_nMaxExtent = 0;
  CSelCalcRowArray m_rows;
  int32_t m_nDisplayType;
  RECT m_rcPosition{0, 0, 0, 0};

 protected:
  // The shared parts of the subclasses' CopyFrom and IsEqual.
  void CopySelCalcData(const CSelCalcData& other);
  BOOL SelCalcDataEqual(const CSelCalcData& other) const;
  // The kind of row this list holds (the scrolled display's has column widths).
  virtual CSelCalcRow* NewRow() const { return new CSelCalcRow; }
};

// The list that the Select Variables dialog edits for an output. It is never
// stored: its XML operations refuse.
class CSelectVariablesData : public CSelCalcData {
 public:
  explicit CSelectVariablesData(int displayType) : CSelCalcData(displayType) {}
  CSelectVariablesData(const CSelectVariablesData& other) = default;

  CDisplaySettings* Clone() override { return new CSelectVariablesData(*this); }
  void CopyFrom(const CSelCalcData& other) override;
  BOOL IsEqual(const CSelCalcData& other) const override { return SelCalcDataEqual(other); }
  BOOL IsNotEqual(const CSelCalcData& other) const override { return !SelCalcDataEqual(other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
};

// The displays' text size setting (0, 1 or 2) as factors of widths and
// PixelX, and of font height and PixelY.
double GetTextSizeXFactor(int size);
double GetTextSizeYFactor(int size);

}  // namespace CV2004
