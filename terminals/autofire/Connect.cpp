#include "terminals/autofire/Connect.h"

#include <algorithm>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr int kCommandPauseMs = 20;
constexpr DWORD kStepMs = 100;
constexpr int kLongWakeUpSteps = 30;
constexpr int kLongWakeUpTries = 2;
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressPeriodMs = 500;

}  // namespace

DWORD ConnectWaitMs(int baud, bool twl91) {
  DWORD wait = baud == 0 ? 1000 : std::min<DWORD>(11520000u / static_cast<DWORD>(baud), 10000);
  if (twl91) wait = std::max<DWORD>(wait, 1500);
  return wait;
}

std::string ConnectLineText(int port, int baud, int dataBits, char parity, int dtr) {
  return "Trying " + tw::os::CrtFormat("COM %d, %d, %d, 1, '%c'", port + 1, baud, dataBits, parity) +
         (dtr ? ", DTR ON" : ", DTR OFF");
}

// ---- the search

int CConnect::NextBaudRate(int baud) const {
  if (!m_pOwner->CycleBaudRates()) return baud;
  const int type = m_pOwner->ConfigurationType();
  if (m_pOwner->Target() == kTargetFiringController && (type != kHoldfast2plus || !m_pOwner->Settings())) return 4800;
  const SConfigurationType& row = ConfigurationTypeOf(type);
  for (int i = 0; i < row.baudCount; ++i)
    if (row.bauds[i] == baud) return row.bauds[(i + 1) % row.baudCount];
  return 0;
}

char CConnect::NextParity(char parity) const {
  if (!m_pOwner->CycleDataBitsAndParity() || m_pOwner->Target() == kTargetFiringController ||
      !IsOldLoggingCtd(m_pOwner->ConfigurationType()))
    return parity;
  return parity == 'O' ? 'E' : parity == 'E' ? 'N' : 'O';
}

int CConnect::NextDataBits(int dataBits) const {
  if (!m_pOwner->CycleDataBitsAndParity() || m_pOwner->Target() == kTargetFiringController ||
      !IsOldLoggingCtd(m_pOwner->ConfigurationType()))
    return dataBits;
  return dataBits == 7 ? 8 : 7;
}

bool CConnect::Done() const { return m_pPromptWatcher->Found() || m_pPromptWatcher->Aborted(); }

void CConnect::BeginSearch(bool lineDetection) {
  const bool cancelled = m_pPromptWatcher->Aborted();
  m_pPromptWatcher->BeginSearch(lineDetection);
  if (cancelled) m_pPromptWatcher->SetAbort();
}

void CConnect::LongWakeUp() {
  for (int tries = 0; tries < kLongWakeUpTries && !Done(); ++tries) {
    m_pOwner->ClearReceiveBuffer();
    m_pOwner->SendString("\r\n", kCommandPauseMs);
    for (int step = 0; step < kLongWakeUpSteps && !Done(); ++step) Sleep(kStepMs);
  }
}

bool CConnect::PowerOnTwl91() {
  CAlgorithm& owner = *m_pOwner;
  const int baud = owner.BaudRate(), dataBits = owner.DataBits(), dtr = owner.Dtr();
  const char parity = owner.Parity();
  bool powered = false;
  owner.SetTarget(kTargetFiringController);
  owner.SetLine(4800, 7, 'E', 1);
  if (owner.Reopen(0)) {
    BeginSearch(false);
    LongWakeUp();
    if (!m_pPromptWatcher->Found() || m_pPromptWatcher->Aborted()) {
      ::SendMessage(owner.GetSafeHwnd(), WM_PTAF_NOT_RESPONDING, 0, 0);
    } else {
      BeginSearch(false);
      const char* command = owner.ConfigurationType() == kAFM91 ? "pon\r\n" : "CTDOn\r\n";
      if (owner.SendString(command, kCommandPauseMs)) {
        // The firing controller's answer may take a moment: a bounded wait.
        for (DWORD waited = 0; waited < kPowerOnAnswerMs && !Done(); waited += kStepMs) Sleep(kStepMs);
        powered = m_pPromptWatcher->Found() && !m_pPromptWatcher->Aborted();
      }
    }
  }
  m_pPromptWatcher->EndSearch();
  owner.SetTarget(kTargetCtd);
  owner.SetLine(baud, dataBits, parity, dtr);
  owner.Reopen(0);
  return powered;
}

