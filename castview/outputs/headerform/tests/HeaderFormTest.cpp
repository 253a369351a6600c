// The header form: its record and XML, the header lines it makes, the
// Header Information dialog driven as a user drives it, the Header tab's
// texts and Configure Outputs' Header Form tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/outputs/headerform/HeaderForm.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "libs/xml/TWLXML.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// Runs each test with a TestDriver that fails on unexpected dialogs. Handlers are queued before
// the call that opens a dialog, since that call blocks until the dialog is closed.
class HeaderForm : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // Answers are remembered from one dialog to the next beyond a single form, so each test has to
    // start without those of the test before.
    ForgetHeaderAnswers();
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  // Answers the next Header Information dialog: the answers by row, the notes, then OK.
  void AnswerNext(std::vector<std::string> answers, std::string notes, int button = IDOK,
                  std::vector<std::string>* offered = nullptr) {
    // Captures by copy, because AnswerNext has returned by the time the dialog opens. Only the
    // pointer `offered` is copied, so the caller's vector must live until the dialog has run.
    driver.OnDialog("Header Information", [=, this](HWND d) {
      for (std::size_t i = 0; i < answers.size(); ++i) {
        // Recorded before SetText replaces it, so `offered` holds what the dialog proposed and not
        // what is typed here. The notes follow as the last entry.
        if (offered) offered->push_back(TestDriver::Text(d, IDC_HEADER_ANSWER_FIRST + static_cast<int>(i)));
        EXPECT_TRUE(driver.SetText(d, IDC_HEADER_ANSWER_FIRST + static_cast<int>(i), answers[i]));
      }
      if (offered) offered->push_back(TestDriver::Text(d, IDC_HEADER_NOTES));
      EXPECT_TRUE(driver.SetText(d, IDC_HEADER_NOTES, notes));
      EXPECT_TRUE(driver.Click(d, button));
    });
  }
  TestDriver driver;
};

// Leaves a gap at prompts 1 and 2, so the tests can tell a row count from a count of the prompts
// that are set.
SHeaderForm PromptsZeroAndThree() {
  SHeaderForm form;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(3, "Operator:");
  return form;
}

TEST_F(HeaderForm, PromptsZeroAndThreeGiveFourRowsAndFourDefaultLines) {
  const SHeaderForm form = PromptsZeroAndThree();
  // The count runs through the last prompt that is set: indexes 0 and 3 give 4, with the empty
  // rows between them included.
  EXPECT_EQ(CountHeaderPrompts(form), 4);
  EXPECT_EQ(CountHeaderPrompts(SHeaderForm{}), 0);
  // An empty row still gives its line, with nothing after the asterisks and the blank.
  EXPECT_EQ(GetDefaultHeaderText(form), "** Ship:\r\n** \r\n** \r\n** Operator:\r\n");
  CBuildDlg builder;
  EXPECT_EQ(BuildHeaderInformationDialogTemplate(builder, form), 4);
  EXPECT_TRUE(builder.HasControl(IDC_HEADER_ANSWER_FIRST + 3));
  EXPECT_FALSE(builder.HasControl(IDC_HEADER_ANSWER_FIRST + 4));
}

TEST_F(HeaderForm, TheChoiceDecidesWhatGetHeaderInformationAnswers) {
  SHeaderForm form = PromptsZeroAndThree();
  // Filled beforehand, so that the empty text expected below proves that choice 0 clears it.
  std::string text = "left over";
  form.m_nHeaderChoice = 0;
  // The results told apart in this test: 2 for going on without a header, 1 for a header in
  // `text`, 0 for a cancelled dialog.
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 2);
  EXPECT_EQ(text, "");
  form.m_nHeaderChoice = 2;
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 1);
  EXPECT_EQ(text, GetDefaultHeaderText(form));
  // Choice 2 on a form without prompts has no default lines to give, so the answer is 2 and not 1.
  EXPECT_EQ(GetHeaderInformation(SHeaderForm{[] { SHeaderForm f; f.m_nHeaderChoice = 2; return f; }()}, text, nullptr), 2);
  // A value outside the three choices also answers 2 but, unlike choice 0, leaves the text as it
  // was.
  form.m_nHeaderChoice = 7;
  text = "kept";
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 2);
  EXPECT_EQ(text, "kept");
  // Cancelling the dialog cancels the start.
  form.m_nHeaderChoice = 1;
  // Only the first of the four rows is typed into; the Cancel button is what decides the result.
  AnswerNext({"Aurora"}, "", IDCANCEL);
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 0);
}

