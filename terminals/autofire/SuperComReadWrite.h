#pragma once
// PortalkAF2's only path to the serial port: the terminal library's link,
// opened with the whole line (RS232init with data bits, parity, flow byte,
// DTR and quiet), its reader handing each character to the controller's
// OnRxChar (through CLinkReceiver::OnRxChars), 1527 when the port opened or
// closed and 1043 with the text when it could not be opened.
#include "terminal/link/SuperComReadWrite.h"
#include "terminals/autofire/Messages.h"

namespace ptaf {

using CSuperComReadWrite = TWTerminal::CSuperComReadWrite;

static_assert(TWTerminal::WM_PORT_OPENED_OR_CLOSED == WM_PTAF_PORT_STATE);
static_assert(TWTerminal::WM_PORT_FAILURE_TEXT == WM_PTAF_SHOW_MESSAGE);

// The flow byte of the configurations that pass it (the others pass 0).
inline constexpr BYTE kDefaultFlowFlags = 0x80;

}  // namespace ptaf
