#pragma once
// A simulated instrument on USB: the simulated instrument of its device type
// (SimulatedInstrument.h) plugged into a fake USB root (platform/usb
// FakeRoot.h) under its vendor and product identifiers and serial number, its
// node a pseudo-terminal or a Unix socket whose far end the instrument's line
// holds. It is always awake, sends as fast as the node takes it, and ends
// every reply with <Executed/> and no prompt. Unplugging takes its entry out
// of the root and closes the node (the line hangs up, as a hang-up fault at a
// byte does too); plugging in again makes a new node for the same device
// (same serial number, same port), so a program finds the same symbolic link.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/usb/FakeRoot.h"

namespace tw::instruments {

struct SUsbIdentifiers {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string manufacturer;
  std::string product;
  std::string interfaceDescription;
};

// The identifiers a device type's instrument reports: the TWL 97's USB-serial
// chip "VID_0403&PID_9670"; the TWL 83plus IM 1209:0002; the TWL 83plus, and
// any other type, 1209:0001 (PortalkUSB's settings hold the two of the TWL 83plus).
SUsbIdentifiers UsbIdentifiersOfDevice(const std::string& deviceType);

struct SUsbInstrumentOptions {
  std::string root;          // the fake root
  bool socketNode = false;   // the node a Unix socket, else a pseudo-terminal
  std::string portPath;      // bus and port path ("1-2"); "" the first free
  SUsbIdentifiers identifiers;  // vendor 0: those of the device type
};

class CUsbInstrument {
 public:
  CUsbInstrument(SSimulatedInstrumentOptions options, const SUsbInstrumentOptions& usb,
                 std::unique_ptr<CMemoryImage> memory = nullptr);
  ~CUsbInstrument();
  CUsbInstrument(const CUsbInstrument&) = delete;
  CUsbInstrument& operator=(const CUsbInstrument&) = delete;

  // Plugged in and answering; false with the reason.
  bool Start(std::string* error);
  // Stops answering and is unplugged.
  void Stop();
  // Entry removed, node closed; returns once the line has hung up.
  void Unplug();
  // A new node for the same device; returns once it is plugged in.
  void Replug();

  // What CreateFileA opens (the same after a replug).
  std::string SymbolicLink() const;
  CSimulatedInstrument& Simulated() { return *m_instrument; }
  CRs232Instrument* Instrument() { return m_instrument->Instrument(); }
  void AddFault(const SFault& fault) { m_instrument->AddFault(fault); }

 private:
  class CUsbLineEnd;
  std::unique_ptr<CLineEnd> Plug(std::string* error);

  const SUsbInstrumentOptions m_usb;
  const SInstrumentIdentity m_identity;
  mutable std::mutex m_lock;  // the entry's names
  std::string m_portPath;
  std::string m_nodeName;
  std::string m_symbolicLink;
  std::unique_ptr<CSimulatedInstrument> m_instrument;
};

}  // namespace tw::instruments
