// The upload capture nodes inside the reply parser, fed character by
// character, and the upload parameters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/Settings.h"
#include "terminal/link/Application.h"
#include "terminal/link/UploadParameters.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;

// Stands in for the window that asked for an upload. It keeps the wParam of each WM_PARSER_REPORT
// in order of arrival and passes other messages on to CWnd. The list is never cleared, so a test
// that runs two replies finds both codes in it.
class ReportWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PARSER_REPORT) {
      reports.push_back(static_cast<int>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> reports;
};

// Gives each test a live parser, the window it reports to, and one params object. The tests drive
// it in a fixed order: Begin or Begin72 sets up a request, Feed plays the reply, and then the
// node, params.m_szErrorText, Reports or Log are examined.
class UploadCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "capture.log").string();
    // The log is opened before the windows are made, because some tests look for their expected
    // message in this file.
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    parser = new CCommandParserXML;
    ASSERT_TRUE(parser->CreateParserWindow(&owner));
  }
  void TearDown() override {
    // The parser's window goes before its owner, and the diagnostics go last so that they are
    // still up while the windows are destroyed.
    parser->DestroyWindow();
    owner.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
  }
  // A request whose Data element goes to `node`; the reply ends at TWLDataUpload.
  void Begin(CXMLSmartNode* node, const char* pushTag = "Data", const char* popTag = "TWLDataUpload") {
    // Loops call Begin again on the same params, so the tags of the previous reply are cleared
    // first. Otherwise they would still be there beside the new ones.
    params.Cleanup();
    params.m_hWndReport = owner.GetSafeHwnd();
    auto* push = new CCommandProcessorLookForTags;
    std::snprintf(push->m_szTag, sizeof push->m_szTag, "%s", pushTag);
    push->m_pSmartNode = node;
    params.AddTagToLookForOnPush(push);
    auto* pop = new CCommandProcessorLookForTags;
    std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "%s", popTag);
    // This code comes back as the wParam of the report once the closing tag is seen, which is why
    // Reports is compared with 205.
    pop->m_nResultCode = 205;
    params.AddTagToLookForOnPop(pop);
    parser->BeginParsing(params);
  }
  // A TWL 72plus block request whose CDATA section goes to `node`; the reply ends at envelope.
  void Begin72(CXMLSmartNode* node) {
    params.Cleanup();
    params.m_hWndReport = owner.GetSafeHwnd();
    // No push tag is added here. The node is handed over through m_pUpload72Node, and the parser
    // offers it the CDATA section.
    params.m_bUpload72Block = 1;
    params.m_pUpload72Node = node;
    auto* pop = new CCommandProcessorLookForTags;
    std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "envelope");
    pop->m_nResultCode = 205;
    params.AddTagToLookForOnPop(pop);
    parser->BeginParsing(params);
  }
  // Plays the whole stream even after a nonzero result and returns the first such result. A parse
  // error in the middle is therefore not hidden by what later characters return.
  int Feed(const std::string& stream) {
    int first = 0;
    for (char c : stream) {
      const int r = parser->OnRxChar(c);
      if (r != 0 && first == 0) first = r;
    }
    return first;
  }
  std::vector<int> Reports() {
    // Messages still waiting in the queue are delivered first, since reports holds only what
    // WindowProc has already received.
    tw::mfc::TestDriver::PumpPending();
    return owner.reports;
  }
  std::string Written(CXMLNode& node) {
    const std::string path = (tw::testing::SandboxDir() / "node.out").string();
    {
      // The inner block closes and ends the archive before the file is read back. CreateInitial
      // starts the file empty, so a second call in one test does not see the first call's output.
      CPortalkArchive archive;
      DWORD error = 0;
      // The length passed includes the terminating zero, hence size() + 1.
      EXPECT_TRUE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)));
      EXPECT_TRUE(archive.CreateInitial(&error));
      EXPECT_EQ(node.WriteXML(archive), 1);
      archive.Close();
    }
    return tw::testing::ReadFile(path);
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  ReportWindow owner;
  CCommandParserXML* parser = nullptr;
  CCommandProcessorParams params;
};

