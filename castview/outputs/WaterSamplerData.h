#pragma once
// The water sampler's settings of a program setup (element
// "WaterSamplerConfiguration"): which sampler is attached, its bottles, how
// they are fired, whether the remote display program fires them, and the
// auto-fire table. The acquisition program reads the same element.
#include <array>
#include <cstdio>

#include "libs/xml/DocObj.h"

namespace CV2004 {

inline constexpr int kMaxWaterBottles = 36;

// Sampler types.
enum ESamplerType {
  kSamplerNone = 0,
  kSamplerGO1015 = 1,
  kSamplerGO1016 = 2,
  kSamplerHydroBios = 3,
  kSamplerIOW = 4,
  kSamplerCarousel = 5,
  kSamplerSipper = 6,
};
// Firing sequences.
enum EFiringSequence { kFireSequential = 0, kFireUserInput = 1, kFireTableDriven = 2, kFireAuto = 3 };

// The sampler's shown name ("TWL Carousel"); "" for a type outside the table.
// The one table of names: the Water Sampler tab and the remote status read it.
const char* GetSamplerTypeName(int type);
// The largest number of bottles of the type (0 for none or an unknown type).
int GetMaxBottles(int type);
// True for the samplers that fire a chosen position (2, 5, 6); the others
// fire only "the next bottle".
bool FiresChosenPosition(int type);
// "Sequential", "User input", "Table driven", "Auto-fire", else "Unsupported".
const char* GetFiringSequenceName(int sequence);

// Castview's command-line option: auto-fire on the downcast instead of the
// upcast. Set once by the program at start-up.
void SetAutoFireOnDowncast(bool downcast);
bool IsAutoFireOnDowncast();

// One row of the auto-fire table. `m_nDone` is run-time state of the firing
// control (0 not fired, 1 fired automatically, 2 never fires automatically),
// neither stored nor compared.
struct SAutoFireRow {
  int m_nBottleNumber = 0;
  double m_dFireAt = 0.0;
  int m_nDone = 0;
};
using AutoFireTable = std::array<SAutoFireRow, kMaxWaterBottles>;

class SAutoFireData : public TWLXML::IDocObj {
 public:
  SAutoFireData();
  double m_dMaxPressureOrDepth = 0.0;  // upcast: deeper than this arms, targets shallower
  double m_dMinPressureDepth = 0.0;    // downcast: targets deeper than this
  AutoFireTable m_table;
  int m_bUsePressure = 1;  // 1 pressure (db), 0 depth (meters)
  int m_nDepthType = 0;    // 0 salt water, 1 fresh water
  int m_bAllowManualFiring = 0;

  bool operator==(const SAutoFireData& other) const;
  bool operator!=(const SAutoFireData& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // 0 < value < 10500 and, on the downcast, above the downcast limit, on the
  // upcast below the upcast limit.
  bool IsValidFireAt(double value, bool downcast) const;
};

// Sorts the first `count` rows by their target, deepest first on the upcast
// and shallowest first on the downcast (the command-line option); for a
// sampler that fires only the next bottle the rows are then numbered 1, 2,
// 3 in that order, while on the others each number travels with its target.
void SortAutoFireTable(AutoFireTable& table, int type, int count);

class SWaterSamplerData : public TWLXML::IDocObj {
 public:
  SWaterSamplerData();
  int m_nType = kSamplerNone;
  int m_nPort = 1;  // 0-based
  int m_nNumberOfBottles = 12;
  int m_nFiringSequence = kFireSequential;
  int m_nGO1016ArmOffset = 0;
  int m_bEnableRemoteFiring = 0;
  std::array<int, kMaxWaterBottles> m_positions{};  // bottle position of each fire order
  int m_bBeepUsesInternalSpeakers = 0;
  SAutoFireData m_autoFire;

  bool operator==(const SWaterSamplerData& other) const;
  bool operator!=(const SWaterSamplerData& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  // An auto-fire setup sorts its own table first, so the stored table is
  // always in firing order.
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The water sampler's lines of the settings report.
  void WriteReport(FILE* stream) const;
};

}  // namespace CV2004
