/*
 * Builds the tree of variables on offer and turns a picked leaf back into a variable.
 * FillFromTable goes through the selection table, tests each ordinal with a temporary CCalc and
 * passes the accepted ones to the method that builds the right shape: a plain leaf, units, groups
 * of units or channels. A leaf stores no object, only its identifier, ordinal and unit packed into
 * the item data. CalcFromItemData unpacks these, so both sides must agree on the layout.
 */
#include "platform/calc/CalcTree.h"

#include <memory>
#include <string>

#include "platform/calc/ConfigInfo.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace CalcCTD {

namespace {

// The text is only for display; unitID is what the item data carries.
struct SUnitLeaf {
  const char* text;
  int unitID;
};
struct SGroup {
  const char* text;
  SUnitLeaf leaves[2];
};
// The same unit has a different number in each group, so the unit number alone records the group:
// deg C is 6 under ITS-90 but 5 under IPTS-68. The two tables below work the same way.
const SGroup kTemperatureGroups[] = {{"ITS-90", {{"deg C", 6}, {"deg F", 9}}},
                                     {"IPTS-68", {{"deg C", 5}, {"deg F", 8}}}};
const SGroup kDepthGroups[] = {{"salt water", {{"m", 31}, {"ft", 15}}}, {"fresh water", {{"m", 30}, {"ft", 14}}}};
const SGroup kSoundGroups[] = {{"Chen-Millero", {{"m/s", 33}, {"ft/s", 17}}},
                               {"Delgrosso", {{"m/s", 34}, {"ft/s", 18}}},
                               {"Wilson", {{"m/s", 35}, {"ft/s", 19}}}};

// Channel nodes without a configuration (a text file's columns may be any
// of the channels an instrument can record).
constexpr int kFrequencyChannelsAny = 5;
constexpr int kVoltageChannelsAny = 9;
constexpr int kWetLabsChannelsAny = 6;

// Ordinals count from 0 but are shown from 1, and the first goes without a number: ordinal 0 gives
// the bare name, ordinal 1 the name followed by ", 2".
std::string RootText(const SCalcData* row, int ordinal) {
  return ordinal > 0 ? tw::os::CrtFormat("%s, %d", row->name, ordinal + 1) : std::string(row->name);
}

}  // namespace

void CCalcTree::FillFromTable(CCTD* configuration, DWORD flags, int wetLabsChannels) {
  SCalcConfigInfo info;
  const bool haveConfiguration = GetCalcConfigInfo(configuration, &info) != 0;
  for (int r = 0; r < GetDialogDataMax(); ++r) {
    const SDialogData* row = GetDialogData(r);
    // One flag in common with the request is enough for a row to be offered.
    if (row == nullptr || (row->flags & flags) == 0) continue;
    for (int i = 0; i < row->nOrdinals; ++i) {
      std::unique_ptr<CCalc> calc(CreateCalcObject(row->calcID));
      if (!calc) {
        OutputDebugString(tw::os::CrtFormat("CreateCalcObject failed for CalcID = %d\n", row->calcID).c_str());
        break;
      }
      calc->SetOrdinal(i);
      // Without a configuration (columns of a text file) everything is on offer.
      if (haveConfiguration && !calc->IsSupported(configuration)) {
        OutputDebugString(tw::os::CrtFormat("CalcID = %d ordinal %d NOT SUPPORTED\n", row->calcID, i).c_str());
        // Ends this row's ordinals, not the whole fill: if ordinal 2 is unsupported, 0 and 1 stay
        // in the tree and 3 is not tried.
        break;
      }
      if (SDialogData::OmitSpecialCase(row->calcID, info.instrumentType)) break;
      OutputDebugString(
          tw::os::CrtFormat("CalcID = %d ordinal %d is supported - adding it to the tree\n", row->calcID, i).c_str());
      const DWORD groups = row->flags & (kDialogTemperatureScales | kDialogDepthWater | kDialogSoundFormulas);
      // This identifier gets a single leaf fixed to unit 63 instead of a branch of units. The unit
      // and ordinal are set before FullName is read, so that the text agrees with the item data.
      if (row->calcID == 57) {
        std::unique_ptr<CCalc> volts(CreateCalcObject(57));
        volts->SetUnitID(63);
        volts->SetOrdinal(i);
        AddLeaf(volts->FullName().c_str(), CalcItemData(57, i, 63));
      } else if (groups != 0) {
        // Rows with only the sound formula flag are inserted in alphabetical order, the others at
        // the end.
        AddBranch(row->calcID, i, groups, groups == kDialogSoundFormulas ? TVI_SORT : TVI_LAST);
      } else if (row->flags & kDialogFrequencyChannels) {
        // One node holds all the channels, so only ordinal 0 adds it; later ordinals would repeat
        // it.
        if (i == 0) AddChannels("Frequency Channel", 36, haveConfiguration ? info.Channels(36) : kFrequencyChannelsAny);
      } else if (row->flags & kDialogVoltageChannels) {
        if (i == 0) AddChannels("Voltage Channel", 89, haveConfiguration ? info.Channels(89) : kVoltageChannelsAny);
      } else if (row->flags & kDialogWetLabsChannels) {
        // A wetLabsChannels of 0 or more wins. Otherwise a configuration gives 6 or 3, so that 4
        // channels show as 3, and without one the constant applies.
        if (i == 0)
          AddChannels("RS-232 WET Labs Channel", 177,
                      wetLabsChannels >= 0   ? wetLabsChannels
                      : haveConfiguration ? (info.Channels(177) >= 6 ? 6 : 3)
                                          : kWetLabsChannelsAny);
      } else {
        AddCalc(row->calcID, i);
      }
    }
  }
}

