/*
 * Shares one cable between a firing controller and a CTD and records the requests each one takes.
 * For each byte OnReceived asks Listener, by the DTR state, which device hears it, adds the byte
 * to that device's partial request, and then passes it on. A CR is left open until the next byte
 * or a timeout in OnTick shows whether an LF belongs to it. Both devices tick whether or not they
 * are listening, and m_lock covers the request list and the devices' line settings.
 */
#include "platform/instruments/SamplerStack.h"

#include "platform/instruments/ExchangeRecord.h"

namespace tw::instruments {

// What one device may do with the line: everything the line offers, with a
// rate change kept as the device's own.
class CSamplerStack::CDeviceOutput : public IInstrumentOutput {
 public:
  CDeviceOutput(CSamplerStack& stack, SStackDevice& device, IInstrumentOutput& line)
      : m_stack(stack), m_device(device), m_line(line) {}
  void Send(const std::string& bytes) override { m_line.Send(bytes); }
  void DropPending() override { m_line.DropPending(); }
  void SwitchRateAfterPending(long baud) override {
    // Noted before the line is asked, so RateSwitched knows whose rate to change.
    m_stack.m_switching = &m_device;
    m_line.SwitchRateAfterPending(baud);
  }
  bool Dtr() const override { return m_line.Dtr(); }
  void Note(const std::string& text) override { m_line.Note(text); }

 private:
  CSamplerStack& m_stack;
  SStackDevice& m_device;
  IInstrumentOutput& m_line;
};

std::string DescribeRequest(const SStackRequest& request) {
  return request.device + " took \"" + EscapeBytes(request.bytes) + "\" at " + tw::serial::DescribeLine(request.line) +
         ", DTR " + (request.dtr ? "on" : "off");
}

// The order matters: index 0 is the controller and 1 the CTD throughout, also for the partial
// requests and CR states.
CSamplerStack::CSamplerStack(const SStackDevice& firingController, const SStackDevice& ctd)
    : m_devices{firingController, ctd} {}

const SStackDevice* CSamplerStack::Listener(bool dtr) const {
  const SStackDevice& controller = m_devices[0];
  const SStackDevice& ctd = m_devices[1];
  // A controller that listens always keeps the CTD from being reached at either DTR state. If the
  // chosen device has no responder the result is null, with no falling back to the other.
  const SStackDevice* device = controller.listensAlways || dtr ? &controller : &ctd;
  return device->responder ? device : nullptr;
}

SStackDevice* CSamplerStack::Listener(bool dtr) {
  return const_cast<SStackDevice*>(static_cast<const CSamplerStack*>(this)->Listener(dtr));
}

bool CSamplerStack::ListeningLine(bool dtr, tw::serial::SLineSettings* line) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const SStackDevice* device = Listener(dtr);
  // Nobody listens (no CTD behind the sampler): the line keeps the sampler's.
  *line = device ? device->line : m_devices[0].line;
  return true;
}

void CSamplerStack::RateSwitched(long baud) {
  if (!m_switching) return;
  std::lock_guard<std::mutex> lock(m_lock);
  m_switching->line.baud = baud;
  m_switching = nullptr;
}

// With nobody listening the answer is true; otherwise the listening device decides.
bool CSamplerStack::EchoesMisheard(bool dtr) const {
  const SStackDevice* device = Listener(dtr);
  return !device || device->responder->EchoesMisheard(dtr);
}

// DTR and time are passed in because a request ended by a lone CR is recorded with those of the
// CR, not of the later byte or tick that closed it.
void CSamplerStack::EndRequest(int index, bool dtr, uint64_t ticks, IInstrumentOutput& out) {
  SStackRequest request;
  request.device = m_devices[index].name;
  request.bytes.swap(m_partial[index]);
  request.dtr = dtr;
  request.ticks = ticks;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    request.line = m_devices[index].line;
    m_requests.push_back(request);
  }
  // Called after the lock is released, so a call back into ListeningLine from the line would not
  // block.
  out.Note(DescribeRequest(request));
}

void CSamplerStack::JoinLineFeed(int index, uint64_t ticks) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Searched from the newest, as the other device may have taken a request since. The record's
  // time moves on to that of the LF.
  for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request) {
    if (request->device != m_devices[index].name) continue;
    request->bytes.push_back('\n');
    request->ticks = ticks;
    return;
  }
}

void CSamplerStack::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  const bool dtr = out.Dtr();
  SStackDevice* device = Listener(dtr);
  if (!device) return;
  const int index = device == &m_devices[0] ? 0 : 1;
  // A CR ends the request at the next byte unless that is the LF of a CR LF.
  SCarriageReturn& carriageReturn = m_carriageReturn[index];
  const bool afterLoneCarriageReturn = carriageReturn.endedAlone;
  // Cleared by whatever byte comes next, so an LF can join the earlier request only if it directly
  // follows.
  carriageReturn.endedAlone = false;
  if (afterLoneCarriageReturn && byte == '\n' && m_partial[index].empty()) {
    // The LF of a CR LF that a slow sender let come after the wait ended the
    // CR's request: still one line, so the record does not hang on the
    // machine's speed.
    JoinLineFeed(index, ticks);
    CDeviceOutput deviceOut(*this, *device, out);
    device->responder->OnReceived(byte, ticks, deviceOut);
    return;
  }
  if (carriageReturn.pending) {
    carriageReturn.pending = false;
    // In "A", CR, "B", the arrival of B records "A" with its CR, and B opens a new request. An LF
    // instead stays in the same partial.
    if (byte != '\n') EndRequest(index, carriageReturn.dtr, carriageReturn.ticks, out);
  }
  m_partial[index].push_back(byte);
  if (EndsRequest(byte)) {
    // Recorded before the device hears the byte, so the note of the request precedes the device's
    // reply.
    EndRequest(index, dtr, ticks, out);
  } else if (byte == '\r') {
    carriageReturn = {true, dtr, ticks};
  }
  CDeviceOutput deviceOut(*this, *device, out);
  device->responder->OnReceived(byte, ticks, deviceOut);
}

void CSamplerStack::OnTick(uint64_t ticks, IInstrumentOutput& out) {
  // Both devices are checked, since DTR may have changed after the CR was taken.
  for (int index = 0; index < 2; ++index) {
    SCarriageReturn& carriageReturn = m_carriageReturn[index];
    if (carriageReturn.pending && ticks - carriageReturn.ticks >= kLoneCarriageReturnMs) {
      carriageReturn.pending = false;
      EndRequest(index, carriageReturn.dtr, carriageReturn.ticks, out);
      // Lets OnReceived recognise an LF that comes after the wait as part of this request.
      carriageReturn.endedAlone = true;
    }
  }
  for (SStackDevice& device : m_devices) {
    if (!device.responder) continue;
    CDeviceOutput deviceOut(*this, device, out);
    device.responder->OnTick(ticks, deviceOut);
  }
}

std::vector<SStackRequest> CSamplerStack::Requests() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

}  // namespace tw::instruments
