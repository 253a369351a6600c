// The upload framework: the factory's table, the .hex header, the numbered
// paths, the upload dialogs and the progress window, and a small upload of
// the tests' own through the controller against the simulated sampler stack,
// failing at each stage and succeeding: the user is told how it ended, and
// a file stands under the chosen name only when the upload ended well.
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/mfc/Clipboard.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/RecentFiles.h"
#include "terminals/autofire/UploadCTD.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminals/autofire/UploadParametersDialog.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

// ---- the factory

TEST(UploadFactory, EachConfigurationAndDeviceHasItsClassOrNone) {
  using C = EUploadClass;
  struct SRow {
    int type;
    C fireLog, ctd;
  } rows[] = {
      {kHoldfast2plus, C::kUploadHoldfast, C::kNone}, {kAFM69, C::kUploadFC, C::kUpload69},
      {kAFM69plus, C::kUploadFC, C::kUpload69plus},   {kAFM72, C::kUploadFC, C::kUpload72_cast},
      {kAFM91, C::kUploadFC, C::kNone},               {kAFMNoCTD, C::kUploadFC, C::kNone},
      {kSipper69, C::kUploadFC, C::kUpload69},        {kSipper69plus, C::kUploadFC, C::kUpload69plus},
      {kSipper72, C::kUploadFC, C::kUpload72_cast},   {kSipper91, C::kUploadFC, C::kNone},
      {kSipperNoCTD, C::kUploadFC, C::kNone},         {kAFM69plusV2, C::kUploadFC, C::kUploadV2},
      {kSipper69plusV2, C::kUploadFC, C::kUploadV2},  {kAFM72plus, C::kUploadFC, C::kUpload72plus},
      {kSipper72plus, C::kUploadFC, C::kUpload72plus},
  };
  for (const SRow& row : rows) {
    std::unique_ptr<CSettings> settings(CSettings::Create(row.type));
    // Neutral values, so that the type alone decides: a single cast, firmware 1 and an upload rate
    // equal to the normal one. Changing any of them can select another class, as the checks after
    // the loop show.
    settings->m_UploadOption = UPLOAD_SINGLE_CAST;
    settings->m_FirmwareVersion = 1;
    settings->m_UploadBaudRate = settings->m_BaudRate;
    EXPECT_EQ(UploadClassFor(settings.get(), true), row.fireLog) << row.type;
    EXPECT_EQ(UploadClassFor(settings.get(), false), row.ctd) << row.type;
  }
  EXPECT_EQ(UploadClassFor(nullptr, false), C::kUploadV2) << "no settings: the TWL 69plus V2 type";

  std::unique_ptr<CSettings> twl69(CSettings::Create(kAFM69));
  // A difference of 1 is enough; the rates are compared for equality, not for which is the faster.
  twl69->m_UploadBaudRate = twl69->m_BaudRate + 1;
  EXPECT_EQ(UploadClassFor(twl69.get(), false), C::kUpload69_BaudSwitch);

  std::unique_ptr<CSettings> twl72(CSettings::Create(kSipper72));
  // With firmware 1, options 0 and 2 give the cast class, 3 and 4 the scans class, and 5 and -1
  // none. With firmware 0, option 1 gives the scans class.
  const struct {
    int option, firmware;
    C expected;
  } options[] = {{0, 1, C::kUpload72_cast}, {2, 1, C::kUpload72_cast}, {3, 1, C::kUpload72_scans},
                 {4, 1, C::kUpload72_scans}, {1, 0, C::kUpload72_scans}, {5, 1, C::kNone}, {-1, 1, C::kNone}};
  for (const auto& o : options) {
    twl72->m_UploadOption = o.option;
    twl72->m_FirmwareVersion = o.firmware;
    EXPECT_EQ(UploadClassFor(twl72.get(), false), o.expected) << o.option << " " << o.firmware;
  }
}

TEST(UploadFactory, ACombinationWithoutAWorkerSaysWhy) {
  const struct {
    int type;
    bool fireLog;
    const char* reason;
  } rows[] = {
      {kAFMNoCTD, false,
       "The configuration 'AFM with No CTD' has no CTD to upload from. Connect to the AFM to upload its fire log."},
      {kSipper91, false,
       "The configuration 'TWL 96 Sipper with TWL 91' has no upload from the TWL 91. Connect to the TWL 96 Sipper to upload."},
      {kHoldfast2plus, false,
       "The configuration 'TWL 67plus V2 Holdfast with TWL 2plus' has no upload from the TWL 2plus. Connect to the "
       "TWL 67plus V2 Holdfast to upload."},
  };
  for (const auto& row : rows) {
    std::unique_ptr<CSettings> settings(CSettings::Create(row.type));
    std::string refusal;
    // A null worker comes with a reason for the user, which names the configuration and, where
    // there is one, the connection that can upload.
    EXPECT_EQ(CreateUpload(settings.get(), row.fireLog, &refusal), nullptr);
    EXPECT_EQ(refusal, row.reason);
  }
  std::unique_ptr<CSettings> twl72(CSettings::Create(kAFM72));
  // This configuration does have a CTD upload, so the reason has to name the option instead of the
  // instrument.
  twl72->m_UploadOption = 7;
  EXPECT_EQ(NoUploadReason(twl72.get(), false), "The configuration 'AFM with TWL 72' has no upload for its upload option 7.");
}

