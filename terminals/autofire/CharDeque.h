#pragma once
// The reply queue of the command threads: a searchable character queue with
// its own lock (the reader thread appends, the command thread reads), that
// also gives up its last character to trim a reply from its end.
#include "terminal/link/CharQueue.h"

namespace ptaf {

class CCharDeque : public TWTerminal::CCharQueueSearchable {
 public:
  ~CCharDeque() override = default;
  // Removes and returns the last character; 0 when empty.
  char RemoveLast() { return RemoveBack(); }
};

}  // namespace ptaf
