/*
 * Holds the water sampler settings: the limits of each sampler type, the firing order, the
 * auto-fire table, and their XML form and report. SWaterSamplerData reads and writes its own
 * attributes and positions and passes the "AutoFireData" child to SAutoFireData. Both the
 * auto-fire order and the limit a target is checked against depend on one process-wide downcast
 * flag, which is not stored with the settings and so must be set before a table is sorted, written
 * or reported. Writing sorts the stored auto-fire table itself, while the report sorts a copy.
 */
#include "castview/outputs/WaterSamplerData.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

struct SSamplerType {
  const char* name;
  int maxBottles;
  // Whether an auto-fire row may name its bottle. For the other types SortAutoFireTable numbers
  // the bottles in firing order.
  bool firesChosenPosition;
};

// The one table of sampler types, by type number.
constexpr SSamplerType kSamplerTypes[] = {
    {"None", 0, false},       {"GO 1015", 36, false},      {"GO 1016", 36, true},   {"Hydro-Bios", 36, false},
    {"IOW", 36, false},       {"TWL Carousel", 36, true},  {"TWL Sipper", 6, true},
};

// The index in the table is the number stored as "Type", so entries must keep their places and new
// ones go at the end. Type 6 gives the "TWL Sipper" with 6 bottles; -1 or 7 gives null, which the
// callers turn into neutral answers.
const SSamplerType* FindType(int type) {
  if (type < 0 || type >= static_cast<int>(std::size(kSamplerTypes))) return nullptr;
  return &kSamplerTypes[type];
}

// Atomic, so that one thread may set it while another sorts or reports.
std::atomic<bool> g_bAutoFireOnDowncast{false};

// An attribute that is present replaces the field.
void ReadInt(TWLXML::CInputNode* node, const char* name, int* field) {
  int value = 0;
  if (node->GetIntAttribute(name, &value) == 0) *field = value;
}
void ReadDouble(TWLXML::CInputNode* node, const char* name, double* field) {
  double value = 0.0;
  if (node->GetDoubleAttribute(name, &value) == 0) *field = value;
}

// The first failing result of a list of writes, else 0.
class CResult {
 public:
  // Only the code is held back, not the work: writes after a failed one are still attempted, and
  // their failures do not replace the first.
  void operator()(LONG result) {
    if (m_result == 0) m_result = result;
  }
  LONG Get() const { return m_result; }

 private:
  LONG m_result = 0;
};

// Row 0 gets bottle 1, row 1 bottle 2 and so on. The target 0.0 fails IsValidFireAt, so an
// untouched row is reported as one that will not fire automatically.
void DefaultRows(AutoFireTable& table) {
  for (int i = 0; i < kMaxWaterBottles; ++i) table[i] = SAutoFireRow{i + 1, 0.0, 0};
}

// A number as a C++ stream writes it by default ("500", "12.5").
std::string StreamText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// An unknown type gives an empty text, never null, so the result can go straight to a %s.
const char* GetSamplerTypeName(int type) {
  const SSamplerType* entry = FindType(type);
  return entry ? entry->name : "";
}

// An unknown type takes no bottles, the same as "None".
int GetMaxBottles(int type) {
  const SSamplerType* entry = FindType(type);
  return entry ? entry->maxBottles : 0;
}

bool FiresChosenPosition(int type) {
  const SSamplerType* entry = FindType(type);
  return entry && entry->firesChosenPosition;
}

const char* GetFiringSequenceName(int sequence) {
  switch (sequence) {
    case kFireSequential:
      return "Sequential";
    case kFireUserInput:
      return "User input";
    case kFireTableDriven:
      return "Table driven";
    case kFireAuto:
      return "Auto-fire";
    default:
      return "Unsupported";
  }
}

void SetAutoFireOnDowncast(bool downcast) { g_bAutoFireOnDowncast = downcast; }
bool IsAutoFireOnDowncast() { return g_bAutoFireOnDowncast.load(); }

// ---- auto-fire data

SAutoFireData::SAutoFireData() { DefaultRows(m_table); }

