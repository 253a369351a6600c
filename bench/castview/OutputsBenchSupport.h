#pragma once
// What the outputs' benchmarks share: the first variables the calculator can
// compute for the loaded configuration, the TCP output and the shared file
// switched on in the hub, a reader on 127.0.0.1 that counts
// the lines it receives on a thread of its own, the wait until the TCP
// output's publisher serves the readers, and the lines of a written file.
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/outputs/Outputs.h"
#include "castview/outputs/TextexportSettings.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/calc/Calc.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Messages.h"

namespace CV2004 {

// A TWL 264plus with a typical calibration, made the loaded configuration
// (the holder owns it).
inline CCTD* LoadTypicalConfiguration() {
  auto* ctd = CreateCTDObject(CTD_264PLUS);
  tw::instruments::FillTypicalCalibration(*ctd);
  GetConfigCTD()->SetCTD(ctd);
  return ctd;
}

// The first `count` raw scan lines of the configuration's simulated cast,
// each with its line end.
inline std::vector<std::string> SimulatedScanLines(const CCTD& ctd, int count) {
  tw::instruments::CSimulatedCast cast(ctd);
  std::vector<std::string> raw;
  for (int i = 0; i < count; ++i) raw.push_back(cast.ScanText(i) + "\r\n");
  return raw;
}

inline void AddSupportedVariables(CTextexportData& list, int wanted) {
  for (int id = 1; id < 200 && list.m_variables.GetSize() < wanted; ++id) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(id));
    if (!calc || !CCastviewCalculator::IsSupported(calc.get())) continue;
    auto* variable = new CTextexportVariable;
    variable->SetCalc(calc.release());
    variable->m_nDecimalDigits = 4;
    variable->MakeFormat();
    list.m_variables.Add(variable);
  }
}

// The TCP output and the shared file switched on, 15 variables each, as the
// Configure Outputs sheet applies them.
inline void SwitchOnBothOutputs(CClientManager* hub, const std::string& sharedFile) {
  CTextOutputClientsData text;
  AddSupportedVariables(text.m_WindowsSocketOutputData, 15);
  text.m_WindowsSocketOutputData.m_bEnabled = 1;
  AddSupportedVariables(text.m_SharedFileOutputData, 15);
  text.m_SharedFileOutputData.m_bEnabled = 1;
  text.m_SharedFileOutputData.SetFilePath(sharedFile);
  hub->OnOutputSettingsChange(SAlarmSettings(), CTWL65RemoteDisplaySettings(), text, SAlarmSettingsPC());
}

// Connects to the port and counts the lines that arrive until the socket closes.
class CLineCountingReader {
 public:
  explicit CLineCountingReader(int port) { m_client.ConnectWhenListening(port); }
  ~CLineCountingReader() {
    m_client.Close();
    if (m_thread.joinable()) m_thread.join();
  }
  void StartCounting() {
    m_thread = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::recv(m_client.Socket(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i)
          if (buffer[i] == '\n') ++m_lines;
      }
    });
  }
  long Lines() const { return m_lines.load(); }

 private:
  tw::testing::CTestClient m_client;
  std::atomic<long> m_lines{0};
  std::thread m_thread;
};

// Handles this thread's messages (the publisher's notifications) until the
// publisher serves `clients` readers.
inline void WaitUntilServing(TWSockets::CRemotePublisherEx* publisher, int clients) {
  for (;;) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    TWSockets::SPublisherThreadStatus status[16];
    int count = 0;
    publisher->GetStatus(status, 16, &count);
    if (count >= clients) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Waits until the count stops growing for a moment: what reached a reader
// once the publisher's queue has drained.
template <class Count>
inline long WhenSettled(Count count) {
  for (long last = -1;;) {
    const long now = count();
    if (now == last) return now;
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

inline long LinesInFile(const std::string& path) {
  long lines = 0;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(file)) != EOF;) lines += c == '\n';
    std::fclose(file);
  }
  return lines;
}

}  // namespace CV2004
