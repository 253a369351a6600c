// TestQLE run as a process on scripts the tests write: the report file,
// what it prints and its exit code.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "platform/testing/Sandbox.h"
#include "tools/endurance/qle/TWL83.h"
#include "tools/endurance/qle/tests/EnduranceTestSupport.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that
// TestQLE inherits the environment of the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace endurance_test;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The outcome of one finished process. An exitCode of -1 stands for a process that did not start
// or did not exit normally, such as one ended by a signal; it cannot be mistaken for a real
// status, which lies between 0 and 255.
struct ProcessRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Starts TestQLE with the arguments, its output and error streams going to
// files, and waits for it.
ProcessRun RunTestQLE(const std::vector<std::string>& arguments) {
  std::string program = tw::testing::BinPath("TestQLE").string();
  std::vector<char*> argv;
  argv.push_back(program.data());
  // The parameter is const while argv needs pointers to mutable characters, so the strings are
  // copied. The copies are complete before the pointers are taken; adding one later could move the
  // strings and leave argv dangling.
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  // posix_spawn finds the end of the argument list by this null pointer.
  argv.push_back(nullptr);
  fs::path outPath = SandboxDir() / "stdout.txt";
  fs::path errPath = SandboxDir() / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child, not in the test. O_TRUNC drops what an earlier
  // run left in the same files, so out and err hold the output of this run alone.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProcessRun run;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << program;
  // Without a child there is nothing to wait for; the caller gets exitCode -1 and empty texts.
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  // A POSIX exit status has eight bits, so the result 0x80004005 of a failed replay arrives as 5.
  // The tests compare such runs with 0 and not with the full value.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A root element around the instrument elements, as the wizard writes it.
std::string Script(const std::string& body) {
  // The root has model, comm and firmware attributes as well, but TestScript is not in the tag
  // table, so they must have no effect.
  return kXml + "<TestScript model=\"any\" comm=\"any\" firmware=\"9\" >\r\n" + body + "</TestScript>\r\n";
}

// With empty `elements` the instrument keeps the settings it was created with.
std::string Instrument(const std::string& attributes, const std::string& elements) {
  return "  <Instrument " + attributes + " >\r\n" + elements + "  </Instrument>\r\n";
}

// Runs a script body and returns the run with the output file in `out`.
struct Replay {
  // run.out holds standard output and file the bytes of the report file; the two differ by the
  // line end after each report.
  ProcessRun run;
  std::string file;
};

// Each call uses the same two paths in the sandbox. The report is read back before returning, so a
// Replay stays valid when a later call replaces the files.
Replay ReplayScript(const std::string& script) {
  fs::path in = WriteFile(SandboxDir() / "script.xml", script);
  fs::path out = SandboxDir() / "report.txt";
  Replay replay;
  replay.run = RunTestQLE({in.string(), out.string()});
  replay.file = ReadFile(out);
  return replay;
}

// Has to match, byte for byte, what OnEndInstrument puts in front of the second and later reports.
const std::string kSeparator = "\r\n=====================================\r\n\r\n";

// One deployment of each family; their reports as the library's report
// tests pin them.
TEST(TestQLE, OneDeploymentOfEachFamily) {
  // The fractional settings are in exponent form and show that the right reader is used: the delay
  // 1.50000e+000 must give 1.5, where the integer reader would give 1, and the TWL97 interval
  // 5.00000e-001 must give 0.5, where it would give 5. Six instruments in one script also show
  // that no setting or sensor of one reaches the next.
  std::string script = Script(
      Instrument("model=\"TWL66plus\" comm=\"RS-232\" firmware=\"3\"",
                 "    <PressureSensorType>2</PressureSensorType>\r\n"
                 "    <ParosIntegrationTime>1</ParosIntegrationTime>\r\n"
                 "    <PumpType>3</PumpType>\r\n    <PumpMode>2</PumpMode>\r\n"
                 "    <SampleIntervalSeconds>600</SampleIntervalSeconds>\r\n"
                 "    <NCycles>2</NCycles>\r\n"
                 "    <DelayBeforeSampling>1.50000e+000</DelayBeforeSampling>\r\n"
                 "    <DelayAfterSampling>5.00000e-001</DelayAfterSampling>\r\n"
                 "    <AuxiliarySensors count=\"0\" />\r\n"
                 "    <BatteryType>1</BatteryType>\r\n"
                 "    <DeploymentTemperature>5.00000e+000</DeploymentTemperature>\r\n") +
      Instrument("model=\"TWL69plus\" comm=\"RS-232\" firmware=\"1\"",
                 "    <PressureSensorType>0</PressureSensorType>\r\n"
                 "    <PumpType>1</PumpType>\r\n    <PumpMode>2</PumpMode>\r\n"
                 "    <SampleIntervalSeconds>300</SampleIntervalSeconds>\r\n"
                 "    <AuxiliarySensors count=\"3\" >\r\n"
                 "      <Sensor index=\"0\" >\r\n        <Type>TWL 68</Type>\r\n"
                 "        <Current>1.50000e-002</Current>\r\n      </Sensor>\r\n"
                 "      <Sensor index=\"1\" >\r\n        <Type>TWL 85</Type>\r\n"
                 "        <Current>6.00000e-003</Current>\r\n      </Sensor>\r\n"
                 "      <Sensor index=\"2\" >\r\n        <Type>Other</Type>\r\n"
                 "        <Current>0.00000e+000</Current>\r\n      </Sensor>\r\n"
                 "    </AuxiliarySensors>\r\n"
                 "    <BatteryType>2</BatteryType>\r\n"
                 "    <DeploymentTemperature>3.00000e+001</DeploymentTemperature>\r\n") +
      Instrument("model=\"TWL81\" comm=\"RS-485\" firmware=\"0\"",
                 "    <PressureSensorType>1</PressureSensorType>\r\n"
                 "    <SampleIntervalSeconds>600</SampleIntervalSeconds>\r\n"
                 "    <NCycles>2</NCycles>\r\n"
                 "    <TWL81SamplingType>1</TWL81SamplingType>\r\n"
                 "    <NumberOfInstrumentsQueried>3</NumberOfInstrumentsQueried>\r\n"
                 "    <CommunicationRatePerHour>2</CommunicationRatePerHour>\r\n"
                 "    <BatteryType>1</BatteryType>\r\n") +
      Instrument("model=\"TWL81_PUMP_IDO\" comm=\"IM\" firmware=\"1\"",
                 "    <PressureSensorType>0</PressureSensorType>\r\n"
                 "    <SampleIntervalSeconds>10</SampleIntervalSeconds>\r\n"
                 "    <TWL81SamplingType>0</TWL81SamplingType>\r\n"
                 "    <NumberOfInstrumentsQueried>0</NumberOfInstrumentsQueried>\r\n"
                 "    <CommunicationRatePerHour>0</CommunicationRatePerHour>\r\n"
                 "    <BatteryType>0</BatteryType>\r\n"
                 "    <DeploymentTemperature>2.00000e+001</DeploymentTemperature>\r\n"
                 "    <DeploymentPressure>0.00000e+000</DeploymentPressure>\r\n"
                 "    <Tau20>1.00000e+000</Tau20>\r\n") +
      Instrument("model=\"TWL83\" comm=\"IM\" firmware=\"1\"",
                 "    <PressureSensorType>1</PressureSensorType>\r\n"
                 "    <SampleIntervalSeconds>300</SampleIntervalSeconds>\r\n"
                 "    <TWL83SamplingType>0</TWL83SamplingType>\r\n"
                 "    <NumberOfInstrumentsQueried>2</NumberOfInstrumentsQueried>\r\n"
                 "    <CommunicationRatePerHour>3</CommunicationRatePerHour>\r\n"
                 "    <BatteryType>0</BatteryType>\r\n") +
      Instrument("model=\"TWL97\" comm=\"USB\" firmware=\"0\"",
                 "    <SampleIntervalSeconds>5.00000e-001</SampleIntervalSeconds>\r\n"));

  // The order is that of the instruments in the script, since each report is made at its own end
  // tag.
  const std::string reports[] = {kHead + k66PlusRS232, kHead + k69Plus, kHead + k81RS485, kHead + kIDORaised, kHead + k83IM, kHead + k97Half};
  std::string file, out;
  for (const std::string& report : reports) {
    // For two reports A and B the file is A, separator, B, and standard output is A, line end,
    // separator, B, line end. An empty file marks the first report, which has no separator.
    std::string text = (file.empty() ? "" : kSeparator) + report;
    file += text;
    out += text + "\n";
  }
  Replay replay = ReplayScript(script);
  EXPECT_EQ(replay.run.exitCode, 0) << replay.run.err;
  EXPECT_EQ(replay.run.err, "");
  // The file ends with the last report, standard output with a line end after each.
  EXPECT_EQ(replay.file, file);
  EXPECT_EQ(replay.run.out, out);
}

// A script the library writes and TestQLE replays gives the report of the
// object it was written from.
TEST(TestQLE, ScriptsOfTheLibraryRoundTrip) {
  // setUp can be a plain function pointer because the lambdas in the table capture nothing.
  struct Case {
    int model, comm, firmware;
    void (*setUp)(CMooredInstrument&);
  };
  // model and comm are the indices that DecodeModel and DecodeComm return: 0 is TWL66, 1
  // TWL66plus, 3 to 5 the TWL81 plain, pumped and pumped with IDO, 7 TWL83 and 8 TWL97; comm 0 is
  // RS-232, 2 IM and 3 USB. A replay agrees only if the names in the written script decode to the
  // same numbers.
  const Case cases[] = {
      {0, 0, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.SetDeployedPump(2);
         m.m_nSampleInterval = 900;
         m.m_nAuxSensorCount = 2;
         m.m_auxSensors[0] = {"TWL 74", 2, 0.01};
         // The ampersand has to be escaped in the script and restored by the parser, or the sensor
         // name in the replayed report differs.
         m.m_auxSensors[1] = {"Other & more", 4, 0.0125};
         m.SetDeployedBattery(2);
         m.SetDeploymentTemp(-1.5);
       }},
      {1, 2, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(2);
         m.SetDeployedPump(1);
         m.m_nPumpMode = 1;
         m.m_nSampleInterval = 120;
         m.m_dDelayBeforeSampling = 0.25;
         m.m_nInstrumentsQueried = 4;
         m.m_nCommunicationsPerHour = 3;
         m.SetDeployedBattery(0);
       }},
      {3, 0, 4,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 300;
         m.m_bTransmitRealTime = 1;
         m.SetDeployedBattery(1);
       }},
      {4, 0, 1,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 600;
         m.m_nNAvg = 7;
         m.m_nSamplingType = 2;
         m.SetDeployedBattery(0);
       }},
      {5, 0, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 3600;
         m.m_nSamplingType = 1;
         m.m_bTransmitRealTime = 1;
         m.m_bReceiveLineValid = 1;
         m.SetDeployedBattery(0);
         m.SetDeploymentTemp(2.5);
         m.SetDeploymentPress(2000.0);
         m.SetDeploymentTau(4.0);
       }},
      {5, 2, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         m.m_nSampleInterval = 12;
         m.m_nInstrumentsQueried = 2;
         m.m_nCommunicationsPerHour = 1;
         m.SetDeployedBattery(0);
       }},
      {7, 0, 2,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(1);
         // Sample mode 1 makes the replay set the interval to 0, so the original has 0 as well and
         // the reports can agree.
         m.m_nSampleInterval = 0;
         m.m_nSampleMode = 1;
         m.SetDeployedBattery(0);
       }},
      {7, 2, 0,
       [](CMooredInstrument& m) {
         m.SetPressureSensorIndex(0);
         m.m_nSampleInterval = 60;
         m.m_nSampleMode = 2;
         m.m_nInstrumentsQueried = 3;
         // Sample mode 2 makes the replay clear the hourly queries, so they are 0 here too.
         m.m_nCommunicationsPerHour = 0;
       }},
      {8, 3, 0, [](CMooredInstrument& m) { dynamic_cast<CTWL97&>(m).Set97SampleInterval(2.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << "," << c.comm << "," << c.firmware);
    auto instrument = Create(c.model, c.comm, c.firmware);
    ASSERT_NE(instrument, nullptr);
    c.setUp(*instrument);
    fs::path in = SandboxDir() / "saved.xml";
    // A script that was not written would make the comparison below meaningless, so the test stops
    // here.
    ASSERT_EQ(WriteScriptFile(*instrument, in), 0);
    fs::path out = SandboxDir() / "replayed.txt";
    ProcessRun run = RunTestQLE({in.string(), out.string()});
    // The original is updated with the same argument that OnEndInstrument uses, so both reports
    // come from the same two calls, one on the original object and one on the object rebuilt from
    // the script.
    instrument->UpdateResults(1);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(out), instrument->GetResults());
    EXPECT_EQ(run.out, instrument->GetResults() + "\n");
  }
}

