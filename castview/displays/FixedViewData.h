#pragma once
// The settings of a fixed display: its variables (the selection record),
// two column pairs or one, short or full names, the font size and the seven
// sizes of its grid that the user may drag.
#include "castview/displays/SelCalcData.h"

namespace CV2004 {

class CFixedViewData : public CSelCalcData {
 public:
  // The sizes in the order they are written and the grid's columns follow.
  enum ESize {
    kRowHeight,
    kTopHeaderHeight,
    kSideHeaderWidth,
    kHeaderColumn1Width,
    kDataColumn1Width,
    kHeaderColumn2Width,
    kDataColumn2Width,
    kSizeCount
  };
  struct SSizing {
    const char* name = "";
    int32_t value = 0;
    // 0 until a value was computed, read or dragged; then it is kept.
    int32_t set = 0;
  };

  CFixedViewData();
  CFixedViewData(const CFixedViewData& other);
  CFixedViewData& operator=(const CFixedViewData& other);

  CDisplaySettings* Clone() override { return new CFixedViewData(*this); }
  void CopyFrom(const CSelCalcData& other) override { CopySelCalcData(other); }
  // Both are fixed display settings, with equal sizes, bases and layout.
  BOOL IsEqual(const CSelCalcData& other) const override;
  BOOL IsNotEqual(const CSelCalcData& other) const override { return !IsEqual(other); }
  void CopyIfDifferent(const CFixedViewData& other);

  // The "FixedViewData" element.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // The size a grid column (-1: the side heading) is sized by.
  SSizing& SizeOfColumn(int column);
  void SetSize(ESize size, int value) { m_sizes[size].value = value, m_sizes[size].set = 1; }
  void ClearSize(ESize size) { m_sizes[size].value = 0, m_sizes[size].set = 0; }

  int32_t m_bTwoColumns = 0;
  int32_t m_bUseShortNames = 0;
  int32_t m_nFontSize = 0;
  SSizing m_sizes[kSizeCount];
};

}  // namespace CV2004