// ---- the names and the header

TEST(UploadFileNames, NumberedPathsTakeTheExtensionOfTheLastComponentOnly) {
  // The number is padded to three digits but never cut: 7 gives 007 and 1000 stays 1000. A dot
  // counts as the start of an extension only after the last slash or backslash and not as the
  // first character of the name, so run.v2 and .cast stay whole.
  const struct {
    const char* path;
    int number;
    const char* extension;
    const char* numbered;
  } rows[] = {
      {"/data/run.xml", 7, "XML", "/data/run007.XML"},  {"/data/run.v2/cast", 7, "hex", "/data/run.v2/cast007.hex"},
      {"C:\\run.v2\\cast", 12, "hex", "C:\\run.v2\\cast012.hex"}, {"/data/cast", 1, "hex", "/data/cast001.hex"},
      {".cast", 3, "hex", ".cast003.hex"},              {"/data/a.b.c.hex", 1000, "hex", "/data/a.b.c1000.hex"},
  };
  for (const auto& row : rows) {
    SUploadGetFileNames names;
    names.SetPath(row.path);
    EXPECT_EQ(names.GetNumberedPath(row.number, row.extension), row.numbered) << row.path;
  }
  SUploadGetFileNames names;
  names.SetPath("/data/A.XML");
  EXPECT_EQ(names.GetHexPath(), "/data/A.hex");
  EXPECT_EQ(names.GetNumberedXmlPath(2), "/data/A002.XML");
  // GetHexPath replaces .XML, but .dat stays and .hex is put after it.
  names.SetPath("/data/A.dat");
  EXPECT_EQ(names.GetHexPath(), "/data/A.dat.hex");
  // The path is held to 259 characters, MAX_PATH less its closing NUL; the rest of the 300 is cut
  // off.
  names.SetPath(std::string(300, 'x'));
  EXPECT_EQ(names.GetPath().size(), 259u);
}

TEST(UploadHeaderLines, StatusLinesMakeNoEmptyLinesAndATrailingLineEndGivesOneMark) {
  // The line ends before the first line and the doubled one in the middle give no line of their
  // own, but the one at the end gives the last, empty "* ".
  EXPECT_EQ(StatusLinesOf("\r\nTWL 69plus V 1.1\r\n\r\nvbatt = 12.1\r\n"),
            "* TWL 69plus V 1.1\r\n* vbatt = 12.1\r\n* \r\n");
  // The first character is dropped whatever it is, so "ds" leaves "s". The text does not end in a
  // line end, so its last line gets a CR LF and no empty mark follows.
  EXPECT_EQ(StatusLinesOf("ds\nmode = profile"), "* s\r\n* mode = profile\r\n");
  EXPECT_EQ(StatusLinesOf(""), "");
  EXPECT_EQ(StatusLinesOf("\r"), "* \r\n");
}

TEST(UploadHeaderLines, TitlesByConfiguration) {
  EXPECT_EQ(DataFileTitle(kHoldfast2plus), "* Tarnwell TWL67plus V2 Data File:\r\n");
  EXPECT_EQ(DataFileTitle(kSipper69), "* Tarnwell TWL 69 Data File:\r\n");
  EXPECT_EQ(DataFileTitle(kAFM91), "* Tarnwell TWL91 Data File:\r\n");
  EXPECT_EQ(DataFileTitle(kSipperNoCTD), "* Tarnwell AFMonly Data File:\r\n");
  EXPECT_EQ(DataFileTitle(kSipper69plusV2), "* Tarnwell TWL 69plus V2 Data File:\r\n");
  // An empty title is a valid answer, not a failure: the header then begins with its FileName
  // line.
  EXPECT_EQ(DataFileTitle(kAFM72plus), "");
  EXPECT_EQ(DataFileTitle(kSipper72plus), "");
  EXPECT_EQ(DataFileTitle(15), "");
}

