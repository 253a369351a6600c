// Command-set files: the tag table's handler, the file-choice record, the
// choice of a set by firmware or command-set version, the command tree's
// nodes and the tree built from a file, on files the tests write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/DebugOutput.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/QDParser.h"
#include "terminal/link/Application.h"
#include "terminal/link/BuildTreeCtrlXML.h"
#include "terminal/link/CommandFileEventHandler.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandSetChoice.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// A command set listing `firmware`, with one command unless `commands` says otherwise.
std::string Set(const std::string& attributes, const std::vector<std::string>& firmware,
                const std::string& commands = "<CommandGroup name=\"G\"><InstrumentCommand><CommandString>DS</CommandString>"
                                              "<CommandDescription>Status</CommandDescription><HelpText>h</HelpText>"
                                              "</InstrumentCommand></CommandGroup>") {
  // `attributes` goes into the opening tag as it stands, so callers write the quotes themselves.
  // Passing "" for `commands` gives a set without any command.
  std::string text = "<TWLInstrumentCommandSet " + attributes + "><InstrumentIdentifier>";
  for (const std::string& f : firmware) text += "<FirmwareVersion>" + f + "</FirmwareVersion>";
  return text + "</InstrumentIdentifier>" + commands + "</TWLInstrumentCommandSet>";
}

std::string File(const std::string& sets) {
  return "<?xml version=\"1.0\"?>\r\n<TWLInstrumentCommandFile>\r\n" + sets + "\r\n</TWLInstrumentCommandFile>\r\n";
}

std::string Write(const std::string& name, const std::string& text) {
  return WriteFile(SandboxDir() / name, text).string();
}

