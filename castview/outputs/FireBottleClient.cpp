/*
 * Gives the firing control what it needs of each scan: InitializeCalcs registers the calculations,
 * and Handle passes each record to the target or deletes it. Target and control are process-wide
 * and are set apart from the client's own life.
 */
#include "castview/outputs/FireBottleClient.h"

#include <atomic>
#include <mutex>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FireBottleControl.h"
#include "platform/calc/Calc.h"

namespace CV2004 {

namespace {
// Held while a record is handed over, so that once the target is changed no
// record still reaches the old one.
std::mutex g_targetLock;
CQueueThreadOwner* g_target = nullptr;
std::atomic<CFireBottleControl*> g_control{nullptr};
}  // namespace

void SetFireBottleDataTarget(CQueueThreadOwner* target) {
  std::lock_guard<std::mutex> hold(g_targetLock);
  g_target = target;
}
void SetFireBottleClientControl(CFireBottleControl* control) { g_control = control; }

CFireBottleClient::~CFireBottleClient() {
  // The thread goes first, as it could still be using the calculations.
  StopThread();
  CleanupCalcs();
}

void CFireBottleClient::CleanupCalcs() {
  for (CCalc*& calc : m_pCalcs) {
    delete calc;
    calc = nullptr;
  }
  m_nCalcCount = 0;
}

CCalc* CFireBottleClient::GetCalc(int index) {
  return index >= 0 && index < m_nCalcCount ? m_pCalcs[static_cast<std::size_t>(index)] : nullptr;
}

bool CFireBottleClient::AddCalc(int calcID, int unitID) {
  CCalc* calc = CreateCalcObject(calcID);
  if (!calc) return false;
  if (unitID >= 0) calc->SetUnitID(unitID);
  // A calculation that cannot be registered is freed here; a registered one belongs to m_pCalcs
  // until CleanupCalcs.
  if (!CCastviewCalculator::RegisterCalc(calc)) {
    delete calc;
    return false;
  }
  m_pCalcs[static_cast<std::size_t>(m_nCalcCount++)] = calc;
  return true;
}

int CFireBottleClient::InitializeCalcs(CCTD*) {
  // The order of adding fixes each value's index: auto-fire reads index 3, so its pressure or
  // depth has to come fourth.
  CleanupCalcs();
  // 72 is carried along unread; 8 the bottles fired, 148 the bottle position.
  for (int calcID : {72, 8, 148})
    if (!AddCalc(calcID, -1)) return 0;
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (!manager) return 1;
  const SWaterSamplerData& sampler = manager->GetCurrentSetup().m_waterSampler;
  if (sampler.m_nFiringSequence != kFireAuto) return 1;
  if (sampler.m_autoFire.m_bUsePressure) {
    // The first of these that can be made and registered is used.
    for (int calcID : {65, 95, 67, 64})
      if (AddCalc(calcID, -1)) return 1;
    return 0;
  }
  return AddCalc(17, sampler.m_autoFire.m_nDepthType == 0 ? 31 : 30) ? 1 : 0;
}

void CFireBottleClient::Handle(CProcessedData* data) {
  std::lock_guard<std::mutex> hold(g_targetLock);
  // g_targetLock is not recursive, so a target must not call SetFireBottleDataTarget from
  // OnProcessedData.
  if (g_target) {
    g_target->OnProcessedData(data);
  } else {
    delete data;
  }
}

void CFireBottleClient::EndOfCast() {
  if (CFireBottleControl* control = g_control.load()) control->EndOfCast();
}

}  // namespace CV2004
