// CastviewRem's program setup file: a round trip of every key, an address
// above 127 written negative and read back, a key a file lacks keeping its
// value, and a file that is no CastviewRem setup changing nothing.
#include "castview/rem/tests/RemoteFixture.h"
// (after the window layer's headers)
#include "castview/rem/ReceiverThread.h"
#include "castview/rem/RemoteProgramSetupData.h"

namespace CVRem {
namespace {

using RemoteProgramSetupTest = RemoteTest;

// Most values set here differ from what a new setup holds, so a key lost in writing or reading
// makes the final comparison fail rather than pass on a default.
TEST_F(RemoteProgramSetupTest, EveryKeyRoundTripsAndAnAddressAbove127IsWrittenNegative) {
  CRemoteProgramSetupData setup;
  setup.m_bStatusWindowIsVisible = 1;
  setup.m_nConfirmProgramSetupChange = 2;
  setup.m_nRemoteBottleFireCommandPort = 50001;
  setup.m_nRemoteBottleFireStatusPort = 50002;
  setup.m_nRemoteProcessedDataPort = 50003;
  // The blank and the ampersand are deliberate. A bare ampersand is not legal in XML, so the path
  // comes back equal only if it is escaped on writing and unescaped on reading.
  setup.SetSharedFileOutputPath("/ship/shared/cast & co.xml");
  setup.m_bUseSharedFileAsDataSource = 1;
  setup.m_bUpdateDisplaysWhileCatchingUp = 0;
  setup.m_bDoNotErasePlotsOnConnect = 1;
  setup.m_nIPAddressCastview = static_cast<int32_t>(0xC0A80A05u);  // 192.168.10.5
  setup.m_waterSampler.m_nType = 5;
  setup.m_waterSampler.m_nNumberOfWaterBottles = 24;
  setup.m_waterSampler.m_nFiringSequence = kTableDriven;
  // The first and last entries of the table are set, and neither holds its own number (7 for 1, 2
  // for 36), so a loop one short at either end shows up.
  setup.m_waterSampler.m_positions[0] = 7;
  setup.m_waterSampler.m_positions[35] = 2;
  setup.m_mainWindowPosition = RECT{10, 20, 810, 620};
  const std::string path = (tw::testing::SandboxDir() / "CastviewRem.psa").string();
  ASSERT_EQ(WriteRemoteProgramSetupFile(path, setup, "7.23.1"), 0);
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_NE(text.find("<CastviewRemoteProgramSetup"), std::string::npos);
  EXPECT_NE(text.find("\"7.23.1\""), std::string::npos);
  // 0xC0A80A05 is 3232238085 unsigned; less 4294967296 that is -1062729211, the signed 32-bit text
  // the file must hold.
  EXPECT_NE(text.find("\"-1062729211\""), std::string::npos) << text;
  // The file's bottle number is the index into m_positions, counted from 0, so the last of 36
  // entries is written as 35.
  EXPECT_NE(text.find("BottleNumber=\"35\""), std::string::npos);

  CRemoteProgramSetupData read;
  ASSERT_EQ(ReadRemoteProgramSetupFile(path, read), 0);
  EXPECT_TRUE(read == setup);
  EXPECT_EQ(read.m_nIPAddressCastview, static_cast<int32_t>(0xC0A80A05u));
  EXPECT_EQ(FormatIPAddress(read.m_nIPAddressCastview), "192.168.10.5");
}

TEST_F(RemoteProgramSetupTest, MissingKeysKeepTheirValuesAndOtherFilesChangeNothing) {
  const std::string sparse = (tw::testing::SandboxDir() / "sparse.psa").string();
  tw::testing::WriteFile(sparse,
                         "<CastviewRemoteProgramSetup><Settings><RemoteProcessedDataPort value=\"5000\"/>"
                         "<WaterSamplerConfiguration Type=\"6\"><PositionsForTableDrivenFiring>"
                         "<TableEntry BottleNumber=\"1\" Position=\"4\"/></PositionsForTableDrivenFiring>"
                         "</WaterSamplerConfiguration></Settings></CastviewRemoteProgramSetup>");
  CRemoteProgramSetupData setup;
  // A value the sparse file does not mention, set beforehand so that a read which first resets the
  // setup would be noticed.
  setup.m_nRemoteBottleFireCommandPort = 40000;
  ASSERT_EQ(ReadRemoteProgramSetupFile(sparse, setup), 0);
  EXPECT_EQ(setup.m_nRemoteProcessedDataPort, 5000);
  EXPECT_EQ(setup.m_nRemoteBottleFireCommandPort, 40000);
  EXPECT_EQ(setup.m_waterSampler.m_nType, 6);
  // The sampler element is present but names no bottle count, so a partly filled element must also
  // leave its other values alone.
  EXPECT_EQ(setup.m_waterSampler.m_nNumberOfWaterBottles, 12);
  EXPECT_EQ(setup.m_waterSampler.m_positions[0], 1);  // missing: its own number
  // BottleNumber 1 lands at index 1, while index 0, absent from the table, stays at 1.
  EXPECT_EQ(setup.m_waterSampler.m_positions[1], 4);

  // The copy is taken after the sparse read, when the setup holds 5000 and 40000, so a failed read
  // that put defaults back would not compare equal.
  const CRemoteProgramSetupData before = setup;
  const std::string castview = (tw::testing::SandboxDir() / "castview.psa").string();
  // This file is well-formed XML with a Settings element; only the root's name tells it from a
  // CastviewRem setup.
  tw::testing::WriteFile(castview, "<CastviewProgramSetup><Settings/></CastviewProgramSetup>");
  EXPECT_NE(ReadRemoteProgramSetupFile(castview, setup), 0);
  EXPECT_NE(ReadRemoteProgramSetupFile((tw::testing::SandboxDir() / "none.psa").string(), setup), 0);
  EXPECT_TRUE(setup == before);
}

}  // namespace
}  // namespace CVRem
