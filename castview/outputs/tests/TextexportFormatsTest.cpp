// The converted-data formats to the byte: the settings document, the scan
// lines in text and XML, the interval of output scans and the queue limit;
// and the settings records' XML, equality and report.
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "castview/outputs/Textexport.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/xml/TWLXML.h"

namespace CV2004 {
namespace {

// A variable whose name holds every character XML escapes.
class CAwkwardCalc : public CCalc {
 public:
  // Identifier and unit match those of the plain temperature variable, so both cases of the
  // settings document expect CalcID 81, UnitID 6 and the same units; the name alone differs.
  CAwkwardCalc() : CCalc(81) { SetUnitID(6); }
  std::string FullName() const override { return "a<b>&c'd\"e"; }
  // A copy made through a CCalc pointer stays a CAwkwardCalc and so still answers with the awkward
  // name.
  CCalc* Clone() const override { return new CAwkwardCalc(*this); }
};

// An output with nothing to do but format.
class CFormatOnly : public CTextexport {
 public:
  CFormatOnly() : CTextexport("CTextexportSharedFile") {}
  // The queue hands over a raw pointer and the handler owns it from then on, so an override that
  // neither deletes nor passes on the record leaks it.
  void OnProcessedData(CProcessedData* data) override { delete data; }
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
};

// The record gets one slot for each listed value, in list order: {12.3456, 3.4567} makes a record
// of two, with 12.3456 in m_pValues[0].
CProcessedData Values(std::initializer_list<double> values) {
  CProcessedData record(static_cast<int>(values.size()));
  int i = 0;
  for (double value : values) record.m_pValues[i++] = value;
  return record;
}

using Formats = OutputsTest;

// The document is compared whole, line ends included: a bare LF follows the root's opening tag, CR
// LF every later line. An interval of 0.0005 s is below the threshold, so the scan interval is
// written in its place: 1/24 s, or 0.041667 to six decimals.
TEST_F(Formats, TheSettingsDocument) {
  struct SCase {
    const char* name;
    double seconds;
    bool awkward;
    std::string expected;
  } cases[] = {
      {"seconds as set, two variables", 2.5, false,
       "<TWL_ConvertedDataSettings>\n<SecondsBetweenUpdates>2.500000</SecondsBetweenUpdates>\r\n"
       "<FieldDefinition><CalcID>81</CalcID><UnitID>6</UnitID><Ordinal>0</Ordinal><Units>ITS-90, deg C</Units>"
       "<FullName>Temperature [ITS-90, deg C]</FullName><Tag>Field0</Tag><Digits>4</Digits></FieldDefinition>\r\n"
       "<FieldDefinition><CalcID>81</CalcID><UnitID>6</UnitID><Ordinal>0</Ordinal><Units>ITS-90, deg C</Units>"
       "<FullName>Temperature [ITS-90, deg C]</FullName><Tag>Field1</Tag><Digits>3</Digits></FieldDefinition>\r\n"
       "</TWL_ConvertedDataSettings>\r\n"},
      {"below 0.0009 s: the scan interval; names escaped", 0.0005, true,
       "<TWL_ConvertedDataSettings>\n<SecondsBetweenUpdates>0.041667</SecondsBetweenUpdates>\r\n"
       "<FieldDefinition><CalcID>81</CalcID><UnitID>6</UnitID><Ordinal>0</Ordinal><Units>ITS-90, deg C</Units>"
       "<FullName>a&lt;b&gt;&amp;c&apos;d&quot;e</FullName><Tag>Field0</Tag><Digits>2</Digits></FieldDefinition>\r\n"
       "</TWL_ConvertedDataSettings>\r\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSharedFileOutputData settings;
    if (c.awkward) {
      auto* variable = new CTextexportVariable;
      variable->SetCalc(new CAwkwardCalc);
      // Comes out as the Digits element of the awkward case's only field.
      variable->m_nDecimalDigits = 2;
      settings.m_variables.Add(variable);
    } else {
      AddTwoVariables(settings);
    }
    settings.m_dSecondsBetweenUpdates = c.seconds;
    ASSERT_EQ(settings.WriteSettingsXML("settings.xml"), 1);
    EXPECT_EQ(tw::testing::ReadFile("settings.xml"), c.expected);
  }
  CSharedFileOutputData settings;
  // Failure is reported as 0: the folder does not exist and is not created for the caller.
  EXPECT_EQ(settings.WriteSettingsXML("missing/settings.xml"), 0);
}

// Each case formats the same values twice, so a difference between the two lines can come only
// from state the output keeps, which is the XML scan index. In text form, 4 digits give a field of
// 15 characters and 3 digits one of 14, and 3.4567 is rounded to 3.457. The CalcTest field is 11
// wide with four decimals whatever the variable's digits, so there 3.4567 stays whole. For
// identifier 42 the fraction is dropped and the rest split into bytes: 66051 = 1 * 65536 + 2 * 256
// + 3.
TEST_F(Formats, TheScanLines) {
  struct SCase {
    const char* name;
    bool xml;
    bool calcTest;
    int calcID;
    std::initializer_list<double> values;
    std::string first, second;
  } cases[] = {
      {"text: each value right-aligned in digits + 11", false, false, 81, {12.3456, 3.4567},
       "        12.3456         3.457", "        12.3456         3.457"},
      {"XML: blanks removed, the index counting", true, false, 81, {12.3456, 3.4567},
       "<Scan index='0'><Field0>12.3456</Field0><Field1>3.457</Field1></Scan>",
       "<Scan index='1'><Field0>12.3456</Field0><Field1>3.457</Field1></Scan>"},
      {"CalcTest: the .cnv field", false, true, 81, {12.3456, 3.4567}, "    12.3456     3.4567",
       "    12.3456     3.4567"},
      {"CalcTest, identifier 42: three bytes", false, true, 42, {66051.7, 66051.7}, "   1  2   3   1  2   3",
       "   1  2   3   1  2   3"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before the output is constructed, since an output takes the CalcTest switch when
    // it is made; set afterwards, the two CalcTest cases would get ordinary text lines.
    m_host.calcTest = c.calcTest;
    CFormatOnly output;
    CSharedFileOutputData settings;
    settings.m_variables.Add(MakeVariable(c.calcID, c.calcID == 81 ? 6 : -1, 0, 4));
    settings.m_variables.Add(MakeVariable(c.calcID, c.calcID == 81 ? 6 : -1, 0, 3));
    settings.m_bFormatXML = c.xml;
    // The output learns its variables and its format here, so this has to come before the first
    // MakeOutputString.
    output.OnChangeSettings_Base(m_ctd.get(), &settings);
    // Applying the settings leaves the caller's own list of variables intact.
    ASSERT_EQ(settings.m_variables.GetSize(), 2);
    EXPECT_EQ(output.MakeOutputString(Values(c.values)), c.first);
    EXPECT_EQ(output.MakeOutputString(Values(c.values)), c.second);
    // The two calls above have used indexes 0 and 1; without the reset the next XML line would
    // carry index 2.
    output.ResetForNewCast();
    if (c.xml) {
      EXPECT_EQ(output.MakeOutputString(Values(c.values)), c.first);  // each cast from 0
    }
  }
}

// The interval is the time asked for divided by the scan interval, cut to a whole number and never
// below 1. With 0.25 s a scan, 0.9 s gives 3.6 and so 3; 0.1 s gives 0.4, which is raised to 1, as
// are zero and negative times.
TEST_F(Formats, TheIntervalOfOutputScans) {
  SetScanInterval(6);  // 0.25 s
  struct SCase {
    double seconds;
    int interval;
  } cases[] = {{1.0, 4}, {0.9, 3}, {0.0, 1}, {0.1, 1}, {-2.0, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    CFormatOnly output;
    CSharedFileOutputData settings;
    AddTwoVariables(settings);
    settings.m_bEnabled = 1;
    settings.m_dSecondsBetweenUpdates = c.seconds;
    ASSERT_EQ(output.OnChangeSettings_Base(m_ctd.get(), &settings), 1);
    EXPECT_EQ(output.GetInterval(), c.interval);
    // The count starts at scan 0, which is due at every interval; with an interval of 3 the due
    // scans are 0, 3, 6 and 9.
    for (int scan = 0; scan < 12; ++scan) EXPECT_EQ(output.IsUpdateDue(scan) != FALSE, scan % c.interval == 0);
  }
  // Nothing to apply: nothing changes.
  CFormatOnly output;
  CSharedFileOutputData settings;
  // Either pointer being null makes the call return 0 before it changes anything. The output is
  // left as constructed: no calculation array, and not even scan 0 is due.
  EXPECT_EQ(output.OnChangeSettings_Base(nullptr, &settings), 0);
  EXPECT_EQ(output.OnChangeSettings_Base(m_ctd.get(), nullptr), 0);
  EXPECT_EQ(output.GetCalcArray(), nullptr);
  EXPECT_FALSE(output.IsUpdateDue(0));
  // Switched on, but the data provider does not enable outputs.
  m_host.enabled = false;
  // Both switches must be on for a scan to be due. Scan 0 is the one to ask about, because it
  // would be due at any interval.
  settings.m_bEnabled = 1;
  output.OnChangeSettings_Base(m_ctd.get(), &settings);
  EXPECT_FALSE(output.IsUpdateDue(0));
}

// Ten waiting records are still accepted as normal; the eleventh makes the queue count as backed
// up. The record being handled is no longer waiting, so the test first makes sure the thread has
// taken one out and is held in it, then counts from an empty queue.
TEST_F(Formats, AnOutputWithElevenWaitingRecordsMissesTheScan) {
  // A consumer whose thread is held up in its first record.
  class CHeldOutput : public CFormatOnly {
   public:
    // Runs on the output's thread. The first record stops here until the test sets released; the
    // flag is never cleared, so later records pass straight through.
    void OnProcessedData(CProcessedData* data) override {
      delete data;
      std::unique_lock<std::mutex> hold(lock);
      entered = true;
      changed.notify_all();
      // Waiting gives up the lock, which lets the test read entered and set released. The
      // condition is tested again after each wake-up, so a spurious one does not let the thread go
      // early.
      changed.wait(hold, [this] { return released; });
    }
    // Guards entered and released, which the test and the output's thread share. One condition
    // variable carries the signals in both directions.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false;
  } output;
  ASSERT_TRUE(output.FinalConstruct());
  output.QueueProcessedData(new CProcessedData(1));
  {
    // Without this wait the first record might still be in the queue when the next ten arrive, and
    // the count would reach eleven too soon.
    std::unique_lock<std::mutex> hold(output.lock);
    output.changed.wait(hold, [&] { return output.entered; });
  }
  for (int i = 0; i < 10; ++i) output.QueueProcessedData(new CProcessedData(1));
  EXPECT_FALSE(output.IsQueueBackedUp());
  output.QueueProcessedData(new CProcessedData(1));
  EXPECT_TRUE(output.IsQueueBackedUp());
  {
    // The flag changes under the lock, so the change cannot fall between the thread's check and
    // its sleep and be missed. The block ends before the notification, so the woken thread finds
    // the lock free.
    std::lock_guard<std::mutex> hold(output.lock);
    output.released = true;
  }
  output.changed.notify_all();
  // The thread has to be released first, or the wait below would never end. It must also be
  // stopped before the test returns, because it uses the lock and condition variable of this local
  // object.
  output.EmptyQueue();
  output.WaitForEmptyQueue();
  output.StopThread();
}

// ---- the settings records

template <class Record>
class CRoot : public TWLXML::IDocObj {
 public:
  // Adapter that lets one record be read and written as the TextexportSettings element under a
  // document's root. A record of any type with the library's XML methods will do.
  LONG ReadXML(TWLXML::CInputNode* node) override { return node->ReadChildObject("TextexportSettings", &record); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return node->WriteChildObject("TextexportSettings", &record); }
  Record record;
};

// The assertions return from this helper only, which is why it has to be void; after a failure the
// calling test still carries on.
template <class Record>
void Write(const char* path, CRoot<Record>& root) {
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  ASSERT_EQ(doc->Open(path), 0);
  ASSERT_EQ(doc->AppendRootNode("Root", &root), 0);
  doc->Close();
}

// Reads into the record the caller supplies, so what the file does not mention keeps the value it
// had before.
template <class Record>
void Read(const char* path, CRoot<Record>& root) {
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open(path), 0);
  ASSERT_EQ(doc->GetRootNode("Root", &root), 0);
}

using SettingsRecords = OutputsTest;

// Values such as 19200 baud and parity E differ from the defaults of 9600 and N, so a field lost
// on the way shows up as unequal. The later change to one nested raw-data interval shows that the
// comparison reaches that far down.
TEST_F(SettingsRecords, EveryFieldSurvivesTheProgramSetup) {
  CRoot<CTextOutputClientsData> root;
  CTextOutputClientsData& s = root.record;
  s.m_SerialOutputData.m_bEnabled = 1;
  s.m_SerialOutputData.m_SerialPortConfig.m_nBaudRate = 19200;
  s.m_SerialOutputData.m_SerialPortConfig.m_nParity = 'E';
  AddTwoVariables(s.m_SerialOutputData);
  s.m_MarkVariablesOutputData.m_variables.Add(MakeVariable(81, 6, 1, 2));
  s.m_WindowsSocketOutputData.m_bOutputRawDataToSocket = 1;
  s.m_WindowsSocketOutputData.m_bPublishSettingsForRawData = 1;
  s.m_WindowsSocketOutputData.m_dSecondsBetweenRawDataUpdates = 1.5;
  s.m_WindowsSocketOutputData.m_bFormatXML = 1;
  s.m_SharedFileOutputData.SetFilePath("/data/cast.xml");
  s.m_SharedFileOutputData.m_dSecondsBetweenUpdates = 0.5;
  Write("setup.xml", root);
  CRoot<CTextOutputClientsData> again;
  Read("setup.xml", again);
  EXPECT_TRUE(again.record == s);
  again.record.m_WindowsSocketOutputData.m_dSecondsBetweenRawDataUpdates = 2;
  EXPECT_FALSE(again.record == s);
  // Copies compare equal and copy whole.
  CTextOutputClientsData copy;
  copy = s;
  EXPECT_TRUE(copy == s);
}

TEST_F(SettingsRecords, AMissingElementLeavesTheField) {
  // Written by hand, because saving a record would put in the elements that this test needs to be
  // absent.
  tw::testing::WriteFile("old.xml",
                         "<?xml version=\"1.0\"?>\r\n<Root><TextexportSettings><SerialOutputData>"
                         "<EnableSerialPortOutput value=\"1\"/></SerialOutputData>"
                         "<SharedFileOutputData><FormatXML value=\"1\"/></SharedFileOutputData>"
                         "</TextexportSettings></Root>\r\n");
  CRoot<CTextOutputClientsData> root;
  Read("old.xml", root);
  const SSerialPortConfig& port = root.record.m_SerialOutputData.m_SerialPortConfig;
  EXPECT_EQ(root.record.m_SerialOutputData.m_bEnabled, 1);
  // Port numbers count from 0, so 2 stands for COM3. The file has no port element at all, and the
  // values here and below are the constructor's.
  EXPECT_EQ(port.m_nPort, 2);  // COM3
  EXPECT_EQ(port.m_nBaudRate, 9600);
  EXPECT_EQ(port.m_nDataBits, 8);
  EXPECT_EQ(port.m_nStopBits, 1);
  EXPECT_EQ(port.m_nParity, 'N');
  EXPECT_EQ(root.record.m_SharedFileOutputData.m_bFormatXML, 1);
  EXPECT_EQ(root.record.m_SharedFileOutputData.m_dSecondsBetweenUpdates, 0.0);
  EXPECT_EQ(root.record.m_WindowsSocketOutputData.m_bOutputRawDataToSocket, 0);
}

TEST_F(SettingsRecords, ThePathIsCutTo259AndComparedExactly) {
  CSharedFileOutputData a, b;
  a.SetFilePath(std::string(300, 'x'));
  EXPECT_EQ(a.GetFilePath().size(), 259u);
  // The copy makes the records equal in everything, so once new paths are set below, the case of
  // one letter is the only difference left to find.
  b = a;
  EXPECT_EQ(b.GetFilePath().size(), 259u);
  a.SetFilePath("/data/Cast.xml");
  b.SetFilePath("/data/cast.xml");
  EXPECT_FALSE(a == b);
}

// Sections are parted by a line of 45 dashes, and one with no variables says so in place of the
// table. Intervals print without trailing zeros: 0.5, 2 and 1.25.
TEST_F(SettingsRecords, TheSettingsReport) {
  CTextOutputClientsData s;
  s.m_SerialOutputData.m_bEnabled = 1;
  s.m_SerialOutputData.m_dSecondsBetweenUpdates = 0.5;
  s.m_SerialOutputData.m_variables.Add(MakeVariable(81, 6, 0, 4));
  s.m_SharedFileOutputData.m_bEnabled = 1;
  s.m_SharedFileOutputData.SetFilePath("/data/cast.xml");
  s.m_SharedFileOutputData.m_dSecondsBetweenUpdates = 2;
  s.m_WindowsSocketOutputData.m_bEnabled = 1;
  s.m_WindowsSocketOutputData.m_bFormatXML = 1;
  s.m_WindowsSocketOutputData.m_dSecondsBetweenRawDataUpdates = 1.25;
  s.m_WindowsSocketOutputData.m_variables.Add(MakeVariable(81, 6, 0, 3));
  // Binary mode keeps each line end as the report wrote it, and the file must be closed before it
  // is read back, or buffered text could be missing.
  std::FILE* file = std::fopen("report.txt", "wb");
  ASSERT_NE(file, nullptr);
  s.WriteReport(file);
  std::fclose(file);
  const std::string dashes(45, '-');
  EXPECT_EQ(tw::testing::ReadFile("report.txt"),
            "Serial Data Output:\n"
            "   Output data to serial port: YES\n"
            "   Seconds between updates:    0.5\n"
            "   Port      = COM3\n   Baud rate = 9600\n   Parity    = N\n   Data bits = 8\n   Stop bits = 1\n"
            "   Variables:\n   Digits   Variable Name [units]\n   ------   ---------------------\n"
            "    4       Temperature [ITS-90, deg C]\n" +
                dashes + "\nMark Variables:\n   No variables are selected.\n" + dashes +
                "\nShared File Output:\n   Output data to shared file: YES\n   File name: \n      /data/cast.xml\n"
                "   Seconds between updates:    2\n   No variables are selected.\n" +
                dashes +
                "\nTCP/IP Output:\n   Raw data:\n      Output raw data to socket:              NO\n"
                "      XML wrapper and settings:               NO\n"
                "      Seconds between raw data updates:       1.25\n   Converted data:\n"
                "      Output converted data to socket:        YES\n"
                "      XML format:                             YES\n"
                "      Seconds between converted data updates: 0\n"
                "      Variables:\n      Digits   Variable Name [units]\n      ------   ---------------------\n"
                "       3       Temperature [ITS-90, deg C]\n");
}

}  // namespace
}  // namespace CV2004
