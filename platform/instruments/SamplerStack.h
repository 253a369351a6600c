#pragma once
// A water sampler's firing controller and the CTD cabled to it, on one
// serial line, as the auto-fire terminal meets them: DTR selects the device
// that listens when a byte arrives (on: the auto-fire module or the Sipper;
// off: the CTD). The Holdfast listens whatever DTR says. The line's rate and
// framing follow the device that listens: the auto-fire module and the
// Sipper at 4800 7E1, the CTD and the Holdfast at their own. A byte at
// another rate or framing reaches nobody (the line answers it with garbage).
//
// Every request (a line ended by LF, an ESC, or a CR that no LF follows
// within 50 ms of the line's time) is kept with the device that took it and
// the line then, and noted in the line's exchange record.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentLine.h"
#include "platform/serial/LineSettings.h"

namespace tw::instruments {

struct SStackDevice {
  std::string name;                   // in the record: "AFM", "TWL69", ...
  IInstrumentResponder* responder = nullptr;  // not owned; null: no such device
  tw::serial::SLineSettings line;     // its own rate and framing
  bool listensAlways = false;         // the Holdfast: whatever DTR says
};

struct SStackRequest {
  std::string device;
  std::string bytes;  // up to and with its LF or ESC
  tw::serial::SLineSettings line;
  bool dtr = false;
  uint64_t ticks = 0;  // when its last byte came
};

// "AFM took "ds\r\n" at 4800 7E1, DTR on"
std::string DescribeRequest(const SStackRequest& request);

class CSamplerStack : public IInstrumentResponder {
 public:
  CSamplerStack(const SStackDevice& firingController, const SStackDevice& ctd);

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;
  bool ListeningLine(bool dtr, tw::serial::SLineSettings* line) const override;
  void RateSwitched(long baud) override;
  bool EchoesMisheard(bool dtr) const override;

  std::vector<SStackRequest> Requests() const;

 private:
  class CDeviceOutput;
  // The device that listens while DTR stands so (null: none).
  const SStackDevice* Listener(bool dtr) const;
  SStackDevice* Listener(bool dtr);

  SStackDevice m_devices[2];  // the firing controller, the CTD
  // The device whose rate a switch asked for changes (the line's thread only).
  SStackDevice* m_switching = nullptr;
  // A request of device `index` ends (its bytes what the device heard since the last).
  // Appends a LF to the device's last request (its CR LF came apart).
  void JoinLineFeed(int index, uint64_t ticks);
  void EndRequest(int index, bool dtr, uint64_t ticks, IInstrumentOutput& out);

  std::string m_partial[2];   // what each device has heard of its next request
  // A CR that ended a device's partial request unless a LF follows it.
  struct SCarriageReturn {
    bool pending = false;
    bool dtr = false;
    uint64_t ticks = 0;
    bool endedAlone = false;  // the last request ended at its CR when no byte followed in time
  };
  SCarriageReturn m_carriageReturn[2];
  static constexpr uint64_t kLoneCarriageReturnMs = 50;
  mutable std::mutex m_lock;  // the requests, and the devices' lines
  std::vector<SStackRequest> m_requests;
};

}  // namespace tw::instruments
