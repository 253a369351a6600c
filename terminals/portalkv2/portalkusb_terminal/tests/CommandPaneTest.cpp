// The send-commands pane of PortalkUSB_Terminal in the running program: the
// device type's command set beside the program (files the tests write), the
// pane's layout and keys, the argument checks with their messages, and
// commands chosen in the tree reaching the fake device byte for byte.
#include <cmath>
#include <filesystem>
#include <utility>

#include "terminal/link/BuildTreeCtrlXML.h"
#include "terminals/portalkv2/portalkusb_terminal/tests/UsbTerminalHarness.h"

namespace usbterminaltest {
namespace {

using V = TWTerminal::CCommandView;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The same text serves as command string and description, so a test can select a command by the
// text it expects on the line. `more` takes the argument elements.
std::string Command(const std::string& string, const std::string& more = "", const std::string& help = "h") {
  return "<InstrumentCommand><CommandString>" + string + "</CommandString><CommandDescription>" + string +
         "</CommandDescription><HelpText>" + help + "</HelpText>" + more + "</InstrumentCommand>";
}

// An empty firmware leaves out the whole InstrumentIdentifier element, not just its text.
std::string Set(const std::string& groups, const std::string& firmware = "2.0", const std::string& version = "1") {
  return "<TWLInstrumentCommandSet Version=\"" + version + "\">" +
         (firmware.empty() ? "" : "<InstrumentIdentifier><FirmwareVersion>" + firmware +
                                      "</FirmwareVersion></InstrumentIdentifier>") +
         groups + "</TWLInstrumentCommandSet>";
}

// `attributes` follows the closing quote of the name directly, so it must begin with a blank, as
// in " overridePrefix=\"N\"".
std::string Group(const std::string& name, const std::string& commands, const std::string& attributes = "") {
  return "<CommandGroup name=\"" + name + "\"" + attributes + ">" + commands + "</CommandGroup>";
}

std::string File(const std::string& sets) { return "<TWLInstrumentCommandFile>" + sets + "</TWLInstrumentCommandFile>"; }

// The values run from 0 to count - 1, so Options(3) gives 0, 1 and 2.
std::string Options(int count) {
  std::string options;
  for (int i = 0; i < count; ++i) options += "<Option><Value>" + std::to_string(i) + "</Value></Option>";
  return options;
}

// Runs the terminal against a fake device with command files written into a sandbox folder. A test
// starts the program once with StartWithCommandSet, may then swap the command set with Reload or
// LoadByHand, and works the pane through Select, Execute and AnswerExecuted. Tree turns the loaded
// set into text for comparison.
class CommandPaneTest : public UsbTerminalTest {
 protected:
  void SetUp() override {
    UsbTerminalTest::SetUp();
    folder = (SandboxDir() / "programs").string();
    std::filesystem::create_directories(folder);
  }
  // The program on a fake device with the command set of TWL97 in its
  // folder, written under another letter case.
  void StartWithCommandSet(const std::string& text, const std::string& firmware = "2.0") {
    // The file has to be there before the program starts, since the command set is loaded when the
    // device connects.
    WriteFile(std::filesystem::path(folder) / "twl97_commandset.xml", text);
    Plug();
    StartOnDevice({"/DeviceType=TWL97", "/FirmwareVersion=" + firmware}, folder);
  }
  // Loads the file anew on the running program, as at connection.
  void Reload(const std::string& text, const std::string& firmware = "2.0") {
    WriteFile(std::filesystem::path(folder) / "twl97_commandset.xml", text);
    // Without the unload, the new set would appear as a second root beside the old one.
    View()->UnloadCommandFile();
    ASSERT_EQ(View()->LoadCommandFile_OnConnect("TWL97", firmware), 1);
  }
  // Loads the file by hand, for firmware 2.0, with the prefix character.
  int LoadByHand(const std::string& text, char prefix = 0) {
    // Another file name than the device type's, so the set loaded at connection stays on disk
    // unchanged.
    const std::string path = WriteFile(std::filesystem::path(folder) / "chosen.xml", text).string();
    TWTerminal::SCommandFileParams params;
    TWTerminal::CopyToFixed(params.m_szFullPath, path.c_str());
    TWTerminal::CopyToFixed(params.m_szFirmwareVersion, "2.0");
    params.m_bLoadByFirmware = 1;
    params.m_chPrefix = prefix;
    return View()->LoadCommandFile(params);
  }
  HWND Pane() { return View()->m_hWnd; }
  std::string Text(int id) { return TestDriver::Text(Pane(), id); }
  // The tree as lines of labels, indented by two blanks a level; each
  // command with its arguments' type codes (and a list's values).
  std::string Tree() {
    // An example line is "    N 4?": two levels down, command N, with one argument of type code 4
    // that is not required.
    std::string out;
    // A std::function, because the lambda has to call itself for the children; siblings are
    // handled by the loop.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
      CTreeCtrl& tree = View()->Tree();
      for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        out += std::string(depth * 2, ' ') + tree.GetItemText(item).str();
        // The item data is read as a node pointer, and the node's type is checked before the cast
        // to a command, since targets and groups are nodes too.
        auto* node = reinterpret_cast<TWTerminal::CCommandTreeNode*>(tree.GetItemData(item));
        if (node != nullptr && node->GetNodeType() == TWTerminal::NODE_TYPE_COMMAND) {
          auto* command = static_cast<TWTerminal::CCTN_Command*>(node);
          for (int i = 0; i < command->GetNumberOfArguments(); ++i) {
            TWTerminal::CCommandArgument* argument = command->GetArgument(i);
            out += " " + std::to_string(argument->GetArgumentType()) + (argument->IsRequired() ? "" : "?");
            if (argument->GetArgumentType() == TWTerminal::ARGUMENT_LIST) {
              auto* list = static_cast<TWTerminal::CCA_List*>(argument);
              out += "[";
              // The conditional puts a comma before each value but the first; a list without
              // options prints as "[]".
              for (int o = 0; o < list->GetOptionCount(); ++o) out += (o ? "," : "") + list->GetOption(o)->GetValue().str();
              out += "]";
            }
          }
        }
        out += "\n";
        walk(tree.GetChildItem(item), depth + 1);
      }
    };
    walk(View()->Tree().GetRootItem(), 0);
    return out;
  }
  bool Select(const std::string& text) {
    CTreeCtrl& tree = View()->Tree();
    // Searches depth first: an item, then its children, then its next sibling. If a label occurs
    // twice, the one higher up in the tree is selected.
    std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
      for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item).str() == text) return item;
        if (HTREEITEM inner = find(tree.GetChildItem(item))) return inner;
      }
      return nullptr;
    };
    HTREEITEM item = find(tree.GetRootItem());
    // False for a missing label, so callers wrap this in ASSERT_TRUE before they go on to Execute.
    return item != nullptr && tree.SelectItem(item);
  }
  // Fills the visible argument fields and clicks Execute.
  void Execute(const std::string& arg1, const std::string& arg2 = "") {
    // The inner int{} gives both pairs the same type, which the braced list needs. A hidden or
    // disabled field is skipped and its text ignored; an enabled one is overwritten even with "",
    // so nothing is left from an earlier command.
    for (const auto& [id, text] : {std::pair{int{V::IDC_ARG1_VALUE}, arg1}, std::pair{int{V::IDC_ARG2_VALUE}, arg2}})
      if (TestDriver::IsVisible(Pane(), id) && TestDriver::IsEnabled(Pane(), id)) {
        EXPECT_TRUE(driver.SetText(Pane(), id, text));
      }
    EXPECT_TRUE(driver.Click(Pane(), V::IDC_EXECUTE));
  }
  // Execute and Abort are both looked at, so a pane caught showing the two at once does not count
  // as ready.
  bool PaneReady() { return TestDriver::IsVisible(Pane(), V::IDC_EXECUTE) && !TestDriver::IsVisible(Pane(), V::IDC_ABORT); }
  // The instrument ends the command; the pane is ready again.
  void AnswerExecuted() {
    // The tag goes the whole way: the reader thread matches it and sends a message to the
    // controller's window. That message is handled only while this thread pumps, hence PumpUntil
    // rather than a plain check.
    device->Send("<Executed/>\r\n");
    ASSERT_TRUE(PumpUntil([&] { return PaneReady(); }));
  }

  std::string folder;
};

