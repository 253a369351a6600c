#pragma once
// The modeless Remote Bottle Fire dialog, in the form of the program setup's
// firing sequence: sequential, user input or table driven. It shows what
// Castview's last status says (bottles, bottles fired, the firing sequence),
// the next bottle, the Fire Bottle button and the connection buttons, and
// sends its requests to the data provider as posted messages. At most one
// exists; its place and whether it shows are kept in the program setup
// ("RemoteBottleFireDialogPosition"). Everything here runs on the
// user-interface thread; the client's threads reach the dialog only through
// posted messages.
#include "castview/hub/ModelessDialogPosition.h"
#include "castview/hub/ShellControls.h"
#include "castview/rem/BottleFireStatus.h"

namespace TWLXML {
class CInputNode;
class COutputNode;
}  // namespace TWLXML

namespace CVRem {

class CDataProviderPartitionBottleFire;

inline constexpr UINT IDD_REMOTE_BOTTLE_FIRE = 211;
// Controls.
inline constexpr int IDC_FIRE_BOTTLE = 1144;
inline constexpr int IDC_BOTTLE_COUNT = 1145;
inline constexpr int IDC_FIRED_COUNT = 1146;
inline constexpr int IDC_NEXT_BOTTLE = 1147;
inline constexpr int IDC_NEXT_BOTTLE_SPIN = 1148;
inline constexpr int IDC_BOTTLE_FIRE_CONNECT = 1168;
inline constexpr int IDC_BOTTLE_FIRE_DISCONNECT = 1131;
inline constexpr int IDC_BOTTLE_FIRE_HELP = 1004;
inline constexpr int IDC_FIRING_SEQUENCE_TEXT = 1033;
// Messages of the dialog: a bottle fired (wParam 1 with the bottle, 0 for the
// next bottle), raise without activating, refresh from the status, set the
// connection buttons, focus the bottle number.
inline constexpr UINT WM_REMOTE_BOTTLE_FIRED = 1338;
inline constexpr UINT WM_RAISE_BOTTLE_FIRE_DIALOG = 1341;
inline constexpr UINT WM_REFRESH_BOTTLE_FIRE_DIALOG = 1372;
inline constexpr UINT WM_BOTTLE_FIRE_CONNECTION = 1373;
inline constexpr UINT WM_FOCUS_BOTTLE_NUMBER = 1375;
// Messages of the data provider: a fire request (wParam the mode, lParam the
// bottle) and a change of the firing configuration (lParam 1: reconfigure).
inline constexpr UINT WM_FIRE_BOTTLE_BUTTON_PRESSED = 1369;
inline constexpr UINT WM_BOTTLE_FIRE_CONFIGURATION_CHANGE = 1374;
// The data provider's bottle-fire commands.
inline constexpr UINT ID_BOTTLE_FIRE_CONNECT = 32784;
inline constexpr UINT ID_BOTTLE_FIRE_DISCONNECT = 32785;
inline constexpr UINT ID_BOTTLE_FIRE_CONTROL = 61233;
inline constexpr UINT ID_CONFIGURE_BOTTLE_FIRING = 32789;
inline constexpr UINT ID_FIRE_BOTTLE_ACCELERATOR = 32771;
inline constexpr const char* kBottleFireDialogElement = "RemoteBottleFireDialogPosition";

// What the bottle-fire dialogs see of the program.
class CBottleFireDialogHost {
 public:
  virtual ~CBottleFireDialogHost() = default;
  // The bottle-fire client; null while there is none.
  virtual CDataProviderPartitionBottleFire* GetBottleFire() = 0;
  // The program setup's water-sampler record.
  virtual SWaterSamplerData& GetWaterSampler() = 0;
  virtual void SetModified() = 0;
  // The data provider's window: fire requests, configuration changes and the
  // connect and disconnect commands go there.
  virtual HWND GetDataProviderWindow() = 0;
  // The dialogs' parent.
  virtual CWnd* GetMainWindow() = 0;
};
// The host the dialogs use (one per process; null: no dialog opens).
void SetBottleFireDialogHost(CBottleFireDialogHost* host);
CBottleFireDialogHost* GetBottleFireDialogHost();

// Which of the dialog's buttons may be pressed in a connection state (0 none,
// 1 status only, 2 command only, 3 both).
struct SBottleFireButtons {
  bool connect;
  bool disconnect;
  bool fire;
};
SBottleFireButtons BottleFireButtonsFor(int connectionState, bool canFire);

class CBottleFireDialog : public CV2004::CTabToDialog {
 public:
  ~CBottleFireDialog() override;