TEST_F(UploadCapture, AHexBlockCompletesOnItsLastDigitWithItsCrcOverTheDigitCharacters) {
  // Both texts hold eight digits, that is four bytes. Completion is expected at index 7 for the
  // first and at index 9 for the second, where CR LF takes up two more characters.
  for (const std::string data : {"0A0B0C0D", "0A0B\r\n0C0D"}) {
    auto* node = new CXMLSmartNodeForUploadHex;
    Begin(node);
    Feed("<TWLDataUpload startAddr='0'><Type>0</Type><Bytes>4</Bytes><Data>");
    int completedAt = -1;
    for (std::size_t i = 0; i < data.size(); ++i)
      if (parser->OnRxChar(data[i]) != 0 || (completedAt < 0 && node->GetCharsFound() == 4)) completedAt = static_cast<int>(i);
    EXPECT_EQ(completedAt, static_cast<int>(data.size()) - 1);
    EXPECT_EQ(node->GetCharsFound(), 4);
    // The same value is expected with and without the line break, so CR and LF must stay out of
    // the CRC. The reply then repeats it in DataCRC.
    EXPECT_EQ(node->Get_crcCode(), 0xF72579E0u);
    EXPECT_EQ(node->GetTextNode().GetText().str(), data) << "white space is kept and not counted";
    EXPECT_EQ(Feed("</Data><DataCRC>F72579E0</DataCRC></TWLDataUpload>\r\nS>"), PARSER_REPLY_COMPLETE);
    EXPECT_EQ(Written(*node), data);
  }
  EXPECT_EQ(Reports(), (std::vector<int>{205, 205}));
}

TEST_F(UploadCapture, AShortHexBlockFailsAtTheClosingTag) {
  Begin(new CXMLSmartNodeForUploadHex);
  // Four digits make only two of the four announced bytes, so the block is still incomplete when
  // the closing tag arrives.
  EXPECT_EQ(Feed("<TWLDataUpload startAddr='0'><Bytes>4</Bytes><Data>0A0B</Data>"), PARSER_PARSE_ERROR);
  EXPECT_NE(std::string(params.m_szErrorText).find("Smart Node failed to parse."), std::string::npos);
}

TEST_F(UploadCapture, ThreeRawBytesTakeTheClosingTagsLessThanAsTheirFourth) {
  auto* node = new CXMLSmartNodeForUploadBinary;
  Begin(node);
  // Raw data may contain any byte, so '<' cannot end it and only the count can. The node takes 01
  // 02 03 and '<' as its four bytes, and the parser is left with "/Data>" where it needs a tag.
  EXPECT_EQ(Feed("<TWLDataUpload startAddr='0'><Bytes>4</Bytes><Data>\x01\x02\x03</Data>"), PARSER_PARSE_ERROR);
  EXPECT_EQ(node->GetCharsFound(), 4);
  EXPECT_EQ(node->GetTextNode().GetText().str(), "\x01\x02\x03<");
  EXPECT_NE(std::string(params.m_szErrorText).find("context = text node"), std::string::npos) << params.m_szErrorText;
}

TEST_F(UploadCapture, BinaryBytesAreWrittenAsHexadecimalLinesOf16) {
  auto* node = new CXMLSmartNodeForUploadBinary;
  Begin(node);
  std::string bytes;
  // Byte 3 is '<' (3C) to show that it is plain data while bytes are still due. Byte 16 wraps
  // round to F0 and is the only one on the second line.
  for (int i = 0; i < 17; ++i) bytes += static_cast<char>(i == 3 ? '<' : 0xF0 + (i % 16));
  EXPECT_EQ(Feed("<TWLDataUpload startAddr='0'><Bytes>17</Bytes><Data>" + bytes + "</Data></TWLDataUpload>\r\nS>"),
            PARSER_REPLY_COMPLETE);
  // The line break comes before each line, the first included, and none follows the last.
  EXPECT_EQ(Written(*node), "\r\nF0F1F23CF4F5F6F7F8F9FAFBFCFDFEFF\r\nF0");
}

