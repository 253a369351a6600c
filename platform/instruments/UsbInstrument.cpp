#include "platform/instruments/UsbInstrument.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tw::instruments {

// The node of a plugged-in device: a pseudo-terminal's master, or the
// connection a program made to the socket. Hanging up unplugs the device
// first, then closes the node, as pulling the plug does.
class CUsbInstrument::CUsbLineEnd : public CLineEnd {
 public:
  CUsbLineEnd(std::string root, tw::usb::SFakeUsbEntry entry, std::unique_ptr<CLineEnd> pty)
      : m_root(std::move(root)), m_entry(std::move(entry)), m_pty(std::move(pty)) {}
  ~CUsbLineEnd() override { CUsbLineEnd::HangUp(); }

  int Descriptor() const override { return m_pty ? m_pty->Descriptor() : m_connection; }
  int WaitDescriptor() const override {
    return m_pty ? m_pty->Descriptor() : m_connection >= 0 ? m_connection : m_entry.listener;
  }
  void Service() override {
    if (m_pty || m_connection >= 0 || m_entry.listener < 0) return;
    m_connection = accept4(m_entry.listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  }
  void ProgramGone() override {
    // The program closed the device: the next one may connect.
    if (m_pty || m_connection < 0) return;
    close(m_connection);
    m_connection = -1;
  }
  ssize_t Write(const char* bytes, std::size_t count) override {
    return m_pty ? m_pty->Write(bytes, count) : send(m_connection, bytes, count, MSG_NOSIGNAL);
  }
  std::string Name() const override { return m_pty ? m_pty->Name() : m_entry.node; }
  int UnreadByProgram() const override {
    if (m_pty) return m_pty->UnreadByProgram();
    int queued = 0;
    if (m_connection < 0 || ioctl(m_connection, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
  }
  bool ShowsLineSettings() const override { return m_pty != nullptr; }
  void HangUp() override {
    if (m_unplugged) return;
    m_unplugged = true;
    tw::usb::UnplugFakeDevice(m_root, m_entry);
    if (m_pty) m_pty->HangUp();
    if (m_connection >= 0) close(m_connection);
    if (m_entry.listener >= 0) close(m_entry.listener);
    m_connection = m_entry.listener = -1;
  }

 private:
  const std::string m_root;
  tw::usb::SFakeUsbEntry m_entry;
  std::unique_ptr<CLineEnd> m_pty;
  int m_connection = -1;
  bool m_unplugged = false;
};

SUsbIdentifiers UsbIdentifiersOfDevice(const std::string& deviceType) {
  SUsbIdentifiers ids;
  ids.manufacturer = "Tarnwell";
  if (deviceType == "TWL97") {
    ids.vendorId = 0x0403;
    ids.productId = 0x9670;
    ids.product = "TWL 97";
    ids.interfaceDescription = "TWL 97 Data Interface";
  } else {
    ids.vendorId = 0x1209;
    ids.productId = deviceType == "TWL83plusIM" ? 0x0002 : 0x0001;
    ids.product = deviceType == "TWL83plusIM" ? "TWL 83plus IM" : "TWL 83plus";
    ids.interfaceDescription = "CDC Data";
  }
  return ids;
}

CUsbInstrument::CUsbInstrument(SSimulatedInstrumentOptions options, const SUsbInstrumentOptions& usb,
                               std::unique_ptr<CMemoryImage> memory)
    : m_usb(usb), m_identity(options.identity), m_portPath(usb.portPath) {
  options.settings.startAwake = true;
  options.settings.sleepAfterMs = 0;
  options.settings.output.prompt = false;
  options.settings.output.executedTag = true;
  options.line.paced = false;
  options.line.port = -1;
  options.line.link.clear();
  options.line.makeEnd = [this](std::string* error) { return Plug(error); };
  m_instrument = std::make_unique<CSimulatedInstrument>(options, std::move(memory));
}

CUsbInstrument::~CUsbInstrument() { Stop(); }

std::unique_ptr<CLineEnd> CUsbInstrument::Plug(std::string* error) {
  SUsbIdentifiers ids = m_usb.identifiers.vendorId ? m_usb.identifiers : UsbIdentifiersOfDevice(m_identity.deviceType);
  tw::usb::SFakeUsbDevice device;
  device.vendorId = ids.vendorId;
  device.productId = ids.productId;
  device.serialNumber = m_identity.serialNumber;
  device.manufacturer = ids.manufacturer;
  device.product = ids.product;
  device.interfaceDescription = ids.interfaceDescription;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    device.name = m_portPath;
    device.nodeName = m_nodeName;
  }
  std::unique_ptr<CLineEnd> pty;
  if (!m_usb.socketNode) {
    pty = MakePseudoTerminalEnd(tw::serial::SLineSettings(), error);
    if (!pty) return nullptr;
  }
  tw::usb::SFakeUsbEntry entry;
  if (!tw::usb::PlugFakeDevice(m_usb.root, device, pty ? pty->Name() : "", &entry, error)) {
    if (pty) pty->HangUp();
    return nullptr;
  }
  {
    // Plugged in again, it is the same device at the same port.
    std::lock_guard<std::mutex> lock(m_lock);
    m_portPath = entry.name;
    m_nodeName = entry.node.substr(entry.node.rfind('/') + 1);
    m_symbolicLink = entry.symbolicLink;
  }
  return std::make_unique<CUsbLineEnd>(m_usb.root, std::move(entry), std::move(pty));
}

bool CUsbInstrument::Start(std::string* error) { return m_instrument->Start(error); }

void CUsbInstrument::Stop() {
  if (m_instrument) m_instrument->Stop();
}

namespace {

// Waits (a few real seconds at most) until the line's thread has done it.
template <class Done>
void WaitFor(Done done) {
  for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

void CUsbInstrument::Unplug() {
  m_instrument->Line().HangUp();
  WaitFor([this] { return m_instrument->Line().IsHungUp(); });
}

void CUsbInstrument::Replug() {
  m_instrument->Line().ComeBack();
  WaitFor([this] { return !m_instrument->Line().IsHungUp(); });
}

std::string CUsbInstrument::SymbolicLink() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_symbolicLink;
}

}  // namespace tw::instruments
