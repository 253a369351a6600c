/*
 * Adapts the display manager to data that arrives from a provider instead of an instrument. The
 * two small classes answer the displays' questions about variables, update rates and pressure from
 * the provider, and the manager restores, saves and refreshes displays. The bottle-fire dialog's
 * position travels with the display settings, in a live copy and a saved one. Displays may be
 * added only once the provider has a variable list.
 */
#include "castview/rem/RemoteClientManager.h"

#include <memory>

#include "castview/displays/DisplaySettings.h"
#include "castview/displays/XYPlot.h"
#include "castview/hub/XYPlotLineAnnotation.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/ProcessedDataParser.h"
#include "castview/rem/RemoteDataProvider.h"
#include "castview/rem/RemoteDisplayRules.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/Calc.h"
#include "platform/os/DebugOutput.h"

namespace CVRem {

namespace {

// The item data holds the whole identifier, unit and ordinal, so that
// identifiers of 256 and above stay apart.
constexpr unsigned kCalcIDShift = 32;
constexpr unsigned kUnitShift = 16;
constexpr DWORD_PTR kFieldMask = 0xFFFF;

// The hub's client lock for the life of the object.
class CClientsHold {
 public:
  // Locks on construction and unlocks on destruction, so every way out of the scope releases the
  // clients. The hub must not be null.
  explicit CClientsHold(CV2004::CClientManager* hub) : m_pHub(hub) { m_pHub->LockClients(); }
  ~CClientsHold() { m_pHub->UnlockClients(); }
  CClientsHold(const CClientsHold&) = delete;
  CClientsHold& operator=(const CClientsHold&) = delete;

