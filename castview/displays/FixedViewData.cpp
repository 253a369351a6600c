/*
 * Holds a fixed display's settings and moves them to and from XML. Each of the grid's sizes
 * carries a value and a set mark: only set sizes are written, and one absent on reading becomes
 * unset, so the window computes it again. Copying and assignment both carry the marks along, and
 * comparison counts them too.
 */
#include "castview/displays/FixedViewData.h"

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

// Indexed by ESize, so the order must match the enum. These are also the element names in stored
// settings: after a rename, older sizes would no longer be found.
constexpr const char* kSizeNames[CFixedViewData::kSizeCount] = {
    "RowHeight",          "TopHeaderHeight",    "SideHeaderWidth",   "HeaderColumn1Width",
    "DataColumn1Width",   "HeaderColumn2Width", "DataColumn2Width"};

// A missing or unreadable value reads as 0.
int ReadIntOrZero(TWLXML::CInputNode* node, const char* name) {
  int value = 0;
  return node->GetChildIntAttribute(name, &value, "value") == 0 ? value : 0;
}

}  // namespace

CFixedViewData::CFixedViewData() : CSelCalcData(kDisplayTypeFixed) {
  for (int i = 0; i < kSizeCount; ++i) m_sizes[i].name = kSizeNames[i];
}

CFixedViewData::CFixedViewData(const CFixedViewData& other) : CSelCalcData(other) {
  for (int i = 0; i < kSizeCount; ++i) m_sizes[i].name = kSizeNames[i];
  m_bTwoColumns = other.m_bTwoColumns;
  m_bUseShortNames = other.m_bUseShortNames;
  m_nFontSize = other.m_nFontSize;
  for (int i = 0; i < kSizeCount; ++i) m_sizes[i] = other.m_sizes[i];
}

CFixedViewData& CFixedViewData::operator=(const CFixedViewData& other) {
  CopyIfDifferent(other);
  return *this;
}

// Does nothing for the same object or equal settings. The size names need no copying, since every
// object points at the same table.
void CFixedViewData::CopyIfDifferent(const CFixedViewData& other) {
  if (this == &other || !IsNotEqual(other)) return;
  CopyFrom(other);
  m_bTwoColumns = other.m_bTwoColumns;
  m_nFontSize = other.m_nFontSize;
  m_bUseShortNames = other.m_bUseShortNames;
  for (int i = 0; i < kSizeCount; ++i) {
    m_sizes[i].value = other.m_sizes[i].value;
    m_sizes[i].set = other.m_sizes[i].set;
  }
}

// Settings of another display class are never equal. A size with the same value but a different
// set mark also counts as a difference.
BOOL CFixedViewData::IsEqual(const CSelCalcData& base) const {
  const auto* other = dynamic_cast<const CFixedViewData*>(&base);
  if (!other) return FALSE;
  for (int i = 0; i < kSizeCount; ++i)
    if (std::string(m_sizes[i].name) != other->m_sizes[i].name || m_sizes[i].value != other->m_sizes[i].value ||
        m_sizes[i].set != other->m_sizes[i].set)
      return FALSE;
  return SelCalcDataEqual(*other) && m_bTwoColumns == other->m_bTwoColumns && m_nFontSize == other->m_nFontSize &&
         m_bUseShortNames == other->m_bUseShortNames;
}

// Columns 0 to 2 map to the sizes from kHeaderColumn1Width on: column 1 gives index 4,
// kDataColumn1Width. Negative columns give the side heading, and anything above 2 gives the last
// data column.
CFixedViewData::SSizing& CFixedViewData::SizeOfColumn(int column) {
  if (column < 0) return m_sizes[kSideHeaderWidth];
  if (column <= 2) return m_sizes[column + 3];
  return m_sizes[kDataColumn2Width];
}

LONG CFixedViewData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  if (node->OpenChild("FixedViewData") != 0) return TWLXML::XML_E_FAIL;
  CSelCalcData::WriteXML(node);
  node->PutChildWithIntAttribute("TwoColumns", m_bTwoColumns, "value");
  node->PutChildWithIntAttribute("UseShortNames", m_bUseShortNames, "value");
  node->PutChildWithIntAttribute("FontSize", m_nFontSize, "value");
  const LONG result = node->OpenChild("Sizing");
  if (result == 0) {
    for (const SSizing& size : m_sizes)
      if (size.set == 1) node->PutElementWithInt(size.name, size.value);
    node->CloseChild();
  }
  node->CloseChild();
  return result;
}

// Every exit after the element was opened closes it again, so the node is back at the parent for
// the caller. Missing layout values become 0, meaning one column pair and full names, and do not
// make the read fail.
LONG CFixedViewData::ReadXML(TWLXML::CInputNode* node) {
  if (!node || node->OpenChild("FixedViewData") != 0) return TWLXML::XML_E_FAIL;
  if (CSelCalcData::ReadXML(node) == TWLXML::XML_E_FAIL) {
    node->CloseChild();
    return TWLXML::XML_E_FAIL;
  }
  m_bTwoColumns = ReadIntOrZero(node, "TwoColumns");
  m_bUseShortNames = ReadIntOrZero(node, "UseShortNames");
  m_nFontSize = ReadIntOrZero(node, "FontSize");
  // Without a "Sizing" element the sizes stay as they were; with one, each size not found in it is
  // reset to unset.
  if (node->OpenChild("Sizing") == 0) {
    for (SSizing& size : m_sizes) {
      int value = 0;
      const bool found = node->GetElementInt(size.name, &value) == 0;
      size.value = found ? value : 0;
      size.set = found ? 1 : 0;
    }
    node->CloseChild();
  }
  node->CloseChild();
  return 0;
}

}  // namespace CV2004
