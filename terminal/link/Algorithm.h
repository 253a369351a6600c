#pragma once
// The base of the instrument controller that each terminal program supplies.
// It is a window, so that worker threads reach it by messages and timers; the
// link, the queue thread, the parsers, the command view and the send script
// call the program through these six operations.
#include "platform/mfc/Afx.h"

namespace TWTerminal {

class CAlgorithm : public CWnd {
 public:
  // Every received character, on the serial reader thread: the program queues
  // it (and may echo, capture or feed a running script).
  virtual void OnRxChar(char c) = 0;
  // A complete command of the command view (prefix and CR LF included), on
  // the user-interface thread.
  virtual void SendCommand(CString text) = 0;
  // Ends an interactive command: 1 reply too long, 6 warning, 7 executed.
  virtual void EndTaskSendCommand(int code) = 0;
  // Ends a request of the program's own with its result (0: timed out).
  virtual void EndTaskSendCommandEx(int result) = 0;
  // Clears bits of the program's busy word.
  virtual void ClearFlags(int bits) = 0;
  // A send script ended with `result`: the whole busy word is cleared.
  virtual void ResetFlags(int result) = 0;
};

}  // namespace TWTerminal
