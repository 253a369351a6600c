// The upload options through the headless driver: the save dialog, then the
// sheet of the options page and the header form page, on a copy of the
// parameters of an instrument of each family, without an instrument.
#include <filesystem>
#include <string>
#include <vector>

#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "platform/config/SensorKinds.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/tests/Portalk232Harness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;
using Page = PT95::CUploadPropertyPage;

// A fixture that works the options sheet on hand-filled parameters, so no program or instrument is
// started here. A test fills `parameters` through Reported, queues the answers the driver will
// give, and then runs ShowUploadOptions, which returns the id of the button that ended the sheet.
// What the user chose is read back from `parameters`, `form` and the stored keys after that
// return.
class UploadOptions : public Portalk232Test {
 protected:
  // The parameters an instrument of `deviceType` with 2200 bytes in `profiles` casts reported.
  void Reported(const char* deviceType, int profiles, int selection = 0) {
    // Initialize comes first, so that a test calling Reported again for another device type starts
    // from fresh parameters, not from the choices the previous sheet left in them.
    parameters.Initialize(nullptr);
    parameters.SetDeviceType(deviceType);
    parameters.SetSerialNumber("01694711");
    // The figures agree with each other: 200 samples of 11 bytes are 2200 bytes. The tests expect
    // them literally in the memory summary, and 200 again as the default scan count, so a change
    // here has to be made there too.
    parameters.m_nBytes = 2200;
    parameters.m_nSamples = 200;
    parameters.m_nSamplesFree = 762400;
    parameters.m_nSampleLength = 11;
    parameters.m_nProfiles = profiles;
    parameters.m_nBytesFree = 9999;
    // The selection the sheet is asked to open on. The page may fall back to another one when the
    // memory has no casts.
    parameters.m_nSelection = selection;
  }
  // The save dialog answered with `path`, the sheet worked by `sheet`; the result.
  int Show(const std::string& path, std::function<void(HWND)> sheet) {
    // Both answers have to be queued before the call, because ShowUploadOptions asks for the file
    // and then runs the sheet before it returns. `sheet` therefore works on an open window and has
    // to finish by clicking a button that closes it.
    driver.AnswerFileDialog(path);
    driver.OnDialog("Upload Data", std::move(sheet));
    return PT95::ShowUploadOptions(parameters, form, nullptr);
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  static void Touch(const std::string& path) { tw::testing::WriteFile(path, "x"); }

  // ShowUploadOptions changes these two in place. They live as long as the test, so a second sheet
  // in the same test sees what the first one left unless Reported is called in between.
  TWTerminal::CUploadParameters parameters;
  CV2004::SHeaderForm form;
};

TEST_F(UploadOptions, WithoutProfilesThePageOpensOnASingleFileWithTheCastChoicesDisabled) {
  for (const char* type : {"TWL69plus", "TWL95"}) {
    SCOPED_TRACE(type);
    // A cast range is requested although there are 0 casts. The page has to open on the first
    // selection instead, and this request is also the value that must still stand after Cancel.
    Reported(type, 0, TWTerminal::UPLOAD_CAST_RANGE);
    EXPECT_EQ(Show(Path("a.xml"),
                   [&](HWND d) {
                     EXPECT_EQ(TestDriver::CheckState(d, Page::IDC_SELECTION_FIRST), BST_CHECKED);
                     // The choices at offsets 1, 2 and 5 depend on casts: all casts, a range of
                     // casts and one cast. Offset 3, the scan range, needs none, so it stays
                     // enabled except for the TWL95.
                     for (int i : {1, 2, 5}) EXPECT_FALSE(TestDriver::IsEnabled(d, Page::IDC_SELECTION_FIRST + i)) << i;
                     EXPECT_EQ(TestDriver::IsEnabled(d, Page::IDC_SELECTION_FIRST + 3), std::string(type) != "TWL95");
                     EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_SELECTION_FIRST + 4)) << "by address: engineers only";
                     EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_RANGE_GROUP));
                     EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_FIRST));
                     EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_COUNT));
                     EXPECT_EQ(TestDriver::Text(d, Page::IDC_PATH), Path("a.xml"));
                     EXPECT_EQ(TestDriver::Text(d, Page::IDC_BLOCK_SIZE), "100000");
                     EXPECT_EQ(TestDriver::CheckState(d, Page::IDC_BINARY), BST_CHECKED) << "key 36's default";
                     EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_CANCEL));
                   }),
              static_cast<int>(PT95::IDC_SHEET_CANCEL));
    // The page showed the first selection, yet the parameters still hold the cast range: the
    // fallback is the page's own state and reaches the parameters on Upload, not on Cancel.
    EXPECT_EQ(parameters.m_nSelection, TWTerminal::UPLOAD_CAST_RANGE) << "Cancel takes nothing";
  }
  // The folder of the chosen file is remembered with a closing slash although both sheets were
  // cancelled, so it does not depend on an upload being started.
  EXPECT_EQ(Key(TWTerminal::KEY_UPLOAD_PATH), tw::testing::SandboxDir().string() + "/");
}

