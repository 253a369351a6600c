// The data file reader's dispatch by element name and the device-type check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/ValidateDataFile.h"
#include "terminal/conversion/tests/TestFiles.h"

namespace {

using namespace TWTerminal;
using conversion_test::CTextSource;

// The tag list is included here for the names and again in the class below for the handlers, each
// time with its own DATA_FILE_TAG, so both follow one list. A tag added there is tested without a
// change to this array.
const char* const kNames[] = {
#define DATA_FILE_TAG(tag) #tag,
#include "terminal/conversion/DataFileTags.inc"
#undef DATA_FILE_TAG
};

// Records which handler each event reached.
class CRecordingReader : public CDataFileEventHandler {
 public:
// Each listed tag gets a start and an end override. The end entry joins the text gathered so far
// after a colon, so "end_Type:" means the element closed with no text. Because of the override
// keyword, a listed tag for which the base class has no handler stops the build.
#define DATA_FILE_TAG(tag)                                                                    \
  void start_##tag(TWUtility::CXMLAttributeList&) override { calls.push_back("start_" #tag); } \
  void end_##tag() override { calls.push_back("end_" #tag ":" + GetLastText()); }
#include "terminal/conversion/DataFileTags.inc"
#undef DATA_FILE_TAG
  void OnStartTagNotSupported(TWUtility::CXMLAttributeList&) override { calls.push_back("start?"); }
  void OnEndTagNotSupported() override { calls.push_back("end?"); }
  // The closing name comes first and the open one second, in the log as in the parameters.
  void OnTagMisMatch(const std::string& closing, const std::string& open) override {
    calls.push_back("mismatch " + closing + " " + open);
  }
  void OnStackEmptyError(const std::string& closing) override { calls.push_back("empty " + closing); }
  int Verify(const std::string& name, int depth) const { return VerifyStackEntry(name, depth); }
  std::vector<std::string> calls;
};

// Returns the reader's whole log, not only what this text added, so a reader that is used twice
// also returns its earlier events.
std::vector<std::string> Read(CRecordingReader& reader, const std::string& text) {
  CTextSource source(text);
  TWUtility::CQDParser::Parse(&reader, &source);
  return reader.calls;
}

TEST(DataFileReader, EveryKnownNameReachesItsOwnHandlerPair) {
  // The count is a literal: when the number of known tags changes, this stops the test before the
  // loop and the number has to be updated.
  ASSERT_EQ(CDataFileEventHandler::GetNumberOfKnownTags(), 173);
  for (const char* name : kNames) {
    // A new reader for each name, since the log is compared as a whole and would otherwise still
    // hold the names before.
    CRecordingReader reader;
    const std::string n = name;
    EXPECT_EQ(Read(reader, "<" + n + ">7</" + n + ">"), (std::vector<std::string>{"start_" + n, "end_" + n + ":7"}));
  }
}

TEST(DataFileReader, UnknownNamesTrimmingAndCase) {
  CRecordingReader reader;
  // Names match by exact case: TYPE reaches the fallback pair, while Type and type reach two
  // different handlers. An empty element such as <Type/> still gives both a start and an end
  // event, the latter with empty text.
  EXPECT_EQ(Read(reader, "<SoftwareVersion>1</SoftwareVersion><TYPE/><Type/><type/>"),
            (std::vector<std::string>{"start?", "end?", "start?", "end?", "start_Type", "end_Type:", "start_type",
                                      "end_type:"}));
  CRecordingReader blanks;
  CTextSource source("x");
  TWUtility::CXMLAttributeList none;
  // The handler is called directly, without the parser, to give it names with blanks around them.
  // The stack holds the trimmed name, so "Sensor" is found at depth 1 and the closing "Sensor "
  // matches it.
  blanks.startElement("  Sensor ", none);
  EXPECT_EQ(blanks.Verify("Sensor", 1), 1);
  blanks.endElement("Sensor ");
  EXPECT_EQ(blanks.calls, (std::vector<std::string>{"start_Sensor", "end_Sensor:"}));
}

TEST(DataFileReader, MismatchEmptyStackLostTextAndStackPlaces) {
  CRecordingReader reader;
  TWUtility::CXMLAttributeList none;
  reader.startElement("A", none);
  // This text is gone once B starts: A later closes as "end_A:" and not "end_A:12".
  reader.text("12");
  reader.startElement("B", none);
  // Depth counts from the innermost open element, starting at 1: with A and B open, B is at 1 and
  // A at 2. Depth 0 and a depth beyond the stack give 0 and no error.
  EXPECT_EQ(reader.Verify("B", 1), 1);
  EXPECT_EQ(reader.Verify("A", 2), 1);
  EXPECT_EQ(reader.Verify("A", 3), 0);
  EXPECT_EQ(reader.Verify("B", 0), 0);
  reader.endElement("B");
  reader.endElement("A");
  // With nothing left open, a closing tag reports only the empty stack; the end handler for C is
  // not called.
  reader.endElement("C");
  EXPECT_EQ(reader.calls, (std::vector<std::string>{"start_A", "start_B", "end_B:", "end_A:", "empty C"}));
  CRecordingReader mismatched;
  mismatched.startElement("A", none);
  mismatched.startElement("B", none);
  // The mismatch calls neither end_A nor end_B.
  mismatched.endElement("A");  // pops B all the same
  mismatched.endElement("A");
  EXPECT_EQ(mismatched.calls, (std::vector<std::string>{"start_A", "start_B", "mismatch A B", "end_A:"}));
}

TEST(DataFileReader, CopiedRepliesWithABareAmpersandAndALoneGreaterThanAreStillRead) {
  CRecordingReader reader;
  // A strict XML parser would refuse the bare ampersands, in the attribute as in the text. Here
  // the text must arrive unchanged and the reader must still get to the root's end tag.
  Read(reader, "<TWLDataUploadFile><InstrumentState><HardwareData DeviceType='A&B'><Manufacturer>T&W > X</Manufacturer>"
               "</HardwareData></InstrumentState></TWLDataUploadFile>");
  EXPECT_NE(std::find(reader.calls.begin(), reader.calls.end(), "end_Manufacturer:T&W > X"), reader.calls.end());
  EXPECT_EQ(reader.calls.back(), "end_TWLDataUploadFile:");
}

struct SCheck {
  bool hasDeviceType;
  std::string deviceType;
  int frequencyOxygen;
};

// Runs the check over a real file and copies out what it found. The check is both the event
// handler and the data source of the parse, so its file has to be set before Parse and stay open
// until Parse is done.
SCheck Check(const std::string& text) {
  const auto path = tw::testing::WriteFile(tw::testing::SandboxDir() / "check.xml", text);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  CValidateDataFile check;
  check.m_pFile = file;
  try {
    TWUtility::CQDParser::Parse(&check, &check);
  } catch (TWUtility::CQDExceptionBase* e) {
    // The parser throws a pointer, which is released through its own Delete. What the check had
    // found before the throw is still returned.
    e->Delete();
  }
  std::fclose(file);
  return {check.HasDeviceType(), check.m_szDeviceType, check.m_bFrequencyOxygen};
}

std::string Oxygen(const std::string& id, const std::string& type) {
  return "<Sensor id='" + id + "'><type>" + type + "</type></Sensor>";
}

TEST(DeviceTypeCheck, TheCasesOfItsPlaceItsLimitAndTheOxygenSensor) {
  using conversion_test::Head;
  EXPECT_EQ(Check(Head("TWL81SM-RS232")).deviceType, "TWL81SM-RS232");
  EXPECT_TRUE(Check(Head("TWL81SM-RS232")).hasDeviceType);
  // HardwareData counts only directly below InstrumentState in a TWLDataUploadFile root: another
  // root or one extra level hides the device type. It must also be the first attribute, as the
  // case with SerialNumber before it shows.
  EXPECT_FALSE(Check("<Other><InstrumentState><HardwareData DeviceType='X'/></InstrumentState></Other>").hasDeviceType);
  EXPECT_FALSE(Check("<TWLDataUploadFile><InstrumentState><Wrap><HardwareData DeviceType='X'/></Wrap>"
                     "</InstrumentState></TWLDataUploadFile>")
                   .hasDeviceType);
  EXPECT_FALSE(Check("<TWLDataUploadFile><InstrumentState><HardwareData SerialNumber='1' DeviceType='X'/>"
                     "</InstrumentState></TWLDataUploadFile>")
                   .hasDeviceType);
  // Beyond the first 4000 characters the check does not look.
  EXPECT_FALSE(Check("<TWLDataUploadFile><!--" + std::string(4000, 'x') + "--><InstrumentState>"
                     "<HardwareData DeviceType='X'/></InstrumentState></TWLDataUploadFile>")
                   .hasDeviceType);
  const std::string longType(70, 'T');
  // A longer device type is cut to its first 63 characters, not refused.
  EXPECT_EQ(Check(Head(longType)).deviceType, std::string(63, 'T'));

  const std::string payload = "TWL Glider Payload CTD";
  // Id and type must both match exactly, including case and trailing blanks. A later sensor with
  // the same id and another type does not clear the flag.
  EXPECT_EQ(Check(Head(payload, Oxygen("Oxygen", "TWL85F") + Oxygen("Oxygen", "other"))).frequencyOxygen, 1);
  EXPECT_EQ(Check(Head(payload, Oxygen("oxygen", "TWL85F"))).frequencyOxygen, 0);
  EXPECT_EQ(Check(Head(payload, Oxygen("Oxygen", "TWL85F "))).frequencyOxygen, 0);
  // A sensor after the end of the hardware data is not looked at.
  EXPECT_EQ(Check(Head(payload, "", "<More>" + Oxygen("Oxygen", "TWL85F") + "</More>")).frequencyOxygen, 0);
}

}  // namespace
