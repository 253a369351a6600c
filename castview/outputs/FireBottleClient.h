#pragma once
// The water sampler's consumer of the scan stream (client 4): the bottles
// fired and the bottle position for every mode and, for auto-fire, the
// pressure or depth that the targets are compared with. Its records go to
// the bottle-fire target the program names (the data provider, which hands
// them to the firing control while a real-time cast acquires).
#include <array>

#include "castview/outputs/QueuedClient.h"

class CCalc;

namespace CV2004 {

// Where the bottle-fire client's records go; the target owns each record.
void SetFireBottleDataTarget(CQueueThreadOwner* target);

class CFireBottleClient : public CQueuedClient, public CCalcArrayInterface {
 public:
  CFireBottleClient() : CQueuedClient("CFireBottleClient", 20) {}
  ~CFireBottleClient() override;

  void InitializeAllCalcObjects(CCTD* configuration) override { InitializeCalcs(configuration); }
  // 1, or 0 when a required calculation cannot be made.
  int InitializeCalcs(CCTD* configuration);
  void EndOfCast() override;
  CCalcArrayInterface* GetCalcArray() override { return this; }
  int GetCalcCount() override { return m_nCalcCount; }
  CCalc* GetCalc(int index) override;

 protected:
  void Handle(CProcessedData* data) override;

 private:
  void CleanupCalcs();
  bool AddCalc(int calcID, int unitID);
  std::array<CCalc*, 4> m_pCalcs{};
  int m_nCalcCount = 0;
};

// The firing control the client's end of a cast ends too (set by the
// real-time partition while a control exists).
class CFireBottleControl;
void SetFireBottleClientControl(CFireBottleControl* control);

}  // namespace CV2004