// The tree control copies the text, so callers can pass the buffer of a temporary string.
HTREEITEM CCalcTree::AddLeaf(LPCTSTR text, DWORD_PTR data, HTREEITEM position) {
  return m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, static_cast<LPARAM>(data), TVI_ROOT, position);
}

HTREEITEM CCalcTree::AddCalc(int calcID, int ordinal, HTREEITEM position) {
  const SCalcData* row = GetCalcData(calcID);
  if (row == nullptr) return nullptr;
  std::string text = RootText(row, ordinal);
  if (row->nUnits <= 1) {
    if (row->nUnits == 1) text += tw::os::CrtFormat(" [%s]", GetUnitName(row->units[0].unitID));
    // With at most one unit there is nothing to choose, so the unit byte stays 0 and
    // CalcFromItemData does not apply it.
    return AddLeaf(text.c_str(), CalcItemData(calcID, ordinal, 0), position);
  }
  HTREEITEM root = AddLeaf(text.c_str(), kCalcBranchData, position);
  for (int u = 0; u < row->nUnits; ++u)
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, GetUnitName(row->units[u].unitID), 0, 0, 0, 0,
                      static_cast<LPARAM>(CalcItemData(calcID, ordinal, row->units[u].unitID)), root, TVI_LAST);
  return root;
}

// Only the first matching flag counts, in the order tested here. The units come from the group
// tables, not from the variable's own row.
HTREEITEM CCalcTree::AddBranch(int calcID, int ordinal, DWORD groups, HTREEITEM position) {
  const SCalcData* row = GetCalcData(calcID);
  if (row == nullptr) return nullptr;
  const SGroup* begin = nullptr;
  std::size_t count = 0;
  if (groups & kDialogTemperatureScales) {
    begin = kTemperatureGroups;
    count = std::size(kTemperatureGroups);
  } else if (groups & kDialogDepthWater) {
    begin = kDepthGroups;
    count = std::size(kDepthGroups);
  } else if (groups & kDialogSoundFormulas) {
    begin = kSoundGroups;
    count = std::size(kSoundGroups);
  } else {
    return AddCalc(calcID, ordinal, position);
  }
  HTREEITEM root = AddLeaf(RootText(row, ordinal).c_str(), kCalcBranchData, position);
  for (std::size_t g = 0; g < count; ++g) {
    // The group node carries 0 as data; AddSelected passes over it because it has children.
    HTREEITEM group = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, begin[g].text, 0, 0, 0, 0, 0, root, TVI_LAST);
    for (const SUnitLeaf& leaf : begin[g].leaves)
      m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, leaf.text, 0, 0, 0, 0,
                        static_cast<LPARAM>(CalcItemData(calcID, ordinal, leaf.unitID)), group, TVI_LAST);
  }
  return root;
}

// The channel number is stored as the ordinal and shown from 0, unlike the numbers in RootText. A
// count of 0 leaves a node without children.
HTREEITEM CCalcTree::AddChannels(LPCTSTR text, int calcID, int count, HTREEITEM position) {
  HTREEITEM root = AddLeaf(text, kCalcBranchData, position);
  for (int k = 0; k < count; ++k)
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, std::to_string(k).c_str(), 0, 0, 0, 0,
                      static_cast<LPARAM>(CalcItemData(calcID, k, 0)), root, TVI_LAST);
  return root;
}

// The caller owns the result. For example, 0x0039013F unpacks to identifier 57, ordinal 1 and unit
// 63. Ordinal and unit have one byte each, so neither can exceed 255.
CCalc* CCalcTree::CalcFromItemData(DWORD_PTR data) {
  if (data == kCalcBranchData) return nullptr;
  const int calcID = static_cast<int>(data >> 16);
  const int ordinal = static_cast<int>((data >> 8) & 0xFF);
  const int unitID = static_cast<int>(data & 0xFF);
  CCalc* calc = CreateCalcObject(calcID);
  if (calc == nullptr) return nullptr;
  // Leaves of variables with a single unit hold 0 here, which must not be set as a unit.
  if (calc->GetUnitCnt() > 1) calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

}  // namespace CalcCTD
