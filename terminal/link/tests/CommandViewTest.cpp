// The command view through the headless driver: the tree of a command-set
// file the tests write, the argument checks and their messages, the text
// handed to the controller, Execute and Abort, the focus order and the
// loading of command sets by hand and on connect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/BuildTreeCtrlXML.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/CommandView.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using V = CCommandView;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// Keeps each text exactly as the view hands it over and does nothing about the end of a command.
// The view therefore stays busy after an execute until the test itself sends the message that ends
// it.
class RecordingController : public CAlgorithm {
 public:
  std::vector<std::string> commands;
  void OnRxChar(char) override {}
  void SendCommand(CString text) override { commands.push_back(text.str()); }
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  void ResetFlags(int) override {}
};

// Records what the view tells its surroundings. `sent` also receives an empty text when a command
// is selected, so its size is not the number of commands executed.
class TestView : public CCommandView {
 public:
  std::vector<std::string> sent;
  int terminalFocus = 0;
  void OnCommandSent(CString text) override { sent.push_back(text.str()); }
  void SetFocusToTerminal() override { ++terminalFocus; }
};

// The string serves as both command text and description, so the name a test selects in the tree
// is also the text it expects to be sent. `arguments` is raw XML, and nothing is escaped, so
// callers must pass strings that are valid inside an element.
std::string Command(const std::string& string, const std::string& arguments = "") {
  return "<InstrumentCommand><CommandString>" + string + "</CommandString><CommandDescription>" + string +
         "</CommandDescription><HelpText>Help of " + string + "</HelpText>" + arguments + "</InstrumentCommand>";
}

const std::string kInt1To10 =
    "<Argument1 type=\"INT\"><MinValue>1</MinValue><MaxValue>10</MaxValue><HelpText>1 to 10</HelpText></Argument1>";

// Builds a file with a single command set. An empty title leaves the Title attribute out
// altogether, and the top item of the tree then reads "Commands".
std::string CommandFile(const std::string& groups, const std::string& firmware = "2.0", const std::string& title = "") {
  return "<TWLInstrumentCommandFile><TWLInstrumentCommandSet" + (title.empty() ? "" : " Title=\"" + title + "\"") +
         "><InstrumentIdentifier><FirmwareVersion>" + firmware + "</FirmwareVersion></InstrumentIdentifier>" + groups +
         "</TWLInstrumentCommandSet></TWLInstrumentCommandFile>";
}

class CommandViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    logPath = (SandboxDir() / "view.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    // A fatal failure here ends SetUp and the test body is not run, so the tests can take the
    // windows for granted. TearDown still runs.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Portalk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 900, nullptr, nullptr));
    ASSERT_TRUE(controller.CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(view.CreateEx(0, nullptr, "Send Commands", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 800), &frame, 100));
    view.SendMessage(WM_COMMAND_VIEW_FINAL_CONSTRUCT, 0, 0);
    view.SetAlgorithm(&controller);
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    // Runs while the fixture's members are still alive, so the windows go before the C++ objects
    // that stand for them are destroyed.
    tw::mfc::DestroyThreadWindows();
  }

  // Loads the file for firmware 2.0 with the prefix character.
  void Load(const std::string& text, char prefix = 0) {
    const std::string path = WriteFile(SandboxDir() / "view.xml", text).string();
    SCommandFileParams params;
    CopyToFixed(params.m_szFullPath, path.c_str());
    CopyToFixed(params.m_szFirmwareVersion, "2.0");
    params.m_bLoadByFirmware = 1;
    params.m_chPrefix = prefix;
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on with
    // whatever the view holds, so the first failure reported is the one to look at.
    ASSERT_EQ(view.LoadCommandFile(params), 1);
  }
  // Selects the item whose text is `text` (searched depth first).
  bool Select(const std::string& text, HTREEITEM item = nullptr) {
    CTreeCtrl& tree = view.Tree();
    for (item = item ? item : tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
      // The first match decides, even if selecting it fails, so the names in a test file should be
      // unique. The comparison heeds case, which lets "CN" and "Cn" stand side by side.
      if (std::string(tree.GetItemText(item)) == text) return tree.SelectItem(item) != 0;
      // The child must be tested before the recursive call: a null item means "start at the root",
      // so passing one for a leaf would begin the search again without end.
      if (HTREEITEM child = tree.GetChildItem(item); child && Select(text, child)) return true;
    }
    return false;
  }
  std::string Text(int id) const { return TestDriver::Text(view.m_hWnd, id); }
  // Types the arguments and clicks Execute; the text the controller got, or
  // empty. A refusal is answered from `refusal` (its two messages).
  std::string Execute(const std::string& arg1, const std::string& arg2 = "", const std::string& refusal = "") {
    // A hidden or disabled field is skipped, so a command without arguments or with a list can be
    // executed with an empty string. A field that can be typed in is set even to an empty text,
    // which clears what the previous call left there.
    for (const auto& [id, text] : {std::pair{int{V::IDC_ARG1_VALUE}, arg1}, std::pair{int{V::IDC_ARG2_VALUE}, arg2}}) {
      if (TestDriver::IsVisible(view.m_hWnd, id) && TestDriver::IsEnabled(view.m_hWnd, id)) {
        EXPECT_TRUE(driver.SetText(view.m_hWnd, id, text));
      }
    }
    // Both answers are queued before the click because the boxes come up while the click is being
    // handled: first the reason, then a text that begins with "Argument #".
    if (!refusal.empty()) {
      driver.AnswerBox("", refusal, IDOK);
      driver.AnswerBox("", "Argument #*", IDOK);
    }
    // The number of commands is compared, not the last text, so sending the same command twice in
    // a row still counts as sent.
    const std::size_t before = controller.commands.size();
    EXPECT_TRUE(driver.Click(view.m_hWnd, V::IDC_EXECUTE));
    if (controller.commands.size() == before) return {};
    // Ends the command in place of an instrument. Without it the view would stay busy with Execute
    // hidden, and the next call could not click it. After a refusal nothing runs, so the early
    // return leaves it out.
    view.SendMessage(WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    return controller.commands.back();
  }

  TestDriver driver;
  std::string logPath;
  CWnd frame;
  RecordingController controller;
  // Declared last and so destroyed first, while the frame and the controller whose address it was
  // given still exist.
  TestView view;
};

