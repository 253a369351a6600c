/*
 * Holds a scrolled display's row counts, cell width and font size beside its variable selection,
 * and moves them to and from XML. Reading forces the rows and width into their limits, so a stored
 * record cannot bring in values outside them. Assignment changes nothing when the settings are
 * already equal.
 */
#include "castview/displays/ScrollViewData.h"

#include <algorithm>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

CScrollViewData::CScrollViewData() : CSelCalcData(kDisplayTypeScrolled) {}

CScrollViewData::CScrollViewData(const CScrollViewData& other)
    : CSelCalcData(other),
      m_nDisplayRows(other.m_nDisplayRows),
      m_nTotalRows(other.m_nTotalRows),
      m_nCellWidth(other.m_nCellWidth),
      m_nFontSize(other.m_nFontSize) {}

CScrollViewData& CScrollViewData::operator=(const CScrollViewData& other) {
  CopyIfDifferent(other);
  return *this;
}

void CScrollViewData::CopyIfDifferent(const CScrollViewData& other) {
  if (this == &other || !IsNotEqual(other)) return;
  CopyFrom(other);
  m_nDisplayRows = other.m_nDisplayRows;
  m_nTotalRows = other.m_nTotalRows;
  m_nCellWidth = other.m_nCellWidth;
  m_nFontSize = other.m_nFontSize;
}

BOOL CScrollViewData::IsEqual(const CSelCalcData& base) const {
  const auto* other = dynamic_cast<const CScrollViewData*>(&base);
  return other && SelCalcDataEqual(*other) && m_nDisplayRows == other->m_nDisplayRows &&
         m_nTotalRows == other->m_nTotalRows && m_nCellWidth == other->m_nCellWidth &&
         m_nFontSize == other->m_nFontSize;
}

// The first failed write skips the rest, but the element is still closed. That first error is
// returned in preference to one from closing.
LONG CScrollViewData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("ScrollViewData");
  if (result != 0) return result;
  result = CSelCalcData::WriteXML(node);
  if (result == 0) result = node->PutChildWithIntAttribute("DisplayRows", m_nDisplayRows, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("TotalRows", m_nTotalRows, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("CellWidth", m_nCellWidth, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("FontSize", m_nFontSize, "value");
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

// Returns XML_E_FAIL when the element or the selection cannot be read, 1 when a row count or the
// cell width is missing, and otherwise 0. A missing one of these keeps its former value, then is
// clamped like the others.
LONG CScrollViewData::ReadXML(TWLXML::CInputNode* node) {
  if (!node || node->OpenChild("ScrollViewData") != 0) return TWLXML::XML_E_FAIL;
  if (CSelCalcData::ReadXML(node) == TWLXML::XML_E_FAIL) {
    node->CloseChild();
    return TWLXML::XML_E_FAIL;
  }
  LONG result = 0;
  auto read = [&](const char* name, int32_t& field) {
    int value = 0;
    if (node->GetChildIntAttribute(name, &value, "value") == 0)
      field = value;
    else
      result = 1;
  };
  read("DisplayRows", m_nDisplayRows);
  read("TotalRows", m_nTotalRows);
  read("CellWidth", m_nCellWidth);
  m_nCellWidth = std::clamp(m_nCellWidth, kMinCellWidth, kMaxCellWidth);
  // The displayed rows are clamped first because they are the lower bound of the total: 20
  // displayed and 5 total become 20 and 20 when the limits allow. kMaxTotalRows must not be less
  // than kMaxDisplayRows, or std::clamp would have crossed bounds.
  m_nDisplayRows = std::clamp(m_nDisplayRows, 1, kMaxDisplayRows);
  m_nTotalRows = std::clamp(m_nTotalRows, m_nDisplayRows, kMaxTotalRows);
  int fontSize = 0;
  // A missing font size becomes 0 and does not count as an incomplete read.
  m_nFontSize = node->GetChildIntAttribute("FontSize", &fontSize, "value") == 0 ? fontSize : 0;
  node->CloseChild();
  return result;
}

}  // namespace CV2004
