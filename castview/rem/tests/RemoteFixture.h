#pragma once
// What CastviewRem's receiving tests share: a converted-data stream written
// by Castview's own output code, a sink that keeps every scan the parser
// completes, and a partition to parse on the test's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "castview/outputs/Textexport.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "castview/rem/DataPartition.h"
#include "castview/rem/TransmittedVariableTable.h"
#include "platform/utility/QDParser.h"

namespace CVRem {

// One scan as the parser completed it: the values of the defined fields,
// the missing value where the scan did not carry one.
using ScanValues = std::vector<double>;

class CRecordingSink : public CProcessedScanSink {
 public:
  void OnPartitionStart() override {}
  void OnSettingsBegin(CProcessedDataParser&) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nSettingsBegun;
  }
  void OnSettingsReady(CProcessedDataParser& parser) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nSettingsReady;
    m_defined.clear();
    for (int i = 0; i < kMaxProcessedFields; ++i)
      if (parser.GetField(i).m_bDefined) m_defined.push_back(i);
    m_dSeconds = parser.GetSecondsBetweenUpdates();
    m_changed.notify_all();
  }
  void OnProcessedScan(CProcessedDataParser& parser) override {
    ScanValues values;
    for (int i = 0; i < kMaxProcessedFields; ++i) {
      const CProcessedDataField& field = parser.GetField(i);
      if (field.m_bDefined) values.push_back(field.m_bHasValue ? field.m_dValue : kMissingValue);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scans.push_back(values);
    m_changed.notify_all();
  }
  std::vector<ScanValues> Scans() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scans;
  }
  // Until `count` scans came; false after a generous safety limit.
  bool WaitForScans(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_scans.size() >= count; });
  }
  bool WaitForSettings(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_nSettingsReady >= count; });
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<ScanValues> m_scans;
  std::vector<int> m_defined;
  double m_dSeconds = 0.0;
  int m_nSettingsBegun = 0;
  int m_nSettingsReady = 0;
};

// A data partition with nothing to connect: the tests put the bytes.
class CTestPartition : public CDataPartition {
 public:
  explicit CTestPartition(CProcessedScanSink* sink) : CDataPartition(sink) {}
  ~CTestPartition() override { StopParserThread(); }
  void OnStop() override {}
  // Parses what is queued up to its stream's end, on the caller's thread.
  void ParseOneStream() { TWUtility::CQDParser::Parse(this, &GetQueue(), ConvertedStreamLimits()); }

 protected:
  DWORD ThreadFunction() override { return 0; }
};

// An output that only formats, as Castview's TCP output does.
class CFormattingOutput : public CV2004::CTextexport {
 public:
  CFormattingOutput() : CTextexport("CTextexportWinsock") {}
  void OnProcessedData(CV2004::CProcessedData* data) override { delete data; }
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
};

// A socket listening on 127.0.0.1 on a port the system picks (given back).
inline SOCKET ListenOnLoopback(int backlog, int* port) {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = tw::testing::LoopbackAddress(0);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  listen(listener, backlog);
  return listener;
}

// A Castview program setup holding only its output settings.
class CCastviewSetupFile : public TWLXML::IDocObj {
 public:
  class CClients : public TWLXML::IDocObj {
   public:
    LONG ReadXML(TWLXML::CInputNode*) override { return 0; }
    LONG WriteXML(TWLXML::COutputNode* node) override {
      return node->WriteChildObject("TextexportSettings", &m_outputs);
    }
    CV2004::CTextOutputClientsData m_outputs;
  };
  LONG ReadXML(TWLXML::CInputNode*) override { return 0; }
  LONG WriteXML(TWLXML::COutputNode* node) override { return node->WriteChildObject("Clients", &m_clients); }
  bool Write(const std::string& path, const char* root = "CastviewProgramSetup") {
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    if (doc->Open(path.c_str()) != 0) return false;
    const LONG result = doc->AppendRootNode(root, this);
    doc->Close();
    return result == 0;
  }
  CClients m_clients;
};

class RemoteTest : public CV2004::OutputsTest {
 protected:
  // The stream Castview's TCP output sends for the variables and values:
  // the settings document, then one XML scan line per row.
  std::string RecordStream(const std::vector<CV2004::CTextexportVariable*>& variables,
                           const std::vector<std::vector<double>>& rows, double seconds = 1.0) {
    CV2004::CWindowsSocketOutputData settings;
    for (CV2004::CTextexportVariable* variable : variables) settings.m_variables.Add(variable);
    settings.m_bFormatXML = 1;
    settings.m_bEnabled = 1;
    settings.m_dSecondsBetweenUpdates = seconds;
    CFormattingOutput output;
    output.OnChangeSettings_Base(m_ctd.get(), &settings);
    EXPECT_EQ(settings.m_variables.GetSize(), static_cast<int>(variables.size())) << "a variable was refused";
    std::string stream = settings.MakeSettingsXML();
    for (const std::vector<double>& row : rows) {
      CV2004::CProcessedData record(static_cast<int>(row.size()));
      for (std::size_t i = 0; i < row.size(); ++i) record.m_pValues[i] = row[i];
      stream += output.MakeOutputString(record) + "\r\n";
    }
    return stream;
  }
  // Temperature, pressure and salinity, and three scans of them.
  std::string TypicalStream() {
    return RecordStream({CV2004::MakeVariable(81, 6, 0, 4), CV2004::MakeVariable(65, 3, 0, 3),
                         CV2004::MakeVariable(70, 49, 0, 2)},
                        {{12.3456, 10.125, 9.87}, {12.3457, 10.25, 9.91}, {-1.5, 11.0, 10.0}});
  }
  static std::vector<ScanValues> TypicalScans() {
    return {{12.3456, 10.125, 9.87}, {12.3457, 10.250, 9.91}, {-1.5, 11.0, 10.0}};
  }
};

}  // namespace CVRem