// Compares all rows, also those beyond the number of bottles in use, but only the bottle number
// and the target of each. The third member of a row is neither compared nor stored.
bool SAutoFireData::operator==(const SAutoFireData& other) const {
  if (m_dMaxPressureOrDepth != other.m_dMaxPressureOrDepth || m_dMinPressureDepth != other.m_dMinPressureDepth ||
      m_bUsePressure != other.m_bUsePressure || m_nDepthType != other.m_nDepthType ||
      m_bAllowManualFiring != other.m_bAllowManualFiring)
    return false;
  for (int i = 0; i < kMaxWaterBottles; ++i)
    if (m_table[i].m_nBottleNumber != other.m_table[i].m_nBottleNumber ||
        m_table[i].m_dFireAt != other.m_table[i].m_dFireAt)
      return false;
  return true;
}

// All limits are exclusive. On the downcast a target must lie deeper than the minimum, otherwise
// shallower than the maximum: with a maximum of 500, 499.9 is valid and 500 is not.
bool SAutoFireData::IsValidFireAt(double value, bool downcast) const {
  // Written as a negated range so that a NaN, which fails every comparison, is rejected as well.
  if (!(value > 0.0 && value < 10500.0)) return false;
  return downcast ? value > m_dMinPressureDepth : value < m_dMaxPressureOrDepth;
}

LONG SAutoFireData::ReadXML(TWLXML::CInputNode* node) {
  ReadInt(node, "UsePressure", &m_bUsePressure);
  ReadInt(node, "DepthType", &m_nDepthType);
  ReadDouble(node, "MaxPressureOrDepth", &m_dMaxPressureOrDepth);
  ReadDouble(node, "MinPressureDepth", &m_dMinPressureDepth);
  ReadInt(node, "AllowManualFiring", &m_bAllowManualFiring);
  TWLXML::CInputNode* table = nullptr;
  // Without a table element the rows stay as they are, and that is no error.
  if (node->GetChild("DataTable", &table) != 0 || !table) return 0;
  for (int i = 0; i < kMaxWaterBottles; ++i) {
    SAutoFireRow& row = m_table[i];
    TWLXML::CInputNode* element = nullptr;
    if (table->GetChild("Row", &element, i, "index") != 0 || !element) {
      // A missing row is reset, not kept: with no entry for index 4, that row becomes bottle 5
      // with target 0.0. A row that is present but lacks an attribute keeps the old value of that
      // field.
      row = SAutoFireRow{i + 1, 0.0, 0};
      continue;
    }
    ReadInt(element, "BottleNumber", &row.m_nBottleNumber);
    ReadDouble(element, "FireAt", &row.m_dFireAt);
  }
  return 0;
}

LONG SAutoFireData::WriteXML(TWLXML::COutputNode* node) {
  CResult result;
  result(node->PutIntAttribute("UsePressure", m_bUsePressure));
  result(node->PutIntAttribute("DepthType", m_nDepthType));
  result(node->PutDoubleAttribute("MaxPressureOrDepth", m_dMaxPressureOrDepth));
  result(node->PutDoubleAttribute("MinPressureDepth", m_dMinPressureDepth));
  result(node->PutIntAttribute("AllowManualFiring", m_bAllowManualFiring));
  TWLXML::COutputNode* table = nullptr;
  result(node->PutChild("DataTable", &table));
  // Without the node there is nothing to write into, so this stops here. The general error stands
  // in if PutChild reported success but gave no node.
  if (!table) return result.Get() ? result.Get() : TWLXML::XML_E_FAIL;
  for (int i = 0; i < kMaxWaterBottles; ++i) {
    TWLXML::COutputNode* row = nullptr;
    result(table->PutChild("Row", &row, i, "index"));
    if (!row) return result.Get() ? result.Get() : TWLXML::XML_E_FAIL;
    result(row->PutIntAttribute("BottleNumber", m_table[i].m_nBottleNumber));
    result(row->PutDoubleAttribute("FireAt", m_table[i].m_dFireAt));
  }
  return result.Get();
}

// Puts the first count rows into the order in which the cast meets them: ascending on the
// downcast, otherwise descending. On the upcast, targets 100, 500, 300 for bottles 1, 2, 3 become
// 500, 300, 100. A type that fires a chosen position keeps the bottles with their targets, giving
// 2, 3, 1; other types are renumbered 1, 2, 3. Rows after count are not touched.
void SortAutoFireTable(AutoFireTable& table, int type, int count) {
  // Keeps the sort inside the table when the count comes from a settings file and is negative or
  // too large.
  const int n = std::clamp(count, 0, kMaxWaterBottles);
  // Read once, so that a change of the flag during the sort cannot give contradictory comparisons.
  const bool downcast = IsAutoFireOnDowncast();
  // Sorted on a copy of the caller's own, so that no table is shared
  // between callers on different threads.
  AutoFireTable sorted = table;
  // The stable sort keeps rows with equal targets in their existing order, so sorting again
  // changes nothing.
  std::stable_sort(sorted.begin(), sorted.begin() + n, [downcast](const SAutoFireRow& a, const SAutoFireRow& b) {
    return downcast ? a.m_dFireAt < b.m_dFireAt : a.m_dFireAt > b.m_dFireAt;
  });
  for (int i = 0; i < n; ++i) {
    table[i] = sorted[i];
    if (!FiresChosenPosition(type)) table[i].m_nBottleNumber = i + 1;
  }
}

