#pragma once
// The connection search: a worker that opens the port at the controller's
// line settings, wakes the instrument and waits for its prompt, and when
// none comes walks through the configuration's baud rates and, for the
// older CTDs, the parities and data bits, until the instrument answers,
// the user cancels or every combination has been tried. A TWL 91 draws its
// power through the firing controller, which is told to switch it on first.
// CConnectGUI shows what is being tried, with a moving bar and Cancel.
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "platform/utility/ThreadBase.h"

namespace ptaf {

class CAlgorithm;
class CGetPrompt;

// How long the TWL 91's power-on waits for the firing controller's answer
// (in steps of 100 ms).
inline constexpr DWORD kPowerOnAnswerMs = 3000;

// The wait at one baud rate: 11520000 / baud ms, at most 10000 (1000 for
// 0), at least 1500 for a TWL 91.
DWORD ConnectWaitMs(int baud, bool twl91);
// "Trying COM 1, 9600, 8, 1, 'N', DTR OFF"
std::string ConnectLineText(int port, int baud, int dataBits, char parity, int dtr);

class CConnect : public TWUtility::CThreadBase {
 public:
  CConnect() { SetNickname("Connect_Thread"); }
  ~CConnect() override { WaitForThread(); }
  void SetOwner(CAlgorithm* owner) { m_pOwner = owner; }
  void SetPromptWatcher(CGetPrompt* watcher) { m_pPromptWatcher = watcher; }

  // The baud rate that follows a failed `baud`, by the controller's options,
  // target and configuration; the parity and data bits that follow.
  int NextBaudRate(int baud) const;
  char NextParity(char parity) const;
  int NextDataBits(int dataBits) const;

 protected:
  DWORD ThreadFunction() override;

 private:
  bool Done() const;
  // Arms the prompt watcher; a Cancel pressed before is kept.
  void BeginSearch(bool lineDetection);
  void LongWakeUp();
  bool PowerOnTwl91();
  // The passes over the line settings; false when a port could not be opened.
  bool Search(bool twl91);

  CAlgorithm* m_pOwner = nullptr;
  CGetPrompt* m_pPromptWatcher = nullptr;
};

inline constexpr UINT IDD_CONNECT_GUI = 200;
inline constexpr UINT IDC_CONNECT_TEXT = 1131;
inline constexpr UINT IDC_CONNECT_PROGRESS = 1132;
inline constexpr UINT WM_CONNECT_GUI_CENTRE = 0x40F;
// The search's text, sent to the dialog (lParam the text), shown on its thread.
inline constexpr UINT WM_CONNECT_GUI_TEXT = WM_USER + 701;

void BuildConnectDialogTemplate(CBuildDlg& builder);

class CConnectGUI : public CModelessDynDlg {
 public:
  CConnectGUI(CAlgorithm* owner, int mode) : m_pOwner(owner), m_nMode(mode) {}
  // Creates and shows the dialog over `parent`.
  BOOL Create(CWnd* parent);
  // On the dialog's thread.
  void SetConnectText(const std::string& text);
  const std::string& ConnectText() const { return m_strText; }
  // The caption for a connect mode (1 CTD, 2 firing controller) and configuration.
  static std::string Caption(int mode, int configuration);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CAlgorithm* m_pOwner;
  int m_nMode;
  std::string m_strText;
};

}  // namespace ptaf
