// PortalkUSB's text helpers: the date texts and seconds since 2000, the
// clock commands, the upload file names, the device list handed to a custom
// task, the recent uploads and the range search's page arithmetic.
#include <gtest/gtest.h>

#include <filesystem>

#include "libs/xml/DocFactory.h"
#include "platform/testing/Sandbox.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/MostRecentUploads.h"
#include "terminals/usbdevices/RangeSearch.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "terminals/usbdevices/tests/UsbHarness.h"
#include "terminals/usbdevices/SetClock.h"
#include "terminals/usbdevices/UploadNames.h"

namespace usbtest {
namespace {

using namespace usbDevices;
namespace fs = std::filesystem;

// A text must have exactly 20 characters, a two-digit day, a known month name in any letter case,
// a date the calendar has and a year from 2000 to 2099. The cases sit on both sides of those
// limits: 29 February passes in 2024 and fails in 2023.
TEST(DateTimeText, ParsesOnlyWholeValidTextsOfTheCentury) {
  struct {
    const char* text;
    bool valid;
    const char* rewritten;  // the text after a valid parse
    int day, month, year, hour, minute, second;
  } cases[] = {
      {"24-Aug-2012 12:10:58", true, "24-Aug-2012 12:10:58", 24, 8, 2012, 12, 10, 58},
      {"24-AUG-2012 12:10:58", true, "24-Aug-2012 12:10:58", 24, 8, 2012, 12, 10, 58},
      {"01-jan-2000 00:00:00", true, "01-Jan-2000 00:00:00", 1, 1, 2000, 0, 0, 0},
      {"31-Dec-2099 23:59:59", true, "31-Dec-2099 23:59:59", 31, 12, 2099, 23, 59, 59},
      {"29-Feb-2024 06:00:00", true, "29-Feb-2024 06:00:00", 29, 2, 2024, 6, 0, 0},
      {"29-Feb-2023 06:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"31-Apr-2024 06:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"00-Jan-2024 06:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jan-1999 06:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jan-2100 06:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jan-2024 24:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jan-2024 23:60:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jan-2024 23:00:60", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"01-Jxn-2024 23:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},
      {"1-Jan-2024 23:00:00", false, nullptr, 0, 0, 0, 0, 0, 0},    // 19 characters
      {"01-Jan-2024 23:00:00 ", false, nullptr, 0, 0, 0, 0, 0, 0},  // 21
  };
  for (const auto& c : cases) {
    CString text(c.text);
    TWUtility::dateTime date;
    // A marker value: a refused text must leave it standing, which shows that the parser writes no
    // half-parsed date.
    date.day = 7;
    EXPECT_EQ(ParseDateTimeText(text, date) != FALSE, c.valid) << c.text;
    if (!c.valid) {
      EXPECT_EQ(text.str(), c.text);
      EXPECT_EQ(date.day, 7) << c.text;
      continue;
    }
    // The parser corrects the caller's text in place, so "24-AUG-2012" comes back as
    // "24-Aug-2012".
    EXPECT_EQ(text.str(), c.rewritten);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.hour, c.hour);
    EXPECT_EQ(date.minute, c.minute);
    EXPECT_EQ(date.second, c.second) << c.text;
    EXPECT_EQ(FormatDateTimeText(date, TRUE).str(), c.rewritten);
    // Without seconds the text loses its last three characters, ":58" for example, and keeps 17 of
    // 20.
    EXPECT_EQ(FormatDateTimeText(date, FALSE).str(), std::string(c.rewritten).substr(0, 17));
  }
}

// From 2000 to 2024 there are 24 * 365 + 6 leap days = 8766 days, and 8766 * 86400 = 757382400.
// The time fields are not set here, so the count also relies on a new dateTime standing at
// midnight.
TEST(DateTimeText, SecondsSince2000GoBothWays) {
  TWUtility::dateTime newYear;
  newYear.day = 1;
  newYear.month = 1;
  newYear.year = 2024;
  EXPECT_EQ(SecondsSince2000(newYear), 757382400);
  const TWUtility::dateTime back = DateTimeFromSecondsSince2000(757382400);
  EXPECT_EQ(FormatDateTimeText(back, TRUE).str(), "01-Jan-2024 00:00:00");
  EXPECT_EQ(FormatDateTimeText(DateTimeFromSecondsSince2000(0), FALSE).str(), "01-Jan-2000 00:00");
  // The custom time base: UTC and the offset, west negative.
  EXPECT_EQ(FormatDateTimeText(ClockDateTime(946684800 + 3600, TIME_OPTION_CUSTOM, -7200), TRUE).str(),
            "31-Dec-1999 23:00:00");
  // 946684800 is the start of 2000 in Unix seconds. UTC ignores the offset of 5000, while the
  // custom case above adds its own: 3600 - 7200 leaves one hour before 2000, a date the formatter
  // writes although the parser refuses its year.
  EXPECT_EQ(FormatDateTimeText(ClockDateTime(946684800, TIME_OPTION_UTC, 5000), TRUE).str(), "01-Jan-2000 00:00:00");
}

// Day, month and the time's parts all differ and have one digit, so a swapped field or a missing
// leading zero would show. The TWL 83plus takes month, day, year and time without separators, the
// TWL 97 an ISO date and time; both commands end in CR LF.
TEST(ClockCommand, EachLoggerHasItsOwnForm) {
  TWUtility::dateTime t;
  t.day = 5;
  t.month = 3;
  t.year = 2024;
  t.hour = 7;
  t.minute = 8;
  t.second = 9;
  EXPECT_EQ(FormatClockCommand(EClockCommand::kTwl83plusDateTime, t), "DateTime=03052024070809\r\n");
  EXPECT_EQ(FormatClockCommand(EClockCommand::kTwl97SetTime, t), "SetTime=2024-03-05T07:08:09\r\n");
}

// A long serial is cut to its last five characters, so 0831234 gives 31234, and TWL97 is written
// as TWL097 before it. The two functions part in two cases: for the serials of two and three
// characters the upload-all name has the bare TWL prefix, and for TWL83plusIM it keeps the IM that
// the single upload drops.
TEST(UploadNames, DefaultNamesFollowTheTypeAndTheSerialsLength) {
  struct {
    const char* type;
    const char* serial;
    std::string upload, uploadAll;
  } cases[] = {
      {"TWL83plus", "0831234", "TWL83plus31234_2024-03-05.XML", "TWL83plus31234_2024-03-05.XML"},
      {"TWL97", "9751234", "TWL09751234_2024-03-05.XML", "TWL09751234_2024-03-05.XML"},
      {"TWL83plus", "123", "TWL83plus123_2024-03-05.XML", "TWL123_2024-03-05.XML"},
      {"TWL97", "12", "TWL09712_2024-03-05.XML", "TWL12_2024-03-05.XML"},
      {"TWL83plusIM", "12345", "TWL83plus12345_2024-03-05.XML", "TWL83plusIM12345_2024-03-05.XML"},
      // A serial number is no path: its separators go.
      {"TWL83plus", "../a/b", "TWL83plus._a_b_2024-03-05.XML", "TWL83plus._a_b_2024-03-05.XML"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultUploadName(c.type, c.serial, "2024-03-05"), c.upload) << c.serial;
    EXPECT_EQ(DefaultUploadAllName(c.type, c.serial, "2024-03-05"), c.uploadAll) << c.serial;
  }
  // The twin keeps the folder and the base name; only the extension changes, to lower case.
  EXPECT_EQ(AscTwinOf("/data/TWL83plus31234_2024-03-05.XML"), "/data/TWL83plus31234_2024-03-05.asc");
}

// The three devices cover a plain entry, one whose state could not be read, and one with markup
// characters, quotes and a UTF-8 path.
TEST(DeviceList, EveryValueIsEscapedAndTheFileReadsBack) {
  const std::vector<SDeviceListItem> devices = {
      {"/dev/usb/1-1", true, "TWL83plus", "0831234", "/tmp/IST1.tmp"},
      {"/dev/usb/1-2", false, "", "", ""},
      {"/dev/usb/1-3", true, "TW&L<97>", "it's \"9\"", "/tmp/caf\xc3\xa9/IST2.tmp"},
  };
  // The time is passed in and fixed, so the text can be compared with the golden file as a whole.
  const std::string text = DeviceListText(devices, "2024-03-05T07:08:09");
  EXPECT_EQ(text, tw::testing::ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / "device_list.xml"));
  // The XML library reads it, and its values are those given.
  const fs::path file = tw::testing::WriteFile(tw::testing::SandboxDir() / "devices.xml", text);
  // A small reader for the XML library: the root walks its Device children, and each child appends
  // its texts to the root's one flat vector.
  struct CDevices : TWLXML::IDocObj {
    struct CDevice : TWLXML::IDocObj {
      // Not owned and not initialised here: the root must point it at its own vector before the
      // first child is read.
      std::vector<std::string>* values;
      LONG ReadXML(TWLXML::CInputNode* node) override {
        for (const char* name : {"SymbolicLink", "DeviceType", "SerialNumber", "InstrumentStatePath", "Error"}) {
          char text[256] = "";
          // An element that is absent is skipped, so the vector gets four values for a device with
          // a state but two, the link and the error, for one without.
          if (node->GetElementText(name, text, sizeof text) == 0) values->push_back(text);
        }
        return 0;
      }
      LONG WriteXML(TWLXML::COutputNode*) override { return 0; }
    };
    std::vector<std::string> values;
    LONG ReadXML(TWLXML::CInputNode* node) override {
      CDevice device;
      device.values = &values;
      // The body is empty because ReadChildObject calls the child's ReadXML, which does the
      // collecting. The first index without a child ends the loop.
      for (int index = 0; node->ReadChildObject("Device", &device, index) == 0; ++index) {
      }
      return 0;
    }
    LONG WriteXML(TWLXML::COutputNode*) override { return 0; }
  } read;
  std::unique_ptr<TWLXML::CReadDoc> document(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(document->Open(file.string().c_str()), 0);
  ASSERT_EQ(document->GetRootNode("DeviceList", &read), 0);
  // The reader gives its texts in the single-byte code page: the UTF-8 "é" is one character.
  EXPECT_EQ(read.values, (std::vector<std::string>{"/dev/usb/1-1", "TWL83plus", "0831234", "/tmp/IST1.tmp",
                                                   "/dev/usb/1-2", "Unable to obtain instrument state.",
                                                   "/dev/usb/1-3", "TW&L<97>", "it's \"9\"",
                                                   "/tmp/caf\xe9/IST2.tmp"}));
}

// The list is one instance shared by the whole process, so it is cleared before and after each
// test; otherwise paths would leak from one test into the next.
class RecentUploads : public ::testing::Test {
 protected:
  void SetUp() override { CMostRecentUploads::Instance().Clear(); }
  void TearDown() override { CMostRecentUploads::Instance().Clear(); }
  CMostRecentUploads& list = CMostRecentUploads::Instance();
};

// Paths are compared without regard to letter case, and the newer spelling replaces the older one
// at the end of the list, which runs from oldest to newest.
TEST_F(RecentUploads, APathOfAnotherCaseMovesToTheNewestPlaceAndTheTwentyFirstDropsTheOldest) {
  list.Add("/data/A.XML");
  list.Add("/data/b.xml");
  list.Add("/data/a.xml");
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/data/b.xml", "/data/a.xml"}));
  // Two paths and 19 more make 21, one over the limit of 20, so b.xml, the oldest, goes and a.xml
  // becomes the first.
  for (int i = 0; i < 19; ++i) list.Add("/data/" + std::to_string(i) + ".xml");
  const std::vector<std::string> paths = list.Paths();
  ASSERT_EQ(paths.size(), 20u);
  EXPECT_EQ(paths.front(), "/data/a.xml");
  EXPECT_EQ(paths.back(), "/data/18.xml");
  // The file round-trips.
  const std::string file = (tw::testing::SandboxDir() / "TWL97_MostRecentUploads.xml").string();
  ASSERT_EQ(list.Save(file), 0);
  // Emptied first, so that the paths compared below can have come only from the file.
  list.Clear();
  ASSERT_EQ(list.Load(file), 0);
  EXPECT_EQ(list.Paths(), paths);
}

TEST_F(RecentUploads, TheFilesIndicesDoNotNeedToFollowOneAnother) {
  const fs::path file = tw::testing::WriteFile(
      tw::testing::SandboxDir() / "recent.xml",
      "<?xml version=\"1.0\"?>\r\n<MostRecentUploads>\r\n\t<File index=\"0\">/d/one.xml</File>\r\n"
      "\t<File index=\"1\">/d/two.xml</File>\r\n\t<File index=\"3\">/d/four.xml</File>\r\n</MostRecentUploads>\r\n");
  ASSERT_EQ(list.Load(file.string()), 0);
  // A gap in the indices does not fail the load, but reading ends there: 0 and 1 are taken, 2 is
  // absent, and the file at 3 is left out.
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/d/one.xml", "/d/two.xml"}));
  // A file that does not exist gives a non-zero result.
  EXPECT_NE(list.Load((tw::testing::SandboxDir() / "none.xml").string()), 0);
}

// The last page is counted from 0 in pages of 512 bytes, and a few bytes over do not open another
// page: 1030 is 1024 + 6 and stays at page 1, 1031 is 1024 + 7 and reaches page 2. The iterations
// follow the bytes and not the pages, fitting the base-2 logarithm rounded up, plus one: 1000
// gives 10 + 1 = 11.
TEST(RangeSearch, PagesAndIterationsOfAMemory) {
  struct {
    int bytes, lastPage, iterations;
  } cases[] = {
      {512, 0, 10}, {1000, 1, 11}, {1031, 2, 12}, {1030, 1, 12}, {512000, 999, 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastPageOf(c.bytes), c.lastPage) << c.bytes;
    EXPECT_EQ(SearchIterationsFor(c.bytes), c.iterations) << c.bytes;
  }
  // By time at two samples a second (interval 0): 100 samples span 50 s.
  PageInfoForBinarySearch page;
  // An interval of 0 stands for half a second and not for no time, so this page runs from 1000 to
  // about 1050: 999 lies before it, 1049 inside and 1051 behind.
  page.sampleInterval = 0;
  page.firstTime = 1000;
  page.count = 100;
  EXPECT_EQ(ComparePage(true, page, 999), PAGE_TARGET_BEFORE);
  EXPECT_EQ(ComparePage(true, page, 1049), PAGE_TARGET_INSIDE);
  EXPECT_EQ(ComparePage(true, page, 1051), PAGE_TARGET_BEHIND);
  // An interval beyond the longest one marks the page as bad, even for a target that was inside it
  // a moment ago.
  page.sampleInterval = kLongestSampleInterval + 1;
  EXPECT_EQ(ComparePage(true, page, 1049), PAGE_BAD);
}

// The upload's percentages: each whole one posted once, at the byte that
// reaches it, as the byte count times 100 over the expected count gives it,
// past 100 too.
TEST(UploadProgress, EachWholePercentageIsPostedOnceAtTheByteThatReachesIt) {
  // With 1000 a percentage takes ten bytes, with 2548 an uneven 25 or 26. With 7 each byte jumps
  // over several, giving 14, 28, 42 and so on, and the ones jumped over are not posted. With 1 the
  // first byte is already 100.
  for (const int expected : {1000, 7, 2548, 1}) {
    SCOPED_TRACE(expected);
    CRecordingWindow window;
    std::vector<LPARAM> posted;
    window.onMessage = [&](UINT message, WPARAM index, LPARAM percent) {
      if (message != WM_USB_PROGRESS) return;
      EXPECT_EQ(index, 3u);
      posted.push_back(percent);
    };
    CUploadProgress progress(window.GetSafeHwnd(), expected, 3);
    std::vector<LPARAM> wanted;
    std::vector<int> lastAfter;
    // Runs about a tenth past the expected count, so 1000 goes on to byte 1101 and 110 percent.
    for (long long count = 1; count <= expected + expected / 10 + 1; ++count) {
      progress.OnProgress();
      const int percent = static_cast<int>(count * 100 / expected);
      // Zero is never the first percentage posted; after that a value is wanted when it differs
      // from the one before.
      if (wanted.empty() ? percent != 0 : percent != wanted.back()) wanted.push_back(percent);
      // The last percentage must be right straight after each byte, before any posted message has
      // been pumped.
      ASSERT_EQ(progress.GetLastPercent(), wanted.empty() ? 0 : static_cast<int>(wanted.back())) << count;
    }
    // Posted messages reach the window's handler only while it is pumped, so the comparison of
    // values and order waits until enough have arrived.
    ASSERT_TRUE(window.PumpUntil([&] { return posted.size() >= wanted.size(); }));
    EXPECT_EQ(posted, wanted);
  }
}

}  // namespace
}  // namespace usbtest