// The rows fit this sum: take 368 times the factor, cut to an integer, from the height, limit a
// shrink to -200, then divide by the factor. For 1.5 and 152 that is 152 - 552 = -400, limited to
// -200, giving -133. For 0.1 and 0 it is -36 / 0.1 = -360. The limit is in pixels before the
// division, so a small factor can give a shift as large as -2000.
TEST(CommandViewShift, TheTreeShrinksByAtMost200PixelsAndATinyFactorLaysNothingOut) {
  const struct {
    double factor;
    int height;
    std::optional<int> shift;
  } cases[] = {
      {1.0, 368, 0},        {1.0, 468, 100},       {1.0, 268, -100}, {1.0, -32, -200},
      {2.0, 736 - 400, -100}, {1.5, 552 - 400, -133}, {0.1, 0, -360},   {0.1, -500, -2000}, {0.099, 500, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TWTerminal::CommandViewShift(c.factor, c.height), c.shift) << c.factor << " " << c.height;
}

TEST_F(CommandPaneTest, TheDeviceTypesFileIsReadAsTheFileDescribesIt) {
  StartWithCommandSet(File(Set(Group("G", Command("A")))));
  EXPECT_EQ(Tree(), "Commands\n  G\n    A\n");
  // Left open on purpose: each case adds its options and the closing tag.
  const std::string list = "<Argument1 type=\"DROPDOWN\">";
  // Each row replaces the whole set and compares the whole tree, so a command that should have
  // been left out shows up as well. Only "no" makes an argument optional here; "false" leaves it
  // required, so F has no question mark. The limit on options lies between 32 and 33. A command
  // whose argument was dropped stays in the tree without it.
  const struct {
    const char* what;
    std::string file;
    std::string tree;
  } cases[] = {
      {"two sets of the version: the first",
       File(Set(Group("First", Command("A"))) + Set(Group("Second", Command("B")))), "Commands\n  First\n    A\n"},
      {"a set without identifier is never used by version",
       File(Set(Group("None", Command("A")), "") + Set(Group("Listed", Command("B")))), "Commands\n  Listed\n    B\n"},
      {"required no and false",
       File(Set(Group("G", Command("N", "<Argument1 type=\"INT\" required=\"no\"/>") +
                               Command("F", "<Argument1 type=\"INT\" required=\"false\"/>")))),
       "Commands\n  G\n    N 4?\n    F 4\n"},
      {"33 options drop the argument and hide Argument2",
       File(Set(Group("G", Command("L32", list + Options(32) + "</Argument1>") +
                               Command("L33", list + Options(33) + "</Argument1><Argument2 type=\"INT\"/>")))),
       "Commands\n  G\n    L32 7[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31]\n"
       "    L33\n"},
      {"an option without Value stays, an empty Value drops the argument",
       File(Set(Group("G", Command("NoValue", list + "<Option><Alias>a</Alias></Option></Argument1>") +
                               Command("Empty", list + "<Option><Value></Value></Option></Argument1>")))),
       "Commands\n  G\n    NoValue 7[]\n    Empty\n"},
      {"a help text beginning with a comment leaves the command out",
       File(Set(Group("G", Command("Commented", "", "<!-- x -->words") + Command("Kept")))), "Commands\n  G\n    Kept\n"},
      {"a group without a name is left out with its commands",
       File(Set(Group("", Command("Hidden")) + Group("G", Command("Shown")))), "Commands\n  G\n    Shown\n"},
  };
  for (const auto& c : cases) {
    // Reload uses ASSERT_EQ inside a helper, which ends only the helper; the comparison below
    // still runs and names the case.
    Reload(c.file);
    EXPECT_EQ(Tree(), c.tree) << c.what;
  }
  // Chosen by hand (no firmware list is asked for first), a root without
  // children loads as a top item alone.
  View()->UnloadCommandFile();
  // The result 1 means loaded, even though the file holds no command set.
  EXPECT_EQ(LoadByHand("<TWLInstrumentCommandFile/>"), 1);
  EXPECT_EQ(Tree(), "Commands\n");
}

TEST_F(CommandPaneTest, AnUnlistedFirmwareLoadsTheNewestAndALoadKeepsOnlyTheNodesTheTreeHolds) {
  // The command "Incomplete" has an empty help text, which keeps it out of the tree. It is there
  // for the node counts below, where its node still exists after the load.
  const std::string file =
      File(Set(Group("Old", Command("A") + Command("Incomplete", "", "")), "1.0") + Set(Group("New", Command("B")), "2.1"));
  // 9.9 matches neither 1.0 nor 2.1, so the newer of the two is expected.
  StartWithCommandSet(file, "9.9");
  EXPECT_EQ(Tree(), "Commands\n  New\n    B\n");
  const std::string path = folder + "/twl97_commandset.xml";
  EXPECT_NE(Log().find("Firmware version '9.9' not found in '" + path + "'. Loading version '2.1' instead."), std::string::npos);

  // The left-out command's node goes at the next load; the tree's stay.
  Reload(file, "1.0");
  EXPECT_EQ(Tree(), "Commands\n  Old\n    A\n");
  // GetNodeCount is static, so it covers the nodes of every load together and shows those that
  // outlive their tree.
  const int oneLoad = TWTerminal::CBuildTreeCtrlXML::GetNodeCount();
  EXPECT_EQ(oneLoad, 4);  // target, group, the two commands
  // Each reload has to free as many nodes as it makes; a leak of one node a load would give 7
  // instead of 4.
  for (int i = 0; i < 3; ++i) Reload(file, "1.0");
  EXPECT_EQ(TWTerminal::CBuildTreeCtrlXML::GetNodeCount(), oneLoad);
  EXPECT_EQ(View()->LoadCommandFile_OnConnect("TWL97", "1.0"), 1);  // a second root beside the first
  EXPECT_EQ(Tree(), "Commands\n  Old\n    A\nCommands\n  Old\n    A\n");
  // The first load keeps the three nodes its tree shows, its left-out command is freed, and the
  // second load adds four: 3 + 4 = 7.
  EXPECT_EQ(TWTerminal::CBuildTreeCtrlXML::GetNodeCount(), 3 + oneLoad);
  View()->SendMessage(portalkUSB::WM_UNLOAD_COMMAND_SET, 0, 0);
  // Both roots go with one unload message, and the count of 0 shows that the left-out command's
  // node went too.
  EXPECT_EQ(Tree(), "");
  EXPECT_EQ(TWTerminal::CBuildTreeCtrlXML::GetNodeCount(), 0);

  // A device type that names another folder is never looked up.
  EXPECT_EQ(View()->LoadCommandFile_OnConnect("../TWL97", "1.0"), 1);
  // The load still returns 1, so the empty tree and the log line are what show the refusal.
  EXPECT_EQ(Tree(), "");
  EXPECT_NE(Log().find("The device type '../TWL97' cannot name a command file."), std::string::npos);
}

TEST_F(CommandPaneTest, AShorterPaneShrinksTheTreeByAtMost200Pixels) {
  StartWithCommandSet(File(Set(Group("G", Command("A")))));
  CRect design;
  View()->GetClientRect(&design);
  // Measured in screen coordinates on each call, as the control moves and resizes with the pane.
  auto treeHeight = [&] {
    CRect r;
    ::GetWindowRect(TestDriver::Control(Pane(), V::IDC_TREE), &r);
    return r.Height();
  };
  // Heights of the pane's own: 400 pixels below the one it has now, then far more.
  View()->SetWindowPos(nullptr, 0, 0, design.Width(), 2000, SWP_NOMOVE | SWP_NOZORDER);
  const int tall = treeHeight();
  View()->SetWindowPos(nullptr, 0, 0, design.Width(), 1000, SWP_NOMOVE | SWP_NOZORDER);
  // Above the limit the tree takes up the whole change: 2000 to 1000 makes it 1000 pixels shorter,
  // with 2 pixels allowed for rounding.
  EXPECT_NEAR(treeHeight(), tall - 1000, 2);
  View()->SetWindowPos(nullptr, 0, 0, design.Width(), 100, SWP_NOMOVE | SWP_NOZORDER);
  const int atMost = treeHeight();
  // Asks for a height of -300. The tree must stay as it was at 100, which shows that the limit was
  // already reached there.
  View()->SetWindowPos(nullptr, 0, 0, design.Width(), 100 - 400, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(treeHeight(), atMost);
  CRect tree;
  ::GetWindowRect(TestDriver::Control(Pane(), V::IDC_TREE), &tree);
  // Even at the limit the tree keeps some height and does not turn inside out.
  EXPECT_GT(tree.Height(), 0);
}

TEST_F(CommandPaneTest, TabFollowsTheFixedOrderToTheTerminalAndLineEndsDoNothing) {
  StartWithCommandSet(File(Set(Group("G", Command("One=", "<Argument1 type=\"INT\"/>")))));
  HWND terminalFrame = Frame()->GetSerialPortFrame()->m_hWnd;
  // A child of the window counts as well, because the focus may sit on a control inside the frame
  // or the field.
  auto focusIn = [&](HWND window) {
    HWND focus = ::GetFocus();
    return focus == window || ::IsChild(window, focus);
  };
  ASSERT_TRUE(Select("G"));  // arguments disabled, Execute disabled
  // With a group selected the arguments and Execute are disabled, so Tab from the first argument
  // passes over them to the messages. With "One=" the same key stops at the argument's help and
  // then at Execute. The focus is set by hand before each step, so the rows don't depend on each
  // other.
  const struct {
    const char* selected;
    int from;
    int to;  // 0: the terminal frame
  } steps[] = {
      {"G", V::IDC_TREE, V::IDC_SHRINK},        {"G", V::IDC_ARG1_VALUE, V::IDC_MESSAGES},
      {"G", V::IDC_MESSAGES, 0},                {"One=", V::IDC_HELP_TEXT, V::IDC_ARG1_VALUE},
      {"One=", V::IDC_ARG1_VALUE, V::IDC_ARG1_HELP}, {"One=", V::IDC_ARG1_HELP, V::IDC_EXECUTE},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Select(s.selected));
    ::SetFocus(TestDriver::Control(Pane(), s.from));
    ASSERT_TRUE(driver.PressKey(VK_TAB));
    EXPECT_TRUE(focusIn(s.to ? TestDriver::Control(Pane(), s.to) : terminalFrame)) << s.selected << " " << s.from;
  }
  // Carriage return and line feed in an argument field: nothing goes, the pane stays ready.
  ASSERT_TRUE(Select("One="));
  ASSERT_TRUE(driver.SetText(Pane(), V::IDC_ARG1_VALUE, "5"));
  // Both characters are tried, as either could be taken for the end of a line.
  for (UINT key : {UINT{VK_RETURN}, UINT{'\n'}}) {
    ::SetFocus(TestDriver::Control(Pane(), V::IDC_ARG1_VALUE));
    ASSERT_TRUE(driver.PressKey(key));
    EXPECT_TRUE(PaneReady());
    EXPECT_EQ(Text(V::IDC_ARG1_VALUE), "5");
  }
  Execute("6");
  // Had Return or line feed sent the field's content, "One=5\r\n" would arrive here first and the
  // comparison would fail.
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "One=6\r\n");  // the first bytes the device got
}

