#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"

namespace {

using tw::serial::CPseudoTerminal;
using tw::serial::SLineSettings;

constexpr int kPort = 4;  // COM5

class SuperComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Valid());
    tw::serial::SetPortDevice(kPort, pty.SlaveName());
  }
  void TearDown() override {
    ComReset(kPort);
    tw::serial::ClearPortDevice(kPort);
  }
  // What the program sent, as the far end reads it.
  std::string ReadAtMaster(std::size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd fd{pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, 5000) <= 0) break;
      char buffer[256];
      const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  CPseudoTerminal pty;
};

TEST_F(SuperComTest, EveryRateAndFramingReachesTheFarEnd) {
  ASSERT_TRUE(ComInit(kPort));
  struct SCase {
    LONG baud;
    int dataBits;
    char parity;
  };
  const SCase cases[] = {{300, 8, 'N'},    {600, 8, 'N'},   {1200, 8, 'N'},  {2400, 8, 'N'},
                         {4800, 7, 'E'},   {9600, 8, 'N'},  {19200, 8, 'N'}, {33600, 8, 'N'},
                         {38400, 8, 'N'},  {57600, 8, 'N'}, {115200, 8, 'N'}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.baud);
    ASSERT_TRUE(ComSetState(kPort, c.baud, c.dataBits, 1, c.parity, COM_FLOW_DEFAULT));
    // The far end sees the rate on the line; a pseudo-terminal keeps no
    // framing, which the layer reports.
    SLineSettings atMaster;
    ASSERT_TRUE(tw::serial::ReadLine(pty.Master(), &atMaster));
    EXPECT_EQ(atMaster.baud, c.baud);
    EXPECT_FALSE(atMaster.xonXoffIn || atMaster.xonXoffOut);
    SLineSettings applied;
    ASSERT_TRUE(tw::serial::AppliedLineSettings(kPort, &applied));
    EXPECT_EQ(applied.baud, c.baud);
    EXPECT_EQ(applied.dataBits, c.dataBits);
    EXPECT_EQ(applied.parity, c.parity);
    EXPECT_EQ(applied.stopBits, 1);
  }
}

TEST_F(SuperComTest, EveryByteValuePassesBothWays) {
  ASSERT_TRUE(ComInit(kPort));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (char c : all) ASSERT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadAtMaster(all.size()), all);

  ASSERT_EQ(write(pty.Master(), all.data(), all.size()), 256);
  std::string got;
  while (got.size() < all.size() && ComWaitForInput(kPort, 5000)) {
    char c;
    while (ComRead(kPort, &c)) got.push_back(c);
  }
  EXPECT_EQ(got, all);
}

}  // namespace