// ---- water sampler

SWaterSamplerData::SWaterSamplerData() {
  // By default the bottles fire in the order of their positions, starting at 1.
  for (int i = 0; i < kMaxWaterBottles; ++i) m_positions[i] = i + 1;
}

bool SWaterSamplerData::operator==(const SWaterSamplerData& other) const {
  return m_nType == other.m_nType && m_nPort == other.m_nPort && m_nNumberOfBottles == other.m_nNumberOfBottles &&
         m_nFiringSequence == other.m_nFiringSequence && m_nGO1016ArmOffset == other.m_nGO1016ArmOffset &&
         m_bEnableRemoteFiring == other.m_bEnableRemoteFiring && m_positions == other.m_positions &&
         m_bBeepUsesInternalSpeakers == other.m_bBeepUsesInternalSpeakers && m_autoFire == other.m_autoFire;
}

// Missing attributes mostly keep the current value, so reading into a used record merges the file
// into it.
LONG SWaterSamplerData::ReadXML(TWLXML::CInputNode* node) {
  ReadInt(node, "Type", &m_nType);
  ReadInt(node, "Port", &m_nPort);
  // These two mean "none" when missing, whatever the record held.
  m_nNumberOfBottles = 0;
  ReadInt(node, "NumberOfWaterBottles", &m_nNumberOfBottles);
  ReadInt(node, "FiringSequence", &m_nFiringSequence);
  ReadInt(node, "EnableRemoteFiring", &m_bEnableRemoteFiring);
  m_bBeepUsesInternalSpeakers = 0;
  ReadInt(node, "BeepUsesInternalSpeakers", &m_bBeepUsesInternalSpeakers);
  ReadInt(node, "GO1016ArmOffset", &m_nGO1016ArmOffset);
  TWLXML::CInputNode* positions = nullptr;
  if (node->GetChild("PositionsForTableDrivenFiring", &positions) == 0 && positions) {
    for (int i = 0; i < kMaxWaterBottles; ++i) {
      TWLXML::CInputNode* entry = nullptr;
      if (positions->GetChild("TableEntry", &entry, i, "BottleNumber") != 0 || !entry) {
        // A missing entry falls back to its default position. If the whole element is missing, the
        // loop does not run and all positions stay as they were.
        m_positions[i] = i + 1;
        continue;
      }
      ReadInt(entry, "Position", &m_positions[i]);
    }
  }
  const LONG result = node->ReadChildObject("AutoFireData", &m_autoFire);
  // The auto-fire element is optional, so its absence counts as success; any other failure is
  // passed on.
  return result == TWLXML::XML_E_NO_ELEMENT ? 0 : result;
}

LONG SWaterSamplerData::WriteXML(TWLXML::COutputNode* node) {
  // This reorders the record itself, not only what is written, so after a save it may no longer
  // equal a copy taken before.
  if (m_nFiringSequence == kFireAuto) SortAutoFireTable(m_autoFire.m_table, m_nType, m_nNumberOfBottles);
  CResult result;
  result(node->PutIntAttribute("Type", m_nType));
  result(node->PutIntAttribute("Port", m_nPort));
  result(node->PutIntAttribute("NumberOfWaterBottles", m_nNumberOfBottles));
  result(node->PutIntAttribute("FiringSequence", m_nFiringSequence));
  result(node->PutIntAttribute("EnableRemoteFiring", m_bEnableRemoteFiring));
  result(node->PutIntAttribute("BeepUsesInternalSpeakers", m_bBeepUsesInternalSpeakers));
  result(node->PutIntAttribute("GO1016ArmOffset", m_nGO1016ArmOffset));
  TWLXML::COutputNode* positions = nullptr;
  result(node->PutChild("PositionsForTableDrivenFiring", &positions));
  if (!positions) return result.Get() ? result.Get() : TWLXML::XML_E_FAIL;
  for (int i = 0; i < kMaxWaterBottles; ++i) {
    TWLXML::COutputNode* entry = nullptr;
    result(positions->PutChild("TableEntry", &entry, i, "BottleNumber"));
    if (!entry) return result.Get() ? result.Get() : TWLXML::XML_E_FAIL;
    result(entry->PutIntAttribute("Position", m_positions[i]));
  }
  result(node->WriteChildObject("AutoFireData", &m_autoFire));
  return result.Get();
}

