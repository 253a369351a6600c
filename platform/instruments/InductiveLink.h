#pragma once
// The inductive side of a simulated modem: the mooring cable that the local
// modem's coil talks to, with the remote modem and the instruments clamped
// on it. What the modem sends reaches every station; what a station sends
// reaches the modem. A test can cut the cable (nothing passes either way
// while the serial port stays up), delay what crosses it, or garble a share
// of its bytes. Stations in this process are responders called on the
// modem's line thread; stations in other processes (SimulateInstrument
// --behind-modem) reach it over TCP on 127.0.0.1 (`CInductiveStation`).
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/instruments/InstrumentLine.h"

namespace tw::instruments {

struct SLinkConditions {
  bool cut = false;         // nothing crosses; what was on its way is lost
  uint32_t delayMs = 0;     // each byte arrives this much later
  double garbleRate = 0.0;  // share of the bytes that arrive as garbage (0 to 1)
};

struct SLinkStatistics {
  uint64_t down = 0;     // bytes the modem sent onto the cable
  uint64_t up = 0;       // bytes that reached the modem
  uint64_t lost = 0;     // bytes lost to a cut
  uint64_t garbled = 0;  // bytes garbled on the way
};

// What the modem's end of the cable hands a station in this process: it
// gathers what the station sends.
class CStationOutput : public IInstrumentOutput {
 public:
  void Send(const std::string& bytes) override { m_bytes += bytes; }
  void DropPending() override { m_bytes.clear(); }
  // The cable has no rate of its own: a station's rate change is only noted.
  void SwitchRateAfterPending(long) override {}
  bool Dtr() const override { return true; }
  void Note(const std::string& text) override {
    if (m_notes) m_notes->Note(text);
  }
  void SetNotes(IInstrumentOutput* notes) { m_notes = notes; }
  std::string Take() { return std::exchange(m_bytes, std::string()); }

 private:
  std::string m_bytes;
  IInstrumentOutput* m_notes = nullptr;
};

class CInductiveLink {
 public:
  explicit CInductiveLink(uint32_t seed = 1);
  ~CInductiveLink();
  CInductiveLink(const CInductiveLink&) = delete;
  CInductiveLink& operator=(const CInductiveLink&) = delete;

  // A station in this process (before the modem's line starts).
  void AddStation(IInstrumentResponder& station);
  // Listens on 127.0.0.1 for stations in other processes; port 0 lets the
  // system pick one. False with the reason when that fails.
  bool Listen(uint16_t port, std::string* error);
  uint16_t Port() const { return m_port; }
  // Stations connected over TCP now.
  std::size_t RemoteStations() const;

  // From any thread.
  void SetConditions(const SLinkConditions& conditions);
  SLinkConditions Conditions() const;
  SLinkStatistics Statistics() const;

  // On the modem's thread: bytes onto the cable.
  void Transmit(const std::string& bytes, uint64_t now);
  // On the modem's thread: the power-on or wake-up tone. The stations of
  // this process wake without a word (WakeUp); those of other processes are
  // sent CR LF, which wakes an instrument that sleeps until one (one with an
  // ID on an addressed line is started awake there). Lost while cut.
  void Wake(uint64_t now);
  // On the modem's thread, every pass: delivers what has crossed, lets the
  // stations run and returns what reached the modem. `notes` takes the
  // stations' notes for the exchange record.
  std::string Service(uint64_t now, IInstrumentOutput& notes);
  // Bytes on their way in either direction (a delay holds them).
  bool Crossing() const { return !m_down.empty() || !m_up.empty(); }

 private:
  using Flight = std::deque<std::pair<uint64_t, char>>;
  // Bytes onto one direction of the cable, garbled as the conditions say.
  void Launch(const std::string& bytes, uint64_t now, Flight* flight);
  // The bytes of a direction that have arrived by `now` (lost while cut).
  std::string Arrived(uint64_t now, Flight* flight);
  void AcceptStations();
  std::string ReadRemoteStations();
  void WriteRemoteStations(const std::string& bytes);

  std::vector<IInstrumentResponder*> m_stations;
  std::vector<CStationOutput> m_outputs;
  int m_listener = -1;
  uint16_t m_port = 0;
  std::vector<int> m_remote;  // connected stations' sockets (the modem's thread's)
  std::atomic<std::size_t> m_remoteCount{0};
  Flight m_down;
  Flight m_up;
  std::mt19937 m_random;

  mutable std::mutex m_lock;  // the conditions and the statistics
  SLinkConditions m_conditions;
  SLinkStatistics m_statistics;
};

// An instrument in another process, on the cable of a modem that listens on
// 127.0.0.1 (`CInductiveLink::Listen`): a thread of its own hands the
// responder what crosses the cable and sends back what it answers.
class CInductiveStation {
 public:
  explicit CInductiveStation(IInstrumentResponder& responder);
  ~CInductiveStation();
  CInductiveStation(const CInductiveStation&) = delete;
  CInductiveStation& operator=(const CInductiveStation&) = delete;

  // `address` is "127.0.0.1:<port>"; nothing else is dialled.
  bool Connect(const std::string& address, std::string* error);
  void Stop();
  // False once the modem has gone.
  bool Connected() const { return m_connected; }

 private:
  void Loop();

  IInstrumentResponder& m_responder;
  int m_socket = -1;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_connected{false};
};

// "127.0.0.1:<port>" into the port; false for any other address.
bool ParseLoopbackAddress(const std::string& address, uint16_t* port);

}  // namespace tw::instruments