TEST_F(UploadCapture, TheOfferIsRefusedOutsideAnUploadReply) {
  struct SCase {
    const char* reply;
    const char* logged;
  };
  // Each row breaks one condition for taking the node: the parent's name, the presence of Bytes,
  // its content, and a count above zero.
  const SCase cases[] = {
      {"<Other><Bytes>4</Bytes><Data>", "CXMLSmartNodeForUpload::OnTargetFound - wrong parent node name"},
      {"<TWLDataUpload><Data>", "CXMLSmartNodeForUpload::OnTargetFound - <Bytes> node missing."},
      {"<TWLDataUpload><Bytes/><Data>", "CXMLSmartNodeForUpload::OnTargetFound - <Bytes> node has no children."},
      {"<TWLDataUpload><Bytes>0</Bytes><Data>", "CXMLSmartNodeForUpload::OnTargetFound - expecting 0 bytes."},
  };
  for (const SCase& c : cases) {
    auto* node = new CXMLSmartNodeForUploadHex;
    Begin(node);
    Feed(c.reply);
    // The log grows over the loop, but each row has its own message, so a line from an earlier row
    // cannot satisfy a later one.
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.reply;
    EXPECT_EQ(node->GetCharsFound(), 0);
    // The parser is restarted before Cleanup deletes the node. The node's checks have to come
    // before both calls.
    parser->BeginParsing(params);
    params.Cleanup();  // deletes the node that was never taken
  }
  CXMLBinaryData binary;
  // OnTargetFound is called directly here, with an element whose name differs from the expected
  // one by a letter. A result of 0 means the offer is refused.
  CXMLElement wrong(nullptr, "Dta");
  EXPECT_EQ(binary.OnTargetFound(parser, &wrong, &params), 0);
  EXPECT_NE(Log().find("CXMLBinaryData::OnTargetFound - wrong node name"), std::string::npos);
}

TEST_F(UploadCapture, Twl72plusBlocksEndOnlyAtTheirCDataEndWithExactlyTheirCount) {
  // The announced count is 5. In "a]]b]" and "]]]]]" the brackets are content because no '>'
  // follows them directly, and both end with 1. Four characters are one too few and six are one
  // too many, and both end with 4.
  const std::pair<std::string, int> cases[] = {{"a]]b]", 1}, {"abcd", 4}, {"abcdef", 4}, {"]]]]]", 1}};
  for (const auto& [content, result] : cases) {
    auto* node = new CXMLCDataUpload72;
    CXMLElement envelope(nullptr, "envelope");  // owns the node once it accepts
    // The receiver reads its count from the bytereq child of the envelope, so this small tree has
    // to exist before the node is offered.
    auto* bytereq = new CXMLElement(&envelope, "bytereq");
    auto* count = new CXMLTextNode;
    count->Append('5');
    bytereq->AddChild(count);
    envelope.AddChild(bytereq);
    ASSERT_EQ(node->OnTargetFound(parser, &envelope, &params), 1);
    int last = 0;
    for (char c : content + "]]>")
      if ((last = node->OnChar(c)) != 0) break;
    EXPECT_EQ(last, result) << content;
    if (result == 1) {
      EXPECT_EQ(node->GetBytes().GetText().str(), content);
    }
  }
}

TEST_F(UploadCapture, Twl72plusBlocksThroughTheParserAndWriteDataFromAStartIndex) {
  auto* node = new CXMLCDataUpload72;
  Begin72(node);
  std::string content;
  for (int i = 0; i < 50; ++i) content += static_cast<char>('A' + i % 26);
  EXPECT_EQ(Feed("<envelope><bytereq>50</bytereq><![CDATA[" + content + "]]><bytesent>50</bytesent></envelope>\r\nS>"),
            PARSER_REPLY_COMPLETE)
      << params.m_szErrorText;
  EXPECT_EQ(node->GetActualBytes(), 50);
  const std::string path = (tw::testing::SandboxDir() / "part.out").string();
  CPortalkArchive archive;
  DWORD error = 0;
  ASSERT_TRUE(archive.SetFullPath(path.c_str(), static_cast<int>(path.size() + 1)));
  ASSERT_TRUE(archive.CreateInitial(&error));
  // Writing starts at index 21, so 29 of the 50 characters reach the file, the first of them 'V'.
  EXPECT_EQ(node->WriteData(archive, 100, 21), 1);
  archive.Close();
  EXPECT_EQ(tw::testing::ReadFile(path), content.substr(21));
}

