// PortalkAF2's header form: its Prompt elements in a program setup file, the
// default header and the report, the Header Information dialog and the
// Header Form dialog, worked through the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminals/autofire/HeaderForm.h"

namespace {

using namespace ptaf;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// A setup file's root holding the form's elements directly, as PortalkAF2's does.
struct SRoot : TWLXML::IDocObj {
  // The form reads from the root's own node and writes to it as well, so the Prompt elements sit
  // directly under the root with no element around them.
  LONG ReadXML(TWLXML::CInputNode* node) override { return form.ReadXML(node); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return form.WriteXML(node); }
  SHeaderForm form;
};

// Prompt 1 stays absent on purpose: the gap shows how each output treats a missing prompt that has
// a later one after it.
SHeaderForm PromptsZeroAndTwo() {
  SHeaderForm form;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(2, "Operator:");
  return form;
}

// Needs no controller or instrument: dialogs run on the test's thread, and the driver's handlers
// work their controls.
class HeaderForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window no handler was registered for fails the test.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The answers outlive a dialog and are offered to the next one, even for another form, so
    // those of an earlier test have to be dropped.
    CV2004::ForgetHeaderAnswers();
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  TestDriver driver;
};

TEST_F(HeaderForm, PromptElementsRoundTripWithoutAHeaderChoice) {
  const std::string path = (SandboxDir() / "setup.psa").string();
  SRoot written;
  written.form = PromptsZeroAndTwo();
  // Carries the characters XML has to escape, so the round trip covers &amp;, &lt; and &gt;.
  written.form.SetPrompt(11, "Notes & <remarks>");
  {
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    ASSERT_EQ(doc->Open(path.c_str()), 0);
    ASSERT_EQ(doc->AppendRootNode("PortalkAF_Setup", &written), 0);
    // The document is closed and destroyed within this block, before the file is read back.
    doc->Close();
  }
  const std::string xml = ReadFile(path);
  EXPECT_EQ(xml.find("HeaderChoice"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Prompt index=\"0\" value=\"Ship:\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Prompt index=\"2\" value=\"Operator:\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Prompt index=\"11\" value=\"Notes &amp; &lt;remarks&gt;\" />"), std::string::npos) << xml;
  // The closing quote matters: index="1" with its quotes does not match index="11", which is in
  // the file.
  EXPECT_EQ(xml.find("index=\"1\""), std::string::npos) << "absent prompts are left out";

  SRoot read;
  // Filled in beforehand to show that reading replaces the whole form and does not merge into it:
  // the file has no element for prompt 5.
  read.form.SetPrompt(5, "stale");
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open(path.c_str()), 0);
  ASSERT_EQ(doc->GetRootNode("PortalkAF_Setup", &read), 0);
  // Wrapped in std::string so that the texts are compared, not addresses.
  EXPECT_EQ(read.form.GetPrompt(0), std::string("Ship:"));
  EXPECT_EQ(read.form.GetPrompt(5), std::string("")) << "a missing element makes the prompt absent";
  EXPECT_TRUE(read.form == written.form);
  // Only the prompts count: the header choice of the form it is built on does not.
  read.form.m_nHeaderChoice = 0;
  EXPECT_TRUE(read.form == written.form);
  read.form.SetPrompt(2, "operator:");
  EXPECT_TRUE(read.form != written.form) << "case counts";
}

TEST_F(HeaderForm, APromptLongerThanItsFieldIsCutWhenRead) {
  const std::string path = tw::testing::WriteFile(SandboxDir() / "long.psa",
                                                  "<?xml version=\"1.0\"?>\r\n<PortalkAF_Setup>\r\n<Prompt index=\"3\" value=\"" +
                                                      std::string(300, 'p') + "\"/>\r\n</PortalkAF_Setup>\r\n")
                               .string();
  SRoot read;
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open(path.c_str()), 0);
  ASSERT_EQ(doc->GetRootNode("PortalkAF_Setup", &read), 0);
  // The read itself succeeds; of the 300 characters the first 259 are kept and the rest is
  // dropped.
  EXPECT_EQ(std::string(read.form.GetPrompt(3)), std::string(259, 'p'));
}

TEST_F(HeaderForm, TheDefaultHeaderAndTheReportKeepThePromptsAfterAGap) {
  const SHeaderForm form = PromptsZeroAndTwo();
  // An absent prompt before the last set one keeps its bare "** " line, so Operator stays on the
  // third line. Nothing is written after the last set prompt, and a form without prompts gives an
  // empty text.
  EXPECT_EQ(form.GetDefaultHeaderText(), "** Ship:\r\n** \r\n** Operator:\r\n");
  EXPECT_EQ(SHeaderForm().GetDefaultHeaderText(), "");
  std::ostringstream report;
  form.Report(report);
  // Unlike the header, the report skips the absent prompt and keeps the numbering from 0.
  EXPECT_EQ(report.str(), "    prompt 0 = Ship:\n    prompt 2 = Operator:\n");
}