TEST_F(CommandViewTest, AnIntegerArgumentIsCheckedAndTheTextSentIsPrefixCommandArgumentAndCrLf) {
  Load(CommandFile("<CommandGroup name=\"Setup\">" + Command("SetCount=", kInt1To10) + "</CommandGroup>"), '#');
  // The ID goes between prefix and command with at least two digits, so 5 gives "#05SetCount=7".
  // The end of the test sets 123, which is written in full.
  view.SetID(5);
  EXPECT_EQ(std::string(view.Tree().GetItemText(view.Tree().GetRootItem())), "Commands");
  EXPECT_TRUE(view.Tree().GetItemState(view.Tree().GetRootItem(), TVIS_BOLD) & TVIS_BOLD);
  ASSERT_TRUE(Select("SetCount="));
  EXPECT_EQ(Text(V::IDC_CAPTION), "Help for command SetCount=");
  EXPECT_EQ(Text(V::IDC_HELP_TEXT), "Help of SetCount=");
  EXPECT_EQ(Text(V::IDC_ARGUMENTS_BOX), "Argument for command SetCount=");
  EXPECT_EQ(Text(V::IDC_ARG1_HELP), "1 to 10");
  EXPECT_FALSE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ARG2_VALUE));
  // Selecting the command has already reported one empty text, before anything was executed.
  EXPECT_EQ(view.sent, std::vector<std::string>{""});

  struct Case {
    const char* typed;
    const char* refusal;
  };
  // 0 and 11 lie just outside the limits. 99999999999 does not fit in 32 bits and must be refused
  // as too large, not wrap round to some other value. A sign or a leading space is refused as not
  // being an integer, before the limits matter, and an empty field has a message of its own.
  const Case refused[] = {
      {"0", "Argument 1 is not valid.  Value must be greater than or equal to 1."},
      {"11", "Argument 1 is not valid.  Value must be less than or equal to 10."},
      {"99999999999", "Argument 1 is not valid.  Value must be less than or equal to 10."},
      {"-5", "Argument 1 is must be an integer greater than or equal to 1."},
      {" 5", "Argument 1 is must be an integer greater than or equal to 1."},
      {"", "Argument 1 is required.  Please enter a number greater than or equal to 1."},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(Execute(c.typed, "", c.refusal), "") << c.typed;
    EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_EXECUTE));
  }
  // Taken after the refusals, so an unchanged count further down proves that the accepted value
  // raised no box.
  const std::size_t boxes = driver.Boxes().size();
  ASSERT_TRUE(driver.SetText(view.m_hWnd, V::IDC_ARG1_VALUE, "7"));
  // The preview follows the typing and is complete before Execute is clicked.
  EXPECT_EQ(Text(V::IDC_TEXT_TO_SEND), "#05SetCount=7");
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_EQ(driver.Boxes().size(), boxes);
  ASSERT_EQ(controller.commands.size(), 1u);
  // Only the text for the controller ends in CR LF. The preview and OnCommandSent have the same
  // text without it.
  EXPECT_EQ(controller.commands[0], "#05SetCount=7\r\n");
  EXPECT_EQ(view.sent.back(), "#05SetCount=7");
  // Busy until the end of the command is told.
  EXPECT_FALSE(TestDriver::IsVisible(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ABORT));
  EXPECT_FALSE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_TREE));
  // Abort stands where Execute stood: the pane says why.
  EXPECT_EQ(Text(V::IDC_MESSAGES), "\"#05SetCount=7\" is still running: Abort stops it.");
  // With both parameters -1 this message ends the command. The handler has run by the time
  // SendMessage returns, so the controls can be checked at once.
  view.SendMessage(WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_FALSE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ABORT));
  EXPECT_TRUE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_TREE));
  EXPECT_EQ(Text(V::IDC_MESSAGES), "") << "the notice goes with the command";
  // An error the instrument told while the command ran stays.
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_EXECUTE));
  // The error takes the place of the "still running" notice. The end of the command clears only
  // that notice, so a text that came in meanwhile must survive it.
  view.DisplayErrorMessage("Error: bad value");
  view.SendMessage(WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
  EXPECT_EQ(Text(V::IDC_MESSAGES), "Error: bad value");
  // An upload uses the same busy state without a command being sent: 1 enters it and 0 leaves it.
  view.SendMessage(WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD, 1, 0);
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ABORT));
  EXPECT_FALSE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_EXPAND_ALL));
  view.SendMessage(WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD, 0, 0);
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_EXECUTE));

  // A new ID rebuilds the preview of the command already selected and keeps the argument typed.
  view.SetID(123);
  EXPECT_EQ(Text(V::IDC_TEXT_TO_SEND), "#123SetCount=7");
}

TEST_F(CommandViewTest, OptionalArgumentsAndTheCommaRule) {
  // The first argument is optional by its attribute. The second has only a greatest length, so an
  // empty string passes for it as well.
  const std::string two = "<Argument1 type=\"INT\" required=\"NO\"/><Argument2 type=\"STRING\"><MaxLength>3</MaxLength></Argument2>";
  Load(CommandFile("<CommandGroup name=\"G\">" + Command("Two", two) +
                   Command("Range", "<Argument1 type=\"DOUBLE\"><MinValue>-1.5</MinValue><MaxValue>2.5</MaxValue></Argument1>") +
                   "</CommandGroup>"));
  ASSERT_TRUE(Select("Two"));
  EXPECT_EQ(Text(V::IDC_ARGUMENTS_BOX), "Arguments for command Two");
  EXPECT_EQ(Execute("", ""), "Two\r\n");
  // The comma is written only between two arguments that are both present. "4" and "abc" give
  // "Two4,abc", while either of them alone follows the command directly, as in "Twoabc" and
  // "Two4".
  EXPECT_EQ(Execute("4", "abc"), "Two4,abc\r\n");
  EXPECT_EQ(Execute("", "abc"), "Twoabc\r\n");
  EXPECT_EQ(Execute("4", ""), "Two4\r\n");
  EXPECT_EQ(Execute("4", "abcd", "Argument 2 is not valid.  String can't have more than 3 characters."), "");
  ASSERT_TRUE(Select("Range"));
  // The lower limit itself is accepted, although the refusal texts for this type speak of "greater
  // than" and "less than".
  EXPECT_EQ(Execute("-1.5"), "Range-1.5\r\n");
  // The number is sent as it was typed: "2.50" is checked as a number but not rewritten as "2.5".
  EXPECT_EQ(Execute("2.50"), "Range2.50\r\n");
  EXPECT_EQ(Execute("2.6", "", "Argument 1 is not valid.  Value must be less than 2.500000."), "");
  // Letters are no number, whether or not 0 lies within the limits.
  for (const char* letters : {"abc", "1.5x", "e5", "."})
    EXPECT_EQ(Execute(letters, "", "Argument 1 is not valid.  Value must be greater than -1.500000."), "") << letters;
  // An exponent is allowed when digits stand before it, so "1e0" passes where "e5" was refused.
  EXPECT_EQ(Execute("1e0"), "Range1e0\r\n");
}