TEST_F(UploadOptions, TheMemorySummaryAndTheRangeOfEachSelection) {
  Reported("TWL69plus", 3);
  // One row for each selection that shows a range, with the texts and states expected after its
  // button is clicked. A null `count` or `countValue` means that the control is hidden; its
  // enabled flag is then expected to be false as well.
  struct SRow {
    int selection;
    const char* group;
    const char* first;
    const char* count;  // null: hidden
    const char* firstValue;
    const char* countValue;
    bool firstEnabled, countEnabled;
  } rows[] = {
      {1, "Profile range", "Beginning with cast #", "Number of casts to upload", "1", "3", false, false},
      {2, "Profile range", "Beginning with cast #", "Number of casts to upload", "1", "3", true, true},
      {3, "Scan range", "Beginning with scan #", "Number of scans to upload", "1", "200", true, true},
      {5, "Profile", "Cast #", nullptr, "1", nullptr, true, false},
  };
  EXPECT_EQ(Show(Path("a.xml"),
                 [&](HWND d) {
                   // Names and values in two columns, whatever the tabs between them.
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_MEMORY_SUMMARY),
                             "Bytes\nSamples\nSamplesFree\nSampleLength\nProfiles");
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_MEMORY_SUMMARY_VALUES), "2200\n200\n762400\n11\n3");
                   // The rows run on one open sheet, so each also tests the change from the row
                   // before. Going from 3 to 5, for example, has to hide a count that was visible,
                   // and going from 2 to 3 has to change the default count from 3 casts to 200
                   // scans.
                   for (const SRow& row : rows) {
                     SCOPED_TRACE(row.selection);
                     EXPECT_TRUE(driver.Click(d, Page::IDC_SELECTION_FIRST + row.selection));
                     EXPECT_EQ(TestDriver::Text(d, Page::IDC_RANGE_GROUP), row.group);
                     EXPECT_EQ(TestDriver::Text(d, Page::IDC_FIRST_LABEL), row.first);
                     EXPECT_EQ(TestDriver::IsVisible(d, Page::IDC_COUNT_LABEL), row.count != nullptr);
                     if (row.count) {
                       EXPECT_EQ(TestDriver::Text(d, Page::IDC_COUNT_LABEL), row.count);
                     }
                     EXPECT_EQ(TestDriver::Text(d, Page::IDC_FIRST), row.firstValue);
                     EXPECT_EQ(TestDriver::IsEnabled(d, Page::IDC_FIRST), row.firstEnabled);
                     EXPECT_EQ(TestDriver::IsVisible(d, Page::IDC_COUNT), row.countValue != nullptr);
                     if (row.countValue) {
                       EXPECT_EQ(TestDriver::Text(d, Page::IDC_COUNT), row.countValue);
                     }
                     EXPECT_EQ(TestDriver::IsEnabled(d, Page::IDC_COUNT), row.countEnabled);
                   }
                   // A range typed is kept for its selection while another is shown.
                   EXPECT_TRUE(driver.Click(d, Page::IDC_SELECTION_FIRST + 2));
                   // Differs from the defaults 1 and 3 in both fields, so a page that refilled the
                   // defaults on the way back from the scan range would be noticed. Cast 2 with a
                   // count of 1 lies within the 3 reported casts.
                   EXPECT_TRUE(driver.SetText(d, Page::IDC_FIRST, "2"));
                   EXPECT_TRUE(driver.SetText(d, Page::IDC_COUNT, "1"));
                   EXPECT_TRUE(driver.Click(d, Page::IDC_SELECTION_FIRST + 3));
                   EXPECT_TRUE(driver.Click(d, Page::IDC_SELECTION_FIRST + 2));
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_FIRST), "2");
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_COUNT), "1");
                   EXPECT_TRUE(driver.Click(d, Page::IDC_TEXT));
                   EXPECT_TRUE(driver.SetText(d, Page::IDC_BLOCK_SIZE, "4096"));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                 }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  EXPECT_EQ(parameters.m_nSelection, TWTerminal::UPLOAD_CAST_RANGE);
  EXPECT_EQ(parameters.m_nFirstCast, 2);
  EXPECT_EQ(parameters.m_nNumberOfCasts, 1);
  EXPECT_EQ(parameters.m_nBlockSize, 4096);
  // Text is upload type 0. The same choice is written to the format key, so it outlasts this
  // sheet, whereas the binary format is what the page shows when nothing was stored.
  EXPECT_EQ(parameters.m_nUploadType, 0);
  EXPECT_EQ(std::string(parameters.GetOutputPath()), Path("a.xml"));
  EXPECT_EQ(Key(TWTerminal::KEY_UPLOAD_FORMAT), "0");
}