TEST_F(HeaderForm, WithoutPromptsOnlyNotesAreAskedAndEmptyNotesGiveNoHeader) {
  // A new form already has the choice that prompts, so the dialog opens without setting it.
  SHeaderForm form;
  driver.OnDialog("Header Information", [&](HWND d) {
    EXPECT_EQ(TestDriver::Control(d, IDC_HEADER_ANSWER_FIRST), nullptr);
    EXPECT_EQ(TestDriver::Text(d, IDC_HEADER_NOTES_LABEL), "Notes:");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  std::string text;
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 2);
  EXPECT_EQ(text, "");
}

// Every line of the header begins with the two asterisks and the blank,
// whichever line ends the notes hold.
TEST_F(HeaderForm, NotesBecomeOneHeaderLineEachWhateverTheirLineEnds) {
  const struct {
    const char* notes;
    const char* lines;
  } cases[] = {
      {"Calm sea\r\nWind 5 kn", "** Calm sea\r\n** Wind 5 kn\r\n"},
      {"Calm sea\r\nWind 5 kn\r\n", "** Calm sea\r\n** Wind 5 kn\r\n"},
      {"Pasted\nfrom here\n", "** Pasted\r\n** from here\r\n"},
      {"Mixed\r\nends\nhere", "** Mixed\r\n** ends\r\n** here\r\n"},
      {"Gap\r\n\r\nafter", "** Gap\r\n** \r\n** after\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NotesToHeaderLines(c.notes), c.lines) << c.notes;

  SHeaderForm form;
  // The same conversion through the dialog: with no prompts set, the notes are the whole header.
  AnswerNext({}, "Calm sea\r\nWind 5 kn");
  std::string text;
  EXPECT_EQ(GetHeaderInformation(form, text, nullptr), 1);
  EXPECT_EQ(text, "** Calm sea\r\n** Wind 5 kn\r\n");
}

TEST_F(HeaderForm, AnswersTypedAtOneStartAreOfferedAtTheNext) {
  const SHeaderForm form = PromptsZeroAndThree();
  std::vector<std::string> offered;
  AnswerNext({"Aurora", "", "", "Kim"}, "Calm sea", IDOK, &offered);
  std::string text;
  ASSERT_EQ(GetHeaderInformation(form, text, nullptr), 1);
  // The empty rows have two blanks here, one after the asterisks and one between the empty prompt
  // and its empty answer. The default text above has only the first.
  EXPECT_EQ(text, "** Ship: Aurora\r\n**  \r\n**  \r\n** Operator: Kim\r\n** Calm sea\r\n");
  // Five entries: four answers and the notes, all empty because nothing has been remembered yet.
  EXPECT_EQ(offered, (std::vector<std::string>{"", "", "", "", ""}));
  // AnswerNext appends to the vector, so the first dialog's entries have to go before it is used
  // again.
  offered.clear();
  // The notes come back with the answers.
  AnswerNext({"Aurora", "", "", "Lee"}, "Calm sea", IDOK, &offered);
  ASSERT_EQ(GetHeaderInformation(form, text, nullptr), 1);
  // Still "Kim", because the entry was recorded before "Lee" was typed. The remembered answer
  // changes once OK is clicked, as the next check shows.
  EXPECT_EQ(offered, (std::vector<std::string>{"Aurora", "", "", "Kim", "Calm sea"}));
  EXPECT_EQ(RememberedHeaderAnswer(3), "Lee");
}

// Puts a record under the document's root as the child "HeaderForm". Reading and writing must use
// the same child name, or the record would not be found again.
template <class Record>
struct CRoot : TWLXML::IDocObj {
  LONG ReadXML(TWLXML::CInputNode* node) override { return node->ReadChildObject("HeaderForm", &record); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return node->WriteChildObject("HeaderForm", &record); }
  Record record;
};

TEST_F(HeaderForm, TheXmlKeepsTheChoiceAndOnlyThePromptsThatAreSet) {
  const std::string path = (SandboxDir() / "setup.psa").string();
  CRoot<SHeaderForm> written;
  written.record = PromptsZeroAndThree();
  written.record.m_nHeaderChoice = 2;
  {
    // The inner scope destroys the writer before the file is read back.
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    ASSERT_EQ(doc->Open(path.c_str()), 0);
    ASSERT_EQ(doc->AppendRootNode("Root", &written), 0);
    doc->Close();
  }
  const std::string xml = ReadFile(path);
  EXPECT_NE(xml.find("HeaderChoice=\"2\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Prompt index=\"3\" value=\"Operator:\""), std::string::npos) << xml;
  // Prompt 1 is empty and is left out, so the indexes in the file can have gaps: here 0 and 3.
  EXPECT_EQ(xml.find("index=\"1\""), std::string::npos) << xml;
  CRoot<SHeaderForm> read;
  // Planted so that the comparison at the end fails if reading leaves prompts alone that the file
  // does not mention.
  read.record.SetPrompt(5, "stale");
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open(path.c_str()), 0);
  ASSERT_EQ(doc->GetRootNode("Root", &read), 0);
  EXPECT_EQ(read.record, written.record);  // a missing prompt empties it
}

TEST_F(HeaderForm, TheReportNamesTheChoiceAndListsPromptsUpToTheFirstEmptyOne) {
  const std::string path = (SandboxDir() / "report.txt").string();
  SHeaderForm form = PromptsZeroAndThree();
  // Prompts 0, 1 and 3 are now set. The list ends at the empty prompt 2, so "Operator:" is not in
  // the expected report.
  form.SetPrompt(1, "Station:");
  FILE* file = std::fopen(path.c_str(), "w");
  form.WriteReport(file);
  // With choice 0 the second report is the choice line alone, though the prompts are still set.
  // Both reports go to the same open file, one after the other.
  form.m_nHeaderChoice = 0;
  form.WriteReport(file);
  std::fclose(file);
  EXPECT_EQ(ReadFile(path),
            "   Header Choice = Prompt for Header Information\n"
            "      prompt 0 = Ship:\n"
            "      prompt 1 = Station:\n"
            "   Header Choice = Don't Include Header Information in File\n");
}

TEST_F(HeaderForm, TheHeaderTabShowsTheLinesOrSaysWhyNot) {
  const auto file = [](const std::string& name, const std::string& bytes) {
    return WriteFile(SandboxDir() / name, bytes).string();
  };
  // The data line after "*END*" must not show up in the result.
  const std::string good = file("good.hex", "* Tarnwell\r\n** Ship: Aurora\r\n*END*\r\n0A0B0C\r\n");
  EXPECT_EQ(ReadHeaderForTab(good), "* Tarnwell\r\n** Ship: Aurora\r\n*END*\r\n");
  EXPECT_EQ(ReadHeaderForTab((SandboxDir() / "none.hex").string()), "Error, file could not be opened.");
  EXPECT_EQ(ReadHeaderForTab(file("bare.hex", "0A0B0C\r\n")), "Error, header is missing or invalid.");
  EXPECT_EQ(ReadHeaderForTab(file("short.hex", "* no end\r\n")), "*END* not found in header.");
  // At least 70000 characters put the "*END*" line beyond the 64000 that are searched, so it is
  // not found although the file has it.
  std::string endless;
  while (endless.size() < 70000) endless += "* a header line that goes on and on\r\n";
  EXPECT_EQ(ReadHeaderForTab(file("endless.hex", endless + "*END*\r\n")), "*END* not found in header.");
  // A long line is shown in pieces of 510 characters.
  const std::string longLine = "*" + std::string(600, 'x') + "\r\n";
  EXPECT_EQ(ReadHeaderForTab(file("long.hex", longLine + "*END*\r\n")), longLine + "*END*\r\n");

  CBuildDlg builder;
  BuildHeaderTabTemplate(builder);
  auto page = std::make_unique<CHeaderPropertyPage>(builder);
  // Set before the page has a window: the path is only stored now and is shown by OnInitDialog.
  page->SetDataFilePath(good);
  CPropertySheet sheet("Playback");
  sheet.AddPage(page.get());
  driver.OnDialog("Playback", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(page->GetSafeHwnd(), IDC_HEADER_TAB_TEXT), ReadHeaderForTab(good));
    // The page is open now, so the new path has to change the text at once.
    page->SetDataFilePath((SandboxDir() / "none.hex").string());
    EXPECT_EQ(TestDriver::Text(page->GetSafeHwnd(), IDC_HEADER_TAB_TEXT), "Error, file could not be opened.");
    EXPECT_EQ(page->m_nIDHelp, kHeaderTabHelpContext);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  sheet.DoModal();
}

TEST_F(HeaderForm, TheHeaderFormTabEditsTheChoiceAndThePrompts) {
  // Each pass gets a form, template and sheet of its own, so edits made in the first cannot reach
  // the read-only one.
  for (BOOL readOnly : {FALSE, TRUE}) {
    SHeaderForm form = PromptsZeroAndThree();
    CBuildDlg builder;
    BuildHeaderFormTabTemplate(builder);
    CConfigureOutputsTabHeaderForm unseen(readOnly, builder, form);
    EXPECT_EQ(unseen.SaveAndValidate(), 0);  // never shown: stores nothing
    CConfigureOutputsTabHeaderForm tab(readOnly, builder, form);
    CPropertySheet sheet("Configure Outputs");
    sheet.AddPage(&tab);
    driver.OnDialog("Configure Outputs", [&](HWND d) {
      const HWND page = tab.GetSafeHwnd();
      EXPECT_EQ(TestDriver::Items(page, IDC_HEADER_CHOICE),
                (std::vector<std::string>{"Prompt for Header Information", "Include Default Header Information in File",
                                          "Don't Include Header Information in File"}));
      // The default choice is value 1, which stands in the first row, position 0.
      EXPECT_EQ(TestDriver::Selection(page, IDC_HEADER_CHOICE), 0);
      EXPECT_EQ(TestDriver::Text(page, IDC_HEADER_PROMPT_LABEL_FIRST + 11), "Prompt for line # 12:");
      EXPECT_EQ(TestDriver::Text(page, IDC_HEADER_PROMPT_EDIT_FIRST + 3), "Operator:");
      EXPECT_EQ(TestDriver::IsEnabled(page, IDC_HEADER_CHOICE), !readOnly);
      EXPECT_EQ(TestDriver::IsEnabled(page, IDC_HEADER_PROMPT_EDIT_FIRST + 5), !readOnly);
      if (!readOnly) {
        EXPECT_TRUE(driver.SelectCombo(page, IDC_HEADER_CHOICE, "Don't Include Header Information in File"));
        EXPECT_TRUE(driver.SetText(page, IDC_HEADER_PROMPT_EDIT_FIRST, ""));
        EXPECT_TRUE(driver.SetText(page, IDC_HEADER_PROMPT_EDIT_FIRST + 11, "Cast:"));
      }
      // Also called when read-only; the form must then come out unchanged.
      EXPECT_EQ(tab.SaveAndValidate(), 1);
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    sheet.DoModal();
    if (readOnly) {
      EXPECT_EQ(form, PromptsZeroAndThree());  // writes back what it shows
    } else {
      EXPECT_EQ(form.m_nHeaderChoice, 0);
      EXPECT_EQ(std::string(form.GetPrompt(0)), "");
      EXPECT_EQ(std::string(form.GetPrompt(11)), "Cast:");
      // The count follows the last prompt set, so prompt 11 gives 12 although prompt 0 is now
      // empty.
      EXPECT_EQ(CountHeaderPrompts(form), 12);
    }
  }
}

}  // namespace
}  // namespace CV2004