TEST_F(CommandViewTest, AGroupsPrefixOverrideDecidesThePrefix) {
  std::string groups;
  // Builds one group for each override, with a command named after it, so the selected item tells
  // which case is being tested.
  for (const char* g : {"N", "n", "!", "#", "x"})
    groups += std::string("<CommandGroup name=\"G") + g + "\" overridePrefix=\"" + g + "\">" + Command(std::string("C") + g) +
              "</CommandGroup>";
  groups += "<CommandGroup name=\"Plain\">" + Command("CP") + "</CommandGroup>";
  Load(CommandFile(groups), '#');
  view.SetID(5);
  // "N" and "n" drop the ID together with the prefix. "!" and "#" replace the character and keep
  // the ID, so "C!" becomes "!" + "05" + "C!". An override that is not recognised, such as "x",
  // and a group without one both fall back to the '#' given at load.
  const std::pair<const char*, const char*> cases[] = {{"CN", "CN"},       {"Cn", "Cn"},       {"C!", "!05C!"},
                                                       {"C#", "#05C#"},    {"Cx", "#05Cx"},    {"CP", "#05CP"}};
  for (const auto& [command, text] : cases) {
    ASSERT_TRUE(Select(command));
    EXPECT_EQ(Text(V::IDC_TEXT_TO_SEND), text);
    EXPECT_EQ(Execute(""), std::string(text) + "\r\n");
  }
}

TEST_F(CommandViewTest, AListShowsAliasesOrValuesAndSendsTheValue) {
  Load(CommandFile("<CommandGroup name=\"G\">" +
                   Command("SetMode=", "<Argument1 type=\"DROPDOWN\"><HelpText>mode</HelpText>"
                                       "<Option><Value>1</Value><Alias>Fast</Alias><HelpText>samples fast</HelpText></Option>"
                                       "<Option><Value>2</Value></Option></Argument1>") +
                   "</CommandGroup>"));
  ASSERT_TRUE(Select("SetMode="));
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ARG1_LIST));
  EXPECT_FALSE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ARG1_VALUE));
  // An option is listed by its alias if it has one, otherwise by its value. The second option has
  // neither alias nor help, which covers both fallbacks.
  EXPECT_EQ(TestDriver::Items(view.m_hWnd, V::IDC_ARG1_LIST), (std::vector<std::string>{"Fast", "2"}));
  EXPECT_EQ(Text(V::IDC_ARG1_HELP), "samples fast");
  // The first option is preselected, so the command is complete at once. The text carries the
  // value 1, not the alias "Fast".
  EXPECT_EQ(Text(V::IDC_TEXT_TO_SEND), "SetMode=1");
  ASSERT_TRUE(driver.SelectCombo(view.m_hWnd, V::IDC_ARG1_LIST, 1));
  EXPECT_EQ(Text(V::IDC_ARG1_HELP), "samples fast");  // the option without help keeps what was shown
  // The edit field is hidden for a list argument, so Execute types nothing and the choice made in
  // the list stands.
  EXPECT_EQ(Execute(""), "SetMode=2\r\n");
}

