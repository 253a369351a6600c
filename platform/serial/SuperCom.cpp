#include "platform/serial/SuperCom.h"

#include <array>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPort.h"

using tw::serial::CSerialPort;
using tw::serial::ELineEvent;
using tw::serial::SLineSettings;

namespace {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// What the layer keeps per port number, open or not.
struct SSlot {
  std::mutex openLock;  // one opening or closing at a time
  CSerialPort port;
  std::mutex lock;      // the two members below
  BYTE flow = COM_FLOW_DEFAULT;
  std::vector<std::string> setupCalls;
  std::atomic<int> result{COM_OK};
};

std::array<SSlot, tw::serial::kPortCount>& Slots() {
  static auto* slots = new std::array<SSlot, tw::serial::kPortCount>;  // threads may outlive statics
  return *slots;
}

bool ValidPort(int port) { return port >= 0 && port < tw::serial::kPortCount; }

SSlot* SlotOf(int port) { return ValidPort(port) ? &Slots()[static_cast<std::size_t>(port)] : nullptr; }

// Stores the outcome of an operation for ComResult and gives its BOOL.
BOOL Outcome(SSlot& slot, int result) {
  slot.result.store(result, std::memory_order_relaxed);
  return result == COM_OK ? TRUE : FALSE;
}

// Runs `operation` on the port (which answers COM_ERR_NOT_OPEN while closed),
// recording its result.
template <typename Operation>
BOOL OnPort(int port, Operation operation) {
  SSlot* slot = SlotOf(port);
  if (!slot) return FALSE;
  return Outcome(*slot, operation(slot->port));
}

void RecordSetupCall(int port, const std::string& call) {
  if (SSlot* slot = SlotOf(port)) {
    std::lock_guard<std::mutex> lock(slot->lock);
    slot->setupCalls.push_back(call);
    slot->result.store(COM_OK, std::memory_order_relaxed);
  }
}

}  // namespace

int ComPortPresent(int port) {
  SSlot* slot = SlotOf(port);
  if (!slot) return COM_PORT_ABSENT;
  slot->result.store(COM_OK, std::memory_order_relaxed);
  return tw::serial::ProbeDevice(tw::serial::PortDevice(port));
}

BOOL ComInit(int port) {
  SSlot* slot = SlotOf(port);
  if (!slot) return FALSE;
  std::lock_guard<std::mutex> opening(slot->openLock);
  slot->port.Close();
  {
    std::lock_guard<std::mutex> lock(slot->lock);
    slot->flow = COM_FLOW_DEFAULT;
    slot->setupCalls.clear();
  }
  return Outcome(*slot, slot->port.Open(tw::serial::PortDevice(port)));
}

BOOL ComReset(int port) {
  SSlot* slot = SlotOf(port);
  if (!slot) return FALSE;
  std::lock_guard<std::mutex> opening(slot->openLock);
  slot->port.Close();
  return Outcome(*slot, COM_OK);
}

int ComResult(int port) {
  SSlot* slot = SlotOf(port);
  if (!slot) return COM_ERR_BAD_PORT;
  const int last = slot->result.load(std::memory_order_relaxed);
  if (last != COM_OK) return last;
  return slot->port.InErrorState() ? COM_ERR_LINE_GONE : COM_OK;
}

BOOL ComSetState(int port, LONG baud, int dataBits, int stopBits, int parity, BYTE flow) {
  SLineSettings line;
  line.baud = baud;
  line.dataBits = dataBits;
  line.stopBits = stopBits;
  line.parity = static_cast<char>(std::toupper(parity & 0xFF));
  line.xonXoffOut = (flow & COM_FLOW_XONXOFF_OUT) != 0;
  line.xonXoffIn = (flow & COM_FLOW_XONXOFF_IN) != 0;
  line.rtsCts = (flow & COM_FLOW_RTSCTS) != 0;
  const BOOL done = OnPort(port, [&](CSerialPort& open) {
    return tw::serial::IsValidLine(line) ? open.SetLine(line) : COM_ERR_SETTING;
  });
  if (done) {
    SSlot& slot = *SlotOf(port);
    std::lock_guard<std::mutex> lock(slot.lock);
    slot.flow = flow;
  }
  return done;
}

BOOL ComWrite(int port, int character) {
  return OnPort(port, [&](CSerialPort& open) {
    return open.Write(static_cast<char>(character), false);
  });
}

BOOL ComKickOut(int port, int character) {
  return OnPort(port, [&](CSerialPort& open) {
    return open.Write(static_cast<char>(character), true);
  });
}

BOOL ComKickOutXON(int port) { return ComKickOut(port, kXon); }
BOOL ComKickOutXOFF(int port) { return ComKickOut(port, kXoff); }

BOOL ComRead(int port, char* character) {
  return OnPort(port, [&](CSerialPort& open) { return open.Read(character, true); });
}

BOOL ComSpyChar(int port, char* character) {
  return OnPort(port, [&](CSerialPort& open) { return open.Read(character, false); });
}

