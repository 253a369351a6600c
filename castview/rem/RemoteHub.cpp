/*
 * Connects the hub and its calculator to the provider: the hooks answer from the table of
 * transmitted variables, and a window of its own carries the provider's calls to the
 * user-interface thread. SendMessage returns only after WindowProc has run there, so the
 * provider's thread waits until the hub is done.
 */
#include "castview/rem/RemoteHub.h"

#include <memory>

#include "platform/calc/Calc.h"

namespace CVRem {

BOOL CRemoteCalculatorHooks::RegisterCalc(CCalc* calc) { return m_pProvider->IsTransmittedVariable(calc); }

CCalc* CRemoteCalculatorHooks::FindSubstituteCalc(CCalc* wanted) {
  // HaveVariableList takes the lock itself and is asked before the lock is taken here for the walk
  // through the table.
  if (!wanted || !m_pProvider->HaveVariableList()) return nullptr;
  CRemoteHub* hub = m_pProvider->GetHub();
  if (hub) hub->LockScanProcessing();
  CCalc* found = nullptr;
  const CTransmittedVariableTable& table = m_pProvider->GetTable();
  for (int i = 0; i < table.GetCalcCount() && !found; ++i) {
    CCalc* calc = table.GetCalc(i);
    if (calc->GetUnitID() != wanted->GetUnitID() || calc->GetOrdinal() != wanted->GetOrdinal()) continue;
    const bool sameName = calc->GetCalcName() == wanted->GetCalcName();
    const bool bothPressure = IsPressureOrDepthCalc(calc->GetCalcID()) && IsPressureOrDepthCalc(wanted->GetCalcID());
    // Cloned while the lock is held, because a new variable list may clear the table's own object
    // afterwards. The first match wins: for a wanted depth, a pressure of the same unit and
    // ordinal earlier in the table is taken before a later depth.
    if (sameName || bothPressure) found = calc->Clone();
  }
  if (hub) hub->UnlockScanProcessing();
  return found;
}

double CRemoteCalculatorHooks::GetValue(const CCalc* calc) { return m_pProvider->GetTransmittedValue(calc); }

CClientManagerRemoteHub::CClientManagerRemoteHub(CV2004::CClientManagerImp* hub) : m_pHub(hub) {
  m_hWnd = tw::os::RegisterWindow(this);
}

CClientManagerRemoteHub::~CClientManagerRemoteHub() {
  if (m_hWnd) DestroyWindow(m_hWnd);
}

void CClientManagerRemoteHub::EraseAllPlots() {
  // Before the hub has a window there is nothing to send the command to, and the call does
  // nothing.
  if (m_pHub->GetSafeHwnd()) m_pHub->SendMessage(WM_COMMAND, CV2004::ID_ERASE_ALL_PLOTS_REM, 0);
}

void CClientManagerRemoteHub::InitializeAllCalcObjects() { SendMessage(m_hWnd, WM_TRANSMITTED_SCAN, 1, 0); }

void CClientManagerRemoteHub::HandOverScan() { SendMessage(m_hWnd, WM_TRANSMITTED_SCAN, 0, 0); }

LRESULT CClientManagerRemoteHub::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TRANSMITTED_SCAN) return DefWindowProc(m_hWnd, message, wParam, lParam);
  if (wParam == 1) m_pHub->InitializeAllCalcObjects(1);
  else m_pHub->OnTransmittedScan();
  return 0;
}

}  // namespace CVRem