TEST_F(UploadOptions, UploadWithAnEmptyPathAsksForAFileAndTheSheetStaysOpen) {
  Reported("TWL69plus", 3);
  driver.AnswerBox("Upload Options", "Please select a file.", IDOK);
  EXPECT_EQ(Show(Path("a.xml"),
                 [&](HWND d) {
                   EXPECT_TRUE(driver.SetText(d, Page::IDC_PATH, ""));
                   // A second file answer, queued while the sheet is open: the one Show queued was
                   // used up by the save dialog before the sheet. It has to be in place before the
                   // click, which brings up the message box and then the file dialog before it
                   // returns.
                   driver.AnswerFileDialog(Path("chosen.xml"));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                   // A failed ASSERT in a handler leaves the handler, not the test, so here it
                   // keeps the following lines from working on a window that is gone.
                   ASSERT_TRUE(IsWindow(d));
                   EXPECT_TRUE(IsWindowVisible(d)) << "the sheet stays open";
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_PATH), Path("chosen.xml"));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                 }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  // Exactly one box: the second click finds the path filled in and goes through without asking.
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(driver.Boxes()[0].text, "Please select a file.");
  EXPECT_EQ(std::string(parameters.GetOutputPath()), Path("chosen.xml"));
}

TEST_F(UploadOptions, TheSaveDialogCancelledShowsNoSheet) {
  Reported("TWL69plus", 3);
  driver.CancelFileDialog();
  // Called directly, since Show would queue a file name as the answer. The result 2 is the value
  // of IDCANCEL, returned here without any sheet having been opened.
  EXPECT_EQ(PT95::ShowUploadOptions(parameters, form, nullptr), 2);
  EXPECT_TRUE(driver.Dialogs().empty());
}