class CommandSets : public ::testing::Test {
 protected:
  // Whatever the driver reports as unexpected fails the running test with its text, so a test has
  // to announce the message boxes it provokes.
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    logPath = (SandboxDir() / "commands.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  // Googletest calls this even after a fatal failure in SetUp or in the test body, and before the
  // fixture's members are destroyed, so the driver still exists here.
  void TearDown() override {
    CBuildTreeCtrlXML::CleanupNodes();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
  }
  std::string Log() const { return ReadFile(logPath); }

  TestDriver driver;
  std::string logPath;
};

// --- the handler of the tag table --------------------------------------

class RecordingHandler : public CCommandFileEventHandler {
 public:
  // One list for all callbacks, so that a comparison checks their order as well as their number.
  std::vector<std::string> events;
  // The level recorded here includes the group itself: directly inside a command set it is 2.
  void start_CommandGroup(CXMLAttributeList&) override { events.push_back("start CommandGroup " + std::to_string(Level())); }
  void end_CommandGroup() override { events.push_back("end CommandGroup " + Parent()); }
  void end_Manufacturer() override { events.push_back("end Manufacturer"); }
  void OnStartTagNotSupported(CXMLAttributeList&) override { events.push_back("unknown " + m_tagStack.back()); }
  void OnTagMisMatch(const std::string& found, const std::string& expected) override {
    events.push_back("mismatch " + found + " " + expected);
  }
  void OnStackEmptyError(const std::string& found) override { events.push_back("empty " + found); }
  // Asked while a group is closing, this tells whether the group stood directly in a command set.
  std::string Parent() const { return VerifyStackEntry("TWLInstrumentCommandSet", 2) ? "in set" : "elsewhere"; }
  int Open() const { return Level(); }
};

TEST_F(CommandSets, TheHandlerDispatchesTrimmedNamesWithCaseAndTellsMismatchesAndEmptyStacks) {
  RecordingHandler h;
  TWUtility::CXMLAttributeList none;
  h.startElement("TWLInstrumentCommandSet", none);
  // The blanks around the name are trimmed before the lookup, so this reaches start_CommandGroup.
  h.startElement(" CommandGroup ", none);
  h.endElement("CommandGroup");
  // Names are matched with case: this one goes to the handler for unknown tags, yet it still takes
  // a place on the stack.
  h.startElement("commandgroup", none);
  h.startElement("Manufacturer", none);
  h.endElement("Manufacturer");
  // The mismatch removes the open commandgroup and not the set, which takes the level from 2 to 1.
  // The next end tag then closes the set, and the one after that finds the stack empty.
  h.endElement("TWLInstrumentCommandSet");  // commandgroup is still open
  EXPECT_EQ(h.Open(), 1);
  h.endElement("TWLInstrumentCommandSet");
  h.endElement("TWLInstrumentCommandSet");
  EXPECT_EQ(h.Open(), 0);
  // Start tags of known elements that the recorder does not override, such as Manufacturer, leave
  // no entry, and neither does the set's regular end.
  const std::vector<std::string> expected = {"start CommandGroup 2",
                                             "end CommandGroup in set",
                                             "unknown commandgroup",
                                             "end Manufacturer",
                                             "mismatch TWLInstrumentCommandSet commandgroup",
                                             "empty TWLInstrumentCommandSet"};
  EXPECT_EQ(h.events, expected);
  RecordingHandler copy(h);
  EXPECT_EQ(copy.Open(), 0);
}

// --- the file-choice record --------------------------------------------

TEST_F(CommandSets, TheRecordKeepsFolderAndFileInTheSettingsAndComparesEveryField) {
  // The application number is set through a free function and is no part of the fixture, so the
  // test itself puts 0 back on its last line.
  SetApplication(1);
  SetIniFileName("PortalkV2.ini");
  SCommandFileParams a;
  EXPECT_EQ(a.m_bUseTitle, 1);
  CopyToFixed(a.m_szFolder, "/data/sets/");
  a.WriteIniFile();  // no file name: only the folder is written
  SCommandFileParams b;
  // The settings hold no file name at this point, so reading must leave the one already in the
  // record.
  CopyToFixed(b.m_szFileName, "kept.xml");
  b.ReadIniFile();
  EXPECT_STREQ(b.m_szFolder, "/data/sets/");
  EXPECT_STREQ(b.m_szFileName, "kept.xml");
  // The text "<NOT_FOUND>" as a stored folder counts as no entry, and the record keeps the folder
  // it had.
  WriteStringToIniFile(KEY_COMMAND_FILE_PATH, "<NOT_FOUND>");
  b.ReadIniFile();
  EXPECT_STREQ(b.m_szFolder, "/data/sets/");

  SCommandFileParams c(b);
  EXPECT_TRUE(c == b);
  // One differing field is enough to make two records unequal, and assignment has to carry that
  // field over again.
  c.m_nInstrumentID = 5;
  EXPECT_TRUE(c != b);
  c = b;
  EXPECT_TRUE(c == b);
  SetApplication(0);
}

// --- the choice of a set -----------------------------------------------

TEST_F(CommandSets, TheNewestFirmwareIsChosenWhenTheReportedOneIsNotListed) {
  // A case with an empty `newest` expects an exact match and the title of its set; the others
  // expect the newest listed version and no title.
  struct Case {
    std::vector<std::string> listed;
    std::string wanted, exactTitle, newest;
  };
  const std::string path = (SandboxDir() / "versions.xml").string();
  // Version parts compare as numbers, so 2.10 is newer than 2.8. A letter beats none, so 2.10a is
  // newer than 2.10 and 2.1a than 2.1. Letters that differ only in case count as equal, and the
  // one listed first stays.
  const Case cases[] = {
      {{"2.8", "2.10", "2.10a"}, "7.0", "", "2.10a"},
      {{"2.1b", "2.1B"}, "1.0", "", "2.1b"},
      {{"2.1B", "2.1b"}, "1.0", "", "2.1B"},
      {{"2.1a", "2.1"}, "1.0", "", "2.1a"},
      {{"2.8", "2.10"}, "2.8", "First", ""},
  };
  for (const Case& c : cases) {
    // The second set lists only 0.1, so neither its version nor its title may show up in a result.
    WriteFile(path, File(Set("Title=\"First\"", c.listed) + Set("Title=\"Other\"", {"0.1"})));
    // Starting at -1 makes an output that was left untouched fail the checks below.
    int found = -1, exact = -1;
    CString newest, title;
    ASSERT_EQ(CParseFirmwareVersion::PreProcessCommandFile(path.c_str(), c.wanted.c_str(), found, exact, newest, title), 1);
    // `found` tells that the file lists firmware versions at all; it is 1 even when the wanted
    // version is not among them.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(exact, c.newest.empty() ? 1 : 0) << c.wanted;
    EXPECT_EQ(std::string(newest), c.newest);
    EXPECT_EQ(std::string(title), c.exactTitle);
  }
}

TEST_F(CommandSets, FilesThatCannotServeAreRefusedWithTheirLogLines) {
  // A comment this long ahead of the root element makes both readers give up before they reach the
  // opening tag.
  const std::string comment = "<!--" + std::string(1100, 'x') + "-->";
  // Both readers get the same text, and their expected results differ: the firmware reader looks
  // at versions, while the loading reader also checks where the tags stand.
  struct Case {
    std::string text;
    int firmwareResult;
    std::string firmwareLog;
    int loadResult;
    std::string loadLog;
  };
  // In the first case only the loading reader objects to the identifier outside a set. In the
  // third only the firmware reader fails, because no version is listed. An unknown tag, as in the
  // last case, brings a warning but no refusal.
  const Case cases[] = {
      {"<TWLInstrumentCommandFile><InstrumentIdentifier><FirmwareVersion>1.0</FirmwareVersion></InstrumentIdentifier>" +
           Set("", {"1.0"}) + "</TWLInstrumentCommandFile>",
       1, "", 0, "Error in command file 'f.xml' - Misplaced <InstrumentIdentifier>.'."},
      {comment + File(Set("", {"1.0"})), 0, "", 0,
       "Error in command file 'f.xml' - Required opening tag TWLInstrumentCommandFile not found.'."},
      {File("<TWLInstrumentCommandSet><InstrumentIdentifier/></TWLInstrumentCommandSet>"), 0,
       "<FirmwareVersion> tag not found.", 1, ""},
      {File("<TWLInstrumentCommandSet><InstrumentIdentifier><FirmwareVersion>1.0</FirmwareVersion></Oops>"), 0, "", 0,
       "Error in command file 'f.xml' - Parse error: Found tag </Oops> - expected tag </InstrumentIdentifier>.'."},
      {File(Set("", {"1.0"}) + "<Unknown/><Manufacturer>x</Manufacturer>"), 1,
       "WARNING: tag not expected in command file: <Unknown>", 1, ""},
  };
  SCommandFileParams params;
  // The log lines quote this name, while the file is opened by its full path.
  CopyToFixed(params.m_szFileName, "f.xml");
  for (const Case& c : cases) {
    const std::string path = Write("f.xml", c.text);
    CopyToFixed(params.m_szFullPath, path.c_str());
    // Starting the log anew for each reader keeps the lines of one run out of the checks of the
    // next.
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    int found = 0, exact = 0;
    CString newest, title;
    EXPECT_EQ(CParseFirmwareVersion::PreProcessCommandFile(path.c_str(), "1.0", found, exact, newest, title),
              c.firmwareResult);
    const std::string firmwareLog = Log();
    if (c.firmwareLog.empty()) {
      // A log that has been started but not written to reads as a single line break.
      EXPECT_EQ(firmwareLog, "\r\n") << c.text;
    } else {
      EXPECT_NE(firmwareLog.find(c.firmwareLog), std::string::npos) << firmwareLog;
    }
    // Manufacturer is a known tag, so the last case must warn about <Unknown> alone.
    EXPECT_EQ(firmwareLog.find("Manufacturer"), std::string::npos);
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    SPreProcessParams result;
    EXPECT_EQ(CParseBeforeLoading::PreProcessCommandFile(params, result), c.loadResult);
    // An empty `loadLog` leaves the log unchecked for that case.
    if (!c.loadLog.empty()) {
      EXPECT_NE(Log().find(c.loadLog), std::string::npos) << Log();
    }
  }
}

TEST_F(CommandSets, PreProcessingSummarisesTheMatchingAndTheLastUsableSets) {
  // Three sets list 1.0. NoCommands is passed over for having no command, and of A and B the later
  // one is expected as the firmware match. For version 3 that leaves A, whose " 3 " is trimmed,
  // and C is simply the last usable set.
  const std::string path =
      Write("summary.xml", File(Set("Title=\"A\" Version=\" 3 \"", {"1.0"}) + Set("Title=\"B\"", {"1.0", "1.1"}) +
                                Set("Title=\"NoCommands\" Version=\"3\"", {"1.0"}, "") +
                                Set("Title=\"C\"", {"2.0"})));
  SCommandFileParams params;
  CopyToFixed(params.m_szFullPath, path.c_str());
  CopyToFixed(params.m_szFirmwareVersion, "1.0");
  CopyToFixed(params.m_szCommandSetVersion, "3");
  SPreProcessParams result;
  ASSERT_EQ(CParseBeforeLoading::PreProcessCommandFile(params, result), 1);
  EXPECT_EQ(std::string(result.m_FirmwareMatch.m_strTitle), "B");
  // The summary carries the last version the set lists, 1.1, and not the 1.0 that made it match.
  EXPECT_EQ(std::string(result.m_FirmwareMatch.m_strFirmware), "1.1");
  EXPECT_EQ(result.m_FirmwareMatch.m_bFirmwareMatch, 1);
  EXPECT_EQ(std::string(result.m_VersionMatch.m_strTitle), "A");
  EXPECT_EQ(std::string(result.m_VersionMatch.m_strVersion), "3");
  EXPECT_EQ(result.m_VersionMatch.m_nCommands, 1);
  EXPECT_EQ(std::string(result.m_LastSet.m_strTitle), "C");
  EXPECT_EQ(result.m_LastSet.m_bAccepted, 1);
  // The result of the earlier call is still in `result`, so for the absent file only the return
  // value and the log line are checked.
  CopyToFixed(params.m_szFullPath, (SandboxDir() / "absent.xml").c_str());
  EXPECT_EQ(CParseBeforeLoading::PreProcessCommandFile(params, result), 0);
  EXPECT_NE(Log().find("CParseBeforeLoading - failed to open"), std::string::npos);
}

TEST_F(CommandSets, TheInstalledFilesServeTheSimulatedInstrumentsFirmware) {
  // The USB loggers' files add the commands of their own to the shared ones.
  const std::pair<const char*, int> files[] = {{"TWL69plus", 19}, {"TWL66plus", 19},  {"TWL72plus", 19},
                                               {"TWL81SM-RS232", 19}, {"TWL83plus", 28}, {"TWL97", 26}};
  for (const auto& [deviceType, commands] : files) {
    // The path is optional and has to be tested before it is dereferenced in the calls below.
    const auto path = CommandSetFilePath(TW_BIN_DIR, deviceType, "");
    ASSERT_TRUE(path.has_value());
    int found = 0, exact = 0;
    CString newest, title;
    ASSERT_EQ(CParseFirmwareVersion::PreProcessCommandFile(path->c_str(), "2.3.1", found, exact, newest, title), 1)
        << *path;
    EXPECT_EQ(exact, 1);
    // Each file's matching set has to be titled with the device type followed by " Commands".
    EXPECT_EQ(std::string(title), std::string(deviceType) + " Commands");
    SCommandFileParams params;
    CopyToFixed(params.m_szFullPath, path->c_str());
    CopyToFixed(params.m_szFirmwareVersion, "2.3.1");
    SPreProcessParams result;
    ASSERT_EQ(CParseBeforeLoading::PreProcessCommandFile(params, result), 1);
    EXPECT_EQ(result.m_FirmwareMatch.m_bAccepted, 1);
    // The counts are fixed in the table above, so a command added to or removed from an installed
    // file needs its number changed there.
    EXPECT_EQ(result.m_FirmwareMatch.m_nCommands, commands) << deviceType;
  }
  // Checked once after the loop for the whole table: none of the installed files may hold a tag
  // that the readers warn about.
  EXPECT_EQ(Log().find("WARNING"), std::string::npos) << Log();
}

// --- the command tree's nodes ------------------------------------------

TEST(CommandTreeNodes, NewArgumentsAdmitEverythingAndCommandsOwnTheirArguments) {
  CCA_Int n;
  // Without limits from a file, an argument spans the whole range of its type; for strings, -1
  // stands for no limit.
  EXPECT_EQ(n.GetMinimum(), INT32_MIN);
  EXPECT_EQ(n.GetMaximum(), INT32_MAX);
  EXPECT_EQ(n.IsRequired(), 1);
  CCA_Double d;
  EXPECT_LT(d.GetMinimum(), -1e308);
  EXPECT_GT(d.GetMaximum(), 1e308);
  CCA_String s;
  EXPECT_EQ(s.GetMinimumLength(), -1);
  EXPECT_EQ(s.GetMaximumLength(), -1);
  auto* list = new CCA_List();
  // Each option the list accepts becomes the list's own, to be deleted with it.
  for (int i = 0; i < CCA_List::kMaxOptions; ++i) EXPECT_TRUE(list->AddOption(new CListOption()));
  auto* extra = new CListOption();
  EXPECT_FALSE(list->AddOption(extra));
  // The refused option stayed with the caller, so it is deleted here.
  delete extra;
  EXPECT_EQ(list->IsRequired(), 1);
  // The clone and the list are deleted separately, so the clone must hold options of its own;
  // shared ones would be deleted twice.
  std::unique_ptr<CCommandArgument> clone(list->Clone());
  EXPECT_EQ(static_cast<CCA_List*>(clone.get())->GetOptionCount(), 32);
  CCTN_Command command;  // deletes the list and its options (the sanitizer build sees a leak otherwise)
  command.SetArgument(0, list);
  EXPECT_EQ(command.GetNodeType(), NODE_TYPE_COMMAND);
}

// --- the tree built from a file ------------------------------------------

class CommandTree : public CommandSets {
 protected:
  void SetUp() override {
    // The base comes first, so the driver's hook and the log are in place before any window is
    // created.
    CommandSets::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr));
    // The tree control is a child of `owner` and needs that window to exist already.
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &owner, 1033));
  }
  HTREEITEM Build(const std::string& path, const char* version, int byCommandSetVersion = 0) {
    target = new CCTN_CommandTarget();
    target->SetNodeName("Target");
    HTREEITEM top = CBuildTreeCtrlXML::ParseCommandFile(target, nullptr, &tree, path.c_str(), version, byCommandSetVersion);
    // When nothing was built the target still belongs to the caller. `target` may therefore be
    // used only after Build has returned an item.
    if (top == nullptr) delete target;
    return top;
  }
  // The items below `item` as "text" lines, indented by depth.
  std::string Items(HTREEITEM item, int depth = 0) {
    std::string out;
    // Walks the siblings and goes down into each one's children before moving on, so the lines
    // come out in the order the tree shows them.
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(tree.GetItemText(item)) + "\n";
      out += Items(tree.GetChildItem(item), depth + 1);
    }
    return out;
  }
  // `index` counts from 0 and has to lie within the group. The item data is read back as the base
  // class and then narrowed, so a node that is no command gives null.
  CCTN_Command* CommandAt(HTREEITEM group, int index) {
    HTREEITEM item = tree.GetChildItem(group);
    for (int i = 0; i < index; ++i) item = tree.GetNextSiblingItem(item);
    return dynamic_cast<CCTN_Command*>(reinterpret_cast<CCommandTreeNode*>(tree.GetItemData(item)));
  }

  CWnd owner;
  CTreeCtrl tree;
  CCTN_CommandTarget* target = nullptr;
};