TEST_F(CommandPaneTest, ArgumentsAreCheckedWithTheirMessagesAndTheLinesReachTheDeviceByteForByte) {
  // One command for each kind of check: an integer without bounds of its own, a double with
  // bounds, an optional argument before a required one, and a list whose alias differs from its
  // value. "Bare" sits in a group that turns the prefix off.
  const std::string groups =
      Group("Numbers", Command("Int=", "<Argument1 type=\"INT\"/>") +
                           Command("Dbl=", "<Argument1 type=\"DOUBLE\"><MinValue>0.5</MinValue><MaxValue>2</MaxValue></Argument1>") +
                           Command("Two=", "<Argument1 type=\"INT\" required=\"NO\"/><Argument2 type=\"INT\"/>") +
                           Command("Mode=", "<Argument1 type=\"DROPDOWN\"><Option><Value>7</Value><Alias>Seven</Alias>"
                                            "<HelpText>the seventh</HelpText></Option></Argument1>")) +
      Group("Plain", Command("Bare"), " overridePrefix=\"N\"");
  StartWithCommandSet(File(Set(groups)));
  // Loaded by hand with the prefix character "#" in place of the one of connection.
  View()->UnloadCommandFile();
  ASSERT_EQ(LoadByHand(File(Set(groups)), '#'), 1);

  // A row has either a refusal or a sent line, the other being null. The text goes out as typed,
  // so "007" keeps its zeros. An empty optional argument takes its comma with it: "Two=" with ""
  // and "3" sends "Two=3". The prefix shows as "#00" before the command, except for "Bare".
  const struct {
    const char* command;
    const char* arg1;
    const char* arg2;
    const char* refusal;  // the specific message, before "Argument #n is not valid."
    const char* sent;
  } cases[] = {
      {"Int=", "", "", "Argument 1 is required.  Please enter a number greater than or equal to -2147483648.", nullptr},
      {"Int=", " 5", "", "Argument 1 is must be an integer greater than or equal to -2147483648.", nullptr},
      {"Int=", "+5", "", "Argument 1 is must be an integer greater than or equal to -2147483648.", nullptr},
      {"Int=", "123456789012", "", "Argument 1 is not valid.  Value must be less than or equal to 2147483647.", nullptr},
      {"Int=", "007", "", nullptr, "#00Int=007\r\n"},
      {"Dbl=", "abc", "", "Argument 1 is not valid.  Value must be greater than 0.500000.", nullptr},
      {"Dbl=", "1.5x", "", "Argument 1 is not valid.  Value must be greater than 0.500000.", nullptr},
      {"Dbl=", "0.5", "", nullptr, "#00Dbl=0.5\r\n"},
      {"Dbl=", "2.0001", "", "Argument 1 is not valid.  Value must be less than 2.000000.", nullptr},
      {"Two=", "", "3", nullptr, "#00Two=3\r\n"},
      {"Two=", "1", "3", nullptr, "#00Two=1,3\r\n"},
      {"Mode=", "", "", nullptr, "#00Mode=7\r\n"},
      {"Bare", "", "", nullptr, "Bare\r\n"},
  };
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.arg1);
    ASSERT_TRUE(Select(c.command));
    // The list shows the alias "Seven", while the value 7 is what the row expects on the line.
    if (std::string(c.command) == "Mode=") {
      EXPECT_EQ(TestDriver::Items(Pane(), V::IDC_ARG1_LIST), std::vector<std::string>{"Seven"});
      EXPECT_EQ(Text(V::IDC_ARG1_HELP), "the seventh");
    }
    // Counted before the command, so that boxes of earlier rows don't enter the comparison.
    const std::size_t boxes = driver.Boxes().size();
    if (c.refusal) {
      // The answers are set up before Execute, which brings up the boxes: first the specific
      // message, then the general one.
      driver.AnswerBox("*", c.refusal, IDOK);
      driver.AnswerBox("*", "Argument #1 is not valid.", IDOK);
    }
    Execute(c.arg1, c.arg2);
    if (c.refusal) {
      EXPECT_EQ(driver.Boxes().size(), boxes + 2);
      EXPECT_TRUE(PaneReady());
      // No read here: a line sent by mistake would stay in the device's input and spoil the next
      // row that expects one.
      continue;
    }
    EXPECT_EQ(driver.Boxes().size(), boxes);
    // The pane stays busy after a line is sent until the device answers with the end tag.
    EXPECT_FALSE(PaneReady());
    std::string shown = c.sent;
    // The status bar shows the line without its "\r\n", so "#00Int=007\r\n" is compared as
    // "#00Int=007".
    shown.resize(shown.size() - 2);
    EXPECT_EQ(TestDriver::Text(Frame()->m_hWnd, AFX_IDW_STATUS_BAR), shown);
    expected += c.sent;
    EXPECT_EQ(device->ReceiveUntil("\r\n"), c.sent);
    // Ends the command, or the next row would find the pane still busy.
    AnswerExecuted();
  }
  EXPECT_FALSE(expected.empty());
}