// Exit code 1 belongs to errors that main finds before the replay starts. Failures inside
// RunTestScript are only required to be non-zero.
TEST(TestQLE, CommandLineAndFileFailures) {
  ProcessRun usage = RunTestQLE({});
  EXPECT_EQ(usage.exitCode, 1);
  EXPECT_EQ(usage.err, "usage: TestQLE inputpath.xml outpath.txt\n");
  // Three arguments make argc 4, and main accepts exactly 3.
  EXPECT_EQ(RunTestQLE({"a.xml", "b.txt", "c"}).exitCode, 1);

  std::string missing = (SandboxDir() / "missing.xml").string();
  // No out.txt appears in the working folder, because main returns before the output file is
  // opened.
  ProcessRun absent = RunTestQLE({missing, "out.txt"});
  EXPECT_EQ(absent.exitCode, 1);
  EXPECT_EQ(absent.err, "Unable to open '" + missing + "' for reading.\n");
  // The sandbox folder exists, so this shows that existence is not enough: IsFile must refuse a
  // folder.
  ProcessRun folder = RunTestQLE({SandboxDir().string(), "out.txt"});
  EXPECT_EQ(folder.exitCode, 1);

  // An output file that cannot be made stops the run before the script is read.
  std::string script = Script(Instrument("model=\"TWL97\" comm=\"USB\" firmware=\"0\"", ""));
  fs::path in = WriteFile(SandboxDir() / "script.xml", script);
  ProcessRun noFolder = RunTestQLE({in.string(), (SandboxDir() / "no" / "such" / "out.txt").string()});
  EXPECT_NE(noFolder.exitCode, 0);
  EXPECT_NE(noFolder.err.find("Failed to open file for writing."), std::string::npos);
  // The script is a good one that would print a report, so empty output shows that no instrument
  // was replayed.
  EXPECT_EQ(noFolder.out, "");

  // A report that cannot be written.
  if (fs::exists("/dev/full")) {
    // On Linux this device can be opened for writing but refuses the data as a full disk would. A
    // short report fits the stdio buffer, so the error comes up at the fflush in OnEndInstrument
    // and not at fwrite. Systems without the device skip this part.
    ProcessRun full = RunTestQLE({in.string(), "/dev/full"});
    EXPECT_NE(full.exitCode, 0);
    EXPECT_NE(full.err.find("Failed to write the file.\r\n"), std::string::npos);
  }
}

