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
// The device's real path, by which sinks are found (the path itself when it cannot be resolved).
std::string RealDevicePath(const std::string& device);
void UnregisterLineEventSink(const std::string& device);

// A simulated instrument in another process cannot register a sink here; it
// listens instead on a datagram socket beside the symbolic link through which
// programs open its pseudo-terminal, "<link>.lines", and a port opened
// through that link sends its events there.
std::string LineEventChannelPath(const std::string& link);
// The listening end (non-blocking), a stale socket of the name replaced; -1
// with errno when it cannot be made (a path too long for a socket, say).
int OpenLineEventChannel(const std::string& path);
// One record from the channel; false when none waits (or it is malformed).
bool ReceiveLineEvent(int channel, SLineEventRecord* record);

// What the layer does for an open device: the sink's call when one is
// registered for it, else a record to `channel` when that is given and
// listened on, else the ioctl. False when the ioctl failed.
bool SignalLine(int fd, const std::string& realDevice, ELineEvent event);
bool SignalLine(int fd, const std::string& realDevice, const std::string& channel,
                ELineEvent event);
// Tells the device's sink (or channel), when there is one, the line settings just applied.
void ReportLineSettings(const std::string& realDevice, const SLineSettings& line);
void ReportLineSettings(const std::string& realDevice, const std::string& channel,
                        const SLineSettings& line);

}  // namespace tw::serial