// A CTD upload of the tests' own: wake the CTD, its status as the header's
// lines, the file question, the header, then "DH" as the data. `afterHeader`
// runs once the file is open.
class CSmallUpload : public CUploadCTD {
 public:
  using CUploadCTD::CUploadCTD;
  // The worker thread runs RunUpload and uses the members below, so it must have ended before they
  // are destroyed. Waiting in the base class's destructor would be too late.
  ~CSmallUpload() override { WaitForThread(); }
  // A test sets initialize to 0 to have the preparation refuse, in which case StartUpload starts
  // nothing.
  int InitializeUpload() override { return initialize; }
  int GetProgress() override { return progress; }
  int GetErrorCount() override { return errors; }
  using CUploadCTD::CopyStatusLines;
  using CUploadCTD::WriteDataFileHeader;

  int initialize = 1;
  // Atomic because the worker thread or a test sets the counts while the progress window reads
  // them on its timer.
  std::atomic<int> progress{0};
  std::atomic<int> errors{0};
  // Called on the worker's thread, so a hook must not wait for the window's thread.
  std::function<void(CSmallUpload&)> afterHeader;

 protected:
  // Runs on the worker's thread. Each step needs the one before it: the status reply supplies the
  // header's lines, the chosen name supplies the file, and the file must be open before data can
  // go into it. A return before FinishOutput leaves whatever was written under the .partial name.
  EUploadOutcome RunUpload() override {
    if (!m_pController->WakeUpInstrument(false)) return kUploadFailed;
    if (!SendCommandAndSaveReply("ds\r\n", 5000)) return kUploadFailed;
    // Takes the status out of the reply queue and keeps it for the header, before "DH" brings its
    // own reply into the same queue.
    CopyStatusLines();
    if (!AskFileNames()) return kUploadCancelled;
    const std::string path = fileNames.GetPath();
    // This opens dataFile under the .partial name. It also asks the header question when the
    // settings want it, and a Cancel there comes back as 0 and so as a failed upload.
    if (!WriteDataFileHeader(path, "* cast 1 to 3\r\n")) return kUploadFailed;
    // The path joins the recent files once its header is written, before any data has come.
    AddRecentUpload(path);
    // 100 is the size the progress is measured against, so a progress of 40 reads as 40 percent.
    AnnounceFile(100, fs::path(path).filename().string());
    if (afterHeader) afterHeader(*this);
    // The result is held back so that the queue is emptied either way; without an answer the bytes
    // taken from it are not written.
    const bool answered = SendCommandAndSaveReply("DH\r\n", 5000) != 0;
    std::string data;
    for (char c; m_ReplyQueue.GetBinary(c);) data += c;
    if (!answered || !WriteText(dataFile, data)) return kUploadFailed;
    HideProgress();
    // The file gets its final name here, so a failure at this last step makes an otherwise
    // complete upload a failed one.
    return FinishOutput(dataFile) ? kUploadSucceeded : kUploadFailed;
  }
};

class UploadHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (zone) oldZone = zone;
    // Remembered separately, because a TZ that was not set has to be removed again rather than set
    // to an empty text.
    hadZone = zone != nullptr;
    // In POSIX notation this is one hour ahead of UTC with no summer time, so local times do not
    // depend on the machine or the season.
    setenv("TZ", "CET-1", 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone) setenv("TZ", oldZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string oldZone;
  bool hadZone = false;
  tw::os::ManualClock clock;
};

