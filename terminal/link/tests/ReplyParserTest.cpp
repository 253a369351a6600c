// The reply parser fed character by character: its grammar, its outcome
// table, the look-for tags, its two time limits on the manual clock and the
// bound of what one reply may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/PortalkArchive.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;

// Records the parser's reports.
class ReportWindow : public CWnd {
 public:
  // Creating and destroying the window sends it other messages, which must reach CWnd. Only the
  // parser's report is kept, its code in wParam, in order of arrival.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PARSER_REPORT) {
      reports.push_back(static_cast<int>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> reports;
};

// Joins a parser, the window it reports to and the parameters of one command. The outcome is seen
// in three places: OnRxChar's return value, the codes sent to the window and the fields of params.
// The tests check them separately because they can differ.
class ReplyParser : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "parser.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // Made with new because destroying its window deletes it; a parser held as a member would be
    // deleted twice.
    parser = new CCommandParserXML;
    ASSERT_TRUE(parser->CreateParserWindow(&owner));
    params.m_hWndReport = owner.GetSafeHwnd();
  }
  void TearDown() override {
    parser->DestroyWindow();  // deletes the parser
    owner.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
  }
  // Asks for `code` once an element called `name` has closed. The tag is handed over to params,
  // whose Cleanup frees it, so the tests never delete one.
  void PopTag(const char* name, int code) {
    auto* tag = new CCommandProcessorLookForTags;
    std::snprintf(tag->m_szTag, sizeof tag->m_szTag, "%s", name);
    tag->m_nResultCode = code;
    params.AddTagToLookForOnPop(tag);
  }
  // Feeds the whole stream; the first non-zero result and where it came.
  int Feed(const std::string& stream, std::size_t* at = nullptr) {
    int first = 0;
    // Feeding goes on after the first result, so whatever the parser did with the later characters
    // shows up in the reports.
    for (std::size_t i = 0; i < stream.size(); ++i) {
      const int r = parser->OnRxChar(stream[i]);
      if (r != 0 && first == 0) {
        first = r;
        if (at) *at = i;
      }
    }
    return first;
  }
  // Reports come as window messages, so they are pumped first. The list grows through the whole
  // test; a second reply needs owner.reports cleared before it.
  std::vector<int> Reports() {
    tw::mfc::TestDriver::PumpPending();
    return owner.reports;
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  ReportWindow owner;
  CCommandParserXML* parser = nullptr;
  CCommandProcessorParams params;
};

// An array and not a pointer, so sizeof gives the number of characters plus the closing zero, and
// the last '>' is at index sizeof - 2.
const char kHardwareData[] =
    "<HardwareData DeviceType='TWL69plus' SerialNumber=\"01694711\"><Name>A</Name></HardwareData>\r\nS>";