// What a conversion of the family makes beside the data file is asked about too.
TEST_F(UploadOptions, TheFilesAnUploadWouldReplaceAreAskedAboutByFamily) {
  // Each case puts two files in place, because two or more bring up the list dialog while a single
  // one brings up a plain box. For the TWL81SM-RS232 the data file itself is absent, so the
  // question arises from the converted files alone.
  struct SCase {
    const char* deviceType;
    std::vector<std::string> existing;
  } cases[] = {
      {"TWL81SM-RS232", {"m.hex", "m.xmlcon"}},
      {"TWL69plus", {"m.xml", "m.hex"}},
      {"TWL Glider Payload CTD", {"m.xml", "m.xmlcon"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.deviceType);
    // The cases share the name m.xml, so a file left from the case before, such as its m.xmlcon,
    // would blur what this family is asked about.
    fs::remove_all(tw::testing::SandboxDir() / "out");
    fs::create_directories(tw::testing::SandboxDir() / "out");
    for (const std::string& name : c.existing) Touch(Path("out/" + name));
    Reported(c.deviceType, 3);
    int asked = 0;
    EXPECT_EQ(Show(Path("out/m.xml"),
                   [&](HWND d) {
                     // No first: the sheet stays open.
                     driver.OnDialog("Upload Data", [&](HWND q) {
                       // The query has the same title as the sheet, so its handler is queued from
                       // inside the sheet's handler, just before the click that raises it. Queued
                       // any earlier, it could be taken for the sheet's.
                       ++asked;
                       const std::string list =
                           TestDriver::Text(q, TWTerminal::CQueryOverwriteMultipleFilesDialog::kListId);
                       for (const std::string& name : c.existing)
                         EXPECT_NE(list.find(Path("out/" + name)), std::string::npos) << list;
                       EXPECT_TRUE(driver.Click(q, IDNO));
                     });
                     EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                     ASSERT_TRUE(IsWindow(d));
                     driver.OnDialog("Upload Data", [&](HWND q) {
                       ++asked;
                       EXPECT_TRUE(driver.Click(q, IDYES));
                     });
                     EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                   }),
              static_cast<int>(PT95::IDC_SHEET_UPLOAD));
    // One query answered No and one answered Yes: a refusal is not remembered, and the next Upload
    // click asks again.
    EXPECT_EQ(asked, 2);
  }
  // One file: a box.
  fs::remove_all(tw::testing::SandboxDir() / "out");
  Touch(Path("out/one.hex"));
  Reported("TWL69plus", 3);
  // The box names one.hex although the user chose one.xml, since the file at risk is the one the
  // conversion would write.
  driver.AnswerBox("Portalk232 Upload", "Overwrite " + Path("out/one.hex") + "?", IDOK);
  EXPECT_EQ(Show(Path("out/one.xml"), [&](HWND d) { EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD)); }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  // Every cast's file when the casts go to files of their own.
  fs::remove_all(tw::testing::SandboxDir() / "out");
  Touch(Path("out/c_0002.xml"));
  Touch(Path("out/c_0003.hex"));
  // Both handlers answer to the title "Upload Data" and are used in the order they are queued: the
  // sheet first, then the overwrite query. Show would add its own sheet handler behind them, so
  // the function is called directly below.
  driver.OnDialog("Upload Data", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, Page::IDC_SELECTION_FIRST + 1));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
  });
  driver.OnDialog("Upload Data", [&](HWND q) {
    const std::string list = TestDriver::Text(q, TWTerminal::CQueryOverwriteMultipleFilesDialog::kListId);
    // The names come from the chosen c.xml, an underscore and the cast number in four digits, so
    // cast 2 gives c_0002.xml and cast 3 gives c_0003.hex. The parameters still report 3 casts
    // from the one-file case.
    EXPECT_NE(list.find("c_0002.xml"), std::string::npos) << list;
    EXPECT_NE(list.find("c_0003.hex"), std::string::npos) << list;
    EXPECT_TRUE(driver.Click(q, IDYES));
  });
  driver.AnswerFileDialog(Path("out/c.xml"));
  EXPECT_EQ(PT95::ShowUploadOptions(parameters, form, nullptr), static_cast<int>(PT95::IDC_SHEET_UPLOAD));
}

TEST_F(UploadOptions, APayloadCtdWithItsOxygenSensorShowsTheOxygenChoices) {
  Reported("TWL Glider Payload CTD", 3);
  COxTWL_F_Sensor sensor;
  parameters.SetOxygenSensor(&sensor);
  ASSERT_NE(parameters.GetOxygenSensor(), nullptr);
  EXPECT_EQ(Show(Path("p.xml"),
                 [&](HWND d) {
                   // The oxygen choices take the place of the upload rate in the same group box,
                   // so the group's title changes while the rate list and its note disappear.
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_BAUD_GROUP), "Oxygen frequency");
                   EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_BAUD));
                   EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_NOTE));
                   EXPECT_EQ(TestDriver::CheckState(d, Page::IDC_HYSTERESIS), BST_CHECKED);
                   EXPECT_TRUE(TestDriver::IsVisible(d, Page::IDC_COEFFICIENTS));
                   // The box starts checked, so this click clears it. The coefficients go with it,
                   // and the 0 read after Upload comes from this click.
                   EXPECT_TRUE(driver.Click(d, Page::IDC_HYSTERESIS));
                   EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_COEFFICIENTS));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                 }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  EXPECT_EQ(parameters.m_bApplyHysteresisCorrection, 0);
  // Without the sensor the oxygen choices are hidden and the rate list stands disabled.
  Reported("TWL69plus", 3);
  EXPECT_EQ(Show(Path("q.xml"),
                 [&](HWND d) {
                   EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_HYSTERESIS));
                   EXPECT_FALSE(TestDriver::IsVisible(d, Page::IDC_COEFFICIENTS));
                   EXPECT_TRUE(TestDriver::IsVisible(d, Page::IDC_BAUD));
                   EXPECT_FALSE(TestDriver::IsEnabled(d, Page::IDC_BAUD));
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_NOTE), "Not applicable unless device type = TWL95.");
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_CANCEL));
                 }),
            static_cast<int>(PT95::IDC_SHEET_CANCEL));
}