// Each script holds one complete instrument before the damage. Its report is written and flushed
// at the end tag, so it must be in the file although the parse fails afterwards.
TEST(TestQLE, ADamagedScriptFailsAndKeepsWhatWasWritten) {
  const std::string first = Instrument("model=\"TWL97\" comm=\"USB\" firmware=\"0\"", "");
  // The damage is, in turn, an attribute value that is still open when the text ends, a second
  // opening bracket inside a tag, and a tag name that begins with a digit.
  const std::string damaged[] = {
      kXml + "<TestScript>\r\n" + first + "  <Instrument model=\"TWL97\" comm=\"USB\r\n",
      kXml + "<TestScript>\r\n" + first + "  <Instrument <SampleIntervalSeconds>",
      kXml + "<TestScript>\r\n" + first + "  <1Instrument/>\r\n</TestScript>\r\n",
  };
  for (const std::string& script : damaged) {
    SCOPED_TRACE(script);
    Replay replay = ReplayScript(script);
    EXPECT_NE(replay.run.exitCode, 0);
    // The wording is left to the parser; the test asks only that something is reported.
    EXPECT_NE(replay.run.err, "");
    // The element is empty, so the interval of 30 is one the script never set. No separator
    // follows the report, as it would be written only in front of a second one.
    EXPECT_EQ(replay.file,
              kHead + "TWL 97 Temperature Logger\r\nSample interval = 30\r\n"
                      "Battery Endurance is: 1157 Days" + kLong);
  }
}