TEST_F(UploadHeader, TheHexHeaderOnAFixedClockAndZone) {
  // The fields are year, month, day of the week, day, hour, minute, second and milliseconds: 5
  // March 2024, 23:04:05 UTC. One hour ahead is past midnight, so the header has to show 6 March
  // as the local date.
  SYSTEMTIME utc{2024, 3, 0, 5, 23, 4, 5, 0};
  clock.SetSystemTime(utc);
  std::unique_ptr<CSettings> settings(CSettings::Create(kAFM69plus));
  // Option 1 writes the form's prompts without asking; no dialog is answered in this test.
  settings->m_HeaderOptionCTD = 1;
  // Prompts 0 and 2 are set and 1 is not. The gap still gives an empty "** " line, while nothing
  // is written for the prompts after the last one set.
  settings->m_HeaderForm.SetPrompt(0, "Ship:");
  settings->m_HeaderForm.SetPrompt(2, "Station:");
  CSmallUpload upload(settings.get());
  // The reply is put straight into the queue, where a command would have left it, so no instrument
  // is needed.
  for (char c : std::string("\r\nTWL 69plus V 1.1  SERIAL NO. 4711\r\nmode = profile\r\n")) upload.m_ReplyQueue.Append(c);
  // The length of the lines made, marks and line ends included: 37 for the first, 18 for the
  // second and 4 for the empty last one.
  EXPECT_EQ(upload.CopyStatusLines(), 59);
  upload.serialNumberLines = "* Temperature SN = 4711\r\n* Conductivity SN = 4711\r\n";
  const std::string path = (tw::testing::SandboxDir() / "cast.hex").string();
  ASSERT_EQ(upload.WriteDataFileHeader(path, "* cast 1 05 Mar 2024 23:00:00 samples 1 to 900\r\n"), 1);
  EXPECT_FALSE(fs::exists(path)) << "the file has its name only when whole";
  // Finish gives the file its name, and the .partial is gone afterwards.
  ASSERT_TRUE(upload.dataFile.Finish());
  EXPECT_EQ(tw::testing::ReadFile(path),
            "* Tarnwell TWL 69plus Data File:\r\n"
            "* FileName = " + path + "\r\n"
            "* Software Version PortalkAF 2.1.4\r\n"
            "* Temperature SN = 4711\r\n"
            "* Conductivity SN = 4711\r\n"
            "* System UpLoad Time = Mar 06 2024 00:04:05 (localtime) = Mar 05 2024 23:04:05 (UTC)\r\n"
            "** Ship:\r\n"
            "** \r\n"
            "** Station:\r\n"
            "* TWL 69plus V 1.1  SERIAL NO. 4711\r\n"
            "* mode = profile\r\n"
            "* \r\n"
            "* cast 1 05 Mar 2024 23:00:00 samples 1 to 900\r\n"
            "\r\n*END*\r\n");
  EXPECT_FALSE(fs::exists(path + ".partial"));
}

TEST_F(UploadHeader, TheTwl72plusTypesHaveNoTitleAndAFileThatCannotBeMadeFails) {
  std::unique_ptr<CSettings> settings(CSettings::Create(kSipper72plus));
  settings->m_HeaderOptionCTD = 2;
  CSmallUpload upload(settings.get());
  const std::string path = (tw::testing::SandboxDir() / "cast.hex").string();
  ASSERT_EQ(upload.WriteDataFileHeader(path, ""), 1);
  // Abandon closes the file without giving it its name, so the text is read from the .partial.
  upload.dataFile.Abandon();
  EXPECT_EQ(tw::testing::ReadFile(path + ".partial").rfind("* FileName = ", 0), 0u);
  EXPECT_EQ(upload.WriteDataFileHeader((tw::testing::SandboxDir() / "no such folder" / "cast.hex").string(), ""), 0);
  // After the failure dataFile must not still be open on the file before it or on a half-made one.
  EXPECT_FALSE(upload.dataFile.IsOpen());
}

// ---- the dialogs

class UploadDialogs : public ::testing::Test {
 protected:
  // A box or dialog that no test has prepared an answer for is a failure, which is how the tests
  // show that no extra question was asked.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  // Windows a failed test left open would otherwise still be there for the next one.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  TestDriver driver;
};

