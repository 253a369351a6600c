#pragma once
// The characters the USB reader received and the queue thread has not yet
// handed on: the terminal library's character queue (a ring allocated once,
// so a reader that outruns the queue thread waits for room instead of the
// program growing without bound).
#include "terminal/link/CharQueue.h"

namespace portalkUSB {

class CUSBCharQueue : public TWTerminal::CCharQueue {
 public:
  using CCharQueue::CCharQueue;
};

}  // namespace portalkUSB