// A block receiver that says when it is deleted.
class CCountedUpload72 : public CXMLCDataUpload72 {
 public:
  // The counter belongs to the test and must outlive the receiver, because the destructor writes
  // to it.
  explicit CCountedUpload72(int* deleted) : m_pDeleted(deleted) {}
  ~CCountedUpload72() override { ++*m_pDeleted; }

 private:
  int* m_pDeleted;
};

// The receiver is the caller's until a finished reply holds it: an envelope
// closed by a wrong end tag, one never closed, or one inside an element never
// closed lets go of it and the caller frees it (once); a whole reply frees it
// with its tree, at the next reply.
TEST_F(UploadCapture, ABlockReceiverIsFreedOnceByTheReplyThatFinishedWithItOrElseByItsCaller) {
  const struct {
    const char* reply;
    bool owned;
  } cases[] = {
      {"<envelope><bytereq>6</bytereq><![CDATA[ab]]c]]]></other>", false},
      {"<envelope><bytereq>2</bytereq><![CDATA[ab]]><bytesent>2</bytesent></envelopd>\r\nS>", false},
      {"<envelope><bytereq>2</bytereq><![CDATA[ab]]><bytesent>2</bytesent>", false},
      {"<envelope><bytereq>4</bytereq><![CDATA[ab", false},
      {"<a><envelope><bytereq>2</bytereq><![CDATA[ab]]></envelope>", false},
      {"<envelope><bytereq>2</bytereq><![CDATA[ab]]><bytesent>2</bytesent></envelope>\r\nS>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    int deleted = 0;
    auto* node = new CCountedUpload72(&deleted);
    Begin72(node);
    Feed(c.reply);
    // This holds for the finished reply too: its tree lives on until the next BeginParsing, so the
    // node can still be read here.
    EXPECT_EQ(deleted, 0) << "the reply freed the caller's receiver";
    EXPECT_GT(node->GetExpectedBytes(), 0);
    const bool owned = parser->ReplyOwnsNode(node);
    EXPECT_EQ(owned, c.owned);
    EXPECT_EQ(params.m_pUpload72Node, nullptr) << "never offered again";
    const int held = node->GetActualBytes();
    // In the row that stops at "ab", these characters would complete the four bytes. The count
    // must stay at 2 because ReplyOwnsNode has been asked by then.
    Feed("cd]]>");
    EXPECT_EQ(node->GetActualBytes(), held) << "a late character goes to no receiver";
    if (!owned) delete node;
    params.Cleanup();
    // Restarting frees the tree of a finished reply. For the other rows the node is already
    // deleted above, so a second deletion here would show as a count of 2.
    parser->BeginParsing(params);
    EXPECT_EQ(deleted, 1);
  }
}

class UploadParameters : public ::testing::Test {
 protected:
  // The application and the settings file are chosen first because the suggested path depends on a
  // value kept in those settings.
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
  }
};

