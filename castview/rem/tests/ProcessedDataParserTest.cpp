// The converted-data parser through the quick parser and the byte queue:
// Castview's own stream split anywhere and padded with NULs, the limits of
// the field table, what is not a definition or a scan, and each stream
// starting afresh.
#include <random>

#include "castview/rem/tests/RemoteFixture.h"

namespace CVRem {
namespace {

using ParserTest = RemoteTest;

// Feeds the pieces as one stream and parses it to its end.
std::vector<ScanValues> ParseStream(const std::vector<std::string>& pieces, CRecordingSink* sink = nullptr) {
  // Stands in when the caller needs only the scans. It is declared ahead of the partition, which
  // keeps a pointer to the sink.
  CRecordingSink own;
  if (!sink) sink = &own;
  CTestPartition partition(sink);
  for (const std::string& piece : pieces) partition.GetQueue().Put(piece.data(), static_cast<int>(piece.size()));
  // Marks the end of the stream before the parse, which runs on the test's own thread up to that
  // mark; nobody could add bytes later.
  partition.GetQueue().EndOfClient();
  partition.ParseOneStream();
  return sink->Scans();
}

// leaveOut names the one child to drop, to make an incomplete definition; the empty default
// matches no name and keeps all five.
std::string FieldDefinition(int calcID, int unitID, int ordinal, const std::string& tag, int digits,
                            const char* leaveOut = "") {
  std::string text = "<FieldDefinition>";
  auto add = [&](const char* name, const std::string& value) {
    if (std::string(name) != leaveOut) text += std::string("<") + name + ">" + value + "</" + name + ">";
  };
  add("CalcID", std::to_string(calcID));
  add("UnitID", std::to_string(unitID));
  add("Ordinal", std::to_string(ordinal));
  add("Tag", tag);
  add("Digits", std::to_string(digits));
  return text + "</FieldDefinition>\r\n";
}

// An empty seconds text still writes the element, with nothing in it.
std::string Settings(const std::string& definitions, const char* seconds = "1.000000") {
  return std::string("<TWL_ConvertedDataSettings>\n<SecondsBetweenUpdates>") + seconds +
         "</SecondsBetweenUpdates>\r\n" + definitions + "</TWL_ConvertedDataSettings>\r\n";
}

TEST_F(ParserTest, CastviewsStreamParsesTheSameSplitAnywhereAndWithNuls) {
  const std::string stream = TypicalStream();
  ASSERT_EQ(ParseStream({stream}), TypicalScans());
  // Runs from 1 to size - 1, so neither piece is empty and each place inside a tag, an attribute
  // or a number is a boundary once.
  for (std::size_t split = 1; split < stream.size(); ++split) {
    SCOPED_TRACE(split);
    ASSERT_EQ(ParseStream({stream.substr(0, split), stream.substr(split)}), TypicalScans());
  }
  // NUL padding between the records and inside them, as fixed-size records carry it.
  std::string padded;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    padded += stream[i];
    // One to three NULs follow each line feed and each seventh byte: one after byte 0, two after
    // byte 7 (7 % 3 + 1), three after byte 14.
    if (stream[i] == '\n' || i % 7 == 0) padded += std::string(i % 3 + 1, '\0');
  }
  EXPECT_EQ(ParseStream({padded}), TypicalScans());
}

TEST_F(ParserTest, TwentyDefinitionsKeepFieldsZeroToFourteen) {
  std::string definitions, scan = "<Scan index='0'>";
  for (int i = 0; i < 20; ++i) {
    definitions += FieldDefinition(81, 6, i % 2, "Field" + std::to_string(i), 3);
    // The scan carries all twenty fields, so the values of Field15 to Field19 arrive without a
    // definition and must not lengthen the scan beyond 15 values.
    scan += "<Field" + std::to_string(i) + ">" + std::to_string(i) + ".5</Field" + std::to_string(i) + ">";
  }
  CRecordingSink sink;
  const auto scans = ParseStream({Settings(definitions), scan + "</Scan>\r\n"}, &sink);
  EXPECT_EQ(sink.m_defined, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  ASSERT_EQ(scans.size(), 1u);
  ASSERT_EQ(scans[0].size(), 15u);
  EXPECT_DOUBLE_EQ(scans[0][14], 14.5);
}

TEST_F(ParserTest, WhatIsNotADefinitionOrAScan) {
  // Two whole definitions, for the cases where the settings are good and something else is not.
  const std::string twoFields = FieldDefinition(81, 6, 0, "Field0", 4) + FieldDefinition(70, 49, 0, "Field1", 2);
  struct SCase {
    const char* name;
    std::string stream;
    std::vector<int> defined;
    // A scan holds one value for each committed definition: with only Field1 committed it is
    // {2.0}, with none it is a single empty scan, which differs from no scan at all. A committed
    // field absent from the scan keeps its place as kMissingValue.
    std::vector<ScanValues> scans;
  } cases[] = {
      {"a definition without Digits is not committed",
       Settings(FieldDefinition(81, 6, 0, "Field0", 4, "Digits") + FieldDefinition(70, 49, 0, "Field1", 2)) +
           "<Scan index='0'><Field0>1</Field0><Field1>2</Field1></Scan>",
       {1},
       {{2.0}}},
      {"nor one without CalcID, nor one whose tag is no field",
       Settings(FieldDefinition(81, 6, 0, "Field0", 4, "CalcID") + FieldDefinition(70, 49, 0, "FieldX", 2)) +
           "<Scan index='0'><Field0>1</Field0></Scan>",
       {},
       {{}}},
      {"a Scan with a second attribute, or another attribute, is no scan",
       Settings(twoFields) + "<Scan index='0' more='1'><Field0>1</Field0></Scan>" +
           "<Scan number='1'><Field0>1</Field0></Scan>" + "<Scan index='2'><Field0>3</Field0><Field1>4</Field1></Scan>",
       {0, 1},
       {{3.0, 4.0}}},
      {"a value that is no number is 0.0; a missing one is missing",
       Settings(twoFields) + "<Scan index='0'><Field0>abc</Field0></Scan>", {0, 1}, {{0.0, kMissingValue}}},
      {"scans before any settings are dropped",
       "<Scan index='0'><Field0>1</Field0></Scan>" + Settings(twoFields) + "<Scan index='1'><Field0>5</Field0></Scan>",
       {0, 1},
       {{5.0, kMissingValue}}},
      {"settings without their seconds never get ready",
       Settings(twoFields, "") + "<Scan index='0'><Field0>1</Field0></Scan>", {}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingSink sink;
    EXPECT_EQ(ParseStream({c.stream}, &sink), c.scans);
    // The definitions are compared only where a scan is expected; the settings that never get
    // ready are checked by the absence of scans alone.
    if (!c.scans.empty()) {
      EXPECT_EQ(sink.m_defined, c.defined);
    }
  }
}

TEST_F(ParserTest, EachStreamStartsAfresh) {
  const std::string stream = TypicalStream();
  // The first connection breaks off inside a scan.
  const std::size_t broken = stream.find("<Field1>", stream.find("<Scan index='1'>"));
  CRecordingSink sink;
  CTestPartition partition(&sink);
  CSocketDataSource& queue = partition.GetQueue();
  // The first stream holds the settings, scan 0 whole and scan 1 up to its Field1. Both streams
  // are queued before parsing starts, so the end mark alone keeps the remains of the first from
  // running into the second.
  queue.Put(stream.data(), static_cast<int>(broken));
  queue.EndOfClient();
  queue.Put(stream.data(), static_cast<int>(stream.size()));
  queue.EndOfClient();
  // Streams are numbered from 0, so 1 is the second connection. The parser must not be ready for
  // it before its own settings have been read.
  const unsigned second = 1;
  EXPECT_FALSE(partition.GetParser().IsReadyFor(second));
  partition.ParseOneStream();
  EXPECT_EQ(sink.Scans().size(), 1u);
  partition.ParseOneStream();
  // The second connection's settings were read as settings, and its scans all came.
  EXPECT_TRUE(partition.GetParser().IsReadyFor(second));
  // Scan 0 comes twice, once from each stream, and the half scan never: 1 + 3 = 4 scans.
  std::vector<ScanValues> expected = {TypicalScans()[0]};
  for (const ScanValues& scan : TypicalScans()) expected.push_back(scan);
  EXPECT_EQ(sink.Scans(), expected);
  EXPECT_EQ(sink.m_nSettingsReady, 2);
}

TEST_F(ParserTest, RandomBytesAndAnEndlessTextLeaveTheThreadParsing) {
  CRecordingSink sink;
  CTestPartition partition(&sink);
  // Here the partition's own thread parses while the test is still filling the queue, unlike the
  // tests that call ParseOneStream themselves.
  ASSERT_TRUE(partition.CreateThreads());
  CSocketDataSource& queue = partition.GetQueue();
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(61);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  queue.Put(noise.data(), static_cast<int>(noise.size()));
  // An element whose text never ends: far beyond any bound of the parser.
  const std::string endless = "<Field0>" + std::string(1 << 20, '7');
  // The 8 characters of the tag and 1048576 digits make 256 pieces of 4096 bytes and a last one of
  // 8.
  for (std::size_t at = 0; at < endless.size(); at += 4096)
    queue.Put(endless.data() + at, static_cast<int>(std::min<std::size_t>(4096, endless.size() - at)));
  // Ends the unfinished element, so that the good stream starts as a new one and is not taken for
  // more of its text.
  queue.EndOfClient();
  const std::string stream = TypicalStream();
  queue.Put(stream.data(), static_cast<int>(stream.size()));
  // What did not parse was dropped; the good stream after it is whole.
  ASSERT_TRUE(sink.WaitForScans(3));
  auto scans = sink.Scans();
  // Only the last three scans are compared, whatever came before them; the wait above has made
  // sure there are at least three to step back over.
  EXPECT_EQ(std::vector<ScanValues>(scans.end() - 3, scans.end()), TypicalScans());
}

}  // namespace
}  // namespace CVRem
