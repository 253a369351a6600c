#pragma once
// The seam for break and the modem lines. A pseudo-terminal carries neither,
// so the simulated instrument at its master end registers a sink for the
// slave device; the serial layer then reports break, DTR and RTS changes to
// the sink, with the suite clock's tick count, instead of calling the ioctls
// that a real device takes. A pseudo-terminal keeps the rate the program sets
// but not its data bits and parity, so the sink is also told every line
// setting the layer applies.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/serial/LineSettings.h"

namespace tw::serial {

enum class ELineEvent { kBreakOn, kBreakOff, kDtrOn, kDtrOff, kRtsOn, kRtsOff, kLineSettings };

struct SLineEventRecord {
  ELineEvent event;
  uint64_t ticks;  // tw::os::Ticks() when the layer made the change
  SLineSettings line{};  // kLineSettings: what was applied
};

// "break on", "break off", "DTR on", ..., "line settings"
const char* LineEventName(ELineEvent event);

using LineEventSink = std::function<void(const SLineEventRecord&)>;

// Devices are compared by their real path (symbolic links resolved). The
// sink is called on the thread that made the change, with the port's lock
// held (so events come in the order made); it must be quick, thread-safe,
// and call nothing of the serial layer. Unregistering waits until no call of the sink is running.
void RegisterLineEventSink(const std::string& device, LineEventSink sink);
void UnregisterLineEventSink(const std::string& device);

// What the layer does for an open device: the sink's call when one is
// registered for it, else the ioctl. False when the ioctl failed.
bool SignalLine(int fd, const std::string& realDevice, ELineEvent event);
// Tells the device's sink, when there is one, the line settings just applied.
void ReportLineSettings(const std::string& realDevice, const SLineSettings& line);

}  // namespace tw::serial