// Exercises OnStartInstrument and its decoders by the attributes alone; the instruments have no
// child elements.
TEST(TestQLE, InstrumentAttributes) {
  struct Case {
    const char* attributes;
    const char* nameLine;  // the report's second line, or null for no report
    const char* error;
  };
  // Values are matched without regard to case, so twl81_pump works, but attribute names are
  // compared exactly, so Model is not recognised. Order and additional attributes do not matter,
  // and TWL66 alone suffices because model 0 needs no comm or firmware.
  const Case cases[] = {
      {"model=\"TWL81_PUMP\" comm=\"RS-232\" firmware=\"3\"",
       "Model = TWL 81 SMP RS-232\r\nFirmware 3.0 and higher, less than 4.0\r\n", ""},
      {"model=\"twl81_pump\" comm=\"rs-232\" firmware=\"3\"",
       "Model = TWL 81 SMP RS-232\r\nFirmware 3.0 and higher, less than 4.0\r\n", ""},
      {"model=\"TWL66plus\" comm=\"IM\" firmware=\"0\"",
       "Model = TWL 66plus IM\r\nFirmware Less than 2.0\r\n", ""},
      {"model=\"TWL66\"", "TWL 66\r\n", ""},
      {"model=\"TWL81 SMP ODO\" comm=\"RS232\" firmware=\"0\" extra=\"x\"",
       "Model = TWL 81 SMP ODO RS-232\r\nFirmware 1.0 and higher\r\n", ""},
      {"comm=\"USB\" model=\"TWL97\" firmware=\"0\"", "TWL 97 Temperature Logger\r\n", ""},
      {"model=\"TWL83plus\" comm=\"RS-232\" firmware=\"0\"", nullptr,
       "Failed to parse model, comm, and firmware attributs of Instrument tag.\n"},
      {"model=\"TWL81\" comm=\"RS-232\"", nullptr,
       "Failed to parse model, comm, and firmware attributs of Instrument tag.\n"},
      {"Model=\"TWL81\" comm=\"RS-232\" firmware=\"0\"", nullptr,
       "Failed to parse model, comm, and firmware attributs of Instrument tag.\n"},
      {"model=\"TWL81\" comm=\"USB\" firmware=\"0\"", nullptr,
       "Failed to instantiate an instrument, model = 3, comm = 3firmware = 0\n"},
      {"model=\"TWL66plus\" comm=\"RS-232\" firmware=\"4\"", nullptr,
       "Failed to instantiate an instrument, model = 1, comm = 0firmware = 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    Replay replay = ReplayScript(Script(Instrument(c.attributes, "")));
    // The two messages tell the stages apart. TWL83plus or a missing firmware leaves a -1 and
    // fails to parse, while TWL81 with USB decodes to 3, 3 and 0 and is then refused by
    // CreateMooredInstrument.
    EXPECT_EQ(replay.run.err, c.error);
    if (c.nameLine) {
      EXPECT_EQ(replay.run.exitCode, 0);
      // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
      // rest of the report open.
      EXPECT_EQ(replay.file.rfind(kHead + c.nameLine, 0), 0u) << replay.file;
    } else {
      // No instrument is a failed test.
      EXPECT_NE(replay.run.exitCode, 0);
      // The file exists but is empty, since it is opened before the script is parsed.
      EXPECT_EQ(replay.file, "");
    }
  }
  // The root element alone is no instrument.
  Replay root = ReplayScript(kXml + "<Instrument_x model=\"TWL97\" comm=\"USB\" firmware=\"0\" />\r\n");
  // Instrument_x begins like a known tag but is not in the table. An unknown element is no error,
  // so the run succeeds without a report.
  EXPECT_EQ(root.run.exitCode, 0);
  EXPECT_EQ(root.file, "");
}

// Settings that meet no instrument, no text or no valid sensor are dropped silently: they do not
// set m_bTestFailed.
TEST(TestQLE, SettingsThatDoNotApply) {
  const std::string twl66 = "model=\"TWL66\" comm=\"RS-232\" firmware=\"0\"";
  // Each script made here has a BatteryType before the instrument and a PressureSensorType after
  // it. m_pInstrument is null at both places, so neither may show in the report.
  auto report = [&](const std::string& elements) {
    return ReplayScript(kXml + "<TestScript>\r\n  <BatteryType>1</BatteryType>\r\n" +
                        Instrument(twl66, elements) + "  <PressureSensorType>1</PressureSensorType>\r\n"
                        "</TestScript>\r\n");
  };
  // Settings outside an Instrument, and empty ones, change nothing.
  const std::string interval = "<SampleIntervalSeconds>600</SampleIntervalSeconds>";
  // The endurance line expected as long as no battery setting reaches the instrument.
  const std::string noBattery = "Battery Endurance is:     0 Days\r\n";
  Replay empty = report(interval + "    <BatteryType></BatteryType>\r\n    <PumpType/>\r\n");
  EXPECT_EQ(empty.run.exitCode, 0);
  // The interval of 600 shows that settings with a text do arrive, while the empty BatteryType and
  // the self-closed PumpType are stopped by Target().
  EXPECT_EQ(empty.file, kHead + "TWL 66\r\nSample Interval = 600\r\n" + noBattery);

  struct Case {
    const char* elements;
    // The sensor part of the report. An empty string means that the part is missing, as after a
    // refused count; an accepted count of 0 gives the line "none" instead.
    const char* aux;
  };
  // In the first case only index 1 of two sensors is described, so sensor 0 is listed with an
  // empty name and 0.000. The attribute named extra defeats SoleAttribute and -1 fails the range
  // check; both leave the sensor section closed, so the Sensor inside is ignored too.
  const Case cases[] = {
      {"<AuxiliarySensors count=\"2\" ><Sensor index=\"1\" ><Type>TWL 85</Type><Current>0.006</Current>"
       "</Sensor></AuxiliarySensors>",
       "Auxiliary Sensors:\r\n, Amps = 0.000\r\nTWL 85, Amps = 0.006\r\n"},
      // The TWL 66 takes four sensors at most.
      {"<AuxiliarySensors count=\"5\" ><Sensor index=\"0\" ><Type>TWL 85</Type></Sensor></AuxiliarySensors>",
       ""},
      {"<AuxiliarySensors count=\"1\" extra=\"1\" ><Sensor index=\"0\" ><Type>TWL 85</Type></Sensor>"
       "</AuxiliarySensors>",
       ""},
      {"<AuxiliarySensors count=\"-1\" ><Sensor index=\"0\" ><Type>TWL 85</Type></Sensor></AuxiliarySensors>",
       ""},
      // An index equal to the count names no sensor.
      {"<AuxiliarySensors count=\"1\" ><Sensor index=\"1\" ><Type>TWL 85</Type><Current>1</Current>"
       "</Sensor></AuxiliarySensors>",
       "Auxiliary Sensors:\r\n, Amps = 0.000\r\n"},
      // A Sensor outside AuxiliarySensors names none either.
      {"<AuxiliarySensors count=\"0\" /><Sensor index=\"0\" ><Type>TWL 85</Type></Sensor>",
       "Auxiliary Sensors: none\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    Replay replay = report(interval + c.elements);
    EXPECT_EQ(replay.file, kHead + "TWL 66\r\nSample Interval = 600\r\n" + c.aux + noBattery);
  }

  // An interval of 0.5 s is 0 for any model but the logger.
  Replay half = ReplayScript(Script(Instrument("model=\"TWL81\" comm=\"RS-232\" firmware=\"4\"",
                                               "<SampleIntervalSeconds>0.5</SampleIntervalSeconds>"
                                               "<PressureSensorType>0</PressureSensorType>"
                                               "<BatteryType>0</BatteryType>")));
  // Pressure sensor and battery are both set here, so the interval is the setting left at 0; the
  // report then omits its line and gives 0 days.
  EXPECT_EQ(half.file.find("Sample Interval"), std::string::npos);
  EXPECT_NE(half.file.find("Battery Endurance is:     0 Days\r\n"), std::string::npos);
}

// The sampling choice of a TWL 81 sets real-time output as the wizard does:
// a pumped-oxygen RS-232 model shows it in its report.
TEST(TestQLE, TWL81SamplingTypeRules) {
  struct Case {
    // Written to the script ahead of the sampling type, so the sampling type has the last word on
    // real-time output.
    int transmitBefore;
    int samplingType;
    const char* lines;
  };
  // For this model transmitCase holds but serialTransmit does not: type 0 clears the flag, type 1
  // sets it and type 2 clears it. Type 3 is unknown to ApplyTWL81SamplingType, so the flag stays
  // at 1 and the sampling type stays Autonomous.
  const Case cases[] = {
      {1, 0, "Sampling Type = Autonomous\r\nTransmit Real Time Not Enabled\r\n"},
      {0, 1, "Sampling Type = Polled\r\nTransmit Real Time Enabled\r\n"
             "Receive line not valid between samples\r\n"},
      {1, 2, "Sampling Type = Serial Sync\r\nTransmit Real Time Not Enabled\r\n"},
      {1, 3, "Sampling Type = Autonomous\r\nTransmit Real Time Enabled\r\n"
             "Receive line not valid between samples\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samplingType);
    Replay replay = ReplayScript(Script(Instrument(
        "model=\"TWL81_PUMP_IDO\" comm=\"RS-232\" firmware=\"0\"",
        "<PressureSensorType>0</PressureSensorType><SampleIntervalSeconds>600</SampleIntervalSeconds>"
        "<TransmitRealTime>" + std::to_string(c.transmitBefore) + "</TransmitRealTime>"
        "<TWL81SamplingType>" + std::to_string(c.samplingType) + "</TWL81SamplingType>")));
    // The text searched for starts at the interval line, so the sampling lines must stand directly
    // after the pump line and not just anywhere in the report.
    EXPECT_NE(replay.file.find(std::string("Sample Interval = 600\r\nPump on before sampling 47.9 "
                                           "seconds\r\n") + c.lines),
              std::string::npos)
        << replay.file;
  }
  // The TWL 83 continuous mode has no interval, the polled ones no hourly queries.
  Replay continuous = ReplayScript(Script(Instrument(
      "model=\"TWL83\" comm=\"IM\" firmware=\"1\"",
      "<PressureSensorType>0</PressureSensorType><SampleIntervalSeconds>600</SampleIntervalSeconds>"
      "<NumberOfInstrumentsQueried>2</NumberOfInstrumentsQueried>"
      "<CommunicationRatePerHour>5</CommunicationRatePerHour><TWL83SamplingType>1</TWL83SamplingType>")));
  // The script gives 600 before the sampling type, and type 1 then sets the interval to 0, which
  // removes its line.
  EXPECT_EQ(continuous.file.find("Sample Interval"), std::string::npos);
  // Mode 1 clears the interval alone, so the rate of 5 is still stored; the report has no line for
  // it between the number to query and the battery.
  EXPECT_NE(continuous.file.find("Number to Query = 2\r\nBattery"), std::string::npos);
}

}  // namespace