LONG ComBufCount(int port, int direction) {
  LONG count = 0;
  OnPort(port, [&](CSerialPort& open) {
    count = open.Count(direction);
    return COM_OK;
  });
  return count;
}

BOOL ComBufClear(int port, int direction) {
  return OnPort(port, [&](CSerialPort& open) { return open.Clear(direction); });
}

LONG ComBufSize(int port, int direction) {
  SSlot* slot = SlotOf(port);
  if (!slot) return 0;
  Outcome(*slot, COM_OK);
  return slot->port.Size(direction);
}

BOOL ComSetBufSize(int port, LONG receiveSize, LONG sendSize) {
  SSlot* slot = SlotOf(port);
  if (!slot) return FALSE;
  if (receiveSize <= 0 || sendSize <= 0) return Outcome(*slot, COM_ERR_SETTING);
  slot->port.SetSizes(receiveSize, sendSize);
  return Outcome(*slot, COM_OK);
}

namespace {

BOOL Signal(int port, ELineEvent event) {
  return OnPort(port, [&](CSerialPort& open) { return open.SetLineSignal(event); });
}

}  // namespace

BOOL ComDTROn(int port) { return Signal(port, ELineEvent::kDtrOn); }
BOOL ComDTROff(int port) { return Signal(port, ELineEvent::kDtrOff); }
BOOL ComRTSOn(int port) { return Signal(port, ELineEvent::kRtsOn); }
BOOL ComRTSOff(int port) { return Signal(port, ELineEvent::kRtsOff); }
BOOL ComBreakOn(int port) { return Signal(port, ELineEvent::kBreakOn); }
BOOL ComBreakOff(int port) { return Signal(port, ELineEvent::kBreakOff); }

BOOL ComSaveStateEx(int port, SComState* state) {
  if (!state) return FALSE;
  SSlot* slot = SlotOf(port);
  if (!slot) return FALSE;
  BYTE flow;
  {
    std::lock_guard<std::mutex> lock(slot->lock);
    flow = slot->flow;
  }
  return OnPort(port, [&](CSerialPort& open) {
    const SLineSettings line = open.Line();
    state->baud = static_cast<LONG>(line.baud);
    state->dataBits = line.dataBits;
    state->stopBits = line.stopBits;
    state->parity = line.parity;
    state->flow = flow;
    state->dtr = open.Dtr() ? TRUE : FALSE;
    state->rts = open.Rts() ? TRUE : FALSE;
    return COM_OK;
  });
}

BOOL ComRestoreState(int port, const SComState* state) {
  if (!state) return FALSE;
  if (!ComSetState(port, state->baud, state->dataBits, state->stopBits, state->parity, state->flow))
    return FALSE;
  if (!(state->dtr ? ComDTROn(port) : ComDTROff(port))) return FALSE;
  return state->rts ? ComRTSOn(port) : ComRTSOff(port);
}

BOOL ComEnableFIFO(int port, int depth) { return ComSetup(port, "ComEnableFIFO", depth); }
BOOL ComSetRIQuard(int port, int value) { return ComSetup(port, "ComSetRIQuard", value); }

BOOL ComSetup(int port, const char* name, LONG value) {
  if (!ValidPort(port)) return FALSE;
  RecordSetupCall(port, std::string(name ? name : "") + "(" + std::to_string(value) + ")");
  return TRUE;
}

BOOL ComSetup(int port, const char* name) {
  if (!ValidPort(port)) return FALSE;
  RecordSetupCall(port, std::string(name ? name : "") + "()");
  return TRUE;
}

void ComDelay(DWORD milliseconds) { Sleep(milliseconds); }

BOOL ComWaitForInput(int port, DWORD milliseconds) {
  SSlot* slot = SlotOf(port);
  if (!slot) {
    if (milliseconds != INFINITE) Sleep(milliseconds);
    return FALSE;
  }
  return slot->port.WaitForInput(milliseconds) ? TRUE : FALSE;
}

namespace tw::serial {

bool AppliedLineSettings(int port, SLineSettings* line) {
  SSlot* slot = SlotOf(port);
  if (!slot || !slot->port.IsOpen()) return false;
  *line = slot->port.Line();
  return true;
}

bool PortStatistics(int port, SPortStatistics* statistics) {
  SSlot* slot = SlotOf(port);
  if (!slot || !slot->port.IsOpen()) return false;
  *statistics = slot->port.Statistics();
  return true;
}

bool IsPortInErrorState(int port) {
  SSlot* slot = SlotOf(port);
  return slot && slot->port.InErrorState();
}

std::string OpenDevice(int port) {
  SSlot* slot = SlotOf(port);
  return slot ? slot->port.RealDevice() : std::string();
}

std::vector<std::string> RecordedSetupCalls(int port) {
  SSlot* slot = SlotOf(port);
  if (!slot) return {};
  std::lock_guard<std::mutex> lock(slot->lock);
  return slot->setupCalls;
}

}  // namespace tw::serial