TEST_F(ReplyParser, AHardwareDataReplyWithItsTagEndsAtThePromptWithTheTagsCode) {
  PopTag("HardwareData", 201);
  parser->BeginParsing(params);
  std::size_t at = 0;
  EXPECT_EQ(Feed(kHardwareData, &at), PARSER_REPLY_COMPLETE);
  EXPECT_EQ(at, sizeof kHardwareData - 2) << "the prompt's '>' completes the reply";
  EXPECT_EQ(Reports(), std::vector<int>{201});
  EXPECT_EQ(params.m_nResult, 201);
  EXPECT_EQ(params.m_bParsingStarted, 1);
  // CR, LF and S could begin the prompt or be plain text, so they are held back until the next
  // character decides. The '>' makes them the prompt, and no text node is added.
  ASSERT_EQ(parser->GetTopLevelNodeCount(), 1) << "the pending CR LF S is not stored";
  CXMLElement* hardware = parser->GetChildByName("HardwareData");
  ASSERT_NE(hardware, nullptr);
  // The tag points into the parser's tree and holds no copy, so the pointer is good only until the
  // next BeginParsing frees that tree.
  EXPECT_EQ(params.GetTagToLookForOnPop(0)->m_pFoundElement, hardware);
  ASSERT_EQ(hardware->GetNumberOfAttributes(), 2);
  EXPECT_EQ(hardware->GetAttribute(0)->GetName(), "DeviceType");
  EXPECT_EQ(hardware->GetAttribute(0)->GetQuoteType(), '\'');
  EXPECT_EQ(hardware->GetAttribute(1)->GetValue(), "01694711");
  EXPECT_EQ(hardware->GetAttribute(1)->GetQuoteType(), '"');
  ASSERT_EQ(hardware->GetNumberOfChildren(), 1);
  CXMLElement* name = parser->GetChildByXmlPath("HardwareData/Name");
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(name->GetNumberOfChildren(), 1);
  ASSERT_EQ(name->GetChild(0)->GetType(), XML_NODE_TEXT);
  EXPECT_EQ(static_cast<CXMLTextNode*>(name->GetChild(0))->GetText(), "A");
  // A path may end in a slash but not begin with one. The parser finds nothing for "" and "/",
  // where a plain element returns itself.
  EXPECT_EQ(parser->GetChildByXmlPath("HardwareData/"), hardware);
  EXPECT_EQ(parser->GetChildByXmlPath("/HardwareData"), nullptr);
  EXPECT_EQ(parser->GetChildByXmlPath(""), nullptr);
  EXPECT_EQ(parser->GetChildByXmlPath("/"), nullptr);
  EXPECT_EQ(parser->GetNumberOfChildren(), 1);
  // The parser is itself the root element, with an empty name and the reply's top-level nodes as
  // its children.
  EXPECT_EQ(parser->GetName(), "");
  EXPECT_EQ(Feed("\r\nS>more"), 0) << "a complete reply ignores the rest";
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ReplyParser, ThePromptWithoutTheWantedElementIsAParseErrorLoggedOnlyWhenNotAtThePrompt) {
  // The name lacks an 'a', so the element arrives whole and still does not match. The prompt then
  // comes too early and counts as an error.
  PopTag("HardwareDta", 201);
  parser->BeginParsing(params);
  EXPECT_EQ(Feed(kHardwareData), PARSER_PARSE_ERROR);
  EXPECT_EQ(Reports(), std::vector<int>{1});
  EXPECT_EQ(params.m_nResult, 1);
  EXPECT_STREQ(params.m_szErrorText,
               "XML parser received character not allowed in this context: ASCII code = 0x3E, context = found 'S>' in text node.");
  EXPECT_EQ(Log().find("ParseError - count"), std::string::npos);
  parser->BeginParsing(params);
  // 'a' begins a text node, in which '>' is not allowed; the 'b' after it is ignored.
  EXPECT_EQ(Feed("a>b"), PARSER_PARSE_ERROR);
  EXPECT_STREQ(params.m_szErrorText,
               "XML parser received character not allowed in this context: ASCII code = 0x3E, context = text node.");
  // The count is 2 because the unlogged error at the prompt was counted as well. Only 'a' and '>'
  // fill the nine places, the other seven being zero, so BeginParsing had cleared the characters
  // of the first reply.
  EXPECT_NE(Log().find("ParseError - count = 2. Recent chars: .......a>  00 00 00 00 00 00 00 61 3E"), std::string::npos)
      << Log();
  EXPECT_EQ(parser->GetTopLevelNodeCount(), 0) << "the previous reply was freed";
}

struct SGrammarCase {
  const char* stream;
  const char* context;  // the error's context, or the whole message when `withCharacter` is false
  // When true, the stream must end with the character that breaks the grammar, because the
  // expected code is taken from there: "<a b#" gives 0x23.
  bool withCharacter;
};

TEST_F(ReplyParser, EveryGrammarViolationEndsTheReplyOnceWithItsContext) {
  const SGrammarCase cases[] = {
      {"<1", "after '<' must have '!' or '/' or element name or ?xml version", true},
      {"<a#", "element name", true},
      {"<a #", "after opening tag element name", true},
      {"<a/x", "expecting '>'", true},
      {"<a b#", "attribute name", true},
      {"<a b=1", "expecting quote after =", true},
      {"<a b='1<", "attribute value", true},
      {"<a b='1'c", "Required white space missing", true},
      {"<a b c", "expecting '='", true},
      {"<!x", "after '<!-' must have '-'", true},
      {"<!-- <!-- -->", "Can't have <!-- nested inside a comment.", false},
      {"</1", "</ must be followed by an element name", true},
      {"<a></a#", "element name", true},
      {"<a></a #", "after closing tag element name", true},
      {"<?xm1", "Expecting xml version following <? ", true},
      {"<![x", "Expecting a CDATA section", true},
      {"<a></b>", "Closing tag name 'b' - does not match opening tag name 'a'.", false},
      {"</a>", "Unexpected closing tag </a>.", false},
  };
  for (const SGrammarCase& row : cases) {
    SCOPED_TRACE(row.stream);
    owner.reports.clear();
    // Clears the error text of the row before, which could otherwise pass for this row's. The
    // report window is set again afterwards, before parsing begins.
    params.Cleanup();
    params.m_hWndReport = owner.GetSafeHwnd();
    parser->BeginParsing(params);
    const std::string stream = row.stream;
    // What follows the violation is correct and ends in a prompt, so a parser that recovered would
    // report a second time.
    const int result = Feed(stream + "<more/>\r\nS>");
    EXPECT_EQ(result, PARSER_PARSE_ERROR);
    EXPECT_EQ(Reports(), std::vector<int>{1});
    std::string expected = row.context;
    if (row.withCharacter) {
      char code[8];
      // The cast keeps a character above 0x7F at two digits; as a negative char it would print as
      // eight.
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(stream.back()));
      expected = std::string("XML parser received character not allowed in this context: ASCII code = ") + code +
                 ", context = " + row.context + ".";
    }
    EXPECT_EQ(std::string(params.m_szErrorText), expected);
  }
}