bool CConnect::Search(bool twl91) {
  CAlgorithm& owner = *m_pOwner;
  const int startBaud = owner.BaudRate(), startBits = owner.DataBits();
  const char startParity = owner.Parity();
  const int rates = ConfigurationTypeOf(owner.ConfigurationType()).baudCount;
  bool first = true;
  for (int bitsPass = 0; bitsPass < 2; ++bitsPass) {
    owner.SetLine(owner.BaudRate(), owner.DataBits(), startParity, owner.Dtr());
    for (int parityPass = 0; parityPass < 3; ++parityPass) {
      owner.SetLine(startBaud, owner.DataBits(), owner.Parity(), owner.Dtr());
      for (int baudPass = 0; baudPass < rates; ++baudPass) {
        if (Done()) return true;
        const DWORD wait = ConnectWaitMs(owner.BaudRate(), twl91);
        if (!owner.Reopen(0)) return false;
        owner.SetConnectText(
            ConnectLineText(owner.PortIndex(), owner.BaudRate(), owner.DataBits(), owner.Parity(), owner.Dtr()));
        if (first) {
          LongWakeUp();
          first = false;
        }
        OutputDebugString(tw::os::CrtFormat("Baud = %d, wait %u milliseconds for S> or A>\n", owner.BaudRate(),
                                            static_cast<unsigned>(wait))
                              .c_str());
        for (int attempt = 1; attempt <= 4 && !Done(); ++attempt) {
          if (attempt == 1) owner.ClearReceiveBuffer();
          if ((attempt == 1 || attempt == 3) && !twl91) {
            if (CSuperComReadWrite* port = owner.Port()) port->WriteString("\x1b\r\n", kCommandPauseMs);
          } else {
            owner.SendString("\r\n", kCommandPauseMs);
          }
          Sleep(wait / 4);
        }
        if (Done()) return true;
        const int next = NextBaudRate(owner.BaudRate());
        if (next == startBaud) break;
        owner.SetLine(next, owner.DataBits(), owner.Parity(), owner.Dtr());
      }
      if (Done()) return true;
      const char parity = NextParity(owner.Parity());
      if (parity == startParity) break;
      owner.SetLine(owner.BaudRate(), owner.DataBits(), parity, owner.Dtr());
    }
    if (Done()) return true;
    const int bits = NextDataBits(owner.DataBits());
    if (bits == startBits) return true;
    owner.SetLine(owner.BaudRate(), bits, owner.Parity(), owner.Dtr());
  }
  return true;
}

DWORD CConnect::ThreadFunction() {
  CAlgorithm& owner = *m_pOwner;
  const int type = owner.ConfigurationType();
  const bool twl91 = owner.Target() == kTargetCtd && IsTwl91(type);
  if (HANDLE cancel = owner.CancelEvent()) ResetEvent(cancel);
  // An abort left by an earlier command's Cancel is not this search's.
  m_pPromptWatcher->BeginSearch(false);
  m_pPromptWatcher->EndSearch();
  owner.SetBusy(true);
  ::SendMessage(owner.GetSafeHwnd(), WM_PTAF_CONNECT_THREAD, 1, 1);
  try {
    owner.SetConnectText(
        ConnectLineText(owner.PortIndex(), owner.BaudRate(), owner.DataBits(), owner.Parity(), owner.Dtr()));
    BeginSearch(false);
    if (!twl91 || PowerOnTwl91()) {
      BeginSearch(twl91);
      Search(twl91);
    }
  } catch (...) {
    CDiagnostics::Log("CConnect::Connect_Thread() caught a ... exception.", CDiagnostics::LOG_ERRORS);
  }
  m_pPromptWatcher->EndSearch();
  const char* ending = m_pPromptWatcher->Found()     ? "Connect succeeded"
                       : m_pPromptWatcher->Aborted() ? "Connect cancelled "
                                                     : "Connect failed";
  const std::size_t hyphens = m_pPromptWatcher->Found() || m_pPromptWatcher->Aborted() ? 61 : 64;
  OutputDebugString((std::string(ending) + std::string(hyphens, '-') + "\n").c_str());
  owner.SetBusy(false);
  ::SendMessage(owner.GetSafeHwnd(), WM_PTAF_CONNECT_THREAD, 0, 0);
  return 0;
}

