#pragma once
// The bottle-fire status Castview last sent, and what CastviewRem's setup
// keeps of its water sampler.
#include <cstring>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"

namespace CVRem {

struct CBottleFireStatus {
  virtual ~CBottleFireStatus() = default;
  bool operator==(const CBottleFireStatus& other) const {
    return m_nNumberOfBottles == other.m_nNumberOfBottles && m_bFiringEnabled == other.m_bFiringEnabled &&
           m_nWaterSamplerType == other.m_nWaterSamplerType && m_nBottlesFired == other.m_nBottlesFired &&
           m_strSequence == other.m_strSequence;
  }
  bool operator!=(const CBottleFireStatus& other) const { return !(*this == other); }

  int m_nNumberOfBottles = 36;
  int m_bFiringEnabled = 0;
  int m_nWaterSamplerType = 0;
  int m_nBottlesFired = 0;
  // At most 511 characters.
  std::string m_strSequence;
};

// Samplers 2, 5 and 6 fire any bottle; the others only the next one.
bool FiresOnlyInSequence(int samplerType);
// The largest bottle position of the sampler type.
int LargestBottlePosition(int samplerType);

// The firing sequences of the setup.
inline constexpr int kSequential = 0;
inline constexpr int kUserInput = 1;
inline constexpr int kTableDriven = 2;

// Table-driven firing positions kept.
inline constexpr int kTablePositions = 36;

// CastviewRem's form of the water-sampler settings, the program setup's
// element "WaterSamplerConfiguration".
struct SWaterSamplerData : public TWLXML::IDocObj {
  SWaterSamplerData();
  bool operator==(const SWaterSamplerData& other) const;
  bool operator!=(const SWaterSamplerData& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int m_nType = 0;
  int m_nNumberOfWaterBottles = 12;
  int m_nFiringSequence = kSequential;
  // The positions of table-driven firing, in firing order (1 to 36 at first).
  int m_positions[kTablePositions];
};

// The table's position for the next fire order of `status` (the bottles
// fired so far, 0-based), when it lies in 1 to `largest`; 0 when there is
// none: no bottles, all fired, or a position off the sampler.
int TableDrivenPosition(const CBottleFireStatus& status, const SWaterSamplerData& setup, int largest);

// What a status asks of the user-interface thread after the setup was
// brought in line with it.
enum class EStatusAction { kRefreshDialog, kReopenDialog, kReconfigure };

// Brings the setup in line with a status (on the user-interface thread): a
// sampler that fires only in sequence makes the setup sequential; a table
// for another number of bottles makes it user input and asks for
// reconfiguration. The setup takes the status's number of bottles.
EStatusAction ReconcileWaterSampler(SWaterSamplerData& setup, const CBottleFireStatus& status);

// The process-wide firing sequence list from a status's sequence text (the
// bottles after its ':', at most 40); the list is emptied first.
void RebuildFiringSequenceFromStatus(const std::string& sequence);

}  // namespace CVRem