// Prints only what applies: type "None" ends after the type line, and remote firing ends before
// the sequence, since the firing order is then not used from here.
void SWaterSamplerData::WriteReport(FILE* stream) const {
  std::fprintf(stream, "Water Sampler Data:\n");
  std::fprintf(stream, "   Water Sampler Type:   %s\n", GetSamplerTypeName(m_nType));
  if (m_nType == kSamplerNone) return;
  if (m_nType == kSamplerGO1016) std::fprintf(stream, "   GO 1016 Arm offset:   %d\n", m_nGO1016ArmOffset);
  std::fprintf(stream, "   Number of bottles:    %d\n", m_nNumberOfBottles);
  // The port is stored counting from zero: 2 prints as COM3.
  std::fprintf(stream, "   Port:                 COM%d\n", m_nPort + 1);
  std::fprintf(stream, "   Enable remote firing: %s\n", m_bEnableRemoteFiring ? "YES" : "NO");
  if (m_bEnableRemoteFiring) return;
  std::fprintf(stream, "   Firing sequence:      %s\n", GetFiringSequenceName(m_nFiringSequence));
  // The stored count is printed unchanged above, but the loops below index fixed tables and need
  // it limited.
  const int rows = std::clamp(m_nNumberOfBottles, 0, kMaxWaterBottles);
  if (m_nFiringSequence == kFireTableDriven) {
    std::fprintf(stream, "    Fire order  Bottle position:\n");
    for (int i = 0; i < rows; ++i) std::fprintf(stream, "      %3d       %3d\n", i + 1, m_positions[i]);
  } else if (m_nFiringSequence == kFireAuto) {
    // Read once for the heading and the row checks, so that the limit shown is the one the rows
    // are tested against.
    const bool downcast = IsAutoFireOnDowncast();
    const bool pressure = m_autoFire.m_bUsePressure != 0;
    const bool positions = FiresChosenPosition(m_nType);
    // Sorted on a copy because a report must not change the settings, and the method is const.
    AutoFireTable table = m_autoFire.m_table;
    SortAutoFireTable(table, m_nType, m_nNumberOfBottles);
    std::fprintf(stream, "   Auto-Fire Data:\n");
    std::fprintf(stream, "      %s %s: %s%s\n", downcast ? "Minimum" : "Maximum", pressure ? "pressure" : "depth",
                 StreamText(downcast ? m_autoFire.m_dMinPressureDepth : m_autoFire.m_dMaxPressureOrDepth).c_str(),
                 pressure ? " (db)" : " (meters)");
    std::fprintf(stream, "      Use %s%s to determine firing\n", pressure ? "pressure" : "depth",
                 pressure ? " (db)" : " (meters)");
    std::fprintf(stream, "      Allow manual firing: %s\n", m_autoFire.m_bAllowManualFiring ? "YES" : "NO");
    std::fprintf(stream, "         Fire at    %s\n", positions ? "Bottle position" : "");
    bool marked = false;
    for (int i = 0; i < rows; ++i) {
      // With a maximum of 500 on the upcast, a target of 600 prints as "600.0 *". One such row is
      // enough to bring the footnote after the list.
      const bool valid = m_autoFire.IsValidFireAt(table[i].m_dFireAt, downcast);
      marked = marked || !valid;
      // One decimal: a target is shown as the value it is, never rounded
      // to one significant digit.
      std::fprintf(stream, "         %8.1f%s", table[i].m_dFireAt, valid ? "   " : " * ");
      // The bottle column appears only for types that can choose a position; for the others it
      // would just repeat the row order.
      if (positions) std::fprintf(stream, "%8d", table[i].m_nBottleNumber);
      std::fprintf(stream, "\n");
    }
    if (marked) std::fprintf(stream, "       * Bottle will not fire automatically\n");
  }
  std::fprintf(stream, "   Tone for bottle fire confirmation uses PC %s.\n",
               m_bBeepUsesInternalSpeakers ? "internal speakers" : "sound card");
}

}  // namespace CV2004
