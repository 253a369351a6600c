// Every scan the instrument holds, in every upload style a type offers: all
// as a single file, from a single cast, by scan number range (the whole
// memory), for the classic types the simulator offers. The scans are
// numbered from 0 or from 1 as the type numbers them; the file's lines are
// the memory's, each once and in order, after a recorder's notes. Small
// memories at the line's full pace.
#include "classic/portalk/tests/UploadFixture.h"

using portalktest::DataOf;
using portalktest::UploadTest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

enum class EStyle { kAllAsOneFile, kOneCast, kScanRange };

const char* NameOf(EStyle style) {
  switch (style) {
    case EStyle::kAllAsOneFile: return "All as a single file";
    case EStyle::kOneCast: return "From a single cast";
    case EStyle::kScanRange: return "By scan number range";
  }
  return "";
}

struct SStyleCase {
  const char* type;
  std::vector<EStyle> styles;
  long baud = 9600;  // the instrument's line, 8 bits without parity unless
  int dataBits = 8;  // given
  char parity = 'N';
  const char* keys = "";  // the type's own settings
  int leadLines = 0;       // the notes a recorder's file begins with
};

}  // namespace

class UploadStylesTest : public UploadTest, public ::testing::WithParamInterface<SStyleCase> {
 protected:
  // Uploads in `style` into `name`, answering the dialogs it shows.
  std::string UploadIn(EStyle style, const std::string& name) {
    portalk::ConfigInfo& config = frame->CurConfig();
    config.OptByScanRangeValue = style == EStyle::kScanRange;
    config.Opt1FileValue = style == EStyle::kAllAsOneFile;
    config.Opt1CastValue = style == EStyle::kOneCast;
    config.OptByCastValue = config.OptByCastRangeValue = false;
    const int lowest = static_cast<int>(Ctd().Family().FirstSample());
    if (style == EStyle::kScanRange) AnswerRange(lowest, lowest + static_cast<int>(Ctd().Scans()) - 1);
    if (style == EStyle::kOneCast) {
      driver.OnDialog("Upload Parameters", [this](HWND d) {
        EXPECT_TRUE(driver.SetText(d, 1003, std::to_string(frame->CurInstrument->CastStart())));
        EXPECT_TRUE(driver.Click(d, IDOK));
      });
    }
    const std::string path = (SandboxDir() / name).string();
    driver.AnswerFileDialog(path);
    Engine().Start();
    FinishUpload();
    return path;
  }
};

TEST_P(UploadStylesTest, EveryStyleBringsEveryScanInMemory) {
  const SStyleCase& c = GetParam();
  options.cast.maxDepth = 8.0;
  options.cast.soakSeconds = 2.0;
  options.cast.soakDepth = 2.0;
  options.cast.stopSeconds = 2.0;
  options.cast.interval = 1.0;
  options.line.line.baud = c.baud;
  options.line.line.dataBits = c.dataBits;
  options.line.line.parity = c.parity;
  options.line.line.stopBits = 1;
  ConnectFor(c.type, c.keys);
  const int scans = static_cast<int>(Ctd().Scans());
  ASSERT_GT(scans, 10);
  const int lowest = static_cast<int>(Ctd().Family().FirstSample());
  const std::string memory = Lines(lowest, lowest + scans - 1);
  int n = 0;
  for (const EStyle style : c.styles) {
    SCOPED_TRACE(NameOf(style));
    const std::size_t asked = Ctd().Blocks().size();
    const std::size_t boxes = BoxTexts().size();
    const std::string path = UploadIn(style, "style" + std::to_string(++n) + ".hex");
    EXPECT_EQ(BoxTexts().size(), boxes) << BoxTexts().back();
    EXPECT_GT(Ctd().Blocks().size(), asked);
    const std::string data = DataOf(ReadFile(path));
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), scans + c.leadLines);
    ASSERT_GE(data.size(), memory.size());
    EXPECT_EQ(data.substr(data.size() - memory.size()), memory);
    EXPECT_FALSE(frame->State().Uploading);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, UploadStylesTest,
    ::testing::Values(
        SStyleCase{"TWL69plus", {EStyle::kAllAsOneFile, EStyle::kOneCast, EStyle::kScanRange}},
        SStyleCase{"TWL66plus", {EStyle::kAllAsOneFile, EStyle::kScanRange}},
        SStyleCase{"TWL69", {EStyle::kAllAsOneFile, EStyle::kOneCast, EStyle::kScanRange}, 9600, 7, 'E'},
        SStyleCase{"TWL66", {EStyle::kAllAsOneFile, EStyle::kScanRange}, 9600, 7, 'E'},
        SStyleCase{"TWL71", {EStyle::kAllAsOneFile, EStyle::kScanRange}, 9600, 7, 'E'},
        SStyleCase{"TWL72", {EStyle::kAllAsOneFile, EStyle::kOneCast, EStyle::kScanRange}, 9600, 7, 'E',
                   "Baud=9600\r\nUpBaud=19200\r\nTempSerial=4711\r\nCondSerial=4711\r\n"},
        SStyleCase{"TWL81", {EStyle::kAllAsOneFile, EStyle::kScanRange}, 9600, 8, 'N', "", 3},
        // At its only rate of 300 baud: the one style that went wrong.
        SStyleCase{"TWL78", {EStyle::kAllAsOneFile}, 300}),
    [](const ::testing::TestParamInfo<SStyleCase>& info) { return std::string(info.param.type); });
