#pragma once
// Castview's client hub as CastviewRem runs it. CastviewRem computes nothing
// and has no instrument configuration: it has no fixed consumers, its
// display windows take only variables that Castview transmits, a display is
// added only once that list is known, and its part of the program setup is
// the display windows and the Remote Bottle Fire dialog's place.
#include <functional>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/ReceivedDataRules.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ModelessDialogPosition.h"

namespace CVRem {

class CRemoteDataProvider;

// The TS plot command, not built in CastviewRem.
inline constexpr UINT ID_REMOTE_ADD_TS_PLOT = 61249;
// The firing sequence's text changed: the plots that show it redraw.
inline constexpr UINT WM_FIRING_SEQUENCE_CHANGED = 1376;


// The variable trees' flat list: the transmitted variables, read under the
// hub's scan-processing lock.
class CTransmittedCalcTreeSource : public CV2004::CCalcTreeVariableSource {
 public:
  CTransmittedCalcTreeSource(CRemoteDataProvider* provider, CV2004::CClientManager* hub)
      : m_pProvider(provider), m_pHub(hub) {}
  void Lock() override { m_pHub->LockScanProcessing(); }
  void Unlock() override { m_pHub->UnlockScanProcessing(); }
  int GetCount() override;
  CCalc* GetCalc(int index) override;
  // The whole identifier, unit and ordinal.
  DWORD_PTR ItemData(const CCalc* calc) override;
  // A new variable of the identifier, with the unit when the identifier
  // has more than one, and the ordinal.
  CCalc* CalcFromItemData(DWORD_PTR data) override;

 private:
  CRemoteDataProvider* m_pProvider;
  CV2004::CClientManager* m_pHub;
};

// The display windows' update rates from the stream's seconds between
// updates, and the digits each variable is sent with.
class CTransmittedDataRules : public CV2004::CReceivedDataRules {
 public:
  explicit CTransmittedDataRules(CRemoteDataProvider* provider) : m_pProvider(provider) {}
  int TextViewScansPerUpdate(double intervalSeconds) override;
  int XYPlotScansPerUpdate(double intervalSeconds) override;
  int GetTransmittedDigits(const CCalc* calc) override;
  bool HaveVariableList() override;
  bool IsTransmitted(const CCalc* calc) override;
  // The table's latest pressure; the missing value without a pressure field.
  double ReceivedPressure() override;

 private:
  CRemoteDataProvider* m_pProvider;
};

class CClientManagerRem : public CV2004::CClientManagerImp {
 public:
  CClientManagerRem() = default;
  ~CClientManagerRem() override;

  void SetDataProvider(CRemoteDataProvider* provider) { m_pProvider = provider; }
  // Called whenever the hub changed the program setup.
  void SetSetupModifiedHandler(std::function<void()> handler) { m_onSetupModified = std::move(handler); }

  // "DisplaySettings", then "RemoteBottleFireDialogPosition".
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The windows from the display settings just read (the list emptied when
  // none were read); then the Remote Bottle Fire dialog takes its place.
  // No configuration is selected: there is none.
  BOOL LoadClientsFromSettings(BOOL settingsRead, const char* configurationPath) override;
  // The windows as the setup was last read or written (Restore Setup File);
  // the Remote Bottle Fire dialog takes its place again.
  void OnRestore(const char* configurationPath) override;
  // A line at the bottle on every enabled plot, at the latest pressure received.
  LRESULT OnBottleFired(WPARAM wParam, LPARAM lParam) override;
  CV2004::CXYPlotLineAnnotation BottleLineAnnotation(int bottle) override;
  // The hub's and the display windows' changes: the handler's.
  void MarkSetupModified() override;

  // The Remote Bottle Fire dialog's place as the setup holds it; the
  // dialog keeps it up to date and takes it in the handler, which runs
  // after a setup's windows were made.
  CV2004::CModelessDialogPosition& BottleFireDialogPosition() { return m_bottleFireDialogPosition; }
  void SetBottleFireDialogPositionHandler(std::function<void()> handler) {
    m_onBottleFireDialogPosition = std::move(handler);
  }

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Only with the list of variables Castview transmits.
  BOOL MayAddDisplay(int displayType) override;

 private:
  void OnAddTSPlot();
  LRESULT OnFiringSequenceChanged();

  CRemoteDataProvider* m_pProvider = nullptr;
  std::function<void()> m_onSetupModified;
  std::function<void()> m_onBottleFireDialogPosition;
  CV2004::CModelessDialogPosition m_bottleFireDialogPosition;
  CV2004::CModelessDialogPosition m_savedBottleFireDialogPosition;  // as last read or written
};

}  // namespace CVRem
