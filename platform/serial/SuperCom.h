#pragma once
// The serial-port library the terminals, the serial output and the classic
// programs call, over termios. Ports are numbered from 0 (COM1); the port map
// (PortMap.h) names the device of each number. Every operation takes the port
// number first and records whether it succeeded, which ComResult reports.
//
// The layer keeps its own receive buffer, filled in blocks from the device,
// and its own send queue, drained in the background; counts, reads and the
// look at the next character are served from them. A device whose far end is
// gone (end of file, hang-up, I/O error) puts the port into its error state:
// nothing more is read from it or written to it until it is reset and opened
// again, and ComResult stays nonzero.
//
// Break and the modem lines go through a seam (LineEvents.h): ioctls on a
// real device, events to the simulated instrument on a pseudo-terminal.
//
// All operations are safe to call from several threads at once.
#include <cstdint>

#include "platform/os/Win.h"

// Directions of the buffer operations.
inline constexpr int DIR_IN = 0;
inline constexpr int DIR_OUT = 1;

// Answers of ComPortPresent.
inline constexpr int COM_PORT_ABSENT = 0;
inline constexpr int COM_PORT_FREE = 1;
inline constexpr int COM_PORT_IN_USE = 2;

// Bits of the flow byte of ComSetState; other bits select nothing. Without
// the XON/XOFF bits no byte value is taken out of the stream.
inline constexpr BYTE COM_FLOW_XONXOFF_OUT = 0x01;  // stop sending on XOFF, go on at XON
inline constexpr BYTE COM_FLOW_XONXOFF_IN = 0x02;   // send XOFF/XON as the receive buffer fills
inline constexpr BYTE COM_FLOW_RTSCTS = 0x04;       // hardware handshake
inline constexpr BYTE COM_FLOW_DEFAULT = 0x80;      // the usual value: no flow control

// ComResult values: 0 when the last operation on the port succeeded.
enum EComResult : int {
  COM_OK = 0,
  COM_ERR_NOT_OPEN = 1,       // the port is not open
  COM_ERR_NOT_PRESENT = 2,    // the map names no device, or there is none
  COM_ERR_IN_USE = 3,         // another program holds the port
  COM_ERR_OPEN = 4,           // the device could not be opened
  COM_ERR_SETTING = 5,        // a line setting the device refused or that does not exist
  COM_ERR_IO = 6,             // a read or write failed
  COM_ERR_LINE_GONE = 7,      // the far end is gone: the port's error state
  COM_ERR_BUFFER_FULL = 8,    // the send queue or the receive buffer has no room
  COM_ERR_NO_CHARACTER = 9,   // nothing was waiting
  COM_ERR_BAD_PORT = 10,      // the port number is outside 0 to 255
};

// The port state that ComSaveStateEx copies and ComRestoreState puts back.
struct SComState {
  LONG baud = 9600;
  int dataBits = 8;
  int stopBits = 1;
  char parity = 'N';
  BYTE flow = COM_FLOW_DEFAULT;
  BOOL dtr = TRUE;
  BOOL rts = TRUE;
};

// 0 absent, 1 present and free, 2 in use by another program (or by another
// open of this one).
int ComPortPresent(int port);
// Opens the port (closing it first when open): 9600 baud, 8 data bits, 1
// stop bit, no parity, raw, DTR and RTS on, both directions emptied.
BOOL ComInit(int port);
// Closes and releases the port; DTR and RTS drop.
BOOL ComReset(int port);
// 0 when the last operation on the port succeeded and the port is not in
// its error state; else an EComResult.
int ComResult(int port);
// Sets the line: any rate from 50 to 4000000 (non-standard ones such as
// 33600 included), 5 to 8 data bits, 1 or 2 stop bits, parity 'N', 'E', 'O',
// 'M' or 'S' (either case), flow as the bits above.
BOOL ComSetState(int port, LONG baud, int dataBits, int stopBits, int parity, BYTE flow);

// One character; FALSE when not open, in the error state or the send queue is full.
BOOL ComWrite(int port, int character);
// The character sent at once, ahead of the send queue.
BOOL ComKickOut(int port, int character);
BOOL ComKickOutXON(int port);
BOOL ComKickOutXOFF(int port);
// Takes the next received character; FALSE (result COM_ERR_NO_CHARACTER) when none waits.
BOOL ComRead(int port, char* character);
// Looks at the next received character without taking it.
BOOL ComSpyChar(int port, char* character);
// Characters waiting: received and not yet read (DIR_IN), or queued and not
// yet on the line (DIR_OUT). 0 when the port is closed.
LONG ComBufCount(int port, int direction);
// Empties one direction.
BOOL ComBufClear(int port, int direction);
// Sizes of the receive buffer and the send queue (kept across openings).
LONG ComBufSize(int port, int direction);
BOOL ComSetBufSize(int port, LONG receiveSize, LONG sendSize);

BOOL ComDTROn(int port);
BOOL ComDTROff(int port);
BOOL ComRTSOn(int port);
BOOL ComRTSOff(int port);
BOOL ComBreakOn(int port);
BOOL ComBreakOff(int port);

BOOL ComSaveStateEx(int port, SComState* state);
BOOL ComRestoreState(int port, const SComState* state);

// Set-up calls that select nothing on this system: accepted, and recorded
// (tw::serial::RecordedSetupCalls) as "<name>(<value>)".
BOOL ComEnableFIFO(int port, int depth);
BOOL ComSetRIQuard(int port, int value);
BOOL ComSetup(int port, const char* name, LONG value);
BOOL ComSetup(int port, const char* name);

// Waits on the suite clock.
void ComDelay(DWORD milliseconds);

// Waits until a received character waits or `milliseconds` have passed on
// the suite clock; TRUE when one waits. A closed port or one in its error
// state only waits out the time, so a reader loop over it does not spin.
BOOL ComWaitForInput(int port, DWORD milliseconds);