TEST_F(ReplyParser, DeclarationsCommentsBlanksAndCDataAreTakenAsTheDialectAllows) {
  PopTag("a", 205);
  parser->BeginParsing(params);
  // The reply collects what the dialect permits: XML in capitals in the declaration, <!--> as a
  // whole comment, "--" inside a comment, blanks around '=', a tab between attributes and cdata in
  // small letters.
  const std::string reply =
      "<?XML version='1.0'?><!--><!-- a -- comment --><a x = \"1\"\ty='2'><![CDATA[]]><![cdata[p]]q]]]></a><e/>\r\nS>";
  EXPECT_EQ(Feed(reply), PARSER_REPLY_COMPLETE);
  EXPECT_EQ(Reports(), std::vector<int>{205});
  ASSERT_EQ(parser->GetTopLevelNodeCount(), 2) << "declaration and comments leave no node";
  CXMLElement* a = parser->GetChildByName("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetNumberOfChildren(), 2);
  // An empty CDATA section still makes a node, with length 0.
  ASSERT_EQ(a->GetChild(0)->GetType(), XML_NODE_CDATA);
  EXPECT_EQ(static_cast<CXMLCDataNode*>(a->GetChild(0))->GetLength(), 0);
  auto* cdata = static_cast<CXMLCDataNode*>(a->GetChild(1));
  std::string content;
  // The section ends at the last two brackets before '>'. Of the three in "]]]>" the first is
  // therefore content, which gives "p]]q]".
  for (int i = 0; i < cdata->GetLength(); ++i) content += cdata->GetAt(i);
  EXPECT_EQ(content, "p]]q]") << "two ']' not followed by '>' stay content";
  // Written back exactly: the attributes with their own quotes, the empty element with "/>".
  const std::string path = (tw::testing::SandboxDir() / "reply.xml").string();
  CPortalkArchive archive;
  // The size passed includes the closing zero.
  archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1));
  DWORD error = 0;
  ASSERT_TRUE(archive.CreateInitial(&error));
  EXPECT_NE(a->WriteXML(archive), 0);
  EXPECT_NE(parser->GetChildByName("e")->WriteXML(archive), 0);
  // The archive buffers its output, so it is flushed and closed before the file is read.
  archive.FlushBuffer();
  archive.Close();
  // The quotes and the content are kept, but not the layout: the blanks around '=' are gone, the
  // tab is one blank, and cdata comes out in capitals.
  EXPECT_EQ(tw::testing::ReadFile(path), "<a x=\"1\" y='2'><![CDATA[]]><![CDATA[p]]q]]]></a><e/>");
}

TEST_F(ReplyParser, TheExecutedElementEndsTheReplyOnceWithTheFoundTagsCodeOr5) {
  PopTag("StatusData", 205);
  parser->BeginParsing(params);
  // <Executed/> completes the reply before the prompt. No StatusData came, so the code is 5, and
  // the <Error> element is only counted.
  EXPECT_EQ(Feed("<Error type='x'/><Executed/>\r\nS>"), PARSER_REPLY_COMPLETE);
  EXPECT_EQ(Reports(), std::vector<int>{5});
  EXPECT_EQ(params.m_nResult, 5);
  EXPECT_EQ(params.m_nErrorCount, 1);
  owner.reports.clear();
  // The same tag serves the second reply. With the pointer cleared, the 205 below can come only
  // from that reply's own StatusData.
  params.GetTagToLookForOnPop(0)->m_pFoundElement = nullptr;
  parser->BeginParsing(params);
  // <Executed></Executed> counts like the short form. The found tag changes only the reported
  // code: the window gets 205 while m_nResult stays 5.
  EXPECT_EQ(Feed("<StatusData/>\r\n<Executed></Executed>\r\nS>"), PARSER_REPLY_COMPLETE);
  EXPECT_EQ(Reports(), std::vector<int>{205});
  EXPECT_EQ(params.m_nResult, 5);
}