TEST_F(UploadDialogs, TheParametersDialogTakesOnlyValuesWithinTheRange) {
  // A single cast: the latest offered, the second value hidden.
  SUploadSelection single{UPLOAD_SINGLE_CAST, 1, 5, 2};
  // first and last go in as the limits and come back as the choice. The result starts at 2, the
  // value for a cancel, so the 1 expected below must have been set by OK.
  driver.OnDialog("Select Single Cast to Upload", [&](HWND d) {
    using D = CUploadParametersDialog;
    EXPECT_EQ(TestDriver::Text(d, D::IDC_PROMPT), "Select cast number from 1 to 5.");
    EXPECT_EQ(TestDriver::Text(d, D::IDC_FIRST_LABEL), "Cast number to upload:");
    EXPECT_EQ(TestDriver::Text(d, D::IDC_FIRST), "5");
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_LAST));
    driver.AnswerBox("PortalkAF2", "Please select a cast number from 1 to 5.", IDOK);
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST, "7"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // The refusal leaves the dialog open, so the value can be corrected in the same window.
    EXPECT_TRUE(IsWindow(d));
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST, "3"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  RunUploadParametersDialog(single, nullptr);
  EXPECT_EQ(single.first, 3);
  // The hidden second value is not touched: last is still the upper limit and must not be read as
  // part of a single choice.
  EXPECT_EQ(single.last, 5);
  EXPECT_EQ(single.result, 1);

  // A range: each rule in its order, then a range accepted.
  const struct {
    int option;
    const char* title;
    const char *first, *last, *refusal;
  } refusals[] = {
      {UPLOAD_CAST_RANGE, "Select Cast Number Range to Upload", "0", "4",
       "The cast number must be greater than or equal to 1."},
      {UPLOAD_CAST_RANGE, "Select Cast Number Range to Upload", "4", "3",
       "First cast number must be less than or equal to second cast number."},
      {UPLOAD_SCAN_RANGE, "Select Scan Number Range to Upload", "2", "9",
       "The scan number must be less than or equal to 5."},
      {UPLOAD_SCAN_RANGE, "Select Scan Number Range to Upload", "x", "3", "Please enter an integer."},
  };
  // Each row breaks one rule and has one box answered. 4 to 3 has both values within 1 to 5 and
  // fails on their order alone; 2 to 9 is in order and fails on the upper limit.
  for (const auto& row : refusals) {
    SUploadSelection range{row.option, 1, 5, 2};
    driver.OnDialog(row.title, [&](HWND d) {
      using D = CUploadParametersDialog;
      EXPECT_EQ(TestDriver::Text(d, D::IDC_FIRST), "1");
      EXPECT_EQ(TestDriver::Text(d, D::IDC_LAST), "5");
      driver.AnswerBox("", row.refusal, IDOK);
      EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST, row.first));
      EXPECT_TRUE(driver.SetText(d, D::IDC_LAST, row.last));
      EXPECT_TRUE(driver.Click(d, IDOK));
      EXPECT_TRUE(IsWindow(d)) << row.refusal;
      // Equal ends are a valid range, here of a single cast or scan.
      EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST, "2"));
      EXPECT_TRUE(driver.SetText(d, D::IDC_LAST, "2"));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    RunUploadParametersDialog(range, nullptr);
    EXPECT_EQ(range.first, 2);
    EXPECT_EQ(range.last, 2);
    EXPECT_EQ(range.result, 1);
  }

  // "Cancel Upload" leaves the values.
  SUploadSelection cancelled{UPLOAD_CAST_RANGE, 1, 5, 0};
  // The 2 typed here is dropped with the dialog, and the result goes from 0 to 2.
  driver.OnDialog("Select Cast Number Range to Upload", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, CUploadParametersDialog::IDC_FIRST, "2"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  RunUploadParametersDialog(cancelled, nullptr);
  EXPECT_EQ(cancelled.first, 1);
  EXPECT_EQ(cancelled.result, 2);
}

