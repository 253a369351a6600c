#pragma once
// CastviewAcq started as a child over three real pipes, with the test in
// Castview's place: the pipe server delivers its scans and statuses to a
// window the test pumps, and carries the test's commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/acqframes/AcqProtocol.h"
#include "libs/pipes/PipeServer.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "platform/acq/AcqSettings.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"

namespace acqtest {

using TWSockets::MSG_TEXT_FIRST;
using TWSockets::MSG_TEXT_SECOND;

struct SSetupOptions {
  bool archiveData = true;
  bool delayWrite = false;
  int samplerType = 5;
  bool appendNmea = true;
  std::string configurationPath;  // empty: the fixture's configuration
};

// The test's side of the link, for a fixture of its own or beside another
// (a test of Castview's windows fed by the stand-in).
class CStandInLink {
 public:
  CStandInLink() {
    m_window.m_hook = [](tw::testing::SRecordedMessage& m) {
      if (m.message == MSG_TEXT_FIRST || m.message == MSG_TEXT_SECOND) {
        m.text.assign(reinterpret_cast<const char*>(m.lParam), m.wParam);
        m.values[0] = static_cast<int>(tw::os::Ticks() & 0x7FFFFFFF);
      }
    };
  }
  ~CStandInLink() { EndChild(); }
  CStandInLink(const CStandInLink&) = delete;
  CStandInLink& operator=(const CStandInLink&) = delete;

  // Stops serving the child, ends it as Castview's last resort does and
  // forgets what it sent.
  void EndChild() {
    m_server.Shutdown();
    if (m_child.process) {
      if (WaitForSingleObject(m_child.process, 0) != WAIT_OBJECT_0) TerminateProcess(m_child.process, 9);
      WaitForSingleObject(m_child.process, INFINITE);
      CloseHandle(m_child.process);
    }
    m_child = tw::os::StartedProcess();
    m_window.Clear();
  }

  std::string Path(const std::string& name) const { return (tw::testing::SandboxDir() / name).string(); }

  // A configuration of the type with typical calibrations, written as cast.xmlcon.
  CCTD& WriteConfiguration(int type, bool nmea = false) {
    m_configuration.reset(CreateCTDObject(type));
    tw::instruments::FillTypicalCalibration(*m_configuration);
    if (nmea) m_configuration->SetbNMEA_Added(1);
    EXPECT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(m_configuration.get(), Path("cast.xmlcon").c_str()));
    return *m_configuration;
  }

  // The program setup Castview hands over with command 7.
  std::string WriteProgramSetup(const SSetupOptions& o = SSetupOptions()) {
    const std::string configuration = o.configurationPath.empty() ? Path("cast.xmlcon") : o.configurationPath;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CastviewProgramSetup>\r\n"
        "  <SoftwareVersion value=\"7.23.1\"/>\r\n  <Settings>\r\n"
        "    <ArchiveData value=\"" + std::to_string(o.archiveData) + "\"/>\r\n"
        "    <DelayWrite value=\"" + std::to_string(o.delayWrite) + "\"/>\r\n"
        "    <ConfigurationFilePath value=\"" + configuration + "\"/>\r\n"
        "    <DataFilePath value=\"" + Path("archive.hex") + "\"/>\r\n"
        "    <WaterSamplerConfiguration Type=\"" + std::to_string(o.samplerType) +
        "\" Port=\"1\" NumberOfWaterBottles=\"12\" FiringSequence=\"0\"/>\r\n"
        "    <NMEAConfiguration AppendToEveryScan=\"" + std::to_string(o.appendNmea) +
        "\" AddToNavFileWhenCtrlF7IsPressed=\"0\"/>\r\n"
        "  </Settings>\r\n</CastviewProgramSetup>\r\n";
    return tw::testing::WriteFile(Path("PSA1.tmp"), text).string();
  }

