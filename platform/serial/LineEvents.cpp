/*
 * A line change becomes a record stamped with the current ticks and goes to the first taker: the
 * sink registered in this process, then the datagram channel, and last the device's ioctl. Line
 * settings travel the same way but end there if nobody takes them, as they reach the device
 * elsewhere. A listening process opens the channel and parses each datagram back into the same
 * record. The sink table, guarded by its lock, is the only state shared between calls.
 */
#include "platform/serial/LineEvents.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <shared_mutex>

#include "platform/os/Clock.h"

namespace tw::serial {

namespace {

// Calls of sinks hold the lock shared, so unregistering (exclusive) waits for them.
struct SSinks {
  std::shared_mutex lock;
  // Keyed by the result of RealDevicePath; CallSink does not resolve its argument, so callers must
  // pass the real path.
  std::map<std::string, LineEventSink> byDevice;
};

SSinks& Sinks() {
  static auto* sinks = new SSinks;  // threads may outlive statics
  return *sinks;
}

bool LineIoctl(int fd, ELineEvent event) {
  int bits = 0;
  switch (event) {
    case ELineEvent::kBreakOn: return ioctl(fd, TIOCSBRK) == 0;
    case ELineEvent::kBreakOff: return ioctl(fd, TIOCCBRK) == 0;
    // TIOCMBIS and TIOCMBIC touch just the bits given in the mask, so changing DTR leaves RTS as
    // it was, and the reverse.
    case ELineEvent::kDtrOn: bits = TIOCM_DTR; return ioctl(fd, TIOCMBIS, &bits) == 0;
    case ELineEvent::kDtrOff: bits = TIOCM_DTR; return ioctl(fd, TIOCMBIC, &bits) == 0;
    case ELineEvent::kRtsOn: bits = TIOCM_RTS; return ioctl(fd, TIOCMBIS, &bits) == 0;
    case ELineEvent::kRtsOff: bits = TIOCM_RTS; return ioctl(fd, TIOCMBIC, &bits) == 0;
    case ELineEvent::kLineSettings: return true;
  }
  return false;
}

bool ChannelAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The path must leave room for the closing zero that memset supplied: with the 108 bytes Linux
  // gives sun_path, 107 characters fit and 108 are refused.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

// Sends the record when something listens on the channel; false when nothing does.
bool SendToChannel(const std::string& channel, const SLineEventRecord& record) {
  sockaddr_un address;
  if (!ChannelAddress(channel, &address)) return false;
  const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return false;
  char text[96];
  // The order and types must match the sscanf in ReceiveLineEvent. Break on at tick 5000 with
  // default settings is sent as "0 5000 9600 8 N 1"; the flow control flags are not sent. The
  // longest possible values take 79 characters, so the text fits.
  const int length = std::snprintf(text, sizeof text, "%d %llu %ld %d %c %d",
                                   static_cast<int>(record.event),
                                   static_cast<unsigned long long>(record.ticks), record.line.baud,
                                   record.line.dataBits, record.line.parity, record.line.stopBits);
  // When the listener's queue is full this fails at once instead of blocking the caller, and
  // SignalLine then falls back to the ioctl.
  const ssize_t sent = sendto(sender, text, static_cast<std::size_t>(length), MSG_DONTWAIT,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(sender);
  return sent == length;
}

// The in-process sink's call; false when none is registered for the device.
bool CallSink(const std::string& realDevice, const SLineEventRecord& record) {
  SSinks& sinks = Sinks();
  std::shared_lock<std::shared_mutex> lock(sinks.lock);
  auto it = sinks.byDevice.find(realDevice);
  if (it == sinks.byDevice.end()) return false;
  // The lock is still held here, so a sink that registers or unregisters from within its call
  // would wait for itself.
  it->second(record);
  return true;
}

}  // namespace

std::string RealDevicePath(const std::string& device) {
  char resolved[PATH_MAX];
  return realpath(device.c_str(), resolved) ? std::string(resolved) : device;
}

std::string LineEventChannelPath(const std::string& link) { return link + ".lines"; }

int OpenLineEventChannel(const std::string& path) {
  sockaddr_un address;
  if (!ChannelAddress(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int channel = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (channel < 0) return -1;
  // A socket file left by an earlier listener would make bind fail with EADDRINUSE. It is removed
  // only once the address and the socket are good, so those failures leave it in place.
  unlink(path.c_str());
  if (bind(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may change errno, and the caller is to see why bind failed.
    const int reason = errno;
    close(channel);
    errno = reason;
    return -1;
  }
  return channel;
}

bool ReceiveLineEvent(int channel, SLineEventRecord* record) {
  char text[96];
  // Each recv takes one whole datagram, hence one record; the byte held back is for the closing
  // zero.
  const ssize_t got = recv(channel, text, sizeof text - 1, MSG_DONTWAIT);
  if (got <= 0) return false;
  text[got] = '\0';
  int event = 0;
  unsigned long long ticks = 0;
  SLineSettings line;
  // All six fields must parse, and the event number is checked before the cast so that it names an
  // enumerator. On failure the caller's record is left untouched.
  if (std::sscanf(text, "%d %llu %ld %d %c %d", &event, &ticks, &line.baud, &line.dataBits,
                  &line.parity, &line.stopBits) != 6 ||
      event < 0 || event > static_cast<int>(ELineEvent::kLineSettings))
    return false;
  *record = SLineEventRecord{static_cast<ELineEvent>(event), ticks, line};
  return true;
}

const char* LineEventName(ELineEvent event) {
  switch (event) {
    case ELineEvent::kBreakOn: return "break on";
    case ELineEvent::kBreakOff: return "break off";
    case ELineEvent::kDtrOn: return "DTR on";
    case ELineEvent::kDtrOff: return "DTR off";
    case ELineEvent::kRtsOn: return "RTS on";
    case ELineEvent::kRtsOff: return "RTS off";
    case ELineEvent::kLineSettings: return "line settings";
  }
  return "";
}

void RegisterLineEventSink(const std::string& device, LineEventSink sink) {
  SSinks& sinks = Sinks();
  std::unique_lock<std::shared_mutex> lock(sinks.lock);
  // A second registration for the same device replaces the first sink.
  sinks.byDevice[RealDevicePath(device)] = std::move(sink);
}

void UnregisterLineEventSink(const std::string& device) {
  SSinks& sinks = Sinks();
  std::unique_lock<std::shared_mutex> lock(sinks.lock);
  sinks.byDevice.erase(RealDevicePath(device));
}

bool SignalLine(int fd, const std::string& realDevice, ELineEvent event) {
  return SignalLine(fd, realDevice, std::string(), event);
}

bool SignalLine(int fd, const std::string& realDevice, const std::string& channel,
                ELineEvent event) {
  // The ticks are taken before delivery, so sink and channel both get the time of the change, not
  // of its arrival.
  const SLineEventRecord record{event, tw::os::Ticks(), SLineSettings()};
  if (CallSink(realDevice, record)) return true;
  if (!channel.empty() && SendToChannel(channel, record)) return true;
  return LineIoctl(fd, event);
}

void ReportLineSettings(const std::string& realDevice, const SLineSettings& line) {
  ReportLineSettings(realDevice, std::string(), line);
}

void ReportLineSettings(const std::string& realDevice, const std::string& channel,
                        const SLineSettings& line) {
  const SLineEventRecord record{ELineEvent::kLineSettings, tw::os::Ticks(), line};
  // The result of the send is dropped: there is no ioctl to fall back to for settings.
  if (!CallSink(realDevice, record) && !channel.empty()) SendToChannel(channel, record);
}

}  // namespace tw::serial
