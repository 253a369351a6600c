#pragma once
// Remote firing: the remote display program fires the bottles over TCP and
// Castview carries the commands out through the acquisition program,
// answering every result and its firing status on the status port of the
// remote bottle-fire server. Castview never fires a bottle on its own in
// this mode. A fire command is refused unless the number is a bottle of the
// sampler (1 to its number of bottles), on this side as in the server.
#include <mutex>
#include <string>

#include "castview/outputs/FireBottleControl.h"

namespace TWSockets {
struct SRemoteBottleFireSettings;
}

namespace CV2004 {

// The server's settings from Castview.ini's "Network" section
// (`ListenAddress`; `BottleFirePeers`, empty: this computer only) and the
// sampler's bottles.
TWSockets::SRemoteBottleFireSettings RemoteBottleFireSettingsFor(const SWaterSamplerData& sampler);
// Stops the server at program exit.
void ShutdownRemoteBottleFireServer();

class CFireBottleControlRemoteFire : public CFireBottleControlImp {
 public:
  explicit CFireBottleControlRemoteFire(const SWaterSamplerData& settings);
  LONG FinalConstruct(CFireBottleLink* link) override;
  int ResetSequence() override;
  void EndOfCast() override;
  void OnArchivingStarted() override;
  int OnServerMessage(WPARAM wParam, LPARAM lParam) override;
  BOOL IsFireBottleCommandEnabled() override { return FALSE; }
  void FireBottle() override {}
  BOOL CanFireBottle() override { return FALSE; }
  void OnBottleFireMessageParsed(int scan, int time) override;
  void OnBottleFireMessageParsed(int bottle, int scan, int time) override;

  // The Status document as it would be sent now.
  std::string ComposeStatus();
  // The dialog's Disconnect button: the server started again, both
  // clients dropped.
  void RestartServer();
  // The dialog's connection text ("Client is not connected." ...).
  static std::string ConnectionText(bool* connected);

 protected:
  void FillDialogFields(SFireBottleDialogFields& fields) override;

 private:
  BOOL SendStatus();
  void SendText(const char* text);
  LONG StartServer(bool restart);

  std::string m_strStatus;
  int m_nLastBottle = 0;
  int m_nCommandPort = 49167;
  int m_nStatusPort = 49168;
  bool m_bFiresByPosition = false;
  const char* m_pszHeading = "Real-time firing sequence:";
  int m_bFiringEnabled = 0;
};

}  // namespace CV2004
