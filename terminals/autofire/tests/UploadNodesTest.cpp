// The nodes that hold upload data, fed to PortalkAF2's reply parser as the
// instruments send them: what each stores, counts and checks, and the
// answer it gives at each character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "terminal/link/PortalkArchive.h"
#include "terminals/autofire/XMLParser.h"
#include "terminals/autofire/XMLSmartNodeForUpload.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace ptaf;

// A node that keeps the answer it gave to every character.
template <class Node>
class CRecording : public Node {
 public:
  // The node answers first and the answer is kept afterwards, so answers[i] belongs to the i-th
  // character the node was given. The parser gets the same answer back, which leaves the parse as
  // it would be with the plain node.
  int OnChar(char c) override {
    const int answer = Node::OnChar(c);
    answers.push_back(answer);
    return answer;
  }
  // The index of the first character answered non-zero, and that answer.
  std::pair<int, int> FirstAnswer() const {
    for (std::size_t i = 0; i < answers.size(); ++i)
      if (answers[i]) return {static_cast<int>(i), answers[i]};
    // No character has index -1, so {-1, 0} means that the node answered zero throughout or was
    // never given a character.
    return {-1, 0};
  }
  std::vector<int> answers;
};

// Reads by length and index, not as a C string, because the binary rows hold a NUL that would end
// the copy early.
std::string Stored(const TWTerminal::CXMLTextNode& text) {
  std::string bytes;
  for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(text.GetAt(i));
  return bytes;
}

class UploadNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "nodes.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  // The first non-zero result of the parser and the index of its character.
  std::pair<int, int> Feed(const std::string& stream) {
    // Stops at the first non-zero result, so whatever follows in the stream is not parsed. The
    // pair is {result, index}, the other way round from FirstAnswer's {index, answer}.
    for (std::size_t i = 0; i < stream.size(); ++i)
      if (const int result = parser.OnRxChar(stream[i])) return {result, static_cast<int>(i)};
    return {0, -1};
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  CXMLParser parser;
  CCommandProcessorParams params;
};