// The tree shows the description, so Command("A", ...) appears as "A command". `rest` has to bring
// the help text, without which the command is left out.
std::string Command(const std::string& string, const std::string& rest) {
  return "<InstrumentCommand><CommandString>" + string + "</CommandString><CommandDescription>" + string +
         " command</CommandDescription>" + rest + "</InstrumentCommand>";
}

// Gives count - 1 numbered options and then `last`: Options(3) holds the values 1, 2 and v.
std::string Options(int count, const std::string& last = "<Value>v</Value>") {
  std::string text;
  for (int i = 1; i < count; ++i) text += "<Option><Value>" + std::to_string(i) + "</Value></Option>";
  return text + "<Option>" + last + "</Option>";
}

TEST_F(CommandTree, OnlyTheFirstMatchingSetIsBuiltWithItsNamedGroupsAndCompleteCommands) {
  // NoHelp is left out for want of a help text, the comment between the commands is passed over,
  // and the second group is dropped together with its command because it has no name.
  const std::string groups =
      "<CommandGroup name=\"Setup\" overridePrefix=\"Nx\">" + Command("A", "<HelpText>a</HelpText>") +
      Command("NoHelp", "") + "<!-- a comment among the commands -->" + Command("B", "<HelpText>b</HelpText>") +
      "</CommandGroup><CommandGroup>" + Command("Hidden", "<HelpText>h</HelpText>") + "</CommandGroup>";
  // Firmware 2.0 is listed by the first two sets and 3.0 by the last two, so each lookup has a
  // later match that must not be built as well.
  const std::string path = Write("tree.xml", File(Set("Version=\"1\"", {"2.0"}, groups) +
                                                  Set("Version=\"1\"", {"2.0", "3.0"}) + Set("", {"3.0"})));
  const HTREEITEM top = Build(path, "2.0");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Items(tree.GetRootItem()), "Target\n  Setup\n    A command\n    B command\n");
  const CCTN_Command* a = CommandAt(tree.GetChildItem(top), 0);
  ASSERT_NE(a, nullptr);
  const auto* group = dynamic_cast<const CCTN_Group*>(a->GetParent());
  ASSERT_NE(group, nullptr);
  // Only the first character of the attribute "Nx" is used.
  EXPECT_EQ(group->GetPrefixOverride(), 'N');
  EXPECT_EQ(group->GetParent(), target);
  // GetItemState may return other bits too, so the mask singles out the one for an expanded item.
  EXPECT_EQ(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED, static_cast<UINT>(TVIS_EXPANDED));

  // The items of the previous build have to go first, since Items lists everything from the root
  // on.
  tree.DeleteAllItems();
  ASSERT_NE(Build(path, "3.0"), nullptr);
  EXPECT_EQ(Items(tree.GetRootItem()), "Target\n  G\n    Status\n");

  tree.DeleteAllItems();
  // Without a matching set not even the target's own item may remain in the tree.
  EXPECT_EQ(Build(path, "9.9"), nullptr);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  EXPECT_NE(Log().find("Failed to find or parse a command set that matches the firmware version."), std::string::npos);
}

