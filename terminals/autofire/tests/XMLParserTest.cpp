// PortalkAF2's reply parser fed character by character: the dialect's edge
// cases as a table of streams, the tree a reply leaves, the content handlers,
// and the bound of what one reply may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "terminals/autofire/XMLParser.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace ptaf;
using TWTerminal::CXMLCDataNode;
using TWTerminal::CXMLElement;
using TWTerminal::CXMLTextNode;
using TWTerminal::XML_NODE_CDATA;
using TWTerminal::XML_NODE_ELEMENT;
using TWTerminal::XML_NODE_TEXT;

// Each test runs the same loop: Begin hands the parser a request with its end tags, Feed pushes a
// stream through OnRxChar one character at a time, and the test then reads the results, the tree
// in the parser and the error text and result code left in params. In these tests 0 means more is
// wanted, 17 that an awaited end tag closed, 15 a parse error and 16 the size bound. The parser
// reports into params, so a test that calls BeginParsing itself passes this same object.
class ReplyParser : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log goes to a file in the sandbox because two tests check messages that they can read
    // only there.
    logPath = (tw::testing::SandboxDir() / "parser.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  // A new reply awaited until one of `endTags` ends.
  void Begin(std::vector<const char*> endTags = {}) {
    // Order matters: Cleanup, then the tags, then BeginParsing, so that parsing starts with the
    // full list of end tags. The tags are handed to params and nothing here deletes them. 205 is
    // the code expected back in m_nResult when one of them ends the reply.
    params.Cleanup();
    for (const char* name : endTags) params.AddEndTag(new CXMLTag(name, 205));
    parser.BeginParsing(params);
  }
  // Every result, one a character.
  std::vector<int> Feed(const std::string& stream) {
    // Feeding does not stop at a non-zero result. After 15 or 17 later characters return 0, so a
    // test that finds 17 in back() has shown that the reply ended exactly on the stream's last
    // character, not before it.
    std::vector<int> results;
    for (char c : stream) results.push_back(parser.OnRxChar(c));
    return results;
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  CXMLParser parser;
  CCommandProcessorParams params;
};

// The node must not be null. CDATA is copied by its length, character by character, so a zero byte
// inside it would be kept. Any other node type, an element for instance, gives an empty string
// rather than a failure.
std::string TextOf(TWTerminal::CXMLNode* node) {
  if (node->GetType() == XML_NODE_TEXT) return static_cast<CXMLTextNode*>(node)->GetText().GetString();
  if (node->GetType() == XML_NODE_CDATA) {
    auto* cdata = static_cast<CXMLCDataNode*>(node);
    std::string text;
    for (int i = 0; i < cdata->GetLength(); ++i) text.push_back(cdata->GetAt(i));
    return text;
  }
  return "";
}

// Each stream with the result at the character it ends on (or 0 when it
// does not end) and the error text.
TEST_F(ReplyParser, TheDialectsEdgeCases) {
  struct SCase {
    const char* name;
    std::string stream;
    int result;            // the first non-zero result
    std::size_t at;        // the index of the character that gave it
    const char* error;     // the request's error text
  };
  // The byte is kept in a string of its own because a hex escape takes every hex digit that
  // follows it: written in one literal, the 'a' of "atus" would become part of the escape. Where
  // char is signed this value is negative, yet the error text must still show it as 0xC8.
  const std::string bad(1, '\xC8');
  const std::vector<SCase> cases = {
      {"complete at the final >", "<Status><Time>12</Time></Status>", 17, 31, ""},
      {"an empty element tag", "<Executed/>", 17, 10, ""},
      {"an XML declaration in any case", "<?XML version='1.0'?>\r\n<Executed/>", 17, 33, ""},
      {"comments are skipped", "<!-- a > b --><Executed />", 17, 25, ""},
      {"a hyphen in a name", "<Data-1>", 15, 5,
       "XML parser received character not allowed in this context: ASCII code = 0x2D, context = element name."},
      {"a > in text", "<a>x>y</a>", 15, 4,
       "XML parser received character not allowed in this context: ASCII code = 0x3E, context = text node."},
      {"an end tag that does not match", "<a></b>", 15, 6,
       "Closing tag name 'b' - does not match opening tag name 'a'."},
      {"an end tag with nothing open", "</a>", 15, 3, "Unexpected closing tag </a>."},
      {"a document type declaration", "<!DOCTYPE x>", 15, 2,
       "XML parser received character not allowed in this context: ASCII code = 0x44, context = after '<!-' must "
       "have '-'."},
      {"a byte 0xC8 in a name", "<St" + bad + "atus>", 15, 3,
       "XML parser received character not allowed in this context: ASCII code = 0xC8, context = element name."},
      {"a nested comment", "<!-- <!-- -->", 15, 8, "Can't have <!-- nested inside a comment."},
      {"no = after an attribute name", "<a b c='1'/>", 15, 5,
       "XML parser received character not allowed in this context: ASCII code = 0x63, context = expecting '='."},
      {"no quote after =", "<a b=1/>", 15, 5,
       "XML parser received character not allowed in this context: ASCII code = 0x31, context = expecting quote after =."},
      {"no blank between attributes", "<a b='1'c='2'/>", 15, 8,
       "XML parser received character not allowed in this context: ASCII code = 0x63, context = Required white space "
       "missing."},
      {"the prompt is no end of a reply here", "<Other/>\r\nS>", 15, 11,
       "XML parser received character not allowed in this context: ASCII code = 0x3E, context = text node."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only these two names end a reply. That is why the last case runs on after "<Other/>": eight
    // characters, CR and LF, then 'S' as text, until the '>' at index 11 is refused.
    Begin({"Status", "Executed"});
    const std::vector<int> results = Feed(c.stream);
    std::size_t at = 0;
    int result = 0;
    // Stops at the first non-zero result and stores its index in the same expression. For
    // "<a></b>" six zeros precede the 15, so at becomes 6. A stream that never ended would leave
    // both at 0.
    for (std::size_t i = 0; i < results.size() && result == 0; ++i)
      if (results[i] != 0) result = results[at = i];
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(at, c.at);
    EXPECT_STREQ(params.m_szErrorText, c.error);
    if (result == 17) {
      EXPECT_EQ(params.m_nResult, 205) << "the end tag's result code";
    }
    // After 15 or 17 every further character returns 0 and changes nothing.
    EXPECT_EQ(Feed("<x>y</x>"), std::vector<int>(8, 0));
    // The state keeps the number that ended the reply even though the extra characters each
    // returned 0.
    EXPECT_EQ(parser.GetState(), c.result);
  }
}

TEST_F(ReplyParser, TheTreeOfAReply) {
  Begin({"Status"});
  const std::vector<int> results = Feed(
      "<Status><Time>12</Time>\r\n<Data q='say \"a>b\"' n=\"2\"/>\r\n"
      "<Raw><![CDATA[a]]]></Raw><raw><![cdata[x]]></raw></Status>");
  EXPECT_EQ(results.back(), 17);
  // Together with the 17 at the end, this proves that no earlier character gave anything but 0, so
  // the inner end tags and the quoted '>' did not end the reply.
  EXPECT_EQ(std::count(results.begin(), results.end(), 0), static_cast<long>(results.size() - 1));
  ASSERT_EQ(parser.GetNumberOfChildren(), 1);
  CXMLElement* status = parser.GetChildByName("Status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(parser.GetChildByName("status"), nullptr) << "names count their case";
  ASSERT_EQ(status->GetNumberOfChildren(), 6) << "Time, CR LF, Data, CR LF, Raw, raw";
  EXPECT_EQ(TextOf(status->GetChild(1)), "\r\n") << "line ends between elements are text nodes";
  CXMLElement* time = parser.GetChildByXmlPath("Status/Time");
  ASSERT_NE(time, nullptr);
  ASSERT_EQ(time->GetNumberOfChildren(), 1);
  EXPECT_EQ(TextOf(time->GetChild(0)), "12");
  CXMLElement* data = parser.GetChildByXmlPath("Status/Data");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetNumberOfAttributes(), 2);
  // Inside single quotes both the double quotes and the '>' are plain value characters; only the
  // quote that opened the value closes it.
  EXPECT_STREQ(data->GetAttribute(0)->GetValue().GetString(), "say \"a>b\"");
  EXPECT_EQ(data->GetAttribute(0)->GetQuoteType(), '\'');
  EXPECT_EQ(data->GetAttribute(1)->GetQuoteType(), '"');
  EXPECT_EQ(data->GetNumberOfChildren(), 0);
  CXMLElement* raw = parser.GetChildByXmlPath("Status/Raw");
  ASSERT_NE(raw, nullptr);
  ASSERT_EQ(raw->GetChild(0)->GetType(), 4);
  // Of the three brackets the last two belong to the "]]>" that closes the section, so the first
  // one is content.
  EXPECT_EQ(TextOf(raw->GetChild(0)), "a]") << "a]]]> holds a]";
  EXPECT_EQ(TextOf(parser.GetChildByXmlPath("Status/raw")->GetChild(0)), "x") << "the opening in lower case";
  // The path walk.
  EXPECT_EQ(parser.GetChildByXmlPath("Status/"), status);
  EXPECT_EQ(parser.GetChildByXmlPath("Status"), status);
  for (const char* none : {"", "/", "/Status", "Status/Nothing", "Nothing/Time"})
    EXPECT_EQ(parser.GetChildByXmlPath(none), nullptr) << none;
  // The next reply frees this one.
  Begin({"Executed"});
  // status, time, data and raw point into the freed tree by now, so only the parser itself may be
  // asked.
  EXPECT_EQ(parser.GetNumberOfChildren(), 0);
}

// Takes the raw characters of its element (of that name) up to and with a
// '!'; a node of a tag becomes its element's child (the tree owns it).
class CBangNode : public CXMLSmartNode {
 public:
  // With adopted false the node is never added to the tree. A node that is a local variable needs
  // this, since the tree would otherwise own an object it did not get from new.
  CBangNode(int finish, const char* element = "Data", bool adopted = true)
      : m_finish(finish), m_element(element), m_adopted(adopted) {}
  int WriteXML(TWTerminal::CPortalkArchive&) override { return 1; }
  int OnTargetFound(TWTerminal::CReplyParserMachine* parser, CXMLElement* element,
                    TWTerminal::CCommandProcessorParams*) override {
    // Returning 0 declines the element and 1 accepts it. Declining happens before AddChild, so a
    // refused node is not left in the tree.
    if (!parser || !element || element->GetName() != m_element) return 0;
    if (m_adopted) element->AddChild(this);
    return 1;
  }
  int OnChar(char c) override {
    // The character is recorded before it is judged, so taken also holds the closing '!' or the
    // failing '#'. To the parser 0 asks for more, 1 says the end tag is still to come, 2 that the
    // node has read the end tag itself, and 4 that it failed.
    taken.push_back(c);
    if (c == '#') return 4;
    return c == '!' ? m_finish : 0;
  }
  std::string taken;

 private:
  int m_finish;
  const char* m_element;
  bool m_adopted;
};

TEST_F(ReplyParser, ContentHandlersTakeTheirElementsCharacters) {
  struct SCase {
    const char* name;
    int finish;  // what the handler answers at '!'
    std::string stream;
    int result;
    std::string taken;
  };
  // In the second case the node swallows "</Data>" as raw characters and answers 2 at '!', so the
  // parser takes Data as closed and goes on with "</Reply>". With 1, as in the first case, it
  // still expects "</Data>".
  const std::vector<SCase> cases = {
      {"done, the end tag follows", 1, "<Reply><Data>a<b>!</Data></Reply>", 17, "a<b>!"},
      {"done with its end tag read", 2, "<Reply><Data>a</Data>!</Reply>", 17, "a</Data>!"},
      {"a failure", 1, "<Reply><Data>a#", 15, "a#"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Begin({"Reply"});
    // This pointer stays readable after the reply because the node now belongs to the tree, which
    // lives until the next Begin.
    auto* node = new CBangNode(c.finish);
    params.AddStartTag(new CXMLTag("Data", 0, node));
    const std::vector<int> results = Feed(c.stream);
    EXPECT_EQ(results.back(), c.result);
    EXPECT_EQ(node->taken, c.taken);
    if (c.result == 15) {
      EXPECT_STREQ(params.m_szErrorText,
                   "XML parser received character not allowed in this context: ASCII code = 0x23, context = Smart Node "
                   "failed to parse..");
    } else {
      EXPECT_EQ(parser.GetChildByXmlPath("Reply/Data")->GetChild(0), static_cast<TWTerminal::CXMLNode*>(node))
          << "the handler is in the tree";
    }
    // The tag must let go of the node once the tree owns it, or two owners would hold the same
    // object.
    EXPECT_EQ(params.GetTagToLookForOnPush(0)->m_pSmartNode, nullptr) << "the element took the handler over";
  }
}

TEST_F(ReplyParser, ATwl72plusBlockGoesToTheUploadNode) {
  params.m_bUpload72Block = 1;
  params.Cleanup();
  EXPECT_EQ(params.m_bUpload72Block, 1) << "the upload flag stays through a cleanup";
  params.AddEndTag(new CXMLTag("envelope", 17));
  parser.BeginParsing(params);
  Feed("<envelope><![CDATA[");
  // The opening of the section passes without error; the upload node is first needed at the first
  // character inside it.
  EXPECT_EQ(parser.OnRxChar('a'), 15) << "no upload node";
  EXPECT_STREQ(params.m_szErrorText, "Bad pointer in Initialize72UploadNode - parser cannot continue.");

  // This node lives on the stack, hence adopted is false. Its name has to be "envelope" because
  // that is the element it is offered.
  CBangNode node(1, "envelope", false);
  params.m_pUpload72Node = &node;
  params.Cleanup();
  EXPECT_EQ(params.m_pUpload72Node, &node);
  params.AddEndTag(new CXMLTag("envelope", 17));
  parser.BeginParsing(params);
  Feed("<envelope><bytereq>3</bytereq><![CDATA[");
  // The '!' makes the node answer 1, so "</envelope>" can follow directly: the parser waits for no
  // "]]>" once the node has taken the section.
  EXPECT_EQ(Feed("xy!"), std::vector<int>(3, 0)) << "the upload node takes the section from its first character";
  EXPECT_EQ(node.taken, "xy!");
  EXPECT_EQ(Feed("</envelope>").back(), 17);

  parser.BeginParsing(params);
  Feed("<envelope><![CDATA[");
  // The same node answers 1 at once here, and finishing on the very first character counts as an
  // error.
  EXPECT_EQ(parser.OnRxChar('!'), 15);
  EXPECT_STREQ(params.m_szErrorText, "Unexpected error processing first char of TWL72 Upload file.");

  // It waits for "Data" but is offered "envelope", so OnTargetFound returns 0 and the parser gives
  // up at the first character.
  CBangNode refusing(1, "Data", false);
  params.m_pUpload72Node = &refusing;
  parser.BeginParsing(params);
  Feed("<envelope><![CDATA[");
  EXPECT_EQ(parser.OnRxChar('x'), 15);
  EXPECT_STREQ(params.m_szErrorText, "Failed to parse out <envelope><bytereq>.");
  // Both nodes are locals and go before the fixture's params does, so the pointer must not outlive
  // this test.
  params.m_pUpload72Node = nullptr;
  params.m_bUpload72Block = 0;
}

TEST_F(ReplyParser, AReplyPastTheBoundEndsAsOutOfMemory) {
  Begin({"StatusData"});
  Feed("<StatusData>");
  int result = 0;
  std::size_t fed = 0;
  // Only letters are fed, so no markup can end the text early. The extra 100 stops the loop if the
  // parser never refuses. fed also counts the refused character, so the check below means that the
  // refusal came within the bound.
  for (; fed < TWTerminal::CReplyParserMachine::kMaxReplyBytes + 100 && result == 0; ++fed)
    result = parser.OnRxChar(static_cast<char>('a' + fed % 26));
  EXPECT_EQ(result, 16);
  EXPECT_LE(fed, TWTerminal::CReplyParserMachine::kMaxReplyBytes);
  EXPECT_EQ(params.m_nResult, 2);
  EXPECT_NE(Log().find("System is low on memory."), std::string::npos);
  // Unlike 15 and 17, after which characters return 0, this end repeats 16 for each of the 13
  // characters.
  EXPECT_EQ(Feed("</StatusData>"), std::vector<int>(13, 16)) << "every later character is refused";
  Begin({"Executed"});
  EXPECT_EQ(Feed("<Executed/>").back(), 17) << "until the next reply";
}

TEST_F(ReplyParser, WithoutARequestAnErrorGoesToTheLog) {
  // BeginParsing was never called on this parser, so it has no params to hold the error text.
  CXMLParser fresh;
  EXPECT_EQ(fresh.OnRxChar('>'), 15);
  EXPECT_NE(Log().find("ASCII code = 0x3E, context = text node."), std::string::npos) << Log();
}

}  // namespace
