// The 22 types end to end, each against its simulated instrument on a
// pseudo-terminal: chosen in the Configure menu and taken by the dialog's
// OK, connected, its status read (and its headers, where it has them); where
// it uploads, a short memory uploaded and converted with the suite's
// converter for the type (UnitizeCmd, or the conversion library through the
// conversion dialog).
#include <gtest/gtest.h>

#include "classic/portalk/config/frmConfig.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/tests/ConvertDialog.h"
#include "classic/portalk/tests/UploadFixture.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"

using namespace portalk;
using portalktest::DataOf;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

enum class EConvert { kNone, kUnitize, kDialog };

struct SSweepCase {
  const char* type;
  long baud;
  int dataBits;
  char parity;
  const char* keys;  // beyond the sweep's own in the type's section
  int first, last;   // the upload's range; none when last < first
  EConvert convert;
  const char* value;  // the conversion dialog's pressure or latitude
  const char* version;  // after the status ("?": the class reads none)
};

const SSweepCase kCases[] = {
    {"TWL64Interface", 19200, 8, 'N', "", 0, -1, EConvert::kNone, "", "5.1b"},
    {"TWL64Modem", 300, 8, 'N', "", 0, -1, EConvert::kNone, "", "?"},
    {"TWL64Remote", 9600, 8, 'N', "", 0, -1, EConvert::kNone, "", "5.1b"},
    {"TWL64Uplink", 19200, 8, 'N', "", 0, -1, EConvert::kNone, "", "?"},
    {"TWL66", 600, 7, 'E', "", 0, 39, EConvert::kUnitize, "", "4.1"},
    {"TWL66plus", 9600, 8, 'N', "", 1, 40, EConvert::kUnitize, "", "1.1"},
    {"TWL67", 9600, 7, 'E', "OptData7Value=False\r\nOptData8Value=True\r\n", 0, 39, EConvert::kNone, "", "2.5"},
    {"TWL69", 600, 7, 'E', "", 0, 39, EConvert::kNone, "", "4.3"},
    {"TWL69plus", 9600, 8, 'N', "", 1, 40, EConvert::kUnitize, "", "1.4"},
    {"TWL71", 9600, 7, 'E', "", 0, 39, EConvert::kUnitize, "", "2.1"},
    {"TWL72", 9600, 7, 'E', "Baud=9600\r\nTempSerial=4711\r\nCondSerial=4711\r\n", 0, 39, EConvert::kUnitize, "", "3.1"},
    {"TWL77", 9600, 7, 'E', "", 0, -1, EConvert::kNone, "", "3.0"},
    {"TWL78", 300, 8, 'N', "", 0, 9, EConvert::kNone, "", "1.2"},
    {"TWL79", 9600, 7, 'E', "", 0, -1, EConvert::kNone, "", "2.2"},
    {"TWL81", 9600, 8, 'N', "", 0, 39, EConvert::kDialog, "150", "2.3"},
    {"TWL82", 9600, 8, 'N', "", 0, -1, EConvert::kNone, "", "2.0"},
    {"TWL83", 9600, 8, 'N', "", 1, 40, EConvert::kDialog, "45", "1.7"},
    {"TWL83IM", 9600, 8, 'N', "OptIMValue=False\r\nOptRS232Value=True\r\nOptPromptIDValue=False\r\n", 1, 40,
     EConvert::kDialog, "45", "2.3"},
    {"TWL86", 9600, 8, 'N', "OptAutoIDValue=True\r\nOptPromptIDValue=False\r\n", 0, -1, EConvert::kNone, "", "?"},
    {"TWL87", 9600, 8, 'N', "", 0, -1, EConvert::kNone, "", "1.1"},
    {"TWL89", 9600, 8, 'N', "", 0, -1, EConvert::kNone, "", "1.2"},
    {"TWL91", 9600, 8, 'N', "", 0, -1, EConvert::kNone, "", "1.3"},
};

void PrintTo(const SSweepCase& c, std::ostream* out) { *out << c.type; }

}  // namespace