TEST_F(CommandTree, ByCommandSetVersionTheFirstSetOfThatVersionDecidesEvenWhenEmpty) {
  // The first set of version 5 is empty. It decides the lookup all the same, so the build fails
  // although a complete set of version 5 follows.
  const std::string path = Write("versions.xml", File("<TWLInstrumentCommandSet Version=\"5\"/>" +
                                                      Set("Version=\"5\"", {"1.0"}) + Set("Version=\"6\"", {"1.0"})));
  EXPECT_EQ(Build(path, "5", 1), nullptr);
  EXPECT_NE(Log().find("Failed to find or parse a command set that matches the command set version."), std::string::npos);
  ASSERT_NE(Build(path, "6", 1), nullptr);
  EXPECT_EQ(Items(tree.GetRootItem()), "Target\n  G\n    Status\n");
}

TEST_F(CommandTree, ArgumentsAndListsAreMadeAsTheFileDescribesThem) {
  // Each command stands for one rule, and the checks below address them by position: Int is 0, Str
  // 1, Lower 2, Second 3, List 4, Many 5, Full 6 and EmptyValue 7.
  const std::string args =
      Command("Int", "<HelpText>i</HelpText><Argument1 type=\"INT\" required=\"no\"><MinValue> 1</MinValue>"
                     "<MaxValue>10x</MaxValue><HelpText>count</HelpText></Argument1>"
                     "<Argument2 type=\"DOUBLE\"><MinValue>-1.5</MinValue></Argument2>") +
      Command("Str", "<HelpText>s</HelpText><Argument1 type=\"STRING\"><MinLength>2</MinLength><MaxLength/></Argument1>") +
      Command("Lower", "<HelpText>l</HelpText><Argument1 type=\"int\"/><Argument2 type=\"INT\"/>") +
      Command("Second", "<HelpText>x</HelpText><Argument2 type=\"INT\"/>") +
      Command("List", "<HelpText>x</HelpText><Argument1 type=\"DROPDOWN\"><Option><Value>1</Value><Alias>One</Alias>"
                      "<HelpText>first</HelpText></Option><Other/><Option><Value>2</Value></Option></Argument1>") +
      Command("Many", "<HelpText>x</HelpText><Argument1 type=\"DROPDOWN\">" + Options(33) +
                          "</Argument1><Argument2 type=\"INT\"/>") +
      Command("Full", "<HelpText>x</HelpText><Argument1 type=\"DROPDOWN\">" + Options(32) + "</Argument1>") +
      Command("EmptyValue", "<HelpText>x</HelpText><Argument1 type=\"DROPDOWN\">" + Options(2, "<Value></Value>") +
                                "</Argument1><Argument2 type=\"INT\"/>");
  const HTREEITEM top = Build(Write("args.xml", File(Set("", {"1.0"}, "<CommandGroup name=\"G\">" + args + "</CommandGroup>"))), "1.0");
  ASSERT_NE(top, nullptr);
  const HTREEITEM group = tree.GetChildItem(top);

  const CCTN_Command* n = CommandAt(group, 0);
  ASSERT_EQ(n->GetNumberOfArguments(), 2);
  const auto* i = dynamic_cast<const CCA_Int*>(n->GetArgument(0));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->IsRequired(), 0);
  // Numbers are read from the front of the text: " 1" gives 1, and "10x" gives 10.
  EXPECT_EQ(i->GetMinimum(), 1);
  EXPECT_EQ(i->GetMaximum(), 10);
  EXPECT_EQ(std::string(i->GetHelpText()), "count");
  const auto* d = dynamic_cast<const CCA_Double*>(n->GetArgument(1));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetMinimum(), -1.5);
  // The file gives no MaxValue here, so the upper limit a new argument starts with stays.
  EXPECT_GT(d->GetMaximum(), 1e308);

  const auto* s = dynamic_cast<const CCA_String*>(CommandAt(group, 1)->GetArgument(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetMinimumLength(), 2);
  // An empty MaxLength element counts as no limit, just like a missing one.
  EXPECT_EQ(s->GetMaximumLength(), -1);
  // The type name is matched with case. An unusable first argument also keeps the second from
  // being added, though "INT" is valid.
  EXPECT_EQ(CommandAt(group, 2)->GetNumberOfArguments(), 0);
  // A second argument without a first one is not taken.
  EXPECT_EQ(CommandAt(group, 3)->GetNumberOfArguments(), 0);

  const auto* list = dynamic_cast<const CCA_List*>(CommandAt(group, 4)->GetArgument(0));
  ASSERT_NE(list, nullptr);
  // The unknown element between the two options is passed over without ending the list.
  ASSERT_EQ(list->GetOptionCount(), 2);
  EXPECT_EQ(std::string(list->GetOption(0)->GetAlias()), "One");
  EXPECT_EQ(std::string(list->GetOption(0)->GetHelpText()), "first");
  EXPECT_EQ(std::string(list->GetOption(1)->GetValue()), "2");
  // 33 options are one more than a list can hold: the whole list is dropped, and the INT argument
  // after it too.
  EXPECT_EQ(CommandAt(group, 5)->GetNumberOfArguments(), 0);
  EXPECT_EQ(CommandAt(group, 6)->GetNumberOfArguments(), 1);
  // One option with an empty value spoils its list in the same way, and again the argument behind
  // it is lost.
  EXPECT_EQ(CommandAt(group, 7)->GetNumberOfArguments(), 0);
}