TEST_F(UploadOptions, ATwl95ChoosesItsUploadRateFromTheTenRatesWith115200Selected) {
  Reported("TWL95", 0);
  EXPECT_EQ(Show(Path("t.xml"),
                 [&](HWND d) {
                   // This family has a summary of its own, with BytesFree and without the sample
                   // length and the casts, which is why Reported fills in both kinds of free
                   // space.
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_MEMORY_SUMMARY), "Bytes\nBytesFree\nSamples");
                   EXPECT_EQ(TestDriver::Text(d, Page::IDC_MEMORY_SUMMARY_VALUES), "2200\n9999\n200");
                   const std::vector<std::string> rates = {"600",   "1200",  "2400",  "4800",  "9600",
                                                           "19200", "33600", "38400", "57600", "115200"};
                   EXPECT_EQ(TestDriver::Items(d, Page::IDC_BAUD), rates);
                   // The index counts from 0, so 9 is the last of the ten rates, 115200. The
                   // handler picks nothing, and Upload has to carry this preselected rate into the
                   // parameters.
                   EXPECT_EQ(TestDriver::Selection(d, Page::IDC_BAUD), 9);
                   EXPECT_TRUE(TestDriver::IsEnabled(d, Page::IDC_BAUD));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                 }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  EXPECT_EQ(parameters.m_nUploadBaudRate, 115200);
}

// The sheet: its own three buttons across the page's width, the standard ones
// hidden; the header form's page second.
TEST_F(UploadOptions, TheSheetsButtonsAndItsHeaderFormPage) {
  Reported("TWL69plus", 3);
  // Starts from a choice other than 0, so the 0 expected at the end can come only from the combo
  // box on the second page.
  form.m_nHeaderChoice = 1;
  EXPECT_EQ(Show(Path("a.xml"),
                 [&](HWND d) {
                   for (int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)})
                     EXPECT_FALSE(TestDriver::IsVisible(d, id)) << id;
                   RECT help{}, upload{}, cancel{};
                   GetWindowRect(TestDriver::Control(d, PT95::IDC_SHEET_HELP), &help);
                   GetWindowRect(TestDriver::Control(d, PT95::IDC_SHEET_UPLOAD), &upload);
                   GetWindowRect(TestDriver::Control(d, PT95::IDC_SHEET_CANCEL), &cancel);
                   EXPECT_EQ(TestDriver::Text(d, PT95::IDC_SHEET_UPLOAD), "Upload");
                   // GetWindowRect gives screen coordinates whose right edge lies just outside the
                   // window, so the difference is the plain gap between two neighbours: 6 pixels,
                   // in the order Help, Upload, Cancel.
                   EXPECT_EQ(upload.left - help.right, 6);
                   EXPECT_EQ(cancel.left - upload.right, 6);
                   EXPECT_EQ(help.right - help.left, upload.right - upload.left);
                   EXPECT_EQ(help.top, cancel.top);
                   // The header form: no header from now on.
                   EXPECT_TRUE(driver.SelectTab(d, 1));
                   EXPECT_TRUE(driver.SelectCombo(d, CV2004::IDC_HEADER_CHOICE, "Don't Include Header Information in File"));
                   EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
                 }),
            static_cast<int>(PT95::IDC_SHEET_UPLOAD));
  EXPECT_EQ(form.m_nHeaderChoice, 0);
}

}  // namespace
}  // namespace p232test