TEST_F(ReplyParser, WithoutParametersNothingIsReportedAndErrorsAreLogged) {
  // It has no window that would delete it, so the test deletes it directly.
  auto* lone = new CCommandParserXML;  // never began: no parameters
  EXPECT_EQ(lone->OnRxChar('<'), 0);
  EXPECT_EQ(lone->OnRxChar('1'), PARSER_PARSE_ERROR);
  delete lone;
  EXPECT_NE(Log().find("context = after '<' must have"), std::string::npos);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ReplyParser, SilenceEndsAReplyAfterTheInterCharacterLimitWithTheFoundTagsCode) {
  // Made before BeginParsing, so that the parser counts its time on this clock from the start.
  tw::os::ManualClock clock;
  PopTag("a", 205);
  parser->BeginParsing(params);
  Feed("<b><c>");
  // The default limit is three seconds, and the silence must be longer: nothing at 3000 ms, code 4
  // at 4000.
  clock.Advance(3000);
  EXPECT_TRUE(Reports().empty()) << "three whole seconds are not more than the limit";
  clock.Advance(1000);
  EXPECT_EQ(Reports(), std::vector<int>{4});
  EXPECT_EQ(params.m_nResult, 4);
  EXPECT_NE(Log().find("WARNING: XML parser exceeded max time between characters."), std::string::npos);
  owner.reports.clear();
  parser->BeginParsing(params);
  // <a> has closed, so its code 205 replaces the timeout's 4 even though <b> is still open.
  Feed("<a></a><b>");
  // Half a second past the limit is not enough yet; the report comes by 4500 ms.
  clock.Advance(3500);
  EXPECT_TRUE(Reports().empty());
  clock.Advance(1000);
  EXPECT_EQ(Reports(), std::vector<int>{205});
  EXPECT_EQ(params.m_nResult, 205);
  // The clock is local and goes away before TearDown runs, so the timers are stopped while it
  // still exists.
  parser->StopTimers();
}

TEST_F(ReplyParser, ASetTimeoutElementChangesTheLimitAndTheCommandLimitReports6) {
  tw::os::ManualClock clock;
  parser->BeginParsing(params);
  // The element's value is in milliseconds, and one second is added: 10000 becomes 11 seconds.
  // Silence of 11000 ms is still allowed, and 12000 is reported.
  Feed("<SetTimeout>10000</SetTimeout>");
  EXPECT_EQ(parser->GetMaxSecondsBetweenChars(), 11);
  clock.Advance(11000);
  EXPECT_TRUE(Reports().empty());
  clock.Advance(1000);
  EXPECT_EQ(Reports(), std::vector<int>{4});
  parser->StopTimers();

  owner.reports.clear();
  params.m_nMaxSecondsForCommand = 2;
  parser->BeginParsing(params);
  // A character every 500 ms keeps the silence short, so only the limit of two seconds for the
  // whole command can end the reply. Six turns cover 3000 ms, and the loop stops at the first
  // report.
  for (int i = 0; i < 6 && Reports().empty(); ++i) {
    Feed("x");
    clock.Advance(500);
  }
  EXPECT_EQ(Reports(), std::vector<int>{6}) << "a reply still arriving after two seconds";
  // The window is told 6, but m_nResult holds the same 4 as after a silence.
  EXPECT_EQ(params.m_nResult, 4);
  EXPECT_NE(Log().find("WARNING: exceeded max time allowed for command."), std::string::npos);
  parser->StopTimers();

  owner.reports.clear();
  params.m_bUseTimer = 0;
  parser->BeginParsing(params);
  clock.Advance(60000);
  EXPECT_TRUE(Reports().empty()) << "without the timer neither limit is watched";
}

TEST_F(ReplyParser, AnEndlessReplyEndsAsOutOfMemoryAtTheBound) {
  parser->BeginParsing(params);
  // The open element makes the characters that follow one long text node.
  Feed("<a>");
  int result = 0;
  std::size_t fed = 0;
  // The extra 1024 ends the loop even if the parser never reaches its bound.
  while (result == 0 && fed < CCommandParserXML::kMaxReplyBytes + 1024) {
    result = parser->OnRxChar('x');
    ++fed;
  }
  EXPECT_EQ(result, PARSER_OUT_OF_MEMORY);
  EXPECT_LE(fed, CCommandParserXML::kMaxReplyBytes);
  // The state lasts: every later character gets the same result, and there is no second report.
  EXPECT_EQ(parser->OnRxChar('<'), PARSER_OUT_OF_MEMORY) << "at once for every later character";
  EXPECT_EQ(Reports(), std::vector<int>{2});
  EXPECT_EQ(params.m_nResult, 2);
}

