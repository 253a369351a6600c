/*
 * Routes a publisher's window messages to its owner's callbacks and prepares the window and the
 * network settings a publisher needs. Both window classes that own or serve a publisher pass their
 * messages through DispatchPublisherMessage first and give CWnd what it does not take. For
 * connects and disconnects lParam carries a pointer to the client's status, which the two helpers
 * check for null before reading.
 */
#include "castview/outputs/PublisherOwner.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "castview/outputs/OutputHost.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

BOOL DispatchPublisherMessage(CRemotePublisherOwnerInterface* owner, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result) {
  // Without an owner the message counts as not handled, and the window's default handling applies.
  if (!owner) return FALSE;
  switch (message) {
    case WM_PUBLISHER_CLIENT_CONNECT:
      *result = owner->OnClientConnect(wParam, lParam);
      return TRUE;
    case WM_PUBLISHER_CLIENT_DISCONNECT:
      *result = owner->OnClientDisconnect(wParam, lParam);
      return TRUE;
    case WM_PUBLISHER_QUEUESIZE:
      *result = owner->OnQueuesize(wParam, lParam);
      return TRUE;
    case WM_PUBLISHER_STARTUP:
      *result = owner->OnStartup(wParam, lParam);
      return TRUE;
    case WM_PUBLISHER_SHUTDOWN:
      *result = owner->OnShutdown(wParam, lParam);
      return TRUE;
    case WM_PUBLISHER_SYSTEM_ERROR:
      *result = owner->OnSystemError(wParam, lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

void ReportClientConnect(const char* owner, LPARAM lParam) {
  const auto* status = reinterpret_cast<const TWSockets::SPublisherThreadStatus*>(lParam);
  if (!status) return;
  char text[256];
  std::snprintf(text, sizeof text, "%s::OnClientConnect - %s - Port = %d, Key = %d", owner,
                status->m_pszAddress ? status->m_pszAddress : "", status->m_nPort, status->m_nKey);
  OutputDebugString(text);
  TWUtility::CDiagnostics::Log(text, TWUtility::CDiagnostics::LOG_INFORMATION);
}

void RemoveEndedClient(TWSockets::CRemotePublisherEx* publisher, LPARAM lParam) {
  const auto* status = reinterpret_cast<const TWSockets::SPublisherThreadStatus*>(lParam);
  // The key in the status is what identifies the client to the publisher.
  if (publisher && status) publisher->RemoveClient(status->m_nKey);
}

LRESULT CTextexportWinsockRemotePublisherWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (DispatchPublisherMessage(m_pOwner, message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CreatePublisherWindow(CWnd* window, CWnd* parent, UINT id, DWORD style) {
  // The identifier and the style count only for a child of an existing window; the fallback is a
  // popup without either. The empty rectangle keeps even a child with WS_VISIBLE out of sight.
  if (parent && parent->GetSafeHwnd()) return window->Create(nullptr, "", style | WS_CHILD, CRect(0, 0, 0, 0), parent, id);
  return window->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

void ApplyNetworkSettings(TWSockets::SRemotePublisherConfigData& configuration) {
  const std::string ini = GetOutputHost().GetIniFilePath();
  // Both are emptied before the early return, so a configuration without an ini file keeps no
  // earlier restriction.
  configuration.m_szListenAddress[0] = '\0';
  configuration.m_allowedPeers.clear();
  if (ini.empty()) return;
  char text[1024] = {};
  GetPrivateProfileString("Network", "ListenAddress", "", text, sizeof text, ini.c_str());
  std::snprintf(configuration.m_szListenAddress, sizeof configuration.m_szListenAddress, "%s", text);
  GetPrivateProfileString("Network", "DataPeers", "", text, sizeof text, ini.c_str());
  // Separators become blanks and the stream splits at white space, so "a, b;;c" gives the three
  // peers a, b and c, with no empty entry for the doubled semicolon.
  for (char& c : text)
    if (c == ',' || c == ';') c = ' ';
  std::istringstream peers(text);
  for (std::string peer; peers >> peer;) configuration.m_allowedPeers.push_back(peer);
}

}  // namespace CV2004
