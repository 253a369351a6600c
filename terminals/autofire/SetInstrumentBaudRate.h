#pragma once
// Changing the baud rate of the instrument the settings in use name (the CTD
// behind the sampler, or the Holdfast), each CTD by its own command, and then
// the terminal's own port. The worker never writes the settings: it ends with
// 1056 whose wParam says whether the instrument took the new rate and the
// port follows it, and the controller stores the line then, on its own
// thread.
#include <atomic>

#include "terminals/autofire/CmdThread.h"

namespace ptaf {

class CSetInstrumentBaudRate : public CCmdThread {
 public:
  explicit CSetInstrumentBaudRate(int newBaudRate) : m_NewBaudRate(newBaudRate) { SetNickname("CSetInstrumentBaudRate"); }
  ~CSetInstrumentBaudRate() override { WaitForThread(); }

  // The digit of "SB%d" (TWL 69) and "SR%d" (TWL 72); 0 for a rate the CTD does not take.
  static int Twl69BaudCode(int baud);
  static int Twl72BaudCode(int baud);

  int NewBaudRate() const { return m_NewBaudRate; }
  // The instrument confirmed the new rate and the port was switched to it.
  bool Changed() const { return m_bChanged; }

 protected:
  DWORD ThreadFunction() override;

 private:
  // One CTD's routine: true when the new rate holds on both ends.
  bool Change(int type);
  bool ChangeWithCode(const char* format, int code, DWORD pauseMs, bool wakeAfterSwitch);
  bool ChangeConfirmedAtNewRate();
  bool ChangeTwice();
  bool SendSimple(bool checkReply, bool finishBeforeStore);
  // Capture off, reply queue and receive buffer emptied, capture on.
  void Clear();
  void Switch();
  // CR LF, and the prompt awaited at the new rate.
  void Finish();
  void Failed();
  bool ReplyHas(const std::string& text);

  const int m_NewBaudRate;
  std::atomic<bool> m_bChanged{false};
};

}  // namespace ptaf