  static bool IsOpen();
  // The open dialog, or null.
  static CBottleFireDialog* GetOpen();
  // Opens the form of the setup's firing sequence (none for another value)
  // when no dialog is open.
  static void Open(BOOL markChanged);
  static void Close(BOOL markChanged);
  static void BringToTop();
  // The main window moved by (dx, dy): the dialog and its saved place follow.
  static void FollowMainWindow(int dy, int dx);
  // The place as the program setup keeps it, under `node`.
  static LONG ReadPosition(TWLXML::CInputNode* node);
  static LONG WritePosition(TWLXML::COutputNode* node);
  // After a setup was opened or restored: the dialog at its saved place when
  // it was showing, else closed.
  static void RestoreFromProgramSetup();
  // The saved place and visible flag.
  static CV2004::CModelessDialogPosition& SavedPosition();
  // Where the saved place is kept (the hub's record, which the setup file
  // reads and writes); null: a record of the dialog's own.
  static void SetPositionRecord(CV2004::CModelessDialogPosition* record);
  // The user-input dialog's chosen bottle.
  static int GetChosenBottle();

 protected:
  CBottleFireDialog();
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  void OnMove(int x, int y) override;
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The form's parts.
  virtual const char* Caption() const = 0;
  // The next bottle and its spin button from the status.
  virtual void UpdateStatus(const CBottleFireStatus& status, bool haveStatus) = 0;
  virtual void OnFireBottle() = 0;
  virtual void OnBottleFired(int kind, int bottle) = 0;
  virtual void OnNextBottleTyped() {}

  void Refresh();
  void SetConnectionButtons();
  void ShowNextBottle(int bottle);
  void PostToDataProvider(UINT message, WPARAM wParam, LPARAM lParam);
  CDataProviderPartitionBottleFire* BottleFire() const;
  SWaterSamplerData& WaterSampler() const;

  int m_bInitialized = 0;
  // While the dialog writes the bottle number itself.
  bool m_bSettingText = false;

 private:
  void Leave(BOOL markChanged);

  CV2004::CAcceleratorButton m_fireButton;
  CV2004::CAcceleratorButton m_connectButton;
  CV2004::CAcceleratorButton m_disconnectButton;
  CV2004::CAcceleratorEdit m_nextEdit;
  CV2004::CAcceleratorEdit m_sequenceEdit;
  CV2004::CAcceleratorSpinButton m_spin;
};

class CBottleFireDialogSequential : public CBottleFireDialog {
 protected:
  const char* Caption() const override { return "Sequential Remote Bottle Fire"; }
  void UpdateStatus(const CBottleFireStatus& status, bool haveStatus) override;
  void OnFireBottle() override;
  void OnBottleFired(int kind, int bottle) override;
};

class CBottleFireDialogUserInput : public CBottleFireDialog {
 protected:
  const char* Caption() const override { return "User Input Remote Bottle Fire"; }
  void UpdateStatus(const CBottleFireStatus& status, bool haveStatus) override;
  void OnFireBottle() override;
  void OnBottleFired(int kind, int bottle) override;
  void OnNextBottleTyped() override;
};

class CBottleFireDialogTableDriven : public CBottleFireDialog {
 protected:
  const char* Caption() const override { return "Table Driven Remote Bottle Fire"; }
  void UpdateStatus(const CBottleFireStatus& status, bool haveStatus) override;
  void OnFireBottle() override;
  void OnBottleFired(int, int) override {}
};

}  // namespace CVRem