TEST_F(CommandViewTest, SelectingTargetsAndGroupsClearsTheCommandAndTabFollowsTheFixedOrder) {
  Load(CommandFile("<CommandGroup name=\"G\">" + Command("SetCount=", kInt1To10) + "</CommandGroup>"));
  ASSERT_TRUE(Select("G"));
  EXPECT_FALSE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_TRUE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_EXPAND));
  EXPECT_EQ(Text(V::IDC_CAPTION), "No command selected");
  // The disabled button cannot be clicked, so the handler is called directly to reach its own
  // check for a missing selection. The answer is queued first because the box comes up inside that
  // call.
  driver.AnswerBox("", "Please select a command and try again.", IDOK);
  view.OnButtonExecute();

  ASSERT_TRUE(Select("SetCount="));
  // A command has no branch below it, so there is nothing to expand.
  EXPECT_FALSE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_EXPAND));
  view.DisplayErrorMessage("Error: bad value");
  EXPECT_EQ(Text(V::IDC_MESSAGES), "Error: bad value");
  // The order for a command with one argument, in which the fields of the second are passed over.
  // The message carries the key and the ID of the control that had it, so the focus need not be
  // there beforehand.
  const std::pair<int, int> steps[] = {{V::IDC_TREE, V::IDC_HELP_TEXT},     {V::IDC_HELP_TEXT, V::IDC_ARG1_VALUE},
                                       {V::IDC_ARG1_VALUE, V::IDC_ARG1_HELP}, {V::IDC_ARG1_HELP, V::IDC_EXECUTE},
                                       {V::IDC_EXECUTE, V::IDC_MESSAGES}};
  for (const auto& [from, to] : steps) {
    view.SendMessage(WM_KEY_TRAPPED, VK_TAB, from);
    EXPECT_EQ(::GetFocus(), TestDriver::Control(view.m_hWnd, to)) << from;
  }
  // Messages is the last stop, from which Tab leaves the view for the terminal. F6 is not handled
  // this way, so the count must stay at 1.
  view.SendMessage(WM_KEY_TRAPPED, VK_TAB, V::IDC_MESSAGES);
  EXPECT_EQ(view.terminalFocus, 1);
  view.SendMessage(WM_KEY_TRAPPED, VK_F6, V::IDC_TREE);
  EXPECT_EQ(view.terminalFocus, 1);
  // Tab in the tree itself goes the same way.
  view.Tree().SetFocus();
  ASSERT_TRUE(driver.PressKey(VK_TAB));
  EXPECT_EQ(::GetFocus(), TestDriver::Control(view.m_hWnd, V::IDC_HELP_TEXT));

  // The tree buttons work on the selected item and on every branch.
  ASSERT_TRUE(Select("G"));
  CTreeCtrl& tree = view.Tree();
  const HTREEITEM root = tree.GetRootItem();
  const HTREEITEM group = tree.GetChildItem(root);
  // The state is masked because GetItemState may return other bits along with the one asked for.
  auto expanded = [&](HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_SHRINK_ALL));
  EXPECT_FALSE(expanded(root));
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_EXPAND_ALL));
  EXPECT_TRUE(expanded(root));
  EXPECT_TRUE(expanded(group));
  ASSERT_TRUE(Select("G"));  // collapsing the root moved the selection to it
  // Shrink collapses the selected branch alone, so the root above it must stay open.
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_SHRINK));
  EXPECT_FALSE(expanded(group));
  EXPECT_TRUE(expanded(root));

  // Unloading must also clear what was derived from the selection, or the preview and Execute
  // would still offer a command that is no longer in the tree.
  view.UnloadCommandFile();
  EXPECT_EQ(view.Tree().GetRootItem(), nullptr);
  EXPECT_FALSE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_EQ(Text(V::IDC_TEXT_TO_SEND), "");
}