TEST_F(CommandPaneTest, ARefusedOrFailedLineGivesThePaneItsControlsBack) {
  const std::string groups = Group("G", Command("GetSD") + Command("Say=", "<Argument1 type=\"STRING\"/>"));
  StartWithCommandSet(File(Set(groups)));
  // Too long for the controller: refused, and the pane is ready at once.
  ASSERT_TRUE(Select("Say="));
  // Set up before Execute, since the box comes up during the click.
  driver.AnswerBox("PortalkUSB Terminal", "Command is too long.", IDOK);
  Execute(std::string(260, 'x'));
  EXPECT_TRUE(PaneReady());
  EXPECT_TRUE(TestDriver::IsEnabled(Pane(), V::IDC_TREE));

  // Unplugged while a command runs: nothing will end it, so the pane is
  // ready again; the next line's write fails and it is ready once more.
  ASSERT_TRUE(Select("GetSD"));
  Execute("");
  EXPECT_EQ(device->ReceiveUntil("\r\n"), "GetSD\r\n");
  // Checked before the unplugging, so that the wait below proves a change and doesn't pass on a
  // pane that was ready all along.
  EXPECT_FALSE(PaneReady());
  device->Unplug();
  // The reader thread ends when the device goes and tells the controller by a message, so the pane
  // recovers only while messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return PaneReady(); }));
  EXPECT_EQ(TerminalCaption(), "USB - Not Connected");
  EXPECT_FALSE(Controller()->IsBusy());
  // The pane is already ready at this point, so PaneReady alone would be true before the second
  // command had run. One more finished command shows that the failed write was carried through to
  // its end.
  const int finished = View()->GetCommandsFinished();
  Execute("");
  ASSERT_TRUE(PumpUntil([&] { return View()->GetCommandsFinished() == finished + 1 && PaneReady(); }));
  EXPECT_NE(Log().find("WriteFile failed (1)."), std::string::npos);
}

}  // namespace
}  // namespace usbterminaltest
