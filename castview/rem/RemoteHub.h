#pragma once
// CastviewRem's side of Castview's client hub and calculator: the hub gets
// each received scan on the user-interface thread (the synchronous message
// 1371), and the calculator's questions are answered from the table of
// transmitted variables, so the display windows work as they do in Castview
// with nothing computed here.
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/rem/RemoteDataProvider.h"
#include "platform/os/Messages.h"

namespace CVRem {

// The hand-over of one scan to the hub, sent to the hub's window.
inline constexpr UINT WM_TRANSMITTED_SCAN = 1371;

// The calculator of a program that receives its values.
class CRemoteCalculatorHooks : public CV2004::CCalculatorHooks {
 public:
  explicit CRemoteCalculatorHooks(CRemoteDataProvider* provider) : m_pProvider(provider) {}
  // Known when Castview transmits it.
  BOOL RegisterCalc(CCalc* calc) override;
  // A new copy of the first transmitted variable of the same unit and
  // ordinal that is the same variable by name, or pressure or depth for
  // pressure or depth; null without a variable list.
  CCalc* FindSubstituteCalc(CCalc* calc) override;
  double GetValue(const CCalc* calc) override;

 private:
  CRemoteDataProvider* m_pProvider;
};

// The provider's way to the hub. Made on the user-interface thread, whose
// window takes the hand-overs.
class CClientManagerRemoteHub : public CRemoteHub, private tw::os::WindowProcedure {
 public:
  explicit CClientManagerRemoteHub(CV2004::CClientManagerImp* hub);
  ~CClientManagerRemoteHub() override;
  CClientManagerRemoteHub(const CClientManagerRemoteHub&) = delete;
  CClientManagerRemoteHub& operator=(const CClientManagerRemoteHub&) = delete;

  void LockScanProcessing() override { m_pHub->LockScanProcessing(); }
  void UnlockScanProcessing() override { m_pHub->UnlockScanProcessing(); }
  void InitializeAllCalcObjects() override;
  void HandOverScan() override;
  BOOL AreDisplayQueuesClear() override { return m_pHub->AreDisplayQueuesClear(); }
  // CastviewRem's Erase All Plots command to the hub (on the user-interface thread).
  void EraseAllPlots() override;
  HWND GetWindow() const { return m_hWnd; }

 private:
  // wParam 0 hands the scan over; 1 has the displays bind their variables again.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CV2004::CClientManagerImp* m_pHub;
  HWND m_hWnd = nullptr;
};

}  // namespace CVRem