TEST_F(CommandTree, HelpTextIsTheFirstTextOrElseTheCDataSectionWithLinesNormalised) {
  struct Case {
    std::string help;
    std::string expected;  // empty: the command is not shown
  };
  // In the first case the blanks ahead of the CDATA section do not count as text, so the section
  // is used: each line loses its leading blanks and tabs, and each line feed becomes CR LF. Where
  // there are real words, as in the third case, the section is ignored.
  const Case cases[] = {
      {"<HelpText>\n    <![CDATA[\n    First line\n\t  second line\n    ]]>\n  </HelpText>", "\r\nFirst line\r\nsecond line\r\n"},
      {"<HelpText>  Plain\n  text</HelpText>", "Plain\r\ntext"},
      {"<HelpText>Words<![CDATA[cdata]]></HelpText>", "Words"},
      {"<HelpText>   \n   </HelpText>", ""},
      {"<HelpText><![CDATA[]]></HelpText>", ""},
      {"<HelpText/>", ""},
  };
  for (const Case& c : cases) {
    tree.DeleteAllItems();
    const std::string path =
        Write("help.xml", File(Set("", {"1.0"}, "<CommandGroup name=\"G\">" + Command("C", c.help) + "</CommandGroup>")));
    const HTREEITEM top = Build(path, "1.0");
    // The target and its group are built even when their one command is left out, so `top` must
    // exist in each case.
    ASSERT_NE(top, nullptr);
    const HTREEITEM command = tree.GetChildItem(tree.GetChildItem(top));
    if (c.expected.empty()) {
      EXPECT_EQ(command, nullptr) << c.help;
      continue;
    }
    ASSERT_NE(command, nullptr) << c.help;
    EXPECT_EQ(std::string(CommandAt(tree.GetChildItem(top), 0)->GetHelpText()), c.expected) << c.help;
  }
}