// ---- the dialog

void BuildConnectDialogTemplate(CBuildDlg& b) {
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME, "Connecting...", 0, 0, 181, 89);
  b.SetControl(IDC_CONNECT_TEXT, WC_STATIC, WS_VISIBLE | SS_CENTER, "Trying 19200, 7, 1, 'E', DTR=Off", 165, 10);
  b.SetX(8, IDC_CONNECT_TEXT);
  b.SetY(12, IDC_CONNECT_TEXT);
  b.SetControl(IDC_CONNECT_PROGRESS, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, "", 165, 10);
  b.PosBelow(IDC_CONNECT_PROGRESS, IDC_CONNECT_TEXT, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.SetX(65, IDCANCEL);
  b.PosBelow(IDCANCEL, IDC_CONNECT_PROGRESS, 16, CBuildDlg::kAlignKeep);
}

std::string CConnectGUI::Caption(int mode, int configuration) {
  if (mode == kTargetFiringController) {
    if (configuration == kHoldfast2plus) return "Connecting to TWL 67plusV2 Holdfast";
    if ((configuration >= 1 && configuration <= 5) || configuration == kAFM69plusV2 || configuration == kAFM72plus)
      return "Connecting to AFM";
    return "Connecting to TWL 96 Sipper";
  }
  if (mode == kTargetCtd) {
    switch (configuration) {
      case kAFM69: case kSipper69: return "Connecting to TWL 69 Oxbow CTD";
      case kAFM69plus: case kSipper69plus: return "Connecting to TWL 69plus Oxbow CTD";
      case kAFM72: case kSipper72: return "Connecting to TWL 72 Stowlog CTD";
      case kAFM91: case kSipper91: return "Connecting to TWL 91";
      case kAFM69plusV2: case kSipper69plusV2: return "Connecting to TWL 69plus V2 Oxbow CTD";
      case kAFM72plus: case kSipper72plus: return "Connecting to TWL 72plus Stowlog CTD";
      default: break;
    }
  }
  return "Connecting...";
}

BOOL CConnectGUI::Create(CWnd* parent) {
  CBuildDlg builder;
  BuildConnectDialogTemplate(builder);
  return CreateModelessDynDlg(builder, parent);
}

BOOL CConnectGUI::OnInitDialog() {
  CModelessDynDlg::OnInitDialog();
  const int configuration = m_pOwner->ConfigurationType();
  if (configuration <= 14) SetWindowText(Caption(m_nMode, configuration).c_str());
  PostMessage(WM_CONNECT_GUI_CENTRE, 0, 0);
  if (CWnd* bar = GetDlgItem(IDC_CONNECT_PROGRESS)) {
    bar->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    bar->SendMessage(PBM_SETSTEP, 5, 0);
  }
  SetTimer(kProgressTimer, kProgressPeriodMs, nullptr);
  return TRUE;
}

void CConnectGUI::SetConnectText(const std::string& text) {
  m_strText = text.substr(0, 259);
  SetDlgItemText(IDC_CONNECT_TEXT, m_strText.c_str());
}

void CConnectGUI::OnCancel() {
  // The search stops at its next look; the controller destroys the dialog at its end.
  m_pOwner->PromptWatcher().SetAbort();
}

void CConnectGUI::OnTimer(UINT_PTR id) {
  if (id != kProgressTimer) {
    CModelessDynDlg::OnTimer(id);
    return;
  }
  CWnd* bar = GetDlgItem(IDC_CONNECT_PROGRESS);
  if (!bar) return;
  if (m_pOwner->IsBusy()) {
    if (bar->SendMessage(PBM_GETPOS, 0, 0) >= 100) bar->SendMessage(PBM_SETPOS, 0, 0);
    bar->SendMessage(PBM_STEPIT, 0, 0);
  } else {
    bar->SendMessage(PBM_SETPOS, 100, 0);
    KillTimer(kProgressTimer);
  }
}

LRESULT CConnectGUI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONNECT_GUI_CENTRE) {
    CenterWindow(AfxGetMainWnd());
    return 0;
  }
  if (message == WM_CONNECT_GUI_TEXT) {
    SetConnectText(reinterpret_cast<const char*>(lParam));
    return 0;
  }
  return CModelessDynDlg::WindowProc(message, wParam, lParam);
}

}  // namespace ptaf