  // Starts CastviewAcq with its settings file and serves its pipes.
  bool Launch(const std::string& settings, const std::vector<std::string>& arguments = {}) {
    tw::testing::WriteFile(Path("acq.ini"), settings);
    setenv(tw::acq::kSettingsVariable, Path("acq.ini").c_str(), 1);
    tw::os::ProcessOptions options;
    options.input = options.output = options.error = tw::os::ChildStream::Pipe;
    std::vector<std::string> argv{tw::testing::BinPath("CastviewAcq").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (!tw::os::StartProcess(argv, options, &m_child)) return false;
    TWPipes::SPipeServerParameters p;
    p.m_hWnd = m_window.Handle();
    p.m_hWritePipe = m_child.input;
    p.m_hFirstReadPipe = m_child.output;
    p.m_hSecondReadPipe = m_child.error;
    return m_server.Initialize(&p) == 1 && m_server.Startup() == 1;
  }

  bool Send(unsigned id, const std::string& payload) {
    const std::string frame = CastviewAcq::FormatFrame(id, payload);
    return m_server.SendCommand(frame.data(), static_cast<unsigned>(frame.size())) == static_cast<int>(frame.size());
  }
  bool SendBytes(const std::string& bytes) {
    return m_server.SendCommand(bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
  }

  // The status texts so far, each with its NUL.
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : m_window.Of(MSG_TEXT_SECOND)) texts.push_back(m.text);
    return texts;
  }
  std::vector<int> StatusIds() const {
    std::vector<int> ids;
    for (const std::string& t : StatusTexts()) ids.push_back(CastviewAcq::ParseFrame(t).id);
    return ids;
  }
  int CountOfStatus(int id) const {
    int n = 0;
    for (int s : StatusIds()) n += s == id;
    return n;
  }
  // The first status frame of the id; id -1 when none came.
  CastviewAcq::SFrame Status(int id) const {
    for (const std::string& t : StatusTexts()) {
      const CastviewAcq::SFrame f = CastviewAcq::ParseFrame(t);
      if (f.id == id) return f;
    }
    CastviewAcq::SFrame none;
    none.id = -1;
    return none;
  }
  bool WaitForStatus(int id, int count = 1) {
    const bool arrived = m_window.PumpUntil([&] { return CountOfStatus(id) >= count; });
    if (!arrived) ADD_FAILURE() << "no status " << id << " among: " << Transcript();
    return arrived;
  }
  // The statuses so far, for a failure's message.
  std::string Transcript() const {
    std::string text;
    for (std::string t : StatusTexts()) {
      if (!t.empty() && t.back() == '\0') t.pop_back();
      text += "[" + t + "] ";
    }
    return text;
  }
  // A link check answered: every command sent before it has been handled.
  bool Barrier() {
    const int answered = CountOfStatus(CastviewAcq::STATUS_LINK_CHECK);
    return Send(CastviewAcq::CMD_LINK_CHECK, "") && WaitForStatus(CastviewAcq::STATUS_LINK_CHECK, answered + 1);
  }
  // The scans so far, without their line end and NUL.
  std::vector<std::string> Scans() const {
    std::vector<std::string> scans;
    for (const auto& m : m_window.Of(MSG_TEXT_FIRST)) {
      std::string s = m.text;
      while (!s.empty() && (s.back() == '\0' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
      scans.push_back(s);
    }
    return scans;
  }
  bool WaitForScans(std::size_t count) { return m_window.PumpUntilCount(MSG_TEXT_FIRST, count); }

  // Commands 7 and 2, and the wait for the first scan.
  bool StartCast(std::size_t scans = 1) {
    return Send(CastviewAcq::CMD_PROGRAM_SETUP_PATH, Path("PSA1.tmp")) &&
           WaitForStatus(CastviewAcq::STATUS_PROGRAM_SETUP) &&
           Send(CastviewAcq::CMD_START_DATA_ACQUISITION, "Start data acquisition") && WaitForScans(scans);
  }

  // A cast of `scans` scans at full speed from a simulated instrument of
  // `type`, not archived, without water sampler or NMEA: its scans as the
  // program wrote them, the child ended. Empty when the cast could not run.
  std::vector<std::string> StreamCast(int type, int scans) {
    WriteConfiguration(type);
    SSetupOptions options;
    options.archiveData = false;
    options.samplerType = 0;
    options.appendNmea = false;
    WriteProgramSetup(options);
    std::vector<std::string> streamed;
    if (Launch("Rate=max\nScanLimit=" + std::to_string(scans) + "\n") && StartCast(static_cast<std::size_t>(scans)))
      streamed = Scans();
    EndChild();
    if (streamed.size() < static_cast<std::size_t>(scans)) streamed.clear();
    return streamed;
  }

  // The child's exit code once it has ended within `ms` (real time), or -1.
  int ExitCodeWithin(DWORD ms) {
    if (WaitForSingleObject(m_child.process, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_child.process, &code);
    return static_cast<int>(code);
  }

  tw::testing::COwnerWindow m_window;
  TWPipes::CPipeServer m_server;
  tw::os::StartedProcess m_child;
  std::unique_ptr<CCTD> m_configuration;
};

class AcqLink : public ::testing::Test, public CStandInLink {
 protected:
  void TearDown() override { EndChild(); }
};

}  // namespace acqtest