TEST_F(CommandTree, NothingOutsideTheFileIsReadAndFaultyFilesAreToldOnce) {
  // The entity declared below points at this file, so its content would show up in the help text
  // if the parser followed the reference.
  const std::string secret = WriteFile(SandboxDir() / "secret.txt", "SECRET").string();
  const std::string path = Write(
      "entity.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE TWLInstrumentCommandFile [<!ENTITY ext SYSTEM \"file://" + secret +
                        "\">]>\n<TWLInstrumentCommandFile>" +
                        Set("", {"1.0"}, "<CommandGroup name=\"G\">" + Command("C", "<HelpText>&ext;</HelpText>") +
                                             "</CommandGroup>") +
                        "</TWLInstrumentCommandFile>");
  const HTREEITEM top = Build(path, "1.0");
  ASSERT_NE(top, nullptr);
  const std::string help(CommandAt(tree.GetChildItem(top), 0)->GetHelpText());
  EXPECT_EQ(help.find("SECRET"), std::string::npos);
  // The reference stays in the help text as it was written.
  EXPECT_EQ(help, "&ext;");
  // The quick-parser readers pass the declaration over as well.
  SCommandFileParams params;
  CopyToFixed(params.m_szFullPath, path.c_str());
  CopyToFixed(params.m_szFirmwareVersion, "1.0");
  SPreProcessParams result;
  ASSERT_EQ(CParseBeforeLoading::PreProcessCommandFile(params, result), 1);
  EXPECT_EQ(result.m_FirmwareMatch.m_bAccepted, 1);
  EXPECT_EQ(Log().find("SECRET"), std::string::npos);

  tree.DeleteAllItems();
  // The answer has to be set before the call, because the message box comes up while Build is
  // running.
  driver.AnswerBox("", "Parse error in file: *", IDOK);
  EXPECT_EQ(Build(Write("broken.xml", "<TWLInstrumentCommandFile>\n<Open></TWLInstrumentCommandFile>"), "1.0"), nullptr);
  // Exactly one box, so the fault is not reported a second time on the way out.
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // The mismatched closing tag stands on the second line of the file, and the message has to name
  // that place.
  EXPECT_NE(driver.Boxes()[0].text.find("line 2, position"), std::string::npos) << driver.Boxes()[0].text;
  const std::string missing = (SandboxDir() / "missing.xml").string();
  // Here the pattern is the complete message, so the path in it is checked along with the wording.
  driver.AnswerBox("", "Failed to find command file:\n\n" + missing + ".", IDOK);
  EXPECT_EQ(Build(missing, "1.0"), nullptr);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  EXPECT_NE(Log().find("Failed to find command file:"), std::string::npos);
}

}  // namespace