 private:
  CV2004::CClientManager* m_pHub;
};

}  // namespace

int CTransmittedCalcTreeSource::GetCount() { return m_pProvider->GetTable().GetCalcCount(); }

CCalc* CTransmittedCalcTreeSource::GetCalc(int index) { return m_pProvider->GetTable().GetCalc(index); }

// Packs the identifier above bit 32, the unit in bits 16 to 31 and the ordinal in the low 16:
// identifier 5, unit 1, ordinal 2 give 0x500010002. The masks keep a negative unit or ordinal from
// spilling into the fields above it. CalcFromItemData must use the same layout.
DWORD_PTR CTransmittedCalcTreeSource::ItemData(const CCalc* calc) {
  return (static_cast<DWORD_PTR>(static_cast<uint32_t>(calc->GetCalcID())) << kCalcIDShift) |
         ((static_cast<DWORD_PTR>(calc->GetUnitID()) & kFieldMask) << kUnitShift) |
         (static_cast<DWORD_PTR>(calc->GetOrdinal()) & kFieldMask);
}

CCalc* CTransmittedCalcTreeSource::CalcFromItemData(DWORD_PTR data) {
  CCalc* calc = CreateCalcObject(static_cast<int>(data >> kCalcIDShift));
  // An identifier for which no object can be made gives null, which the caller has to expect.
  if (!calc) return nullptr;
  // A variable with a single unit keeps the one it was created with, whatever the data holds.
  if (calc->GetUnitCnt() > 1) calc->SetUnitID(static_cast<int>((data >> kUnitShift) & kFieldMask));
  calc->SetOrdinal(static_cast<int>(data & kFieldMask));
  return calc;
}

int CTransmittedDataRules::TextViewScansPerUpdate(double intervalSeconds) {
  return CVRem::TextViewScansPerUpdate(intervalSeconds, m_pProvider->GetSecondsBetweenUpdates());
}

int CTransmittedDataRules::XYPlotScansPerUpdate(double intervalSeconds) {
  return CVRem::XYPlotScansPerUpdate(intervalSeconds, m_pProvider->GetSecondsBetweenUpdates());
}

int CTransmittedDataRules::GetTransmittedDigits(const CCalc* calc) { return m_pProvider->GetTransmittedDigits(calc); }

bool CTransmittedDataRules::HaveVariableList() { return m_pProvider->HaveVariableList() != FALSE; }

bool CTransmittedDataRules::IsTransmitted(const CCalc* calc) { return m_pProvider->IsTransmittedVariable(calc) != FALSE; }

double CTransmittedDataRules::ReceivedPressure() {
  // Without a pressure field the answer is the missing value, so an old or unset pressure is not
  // taken for a reading.
  return m_pProvider->HasPressureField() ? m_pProvider->GetLatestPressure() : kMissingValue;
}

BEGIN_MESSAGE_MAP(CClientManagerRem, CV2004::CClientManagerImp)
  ON_COMMAND(ID_REMOTE_ADD_TS_PLOT, &CClientManagerRem::OnAddTSPlot)
  // No instrument configuration is needed here: only the list of variables,
  // which the commands themselves ask for.
  ON_UPDATE_COMMAND_UI(CV2004::ID_ADD_FIXED_DISPLAY, &CClientManagerRem::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(CV2004::ID_ADD_SCROLLED_DISPLAY, &CClientManagerRem::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(CV2004::ID_ADD_PLOT_DISPLAY, &CClientManagerRem::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(CV2004::ID_IMPORT_DISPLAY_SETTINGS, &CClientManagerRem::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(CV2004::ID_ERASE_ALL_PLOTS_REM, &CClientManagerRem::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_REMOTE_ADD_TS_PLOT, &CClientManagerRem::OnUpdateNotModal)
END_MESSAGE_MAP()

CClientManagerRem::~CClientManagerRem() { Cleanup(); }

LONG CClientManagerRem::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // Only the displays decide the returned status; a failure to read the dialog's place goes
  // unreported.
  const LONG status = ReadDisplaySettingsXML(node);
  // The dialog's place follows whatever became of the displays.
  m_bottleFireDialogPosition = CV2004::CModelessDialogPosition();
  node->ReadChildObject(kBottleFireDialogElement, &m_bottleFireDialogPosition);
  // The copy OnRestore goes back to; reading and writing both renew it.
  m_savedBottleFireDialogPosition = m_bottleFireDialogPosition;
  return status;
}

LONG CClientManagerRem::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  const LONG status = WriteDisplaySettingsXML(node);
  // Written even when the displays failed. The displays' error is the one returned if both fail.
  const LONG placeStatus = node->WriteChildObject(kBottleFireDialogElement, &m_bottleFireDialogPosition);
  m_savedBottleFireDialogPosition = m_bottleFireDialogPosition;
  return status != 0 ? status : placeStatus;
}

void CClientManagerRem::OnRestore(const char*) {
  CreateClientsFromSettings(SavedSettings());
  // The dialog keeps its place up to date as it moves: the place the setup
  // was last read or written with is the one restored.
  m_bottleFireDialogPosition = m_savedBottleFireDialogPosition;
  if (m_onBottleFireDialogPosition) m_onBottleFireDialogPosition();
}

BOOL CClientManagerRem::LoadClientsFromSettings(BOOL settingsRead, const char*) {
  if (settingsRead) {
    CreateClientsFromSettings(PendingSettings());
    // Brings the stored settings in line with the displays that were really created.
    UpdateSettingsFromClients();
  } else {
    EmptyClientsVector();
  }
  // The pending list is used up either way, so nothing of it reaches the next load.
  DeleteSettingsList(PendingSettings());
  if (m_onBottleFireDialogPosition) m_onBottleFireDialogPosition();
  return TRUE;
}

void CClientManagerRem::MarkSetupModified() {
  if (m_onSetupModified) m_onSetupModified();
}

BOOL CClientManagerRem::MayAddDisplay(int) {
  // A missing provider and a missing list are treated alike: the user is told and the display is
  // refused.
  if (m_pProvider && m_pProvider->HaveVariableList()) return TRUE;
  CV2004::CastviewMessageBox(nullptr, kNoVariableListMessage, kProgramName, MB_OK | MB_ICONINFORMATION);
  return FALSE;
}

void CClientManagerRem::OnAddTSPlot() {
  CV2004::CastviewMessageBox(nullptr, "Not yet! Thank you for your patience.", "Castview Remote - under construction");
}

LRESULT CClientManagerRem::OnBottleFired(WPARAM wParam, LPARAM lParam) {
  // Without a data source there is no pressure to draw the line at.
  if (!m_pProvider) return 1;
  return CClientManagerImp::OnBottleFired(wParam, lParam);
}

// Uses the provider untested, relying on OnBottleFired to turn away a bottle when there is none.
// Without a pressure field the annotation still carries a number, but m_bHasPressure marks it as
// no pressure.
CV2004::CXYPlotLineAnnotation CClientManagerRem::BottleLineAnnotation(int bottle) {
  CV2004::CXYPlotLineAnnotation annotation{static_cast<float>(m_pProvider->GetLatestPressure()), bottle};
  annotation.m_bHasPressure = m_pProvider->HasPressureField() != FALSE;
  return annotation;
}

LRESULT CClientManagerRem::OnFiringSequenceChanged() {
  // Tested before the lock is taken, so that a closing main frame is left alone.
  if (GetHost()->IsMainFrameCleaningUp()) return 1;
  CClientsHold hold(this);
  // Displays of other kinds give a null cast and are skipped, as are plots that are not ready,
  // have no window or settings, or do not show the sequence. SendMessage returns only after the
  // refresh, so the lock covers the whole redraw.
  for (int i = 0; i < GetWindowCount(); ++i) {
    auto* plot = dynamic_cast<CV2004::CXYPlot*>(GetDisplayWindow(i));
    if (plot && plot->m_bReady.load() && plot->GetSafeHwnd() && plot->GetSettings() &&
        plot->GetSettings()->m_ShowFireSequence)
      plot->SendMessage(WM_COMMAND, CV2004::ID_PLOT_REFRESH, 0);
  }
  return 1;
}

LRESULT CClientManagerRem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken here because the message map has no entry for it; CRemoteBottleFire posts it when a
  // status changes the sequence without a fired bottle.
  if (message == WM_FIRING_SEQUENCE_CHANGED) return OnFiringSequenceChanged();
  return CClientManagerImp::WindowProc(message, wParam, lParam);
}

}  // namespace CVRem