TEST_F(UploadNodes, TheCaptureNodesOfABlocksDataElement) {
  struct SCase {
    const char* name;
    bool binary;
    std::string data;        // what follows <Data>
    const char* bytes;       // the reply's Bytes
    // 17 is the number given to the end tag below, so it means the reply closed as expected; 15
    // comes when the node answers 4.
    int result;              // the parser's first non-zero result
    int answeredAt;          // the character of data the node answered first non-zero (-1 none)
    int answer;
    std::string stored;
    // Counted in data bytes, not characters: the hex node needs two digits for one, so "0A0B0C0D"
    // counts 4.
    int count;
    // 0 means that the row gives no fixed value; the comparison with the library's CRC is still
    // made.
    unsigned long crc;
    const char* logLine;     // a refusal's
  };
  // The length is passed because the literal holds a NUL; without it the string would end after
  // "<".
  const std::string binary("<\0]>x", 5);
  // The first two rows share one CRC. The CR LF in the second moves the answer from index 7 to
  // index 9 and is stored, but it enters neither the count nor the CRC. In the last row the node
  // gets no character, so its CRC is still the starting value 0xFFFFFFFF.
  const std::vector<SCase> cases = {
      {"Bytes 4 and 0A0B0C0D complete at the eighth digit", false, "0A0B0C0D \r\n</Data>", "4", 17, 7, 1,
       "0A0B0C0D", 4, 0xF72579E0, nullptr},
      {"a CR LF inside the digits is stored and not counted", false, "0A0B\r\n0C0D</Data>", "4", 17, 9, 1,
       "0A0B\r\n0C0D", 4, 0xF72579E0, nullptr},
      {"an odd digit counts down, so the closing tag comes too soon", false, "0a0B0c0D0</Data>", "5", 15, 9, 4,
       "0a0B0c0D0<", 4, 0xDF603AC5, nullptr},
      {"neither a digit nor blank answers 4", false, "0A0G0C0D</Data>", "4", 15, 3, 4, "0A0G", 1, 0, nullptr},
      {"the binary node takes exactly Bytes bytes, whatever they are", true, binary + "</Data>", "5", 17, 4, 1,
       binary, 5, 0x267302F5, nullptr},
      {"Bytes 0 is refused and Data parsed as an element", true, "</Data>", "0", 17, -1, 0, "", 0, 0xFFFFFFFF,
       "CXMLSmartNodeForUpload::OnTargetFound - expecting 0 bytes."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One params object serves all the rows, so it is cleared before the row's own tags go in.
    params.Cleanup();
    params.AddEndTag(new CXMLTag("TWLDataUpload", 17));
    CXMLSmartNodeForUpload* node = nullptr;
    // The two recording types share no base that has answers, so the list is reached by its
    // address and the node through its common base. Both pointers are borrowed from the parse and
    // are read before the next row begins.
    const std::vector<int>* answers = nullptr;
    std::pair<int, int> first;
    if (c.binary) {
      auto* n = new CRecording<CXMLSmartNodeForUploadBinary>;
      node = n;
      answers = &n->answers;
    } else {
      auto* n = new CRecording<CXMLSmartNodeForUploadHex>;
      node = n;
      answers = &n->answers;
    }
    params.AddStartTag(new CXMLTag("Data", 0, node));  // the tag owns it until the element takes it
    parser.BeginParsing(params);
    const std::string reply = std::string("<TWLDataUpload><Type>1</Type><Bytes>") + c.bytes + "</Bytes><Data>" + c.data +
                              "</TWLDataUpload>";
    EXPECT_EQ(Feed(reply).first, c.result);
    first = {-1, 0};
    // The same search as FirstAnswer, which cannot be called here because node has the base type.
    for (std::size_t i = 0; i < answers->size(); ++i)
      if ((*answers)[i]) {
        first = {static_cast<int>(i), (*answers)[i]};
        break;
      }
    EXPECT_EQ(first, std::make_pair(c.answeredAt, c.answer));
    EXPECT_EQ(Stored(node->GetTextNode()), c.stored);
    EXPECT_EQ(node->GetCharsFound(), c.count);
    if (c.crc) {
      EXPECT_EQ(node->Get_crcCode(), c.crc);
    }
    // The CRC is rebuilt from the stored text. For hex data it runs over the digit characters as
    // they came, not over the bytes they stand for: "0A0G" gives the CRC of '0', 'A', '0'.
    TWTerminal::CCRC library;
    for (char ch : c.stored)
      if (c.binary || std::isxdigit(static_cast<unsigned char>(ch))) library.UpdateCRC(ch);
    EXPECT_EQ(node->Get_crcCode(), library.Get_crcCode()) << "the library's CRC over the data";
    if (c.logLine) {
      EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
    }
  }
}

TEST_F(UploadNodes, TheTwl72plusReceiverEndsAtTheClosingBracketWithExactlyItsCount) {
  struct SCase {
    const char* name;
    const char* bytereq;
    std::string section;  // after <![CDATA[
    int result;           // the parser's first non-zero result
    int answeredAt;       // the character of the section the node answered first non-zero
    int answer;
    std::string stored;
  };
  // In "ab]]c]]]>" the ] at index 7 is the third in a row, which proves the one at index 5 to be
  // data, the sixth byte. A count of 5 therefore fails at index 7, while counts of 6 and 7 are
  // decided at the > at index 8.
  const std::vector<SCase> cases = {
      {"two ] and another character are data; three ] and > keep one", "6", "ab]]c]]]></envelope>", 17, 8, 1,
       "ab]]c]"},
      {"a section shorter than its count answers 4 at the >", "7", "ab]]c]]]></envelope>", 15, 8, 4, "ab]]c]"},
      {"a section longer than its count answers 4 at the byte too many", "5", "ab]]c]]]></envelope>", 15, 7, 4,
       "ab]]c]"},
      {"a single ] is data", "3", "a]b]]></envelope>", 17, 5, 1, "a]b"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The test owns the receiver and params merely points at it, until a finished reply takes it
    // into its tree.
    auto node = std::make_unique<CRecording<CXMLCDataUpload72plus>>();
    params.m_bUpload72Block = 1;
    params.m_pUpload72Node = node.get();
    params.Cleanup();
    params.AddEndTag(new CXMLTag("envelope", 17));
    parser.BeginParsing(params);
    const std::string head = std::string("<envelope><bytereq>") + c.bytereq + "</bytereq><![CDATA[";
    const std::pair<int, int> result = Feed(head + c.section);
    EXPECT_EQ(result.first, c.result);
    EXPECT_EQ(node->FirstAnswer(), std::make_pair(c.answeredAt, c.answer));
    EXPECT_EQ(Stored(node->GetBytes()), c.stored);
    EXPECT_EQ(node->GetActualBytes(), static_cast<int>(c.stored.size()));
    TWTerminal::CCRC library;
    library.UpdateCRC(c.stored.data(), c.stored.size());
    EXPECT_EQ(node->Get_crcCode(), library.Get_crcCode());
    ASSERT_TRUE(node->IsAttached()) << "the envelope took the receiver";
    auto* envelope = parser.GetChildByName("envelope");
    if (c.result == 15) {
      EXPECT_NE(std::string(params.m_szErrorText).find("Smart Node failed to parse."), std::string::npos);
    } else {
      ASSERT_NE(envelope, nullptr);
      // The receiver has to be the envelope's last child, after bytereq, and the very object
      // handed in, not a copy.
      EXPECT_EQ(envelope->GetChild(envelope->GetNumberOfChildren() - 1), static_cast<TWTerminal::CXMLNode*>(node.get()));
    }
    // The finished reply's tree owns it; a reply whose section failed left
    // it to us.
    if (parser.ReplyOwnsNode(node.get())) node.release();
    // The receiver may be freed at the end of this round, so params must not go on pointing at it.
    params.m_pUpload72Node = nullptr;
    params.m_bUpload72Block = 0;
  }
}

TEST_F(UploadNodes, AReceiverTheReplyNeverReachedStaysWithItsMaker) {
  auto node = std::make_unique<CXMLCDataUpload72plus>();
  params.m_bUpload72Block = 1;
  params.m_pUpload72Node = node.get();
  params.Cleanup();
  params.AddEndTag(new CXMLTag("Error", 17));
  parser.BeginParsing(params);
  // The self-closing element counts as the end tag too, so the reply finishes with 17 without a
  // CDATA section.
  EXPECT_EQ(Feed("<Error type='INVALID RANGE'/>").first, 17);
  EXPECT_FALSE(node->IsAttached()) << "no CDATA section: the maker frees it";
  params.m_pUpload72Node = nullptr;
  params.m_bUpload72Block = 0;
}

TEST_F(UploadNodes, WrittenIntoTheUploadFile) {
  const std::string path = (tw::testing::SandboxDir() / "nodes.xml").string();
  TWTerminal::CPortalkArchive archive;
  DWORD error = 0;
  ASSERT_TRUE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)));
  ASSERT_TRUE(archive.CreateInitial(&error));
  // Seventeen binary bytes: CR LF and 32 digits, then CR LF and 2.
  CXMLSmartNodeForUploadBinary binary;
  // The values run 0x00, 0x0F, 0x1E up to 16 * 15 = 0xF0. Those from 0x87 on are negative where
  // char is signed and must still give two digits; the seventeenth byte is the first to need a
  // second line.
  for (int i = 0; i < 17; ++i) binary.SaveChar(static_cast<char>(i * 15));
  EXPECT_EQ(binary.WriteXML(archive), 1);
  CXMLCDataNode cdata;
  for (char c : std::string("a<b")) cdata.Append(c);
  EXPECT_EQ(cdata.WriteXML(archive), 1);
  // The archive is closed before the file is read back, so that everything written is in it.
  archive.Close();
  EXPECT_EQ(tw::testing::ReadFile(path),
            "\r\n000F1E2D3C4B5A69788796A5B4C3D2E1\r\nF0<![CDATA[a<b]]>");
}

}  // namespace