TEST_F(HeaderForm, TheHeaderInformationDialogGivesTheTextOfItsAnswers) {
  const SHeaderForm form = PromptsZeroAndTwo();
  // Registered ahead of Run, which returns only after the handler has clicked a button.
  driver.OnDialog("Header Information", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, CV2004::IDC_HEADER_PROMPT_FIRST + 0), "Ship:");
    EXPECT_EQ(TestDriver::Text(d, CV2004::IDC_HEADER_PROMPT_FIRST + 1), "") << "the absent prompt's row";
    EXPECT_EQ(TestDriver::Text(d, CV2004::IDC_HEADER_PROMPT_FIRST + 2), "Operator:");
    // The rows end at the last set prompt: index 2 has an answer box, index 3 has none.
    EXPECT_EQ(TestDriver::Control(d, CV2004::IDC_HEADER_ANSWER_FIRST + 3), nullptr);
    EXPECT_EQ(TestDriver::Control(d, IDC_HEADER_FORM_HELP), nullptr) << "no Help button";
    EXPECT_TRUE(driver.SetText(d, CV2004::IDC_HEADER_ANSWER_FIRST + 0, "Aurora"));
    EXPECT_TRUE(driver.SetText(d, CV2004::IDC_HEADER_ANSWER_FIRST + 2, "Kim"));
    // Has a blank line in the middle and a CR LF at the end, two cases the resulting text treats
    // differently.
    EXPECT_TRUE(driver.SetText(d, CV2004::IDC_HEADER_NOTES, "Calm sea\r\n\r\nWind 5 kn\r\n"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  std::string text;
  EXPECT_EQ(CHeaderInformationDialog::Run(form, nullptr, text), IDOK);
  // A line is "** ", the prompt, a space and the answer, so the row with neither ends in two
  // spaces. The notes follow line by line: the blank one is kept as "** ", while the closing CR LF
  // adds no further line.
  EXPECT_EQ(text, "** Ship: Aurora\r\n**  \r\n** Operator: Kim\r\n** Calm sea\r\n** \r\n** Wind 5 kn\r\n");

  // The answers are offered again, also for another form; Cancel gives no text.
  SHeaderForm other;
  other.SetPrompt(0, "Vessel:");
  driver.OnDialog("Header Information", [&](HWND d) {
    // Answers go by row, not by the prompt's wording: "Vessel:" is offered what was typed for
    // "Ship:".
    EXPECT_EQ(TestDriver::Text(d, CV2004::IDC_HEADER_ANSWER_FIRST + 0), "Aurora");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(CHeaderInformationDialog::Run(other, nullptr, text), IDCANCEL);
  // `text` still held the first dialog's result, so this shows that Cancel clears it.
  EXPECT_EQ(text, "");
}

TEST_F(HeaderForm, TheHeaderFormDialogEditsACopyKeptOnlyOnOk) {
  CWinApp app;  // whose help the Help button asks for
  SHeaderForm form = PromptsZeroAndTwo();
  driver.OnDialog("Header Form", [&](HWND d) {
    for (int i = 0; i < 12; ++i) {
      char label[32];
      // The labels count from 1 with two digits: row 0 reads "# 01" and row 11 reads "# 12".
      std::snprintf(label, sizeof label, "Prompt for line # %02d:", i + 1);
      EXPECT_EQ(TestDriver::Text(d, IDC_HEADER_FORM_LABEL_FIRST + i), label);
    }
    EXPECT_EQ(TestDriver::Text(d, IDC_HEADER_FORM_EDIT_FIRST + 0), "Ship:");
    EXPECT_EQ(TestDriver::Text(d, IDC_HEADER_FORM_EDIT_FIRST + 1), "");
    EXPECT_EQ(TestDriver::Text(d, IDC_HEADER_FORM_EDIT_FIRST + 2), "Operator:");
    // Real edits are made before Cancel; otherwise an unchanged form would prove nothing.
    EXPECT_TRUE(driver.SetText(d, IDC_HEADER_FORM_EDIT_FIRST + 0, ""));
    EXPECT_TRUE(driver.SetText(d, IDC_HEADER_FORM_EDIT_FIRST + 5, "Cast:"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(CHeaderFormConfigurationDialog::Run(form, nullptr), IDCANCEL);
  EXPECT_TRUE(form == PromptsZeroAndTwo()) << "Cancel changes nothing";

  // The list of help requests may already hold some, so the test counts from here.
  const std::size_t helpBefore = tw::mfc::HelpRequests().size();
  driver.OnDialog("Header Form", [&](HWND d) {
    // Help leaves the dialog open: the edits and the OK after it still reach the same window.
    EXPECT_TRUE(driver.Click(d, IDC_HEADER_FORM_HELP));
    EXPECT_TRUE(driver.SetText(d, IDC_HEADER_FORM_EDIT_FIRST + 0, ""));
    EXPECT_TRUE(driver.SetText(d, IDC_HEADER_FORM_EDIT_FIRST + 5, "Cast:"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(CHeaderFormConfigurationDialog::Run(form, nullptr), IDOK);
  const std::vector<tw::mfc::HelpRequest> help = tw::mfc::HelpRequests();
  // Fatal, since back() on an empty vector is undefined.
  ASSERT_EQ(help.size(), helpBefore + 1);
  EXPECT_EQ(help.back().data, kHeaderFormHelpTopic);
  EXPECT_EQ(help.back().command, 1u);
  EXPECT_EQ(form.GetPrompt(0), std::string("")) << "an emptied box makes its prompt absent";
  EXPECT_EQ(form.GetPrompt(2), std::string("Operator:"));
  EXPECT_EQ(form.GetPrompt(5), std::string("Cast:"));
}

}  // namespace