TEST_F(UploadDialogs, TheMooredModeDialogGivesTheOptionAndARangeWithinTheMemory) {
  using D = CMooredModeWarningsDlg;
  SUploadSelection all{UPLOAD_SCAN_RANGE, 10, 900, 2};
  // The record asks for a scan range, yet the dialog opens on all data, and the option is
  // overwritten to match when OK is clicked.
  driver.OnDialog(D::kCaption, [&](HWND d) {
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_ALL_DATA), BST_CHECKED);
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_FIRST_SCAN));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_LAST_LABEL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  AskMooredModeUploadOption(nullptr, all);
  EXPECT_EQ(all.option, UPLOAD_ALL_DATA_SINGLE_FILE);
  EXPECT_EQ(all.result, 1);

  SUploadSelection range{UPLOAD_ALL_DATA_SINGLE_FILE, 10, 900, 2};
  driver.OnDialog(D::kCaption, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, D::IDC_SCAN_RANGE));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_FIRST_SCAN));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_FIRST_SCAN), "10");
    // The smallest scan is 10, so 9 is just outside. No box is answered in this dialog, so one
    // that appeared would fail the test.
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST_SCAN, "9"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(IsWindow(d)) << "first = smallest - 1 is refused, without a box";
    // 500 to 499 has both ends inside 10 to 900 and is refused for its order; 500 to 500 is then
    // accepted.
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST_SCAN, "500"));
    EXPECT_TRUE(driver.SetText(d, D::IDC_LAST_SCAN, "499"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(IsWindow(d));
    EXPECT_TRUE(driver.SetText(d, D::IDC_LAST_SCAN, "500"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  AskMooredModeUploadOption(nullptr, range);
  EXPECT_EQ(range.option, UPLOAD_SCAN_RANGE);
  EXPECT_EQ(range.first, 500);
  EXPECT_EQ(range.last, 500);
  EXPECT_EQ(range.result, 1);

  SUploadSelection cancelled{UPLOAD_ALL_DATA_SINGLE_FILE, 10, 900, 0};
  driver.OnDialog(D::kCaption, [&](HWND d) {
    // The range button was chosen and 20 typed, but after Cancel neither the option nor the first
    // scan has changed.
    EXPECT_TRUE(driver.Click(d, D::IDC_SCAN_RANGE));
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIRST_SCAN, "20"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  AskMooredModeUploadOption(nullptr, cancelled);
  EXPECT_EQ(cancelled.option, UPLOAD_ALL_DATA_SINGLE_FILE);
  EXPECT_EQ(cancelled.first, 10);
  EXPECT_EQ(cancelled.result, 2);
}

TEST_F(UploadDialogs, TheRecentFilesKeepTheFourNewestAndCopyNamesOrPaths) {
  const std::string ini = (tw::testing::SandboxDir() / "PortalkAF.ini").string();
  // The list belongs to the process and not to the test, so entries from earlier tests are cleared
  // first.
  ClearRecentUploads();
  for (const char* path : {"/data/cast1.hex", "/data/cast2.hex", "/data/CAST1.HEX", "/data/cast3.xml",
                           "/data/cast4.hex", "/data/run.v2/cast5"})
    AddRecentUpload(path, true, ini);
  // Six calls give five entries, and the repeated one moves to the newest end with its new
  // spelling, which leaves cast2 at the front. The list in memory is not held to four; after the
  // reload cast2 is the one missing.
  ASSERT_EQ(RecentUploads().size(), 5u) << "the same file in another case is one entry";
  EXPECT_EQ(RecentUploads().front()->path, "/data/cast2.hex");
  // A restart: the four newest, newest first in the dialog.
  ClearRecentUploads();
  LoadRecentUploads(ini);
  std::vector<std::string> shown;
  // A known text on the clipboard makes it visible when a button copies nothing.
  tw::mfc::SetClipboardBytes(CF_TEXT, "before");
  driver.OnDialog(CRecentFilesDlg::kCaption, [&](HWND d) {
    using D = CRecentFilesDlg;
    shown = TestDriver::Items(d, D::IDC_LIST);
    EXPECT_EQ(TestDriver::Selection(d, D::IDC_LIST), 0);
    EXPECT_NE(TestDriver::Text(d, D::IDC_NOTE).find("First, upload the .HEX or .XML file."), std::string::npos);
    EXPECT_TRUE(driver.Click(d, D::IDC_FILE_NAME_ONLY));
    EXPECT_EQ(tw::mfc::ClipboardBytes(CF_TEXT), "before") << "the newest has its dot in a folder";
    // Index 1 is the second newest, because the dialog lists the newest first.
    EXPECT_TRUE(driver.SelectList(d, D::IDC_LIST, {1}));
    EXPECT_TRUE(driver.Click(d, D::IDC_FILE_NAME_ONLY));
    EXPECT_EQ(tw::mfc::ClipboardBytes(CF_TEXT), "cast4");
    EXPECT_TRUE(driver.SelectList(d, D::IDC_LIST, {2}));
    EXPECT_TRUE(driver.Click(d, D::IDC_FULL_PATH));
    EXPECT_EQ(tw::mfc::ClipboardBytes(CF_TEXT), "/data/cast3.xml");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  ShowRecentUploadsDialog(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"/data/run.v2/cast5", "/data/cast4.hex", "/data/cast3.xml",
                                             "/data/CAST1.HEX"}));
  // Nothing in the list: nothing selected, and the buttons copy nothing.
  ClearRecentUploads();
  driver.OnDialog(CRecentFilesDlg::kCaption, [&](HWND d) {
    EXPECT_TRUE(TestDriver::Items(d, CRecentFilesDlg::IDC_LIST).empty());
    EXPECT_EQ(TestDriver::Selection(d, CRecentFilesDlg::IDC_LIST), -1);
    EXPECT_TRUE(driver.Click(d, CRecentFilesDlg::IDC_FULL_PATH));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  ShowRecentUploadsDialog(nullptr);
  // The clipboard still has the path copied in the dialog before, so the button did nothing with
  // an empty list.
  EXPECT_EQ(tw::mfc::ClipboardBytes(CF_TEXT), "/data/cast3.xml");
  EXPECT_EQ(FileNameWithoutExtension("C:\\data\\cast7.hex"), "cast7");
  // A name without an extension gives an empty text and not the name itself, which is why the
  // first click above copied nothing.
  EXPECT_EQ(FileNameWithoutExtension("/data/cast7"), "");
}

// ---- through the controller

class Uploads : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
    StartStack("AFM", "TWL69plus");
    // Option 0 has the header question asked during the upload, so each run that gets as far as
    // the header needs AnswerHeader first.
    StartController(kAFM69plus, [](CSettings& s) { s.m_HeaderOptionCTD = 0; });
    // The upload wakes the CTD over the connection, so no test may start one before it stands.
    RunUntil([&] { return controller->IsConnected(); });
    path = (tw::testing::SandboxDir() / "cast.hex").string();
  }
  void TearDown() override {
    ClearRecentUploads();
    ControllerTest::TearDown();
  }
  // The small upload started as the Upload command starts a worker; the
  // messages handled until its end has been told.
  CSmallUpload* Run(const std::function<void(CSmallUpload&)>& afterHeader = nullptr) {
    auto upload = std::make_unique<CSmallUpload>(frame.settings.get());
    // Taken before the move, after which the controller owns the upload. The tests use the pointer
    // to read results once the end has been told.
    CSmallUpload* started = upload.get();
    started->afterHeader = afterHeader;
    ended = false;
    // The pattern matches every way an upload can end, so endText tells which it was. It is queued
    // before the start, since a run may end quickly.
    driver.AnswerBox("PortalkAF2", "Upload *", [this](const std::string&, const std::string& text, UINT) {
      endText = text;
      // Set after the text, so whoever sees the flag also finds the text complete.
      ended = true;
      return IDOK;
    });
    controller->StartUpload(std::move(upload));
    RunUntil([&] { return ended.load(); });
    // The box may be answered before the controller has finished with the worker; another run
    // started then would find it busy.
    RunUntil([&] { return !controller->IsBusy(); });
    return started;
  }
  void AnswerHeader(bool ok) {
    driver.OnDialog("Header Information", [this, ok](HWND d) { EXPECT_TRUE(driver.Click(d, ok ? IDOK : IDCANCEL)); });
  }
  std::string path;
  std::atomic<bool> ended{false};
  std::string endText;
};

TEST_F(Uploads, AnUploadThatEndsWellLeavesOnlyTheFinalFileAndJoinsTheRecentFiles) {
  driver.AnswerFileDialog(path);
  AnswerHeader(true);
  CSmallUpload* upload = Run([](CSmallUpload& u) { u.progress = 40; });
  EXPECT_EQ(endText, "Upload complete.");
  ASSERT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial"));
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.rfind("* Tarnwell TWL 69plus Data File:\r\n* FileName = " + path + "\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n*END*\r\n"), std::string::npos);
  EXPECT_NE(text.find(" samples "), std::string::npos) << "the DH reply follows the header";
  // The worker is read here after its upload has ended, so the controller must not have destroyed
  // it yet.
  EXPECT_EQ(upload->fileNames.result, 1);
  ASSERT_EQ(RecentUploads().size(), 1u);
  EXPECT_EQ(RecentUploads().back()->path, path);
  EXPECT_EQ(CurrentUploadGUI(), nullptr) << "the progress window goes at the end";
}

TEST_F(Uploads, EachStageThatFailsTellsTheUserAndLeavesNoFileUnderItsName) {
  // Before the file: the header question cancelled.
  driver.AnswerFileDialog(path);
  // Cancelling this question makes WriteDataFileHeader fail before it creates the file. The end is
  // therefore told as failed, not cancelled, and there is no .partial either.
  AnswerHeader(false);
  Run();
  EXPECT_EQ(endText, "Upload failed - see error log.");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial"));

  // During it: the CTD falls silent before the data.
  driver.AnswerFileDialog(path);
  AnswerHeader(true);
  // The header is already in the .partial when the CTD goes silent, so "DH" gets no answer and the
  // file keeps what it has.
  Run([this](CSmallUpload&) { instrument->AddFault({tw::instruments::EFault::kSilence, 0}); });
  EXPECT_EQ(endText, "Upload failed - see error log.");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  EXPECT_NE(Log().find("what was uploaded is in '" + path + ".partial'"), std::string::npos) << Log();
}

TEST_F(Uploads, AFileThatCannotTakeItsNameAtTheEndFailsAndKeepsThePartial) {
  driver.AnswerFileDialog(path);
  AnswerHeader(true);
  // The directory appears after the .partial was opened, so the data is written in full and it is
  // the final renaming that fails.
  Run([this](CSmallUpload&) { fs::create_directory(path); });
  EXPECT_EQ(endText, "Upload failed - see error log.\n\n'" + path + "' cannot be completed: Is a directory");
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  EXPECT_NE(Log().find("Failed to complete '" + path + "'; what was uploaded is in '" + path + ".partial'."),
            std::string::npos)
      << Log();
}

TEST_F(Uploads, ACancelledFileQuestionOrProgressWindowEndsAsCancelled) {
  // No header answer is queued, because the upload ends at the file question before the header is
  // reached.
  driver.CancelFileDialog();
  Run();
  EXPECT_EQ(endText, "Upload cancelled.");
  // The progress window's Cancel while the data comes.
  driver.AnswerFileDialog(path);
  AnswerHeader(true);
  Run([this](CSmallUpload&) {
    // The silence keeps the worker waiting for "DH", so the Cancel reaches it in the middle of a
    // command. It is posted, not sent, because this hook runs on the worker's thread and must not
    // wait for the window's. RunUpload then returns a failure, yet the user is told of a cancel.
    instrument->AddFault({tw::instruments::EFault::kSilence, 0});
    ::PostMessage(CurrentUploadGUI()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(endText, "Upload cancelled.");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(Uploads, APreparationThatRefusesStartsNothingAndNoWorkerMeansABox) {
  auto upload = std::make_unique<CSmallUpload>(frame.settings.get());
  // With the preparation refused, the controller creates no progress window and does not become
  // busy.
  upload->initialize = 0;
  controller->StartUpload(std::move(upload));
  EXPECT_EQ(CurrentUploadGUI(), nullptr);
  EXPECT_FALSE(controller->IsBusy());
  // A configuration without a CTD has no upload from it: the Upload command says so.
  frame.settings.reset(CSettings::Create(kAFMNoCTD));
  controller->SetTarget(kTargetCtd);
  const char* reason =
      "The configuration 'AFM with No CTD' has no CTD to upload from. Connect to the AFM to upload its fire log.";
  // Queued before the command, because the box comes up inside SendMessage.
  driver.AnswerBox("PortalkAF2", reason, IDOK);
  controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
  EXPECT_NE(Log().find(reason), std::string::npos);
}

TEST_F(Uploads, TheProgressWindowShowsTheUploadsCountsAndHidesBetweenFiles) {
  using G = CUploadGUI;
  // Never started: it merely supplies the counts the window asks for. It has to outlive the
  // window, which is why DestroyUploadGUI is called before the test ends.
  CSmallUpload upload(frame.settings.get());
  upload.progress = 250;
  upload.errors = 2;
  CUploadGUI* gui = CreateUploadGUI(&upload, controller.get());
  ASSERT_NE(gui, nullptr);
  const HWND w = gui->GetSafeHwnd();
  // Creating the window does not show it; it appears when a file is announced.
  EXPECT_FALSE(::IsWindowVisible(w));
  ::SendMessage(w, WM_PTAF_UPLOAD_FILE, 1000, reinterpret_cast<LPARAM>("cast.hex"));
  EXPECT_TRUE(::IsWindowVisible(w));
  EXPECT_TRUE(gui->TimerRunning());
  EXPECT_EQ(TestDriver::Text(w, G::IDC_FILE_NAME), "cast.hex");
  // The timer writes the counts, so messages have to be handled until the text changes.
  RunUntil([&] { return TestDriver::Text(w, G::IDC_BYTES) == "250"; });
  // 250 of 1000 bytes, padded on the left to five characters.
  EXPECT_EQ(TestDriver::Text(w, G::IDC_PERCENT), " 25.0");
  EXPECT_EQ(TestDriver::Text(w, G::IDC_ERRORS), "2");
  auto* bar = static_cast<CProgressCtrl*>(gui->GetDlgItem(G::IDC_PROGRESS));
  EXPECT_EQ(bar->GetPos(), 25);
  // 1500 of 1000 gives 150.0 in the text, while the bar stops at its upper end of 100.
  upload.progress = 1500;
  RunUntil([&] { return TestDriver::Text(w, G::IDC_BYTES) == "1500"; });
  EXPECT_EQ(TestDriver::Text(w, G::IDC_PERCENT), "150.0") << "the text is not held at 100";
  EXPECT_EQ(bar->GetPos(), 100);
  // A file of no size keeps the text and the bar at 0.
  ::SendMessage(w, WM_PTAF_UPLOAD_FILE, 0, reinterpret_cast<LPARAM>("empty.hex"));
  upload.progress = 7;
  RunUntil([&] { return TestDriver::Text(w, G::IDC_BYTES) == "7"; });
  // With a size of 0 there is nothing to divide by, so the percentage is not written again and
  // still shows the last file's value.
  EXPECT_EQ(TestDriver::Text(w, G::IDC_PERCENT), "150.0");
  EXPECT_EQ(bar->GetPos(), 0);
  ::SendMessage(w, WM_PTAF_UPLOAD_FILE, 0, 0);
  // An announcement without a name marks the gap between files: the window hides, its timer stops
  // and the old percentage is cleared.
  EXPECT_FALSE(::IsWindowVisible(w));
  EXPECT_FALSE(gui->TimerRunning());
  EXPECT_EQ(TestDriver::Text(w, G::IDC_PERCENT), "");
  EXPECT_EQ(DestroyUploadGUI(), 1);
  // The second call finds no window and says so with 0, so calling it again does no harm.
  EXPECT_EQ(DestroyUploadGUI(), 0);
}

}  // namespace
}  // namespace autofire_test
