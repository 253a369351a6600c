/*
 * Supplies the defaults, comparison, XML exchange and archive loading of the overlay styles, which
 * are kept as flat tables of 50 numbers, row after row. One index rule, row * kColumns + column,
 * ties together the lookup, the defaults and the row and column numbers written to XML. XML
 * reading carries on past a damaged part and reports it at the end, so a setup can end up partly
 * updated, while XML writing stops at the first failure. Archive loading depends on order alone.
 */
#include "processing/chartix/OverlaySetup.h"

#include <cstring>

#include "platform/mfc/Archive.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

// The defaults vary by axis column and not by file; column 4, the TS plot's, starts out like
// column 0. The Defaults button of the overlay grids has its own copy of the first four colours
// and symbols, so a change here is needed there too.
constexpr int kColumnColors[COverlaySetup::kColumns] = {kColorGreen, kColorNavy, kColorMaroon, kColorPurple,
                                                        kColorGreen};
// Positions in kSymbolTable: 3 is Solid Circle, 9 Solid Upward Triangle, 5 Solid Square and 11
// Solid Downward Triangle.
constexpr int kColumnSymbols[COverlaySetup::kColumns] = {3, 9, 5, 11, 3};

// Lets the three tables share one loop. The values pointer leads into the setup itself, so reading
// through it changes the members directly.
struct STable {
  const char* array;
  const char* entry;
  int* values;
};

// Reads attribute after attribute of the open element, stopping at the first missing.
struct SAttributes {
  CInputNode* node;
  bool ok = true;
  void Double(const char* name, double& value) {
    if (ok) ok = node->GetDoubleAttribute(name, &value) == 0;
  }
  void Int(const char* name, int& value) {
    if (ok) ok = node->GetIntAttribute(name, &value) == 0;
  }
};

// The wheels of a list, in order, until the first that cannot be read whole.
bool ReadWheels(CInputNode* node, const char* list, CColorWheelSetup* wheels, int count) {
  // A list that does not open leaves its wheels as they were, and there is nothing to close.
  if (node->OpenChild(list) != 0) return false;
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    if (node->OpenChild("ColorWheelSetup", i) != 0) {
      ok = false;
      break;
    }
    SAttributes read{node};
    read.Double("StartRadian", wheels[i].m_StartRadian);
    read.Double("EndRadian", wheels[i].m_EndRadian);
    read.Int("Brightness", wheels[i].m_Brightness);
    read.Int("Clockwise", wheels[i].m_Clockwise);
    ok = read.ok;
    // Closed even when an attribute failed, so that the node is back at the list for the last
    // CloseChild.
    node->CloseChild();
  }
  node->CloseChild();
  return ok;
}

// Each step runs only while result is 0, so the caller gets the code of the first failure.
LONG WriteWheels(COutputNode* node, const char* list, CColorWheelSetup* wheels, int count) {
  LONG result = node->OpenChild(list);
  for (int i = 0; result == 0 && i < count; ++i) {
    result = node->OpenChild("ColorWheelSetup", i);
    if (result == 0) result = node->PutDoubleAttribute("StartRadian", wheels[i].m_StartRadian);
    if (result == 0) result = node->PutDoubleAttribute("EndRadian", wheels[i].m_EndRadian);
    if (result == 0) result = node->PutIntAttribute("Brightness", wheels[i].m_Brightness);
    if (result == 0) result = node->PutIntAttribute("Clockwise", wheels[i].m_Clockwise);
    if (result == 0) result = node->CloseChild();
  }
  if (result == 0) result = node->CloseChild();
  return result;
}

}  // namespace

void CColorWheelSetup::SetDefaults() {
  m_StartRadian = 0.0;
  // Pi / 2, so the default wheel covers a quarter turn.
  m_EndRadian = 1.57079632675;
  m_Brightness = 11;
  m_Clockwise = 0;
}

// Compares the angles as numbers, so 0.0 equals -0.0 here, unlike the offsets of COverlaySetup.
bool CColorWheelSetup::operator==(const CColorWheelSetup& o) const {
  return m_StartRadian == o.m_StartRadian && m_EndRadian == o.m_EndRadian && m_Brightness == o.m_Brightness &&
         m_Clockwise == o.m_Clockwise;
}

void CColorWheelSetup::Serialize(CArchive& archive) {
  archive >> m_StartRadian >> m_EndRadian;
  m_Brightness = chartix::ReadArchiveInt(archive);
  m_Clockwise = chartix::ReadArchiveInt(archive);
}

// Maps any file and column to an index from 0 to 49, so the getters need no check of their own.
// File 12, column 3 gives row 2 and entry 2 * 5 + 3 = 13; file -1 uses row 0, and column 7 falls
// back to column 0.
int COverlaySetup::Entry(int file, int column) {
  const int row = file >= 0 ? file % kRows : 0;
  return row * kColumns + (column >= 0 && column < kColumns ? column : 0);
}

void COverlaySetup::SetDefaults() {
  for (double& offset : m_Offset) offset = 0.0;
  for (int i = 0; i < kEntries; ++i) {
    // Entry 13 belongs to column 13 % 5 = 3 and so gets purple and symbol 11.
    m_ColorArray[i] = kColumnColors[i % kColumns];
    m_SymbolArray[i] = kColumnSymbols[i % kColumns];
    m_LineArray[i] = 0;
  }
  for (CColorWheelSetup& wheel : m_ColorWheelSetupColumnArray) wheel.SetDefaults();
  for (CColorWheelSetup& wheel : m_ColorWheelSetupRowArray) wheel.SetDefaults();
  m_HighlightColor = kColorYellow;
  m_HighlightSymbol = 0;
}

