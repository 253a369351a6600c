#include "platform/serial/LineEvents.h"

#include <sys/ioctl.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <shared_mutex>

#include "platform/os/Clock.h"

namespace tw::serial {

namespace {

std::string RealPath(const std::string& device) {
  char resolved[PATH_MAX];
  return realpath(device.c_str(), resolved) ? std::string(resolved) : device;
}

// Calls of sinks hold the lock shared, so unregistering (exclusive) waits for them.
struct SSinks {
  std::shared_mutex lock;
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
    case ELineEvent::kDtrOn: bits = TIOCM_DTR; return ioctl(fd, TIOCMBIS, &bits) == 0;
    case ELineEvent::kDtrOff: bits = TIOCM_DTR; return ioctl(fd, TIOCMBIC, &bits) == 0;
    case ELineEvent::kRtsOn: bits = TIOCM_RTS; return ioctl(fd, TIOCMBIS, &bits) == 0;
    case ELineEvent::kRtsOff: bits = TIOCM_RTS; return ioctl(fd, TIOCMBIC, &bits) == 0;
    case ELineEvent::kLineSettings: return true;
  }
  return false;
}

}  // namespace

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
  sinks.byDevice[RealPath(device)] = std::move(sink);
}

void UnregisterLineEventSink(const std::string& device) {
  SSinks& sinks = Sinks();
  std::unique_lock<std::shared_mutex> lock(sinks.lock);
  sinks.byDevice.erase(RealPath(device));
}

bool SignalLine(int fd, const std::string& realDevice, ELineEvent event) {
  SSinks& sinks = Sinks();
  {
    std::shared_lock<std::shared_mutex> lock(sinks.lock);
    auto it = sinks.byDevice.find(realDevice);
    if (it != sinks.byDevice.end()) {
      it->second(SLineEventRecord{event, tw::os::Ticks()});
      return true;
    }
  }
  return LineIoctl(fd, event);
}

void ReportLineSettings(const std::string& realDevice, const SLineSettings& line) {
  SSinks& sinks = Sinks();
  std::shared_lock<std::shared_mutex> lock(sinks.lock);
  auto it = sinks.byDevice.find(realDevice);
  if (it != sinks.byDevice.end())
    it->second(SLineEventRecord{ELineEvent::kLineSettings, tw::os::Ticks(), line});
}

}  // namespace tw::serial
