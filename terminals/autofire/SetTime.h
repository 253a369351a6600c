#pragma once
// Setting the real-time clock of the sampler or of the CTD to UTC or to
// local time, by the instrument's own dialogue: a command that carries the
// time, sent so that it arrives on a second boundary (a one-shot multimedia
// timer on the suite clock), or the older CTDs' ST dialogue whose last CR
// goes out 2 ms before the new second. A date never goes out in the last
// seconds of a day: the worker waits for the day to change first.
#include <atomic>
#include <ctime>
#include <mutex>
#include <string>

#include "terminals/autofire/CmdThread.h"
#include "terminals/autofire/KMPSearch.h"
#include "terminals/autofire/SuperComReadWrite.h"

namespace ptaf {



// The timed command's formats.
enum ETimedFormat : int {
  kFormatDateTime = 0,     // "DateTime=MMDDYYYYhhmmss"
  kFormatHhmmss = 1,       // "hhmmss" (the auto-fire module's ST)
  kFormatHHMMSSCommand = 2,  // "HHMMSS=hhmmss"
  kFormatSetDateTime = 3,  // "SetDateTime=yyyy-mm-ddThh:mm:ss"
};

// When a timed command leaves: its transmission time X (ten bits a
// character), the whole seconds N ahead of the boundary just seen that it
// is meant for, and the delay D from that boundary at which it is sent.
struct STimedCommandDelay {
  int transmissionMs;
  int seconds;
  int delayMs;
};
STimedCommandDelay TimedCommandDelay(int format, int baud);
// The text of a timed command for the time `t`, CR LF ended.
std::string TimedCommandText(int format, const std::tm& t);

class CSetTime : public CCmdThread {
 public:
  CSetTime();
  ~CSetTime() override;

  void SetPort(CSuperComReadWrite* port) { m_Port = port; }
  void SetUseUTC(int useUTC) { m_UseUTC = useUTC; }
  int UseUTC() const { return m_UseUTC; }
  void OnRxChar(char c) override;

  // The last command text built.
  std::string Command() const;

 protected:
  DWORD ThreadFunction() override;

 private:
  enum EWaitResult { kFound, kCancelled, kTimedOut, kWaitFailed };

  void OpenProgress(const char* text);
  void CloseProgress();
  void WakeUp();
  // The clock the user chose, now, as broken-down time.
  std::tm Now(std::time_t* seconds = nullptr) const;
  std::tm At(std::time_t seconds) const;
  // Looks again every 250 ms while the clock stands in the day's last `margin` seconds.
  void WaitForDayChange(int margin);
  bool TimedCommand(int format);
  bool DateThenTime();
  void AutoFireModuleClock();
  void DoST_Command();
  void CtdSTDialogue(bool twl69);
  EWaitResult AwaitTarget(const char* text, const char* target, int pauseMs, DWORD waitMs);
  bool SendCommandAndWaitForTarget(const char* text, const char* target, int pauseMs);
  bool WrapFailure(DWORD start, DWORD now, DWORD target);

  HANDLE m_TargetFound = nullptr;
  std::atomic<bool> m_SearchActive{false};
  CKMPSearch m_TargetSearch;
  std::string m_Command;
  mutable std::mutex m_commandLock;
  CSuperComReadWrite* m_Port = nullptr;
  int m_UseUTC = 1;
};

}  // namespace ptaf
