#pragma once
// The settings of a scrolled display: its variables (the selection record,
// each row with its column width), the rows shown and kept, the default cell
// width and the font size.
#include "castview/displays/SelCalcData.h"

namespace CV2004 {

class CScrollViewData : public CSelCalcData {
 public:
  // The ranges the setup dialog takes; a cell width read from a file is
  // brought into its range, so the dialog can always be confirmed again.
  static constexpr int kMinCellWidth = 5;
  static constexpr int kMaxCellWidth = 30;
  // The rows size the display's grid: a file cannot ask for more than the
  // dialog allows.
  static constexpr int kMaxDisplayRows = 40;
  static constexpr int kMaxTotalRows = 200;

  CScrollViewData();
  CScrollViewData(const CScrollViewData& other);
  CScrollViewData& operator=(const CScrollViewData& other);

  CDisplaySettings* Clone() override { return new CScrollViewData(*this); }
  void CopyFrom(const CSelCalcData& other) override { CopySelCalcData(other); }
  BOOL IsEqual(const CSelCalcData& other) const override;
  BOOL IsNotEqual(const CSelCalcData& other) const override { return !IsEqual(other); }
  void CopyIfDifferent(const CScrollViewData& other);

  // The "ScrollViewData" element.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_nDisplayRows = 15;
  int32_t m_nTotalRows = 15;
  int32_t m_nCellWidth = 12;
  int32_t m_nFontSize = 0;

 protected:
  CSelCalcRow* NewRow() const override { return new CSelCalcRow4ScrolledView; }
};

}  // namespace CV2004
