// The data file's frame: CDATA texts that hold "]]>", the partial name,
// blocks refused before they are written, and the partial file a stop
// signal leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;

TEST(UploadDataFile, TextHoldingTheCDataEndIsSplitIntoTwoSections) {
  // The first section ends after "]]" and the second starts with ">", so neither holds the full
  // end mark.
  EXPECT_EQ(CUploadDataFile::CDataSection("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
  EXPECT_EQ(CUploadDataFile::CDataSection("plain"), "<![CDATA[plain]]>");
  // The parser reads the split text back whole.
  struct CText : TWUtility::CQDParserEventHandler {
    // Appends, because the text of one element may arrive in several pieces.
    void text(const std::string& t) override { all += t; }
    std::string all;
  } reader;
  conversion_test::CTextSource source("<U>" + CUploadDataFile::CDataSection("x]]>y]]>") + "</U>");
  TWUtility::CQDParser::Parse(&reader, &source);
  EXPECT_EQ(reader.all, "x]]>y]]>");
}

// A block reply as the reply parser leaves it: the capture node in Data.
struct SBlockReply {
  // Builds the element with its parts in the order Bytes, Data, DataCRC. The values are passed
  // separately and not derived from each other, so a test can make exactly one of them wrong.
  explicit SBlockReply(long long address, const std::string& digits, const std::string& crc, int bytes)
      : block(nullptr, "TWLDataUpload") {
    block.AddAttribute(new CXMLAttribute("startAddr", std::to_string(address).c_str(), '\''));
    auto* count = new CXMLElement(&block, "Bytes");
    auto* countText = new CXMLTextNode;
    for (char c : std::to_string(bytes)) countText->Append(c);
    count->AddChild(countText);
    block.AddChild(count);
    auto* data = new CXMLElement(&block, "Data");
    block.AddChild(data);
    auto* node = new CXMLSmartNodeForUploadHex;
    // This call ties the capture node to Data, so it comes before the digits and no AddChild
    // follows. EXPECT is used since ASSERT returns from the function, which a constructor does not
    // allow.
    EXPECT_EQ(node->OnTargetFound(nullptr, data, nullptr), 1);
    for (char c : digits) node->OnChar(c);
    auto* dataCrc = new CXMLElement(&block, "DataCRC");
    auto* crcText = new CXMLTextNode;
    for (char c : crc) crcText->Append(c);
    dataCrc->AddChild(crcText);
    block.AddChild(dataCrc);
  }
  CXMLElement block;
};

TEST(UploadDataFile, GrowsUnderItsPartialNameAndTakesItsNameOnlyWhenClosed) {
  const std::string path = (tw::testing::SandboxDir() / "up.xml").string();
  CUploadDataFile file;
  ASSERT_EQ(file.Create(path, "OBPlusV2_RS232", "Portalk232", "2.3.0", "11-Sep-2013"), 1);
  EXPECT_TRUE(fs::exists(path + ".partial"));
  ASSERT_TRUE(file.BeginInstrumentState() && file.EndInstrumentState());
  ASSERT_EQ(file.WriteUserHeaderInsert("** ship ]]> cruise"), 1);
  ASSERT_EQ(file.BeginRawData(), 1);
  // Four bytes at address 0, so the next block has to start at 4. The three refused blocks that
  // follow do not move that address.
  SBlockReply good(0, "0A0B0C0D", "F72579E0", 4);
  EXPECT_EQ(file.WriteBlock(good.block), 1) << file.GetFailure();
  // Right address and length; only the last digit of the CRC differs.
  SBlockReply badCrc(4, "0A0B0C0D", "F72579E1", 4);
  EXPECT_EQ(file.WriteBlock(badCrc.block), 0);
  EXPECT_NE(file.GetFailure().find("the block at address 4 has a DataCRC that is not its CRC"), std::string::npos);
  // Starts at 8 and would leave bytes 4 to 7 missing. The message still names 4 as the end of the
  // block before, although a refused block came in between.
  SBlockReply gap(8, "0A0B0C0D", "F72579E0", 4);
  EXPECT_EQ(file.WriteBlock(gap.block), 0);
  EXPECT_NE(file.GetFailure().find("does not start where the one before ended (4)"), std::string::npos);
  // Six digits are 3 bytes, while Bytes says 4.
  SBlockReply shortBlock(4, "0A0B0C", "F72579E0", 4);
  EXPECT_EQ(file.WriteBlock(shortBlock.block), 0);
  EXPECT_NE(file.GetFailure().find("holds 3 of its 4 bytes"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
  // Finish also writes the end tags of the raw data and of the root, as the text compared below
  // shows, and then gives the file its final name.
  ASSERT_EQ(file.Finish(), 1);
  EXPECT_FALSE(fs::exists(path + ".partial"));
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_NE(text.find("<UserHeaderInsert>\r\n<![CDATA[\r\n** ship ]]]]><![CDATA[> cruise]]>\r\n</UserHeaderInsert>\r\n"),
            std::string::npos);
  // The raw data holds the first block alone, so nothing of the refused ones reached the file.
  EXPECT_NE(text.find("<InstrumentRawData>\r\n<TWLDataUpload startAddr='0'><Bytes>4</Bytes><Data>0A0B0C0D</Data>"
                      "<DataCRC>F72579E0</DataCRC></TWLDataUpload>\r\n</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n"),
            std::string::npos)
      << text;
}

}  // namespace

namespace {

// A real upload process stopped by SIGTERM while its file grows: the
// partial file stays with what came, and the stop line says so.
TEST(UploadDataFile, AnUploadStoppedBySigtermKeepsItsPartialFileAndNamesIt) {
  const std::string program = tw::testing::TestHelperPath("UploadFromSimulator").string();
  const std::string out = (tw::testing::SandboxDir() / "stopped.xml").string();
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  // A slow line, so that the upload is still going when the signal comes
  // (its timing is what this needs, not what it tests).
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], STDERR_FILENO);
    // Ignored signals stay ignored across exec, so a test run started that way would pass this on
    // and SIGTERM might not stop the upload.
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    ::execl(program.c_str(), program.c_str(), "--type", "TWL69plus", "--baud", "1200", "--samples", "5000", "--out",
            out.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit leaves the child without running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(4);
  }
  ::close(err[1]);
  const std::string partial = CUploadDataFile::PartialPathOf(out);
  std::error_code code;
  // Waits until the partial file exists and holds something. For a missing file file_size returns
  // the largest value, not 0, so the error code is tested too, after the call that sets it.
  while (fs::file_size(partial, code) == 0 || code) {
    // waitpid gives 0 while the upload runs and its pid once it has ended; without this, an upload
    // that failed early would leave the loop waiting forever.
    ASSERT_NE(::waitpid(pid, nullptr, WNOHANG), pid) << "ended before its file began";
    ::usleep(2000);
  }
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The process must die of the signal itself; a handler that just called exit would give a normal
  // exit status and fail here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::string said;
  char buffer[4096];
  // Reads to the end of the pipe, which comes only because the parent closed its own write end
  // after the fork. The child has already ended by now, so what it says must fit in the pipe's
  // buffer.
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  // The line break right after the path shows that the partial file is the last one named.
  EXPECT_NE(said.find("stopped by SIGTERM; outputs not yet complete were removed; kept as far as written: " + partial +
                      "\n"),
            std::string::npos)
      << said;
  EXPECT_TRUE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
