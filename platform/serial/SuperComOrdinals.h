#pragma once
// The serial-port library's operations under their numbers, for callers that
// bind them by number. Each is the named operation of SuperCom.h.
#include "platform/serial/SuperCom.h"

namespace tw::serial::ord {

inline int Ord128(int port) { return ComPortPresent(port); }  // port state 0, 1, 2
inline int Ord1(int port) { return ComInit(port); }           // open (reset)
inline int Ord6(int port) { return ComResult(port); }         // error state, 0 none
inline int Ord4(int port, LONG baud, int dataBits, int stopBits, int parity, BYTE flow) {
  return ComSetState(port, baud, dataBits, stopBits, parity, flow);  // configure
}
inline int Ord5(int port) { return ComReset(port); }                     // close
inline int Ord18(int port, int character) { return ComWrite(port, character); }
inline LONG Ord21(int port, int direction) { return ComBufCount(port, direction); }
inline int Ord17(int port, char* character) { return ComRead(port, character); }
inline int Ord35(int port) { return ComBreakOn(port); }
inline int Ord36(int port) { return ComBreakOff(port); }
inline void Ord64(DWORD milliseconds) { ComDelay(milliseconds); }

}  // namespace tw::serial::ord