// A smart node that takes an element's raw characters and its closing tag.
class CRawNode : public CXMLSmartNode {
 public:
  // Adding itself to the element hands the node over to the tree. Returning 1 accepts the element,
  // and its characters then come to OnChar instead of the grammar.
  int OnTargetFound(CReplyParserMachine*, CXMLElement* element, CCommandProcessorParams*) override {
    element->AddChild(this);
    return 1;
  }
  // 0 asks for more characters; 2 says that the element's closing tag has been consumed and
  // parsing can go on after it.
  int OnChar(char c) override {
    raw += c;
    const std::string end = "</Data>";
    // The size is checked first. With fewer than seven characters the subtraction would wrap round
    // and compare would throw.
    if (raw.size() < end.size() || raw.compare(raw.size() - end.size(), end.size(), end) != 0) return 0;
    // Leaves the content alone: "0A>0B<x</Data>" becomes "0A>0B<x".
    raw.resize(raw.size() - end.size());
    return 2;
  }
  int WriteXML(CPortalkArchive&) override { return 1; }
  std::string raw;
};

TEST_F(ReplyParser, APushTagHandsTheElementsCharactersToItsSmartNode) {
  // The element is named in both lists: the push tag acts when it opens, the pop tag gives 205
  // when it closes.
  PopTag("Data", 205);
  auto* push = new CCommandProcessorLookForTags;
  std::snprintf(push->m_szTag, sizeof push->m_szTag, "Data");
  auto* node = new CRawNode;
  push->m_pSmartNode = node;
  params.AddTagToLookForOnPush(push);
  parser->BeginParsing(params);
  // The '>' and the "<x" would break the grammar in ordinary text. They pass here because the node
  // takes them raw.
  EXPECT_EQ(Feed("<Data>0A>0B<x</Data>\r\nS>"), PARSER_REPLY_COMPLETE);
  EXPECT_EQ(Reports(), std::vector<int>{205});
  // The parser clears the tag's pointer once the node accepts, which keeps the Cleanup below from
  // deleting a node that the tree holds.
  EXPECT_EQ(push->m_pSmartNode, nullptr);
  params.Cleanup();  // the node belongs to the tree now, not to the tag
  EXPECT_EQ(node->raw, "0A>0B<x");
  CXMLElement* data = parser->GetChildByName("Data");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetNumberOfChildren(), 1);
  EXPECT_EQ(data->GetChild(0), node);
}

// Counts its own deletion.
class CCountedNode : public CRawNode {
 public:
  // The counter belongs to the caller and must outlive the node.
  explicit CCountedNode(int* deleted) : m_pDeleted(deleted) {}
  ~CCountedNode() override { ++*m_pDeleted; }

 private:
  int* m_pDeleted;
};

TEST(CommandParameters, CleanupRestoresTheDefaultsAndATagDeletesOnlyANodeItStillHolds) {
  CCommandProcessorParams params;
  // These values differ from the defaults, so the checks after Cleanup show that they were reset.
  params.m_nMaxSecondsBetweenChars = 10;
  params.m_bUseTimer = 0;
  params.m_nResult = 201;
  std::snprintf(params.m_szErrorText, sizeof params.m_szErrorText, "old");
  int deleted = 0;
  auto* held = new CCommandProcessorLookForTags;
  held->m_pSmartNode = new CCountedNode(&deleted);
  params.AddTagToLookForOnPush(held);
  auto* given = new CCommandProcessorLookForTags;
  CCountedNode* node = new CCountedNode(&deleted);
  given->m_pSmartNode = nullptr;  // the node accepted its element: the tree owns it now
  params.AddTagToLookForOnPush(given);
  params.AddTagToLookForOnPop(new CCommandProcessorLookForTags);
  params.Cleanup();
  EXPECT_EQ(deleted, 1) << "only the node never offered an element";
  EXPECT_EQ(params.m_nMaxSecondsBetweenChars, 3);
  EXPECT_EQ(params.m_bUseTimer, 1);
  EXPECT_EQ(params.m_nResult, 0);
  EXPECT_STREQ(params.m_szErrorText, "");
  EXPECT_EQ(params.GetNumberOfTagsToLookForOnPush(), 0);
  EXPECT_EQ(params.GetNumberOfTagsToLookForOnPop(), 0);
  // No tree exists here, so the test deletes the node that the tag had given up.
  delete node;
  EXPECT_EQ(deleted, 2);
}

}  // namespace