TEST_F(UploadParameters, DefaultsCopiesAndTheSelectionKeptByInitialize) {
  CUploadParameters p;
  EXPECT_EQ(p.m_nBlockSize, 100000);
  EXPECT_EQ(p.m_nUploadBaudRate, 115200);
  EXPECT_EQ(p.m_nCurrentBaudRate, 9600);
  EXPECT_EQ(p.m_bApplyHysteresisCorrection, 1);
  EXPECT_EQ(p.m_nSelection, 0);
  EXPECT_EQ(p.GetOxygenSensor(), nullptr);
  p.m_nSelection = 4;
  p.SetDeviceType(std::string(70, 'd').c_str());
  // A device type longer than 63 characters is cut, not refused.
  EXPECT_EQ(std::string(p.GetDeviceType()), std::string(63, 'd'));
  // Initialize empties the device type but leaves the selection at 4.
  p.Initialize(nullptr);
  EXPECT_EQ(p.m_nSelection, 4);
  EXPECT_STREQ(p.GetDeviceType(), "");
  CUploadParameters copy(p);
  EXPECT_TRUE(copy == p);
  copy.m_nBlockSize = 4096;
  EXPECT_TRUE(copy != p);
  p = copy;
  EXPECT_EQ(p.m_nBlockSize, 4096);
  EXPECT_EQ(CUploadParameters::Option2string(1).str(), "All data separated by cast");
  EXPECT_EQ(CUploadParameters::Option2string(6).str(), "");
}

TEST_F(UploadParameters, OutputPathsByFamilyAndKind) {
  CUploadParameters p;
  // The dot in the folder name must not be taken for the start of an extension. The number is
  // padded to four digits.
  p.SetOutputPath("/u/a.b/file");
  EXPECT_EQ(p.GetPathForProfileNumber(12).str(), "/u/a.b/file_0012.xml");
  p.SetOutputPath("C:\\u\\a.b\\file");
  EXPECT_EQ(p.GetPathForProfileNumber(12).str(), "C:\\u\\a.b\\file_0012.xml");
  p.SetOutputPath("/d/data.xml");
  EXPECT_EQ(p.GetPathForProfileNumber(3).str(), "/d/data_0003.xml");
  struct SCase {
    const char* deviceType;
    const char* extensions[3];
  };
  // The three extensions of a row are indexed by kind, 0 to 2. A device type that is not
  // recognised gets .hex for each kind.
  const SCase cases[] = {{"TWL81SM-RS232", {".cnv", ".xmlcon", ".hex"}},
                         {"TWL Glider Payload CTD", {".cnv", ".xmlcon", ".xmlcon"}},
                         {"TWL69plus", {".hex", ".hex", ".hex"}},
                         {"TWL83plus", {".hex", ".hex", ".hex"}},
                         {"unknown", {".hex", ".hex", ".hex"}}};
  for (const SCase& c : cases) {
    p.SetDeviceType(c.deviceType);
    for (int kind = 0; kind < 3; ++kind)
      EXPECT_EQ(p.GetOutputPath("/v.1/cast.xml", kind).str(), std::string("/v.1/cast") + c.extensions[kind])
          << c.deviceType << kind;
  }
  // The device type is still "unknown" from the last row. With no extension on the file name, .hex
  // is appended and the dot in "/v.1" is left alone.
  EXPECT_EQ(p.GetOutputPath("/v.1/cast", 0).str(), "/v.1/cast.hex");
}

TEST_F(UploadParameters, TheSuggestedPathKeepsTheInstrumentsTextsInsideTheFolder) {
  tw::os::ManualClock clock;
  SYSTEMTIME day{};
  day.wYear = 2013;
  day.wMonth = 3;
  day.wDay = 5;
  day.wHour = 12;
  clock.SetLocalTime(day);
  CUploadParameters p;
  p.SetDeviceType("TWL81");
  p.SetSerialNumber("1234");
  const std::string profile = std::getenv("USERPROFILE");
  // No upload folder has been stored yet, so the path falls back to the user's profile folder.
  // This check must come before the setting is written.
  EXPECT_EQ(p.GetSuggestedPath().str(), profile + "/TWL81_1234_2013_03_05.XML");
  ASSERT_TRUE(WriteStringToIniFile(KEY_UPLOAD_PATH, "/uploads"));
  p.SetSerialNumber("../12/34");
  // Dots and slashes each become an underscore, so "../12/34" turns into "___12_34" and cannot
  // lead out of the folder. The fourth underscore is the separator after the device type.
  EXPECT_EQ(p.GetSuggestedPath().str(), "/uploads/TWL81____12_34_2013_03_05.XML");
}

}  // namespace