TEST_F(CommandViewTest, OnConnectTheNewestSetIsLoadedWhenTheFirmwareIsNotListedAndAMissingFileIsTold) {
  const std::string path =
      WriteFile(SandboxDir() / "TWL_69plus_CommandSet.xml",
                CommandFile("<CommandGroup name=\"G\">" + Command("DS") + "</CommandGroup>", "2.0", "TWL 69plus")).string();
  // The file holds only firmware 2.0, so asking for 2.1 takes the fallback. The load still
  // succeeds, and only the log tells that another version was used.
  EXPECT_EQ(view.LoadCommandFile_OnConnect(path.c_str(), "2.1", 0), 1);
  // Read while the diagnostics are still open, so both lines must have reached the file by the
  // time the load returns.
  const std::string log = ReadFile(logPath);
  EXPECT_NE(log.find("Firmware version '2.1' not found in '" + path + "'. Loading version '2.0' instead."), std::string::npos);
  EXPECT_NE(log.find("Loading the command file '" + path + "' for firmware version '2.0'."), std::string::npos);
  ASSERT_NE(view.Tree().GetRootItem(), nullptr);
  EXPECT_EQ(std::string(view.Tree().GetItemText(view.Tree().GetRootItem())), "TWL 69plus");

  // Empties the tree first, so the null root checked below shows that the failed load added
  // nothing.
  view.UnloadCommandFile();
  const std::string missing = (SandboxDir() / "TWL_19_CommandSet.XML").string();
  driver.AnswerBox("", "Command file is missing:\n\n" + missing +
                           "\n\nPlease contact Tarnwell Electronics to obtain this file.", IDOK);
  // A missing file also returns 1. Callers learn of it from the box, the log and the empty tree,
  // not from the result.
  EXPECT_EQ(view.LoadCommandFile_OnConnect(missing.c_str(), "1.0", 0), 1);
  // The driver counts boxes over the whole test, so 1 also shows that the earlier fallback to 2.0
  // raised none.
  EXPECT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(view.Tree().GetRootItem(), nullptr);
  EXPECT_NE(ReadFile(logPath).find("Command file is missing: " + missing + "."), std::string::npos);
}

TEST_F(CommandViewTest, ALoadByHandChoosesTheSetAndNamesTheTopItem) {
  const std::string path = WriteFile(SandboxDir() / "hand.xml",
                                     CommandFile("<CommandGroup name=\"G\">" + Command("DS") + "</CommandGroup>", "3.0",
                                                 "Titled")).string();
  SCommandFileParams params;
  CopyToFixed(params.m_szFullPath, path.c_str());
  CopyToFixed(params.m_szFirmwareVersion, "9.9");  // not in the file: the last set's firmware serves
  // The title in the file is ignored while this is 0, and the top item gets the general name. The
  // second load differs only in this flag and shows "Titled".
  params.m_bUseTitle = 0;
  EXPECT_EQ(view.LoadCommandFile(params), 1);
  EXPECT_EQ(std::string(view.Tree().GetItemText(view.Tree().GetRootItem())), "Commands");
  EXPECT_NE(ReadFile(logPath).find("for firmware version '3.0'."), std::string::npos);
  view.UnloadCommandFile();
  params.m_bUseTitle = 1;
  EXPECT_EQ(view.LoadCommandFile(params), 1);
  EXPECT_EQ(std::string(view.Tree().GetItemText(view.Tree().GetRootItem())), "Titled");
}

TEST(CommandSetFiles, TheFileIsNamedByDeviceTypeAndFoundWithoutRegardToCaseButNeverOutsideTheFolder) {
  const std::string folder = SandboxDir().string();
  // Spaces become underscores, and the version is put before the ending only if there is one, so
  // an empty version leaves no doubled underscore.
  EXPECT_EQ(CommandSetFileName("TWL 69plus", "2"), "TWL_69plus_2_CommandSet.XML");
  EXPECT_EQ(CommandSetFileName("TWL 66plus", ""), "TWL_66plus_CommandSet.XML");
  WriteFile(SandboxDir() / "twl_66plus_commandset.xml", "x");
  // The name comes back as it is spelled on disk, in lower case here, so it also opens on a file
  // system that heeds case.
  EXPECT_EQ(CommandSetFilePath(folder, "TWL 66plus", ""), folder + "/twl_66plus_commandset.xml");
  // No such file exists here, yet a path is returned under the built name. A value means that the
  // name is acceptable, not that the file is there.
  EXPECT_EQ(CommandSetFilePath(folder, "TWL 19", ""), folder + "/TWL_19_CommandSet.XML");
  // Type and version are both checked. A separator of either kind, a ".." or an empty type gives
  // no value at all, not a path with the offending part removed.
  for (const auto& [type, version] : std::vector<std::pair<std::string, std::string>>{
           {"../etc/passwd", ""}, {"a/b", ""}, {"a\\b", ""}, {"TWL", "../../x"}, {"", "1"}, {"..", ""}})
    EXPECT_FALSE(CommandSetFilePath(folder, type, version).has_value()) << type << " " << version;
}

}  // namespace