class SweepTest : public portalktest::UploadTest, public ::testing::WithParamInterface<SSweepCase> {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    CPortalkConv::SetFileName(tw::testing::BinPath("libPortalkConv.so").string());
  }
  void TearDown() override {
    CPortalkConv::SetFileName("libPortalkConv.so");
    UploadTest::TearDown();
  }
};

TEST_P(SweepTest, ChosenConnectedAskedAndUploaded) {
  const SSweepCase& c = GetParam();
  const std::string type = c.type;
  options.identity.deviceType = type;
  options.address = 7;
  options.cast.interval = 1.0;
  options.line.line.baud = c.baud;
  options.line.line.dataBits = c.dataBits;
  options.line.line.parity = c.parity;
  // Started with another type; the section of this one as a person left it.
  const std::string other = type == "TWL69plus" ? "TWL89" : "TWL69plus";
  StartWith("Portalk Initialization 6.12\r\nLastInstType=" + other + "\r\nDataPath=" + SandboxDir().string() +
            "/\r\n[" + type + "]\r\nOptByScanRangeValue=True\r\nOpt1CastValue=False\r\nOpt1FileValue=False\r\n"
            "OptHeaderPromptValue=False\r\nOptHeaderDefaultValue=True\r\nHeader=Ship:\r\n" + c.keys);
  ASSERT_EQ(frame->CurInstrument->InstrType(), other);

  // Chosen in the Configure menu and taken by OK.
  driver.OnDialog("", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  const int number = InstrumentNumberOf(type);
  ASSERT_TRUE(driver.ChooseCommand(hwnd, IDM_CONFIGURE_FIRST + static_cast<UINT>(number)));
  ASSERT_EQ(frame->CurInstrument->InstrType(), type);
  EXPECT_TRUE(MenuChecked(IDM_CONFIGURE_FIRST + static_cast<UINT>(number)));
  EXPECT_EQ(frame->StatusBar().GetPaneText(0).str(), type);
  EXPECT_NE(ReadFile(portalktest::IniPath()).find("LastInstType=" + type + "\r\n"), std::string::npos);

  ConnectNow();
  ASSERT_TRUE(frame->State().Connected) << type;
  // The TWL 86 modem's status is not read; the main window says so.
  // The TWL 64 modem and uplink have no status command.
  if (type == "TWL86") driver.AnswerBox("", "Error interpreting status message", IDOK);
  if (!frame->CurInstrument->StatusString().empty()) {
    frame->Commands().InstrumentStatus();
    EXPECT_FALSE(frame->State().StatusText.empty());
  }
  EXPECT_EQ(frame->CurInstrument->Version(), c.version);
  if (frame->CurInstrument->HasHeaders()) {
    frame->Commands().DataHeaders();
    EXPECT_FALSE(frame->State().HeaderText.empty());
  }
  if (type != "TWL86") {
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  }
  // Upload is off where the type's table says so.
  ASSERT_EQ(frame->MenuCommandEnabled(IDM_UPLOAD), c.last >= c.first);
  if (c.last < c.first) return;

  const bool asc = c.convert == EConvert::kDialog || type == "TWL78";
  const std::string path = UploadRange(c.first, c.last, asc ? "memory.asc" : "memory.hex");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const int scans = c.last - c.first + 1;
  const std::string data = DataOf(ReadFile(path));
  const std::size_t lines = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
  // The TWL 81's and TWL 83's notes before their samples.
  const std::size_t notes = type == "TWL81" || type == "TWL83" ? 3 : 0;
  EXPECT_EQ(lines, static_cast<std::size_t>(scans) + notes) << data.substr(0, 400);
  if (c.convert == EConvert::kUnitize) ExpectConvertsToTheWater(path, scans);
  if (c.convert == EConvert::kDialog) {
    portalktest::ConvertWith(driver, *frame, path, "", c.value);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    ExpectCnvTemperatures(SandboxDir() / "memory.cnv", scans, 1.5e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SweepTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SSweepCase>& info) { return std::string(info.param.type); });