bool COverlaySetup::operator==(const COverlaySetup& o) const {
  // Offsets bit for bit: 0.0 and -0.0 differ.
  if (std::memcmp(m_Offset, o.m_Offset, sizeof m_Offset) != 0) return false;
  for (int i = 0; i < kEntries; ++i)
    if (m_ColorArray[i] != o.m_ColorArray[i] || m_SymbolArray[i] != o.m_SymbolArray[i] ||
        m_LineArray[i] != o.m_LineArray[i])
      return false;
  for (int i = 0; i < kColumns; ++i)
    if (m_ColorWheelSetupColumnArray[i] != o.m_ColorWheelSetupColumnArray[i]) return false;
  for (int i = 0; i < kRows; ++i)
    if (m_ColorWheelSetupRowArray[i] != o.m_ColorWheelSetupRowArray[i]) return false;
  return m_HighlightColor == o.m_HighlightColor && m_HighlightSymbol == o.m_HighlightSymbol;
}

LONG COverlaySetup::ReadXML(CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  bool failed = false;
  // The first offset that cannot be read ends this loop only; the tables and wheels are still
  // tried.
  for (int column = 0; column < kOffsets; ++column) {
    if (node->OpenChild("Offset", column, "ColumnIndex") != 0) {
      failed = true;
      break;
    }
    const bool ok = node->GetDoubleAttribute("Offset", &m_Offset[column]) == 0;
    node->CloseChild();
    if (!ok) {
      failed = true;
      break;
    }
  }
  const STable tables[] = {{"ColorArray", "Color", m_ColorArray},
                           {"SymbolArray", "Symbol", m_SymbolArray},
                           {"LineArray", "Line", m_LineArray}};
  for (const STable& table : tables) {
    if (node->OpenChild(table.array) != 0) {
      failed = true;
      // The list was not opened, so the CloseChild at the end of the loop body must be skipped.
      continue;
    }
    for (int i = 0; i < kEntries; ++i) {
      // Row and Col are not read: the index places the entry.
      if (node->OpenChild(table.entry, i) != 0) {
        failed = true;
        break;
      }
      const bool ok = node->GetIntAttribute("Value", &table.values[i]) == 0;
      node->CloseChild();
      if (!ok) {
        failed = true;
        break;
      }
    }
    node->CloseChild();
  }
  // The |= operator evaluates its right side every time, where || would skip it, so an earlier
  // failure does not keep the remaining parts from being read.
  failed |= !ReadWheels(node, "ColorWheelSetupColumnArray", m_ColorWheelSetupColumnArray, kColumns);
  failed |= !ReadWheels(node, "ColorWheelSetupRowArray", m_ColorWheelSetupRowArray, kRows);
  failed |= chartix::ReadIntSetting(node, "HighlightColor", m_HighlightColor) != 0;
  failed |= chartix::ReadIntSetting(node, "HighlightSymbol", m_HighlightSymbol) != 0;
  return failed ? 1 : 0;
}

LONG COverlaySetup::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  for (int column = 0; result == 0 && column < kOffsets; ++column) {
    result = node->OpenChild("Offset", column, "ColumnIndex");
    if (result == 0) result = node->PutDoubleAttribute("Offset", m_Offset[column]);
    if (result == 0) result = node->CloseChild();
  }
  const STable tables[] = {{"ColorArray", "Color", m_ColorArray},
                           {"SymbolArray", "Symbol", m_SymbolArray},
                           {"LineArray", "Line", m_LineArray}};
  for (const STable& table : tables) {
    if (result == 0) result = node->OpenChild(table.array);
    for (int i = 0; result == 0 && i < kEntries; ++i) {
      result = node->OpenChild(table.entry, i);
      // The inverse of Entry(): entry 13 is written with Row 2 and Col 3.
      if (result == 0) result = node->PutIntAttribute("Row", i / kColumns);
      if (result == 0) result = node->PutIntAttribute("Col", i % kColumns);
      if (result == 0) result = node->PutIntAttribute("Value", table.values[i]);
      if (result == 0) result = node->CloseChild();
    }
    if (result == 0) result = node->CloseChild();
  }
  if (result == 0) result = WriteWheels(node, "ColorWheelSetupColumnArray", m_ColorWheelSetupColumnArray, kColumns);
  if (result == 0) result = WriteWheels(node, "ColorWheelSetupRowArray", m_ColorWheelSetupRowArray, kRows);
  chartix::CFieldWriter write{node, result};
  write.Int("HighlightColor", m_HighlightColor).Int("HighlightSymbol", m_HighlightSymbol);
  return write.result;
}

// The order is version, four offsets, all colours, all symbols, all line types, five column
// wheels, ten row wheels and the two highlight values. Each table is read whole before the next
// begins.
void COverlaySetup::Serialize(CArchive& archive) {
  chartix::ReadArchiveVersion(archive);
  for (double& offset : m_Offset) archive >> offset;
  for (int* table : {m_ColorArray, m_SymbolArray, m_LineArray})
    for (int i = 0; i < kEntries; ++i) table[i] = chartix::ReadArchiveInt(archive);
  for (CColorWheelSetup& wheel : m_ColorWheelSetupColumnArray) wheel.Serialize(archive);
  for (CColorWheelSetup& wheel : m_ColorWheelSetupRowArray) wheel.Serialize(archive);
  m_HighlightColor = chartix::ReadArchiveInt(archive);
  m_HighlightSymbol = chartix::ReadArchiveInt(archive);
}
