// The simulated water sampler: its answers to the fire commands, and the
// faults a test asks for so that the firing control can be shown to count
// only what the sampler confirms.
#include <cstdio>

#include "platform/acq/tests/AcqLinkFixture.h"

namespace {

using namespace acqtest;
using namespace CastviewAcq;

std::string FireBottle(unsigned bottle) {
  char text[64];
  std::snprintf(text, sizeof text, "%08X Fire bottle n.", bottle);
  return text;
}

unsigned long Field(const SFrame& frame, int index) {
  unsigned long value = 0;
  EXPECT_TRUE(ReadHexField(frame, PayloadField(index), &value)) << frame.payload;
  return value;
}

class AcqWaterSampler : public AcqLink {
 protected:
  bool Begin(const std::string& settings) {
    WriteConfiguration(7);
    WriteProgramSetup();
    return Launch("Rate=200\n" + settings) && WaitForStatus(STATUS_STARTED) && StartCast(5);
  }
  // The frames of one id, in order.
  std::vector<SFrame> Frames(int id) const {
    std::vector<SFrame> frames;
    for (const std::string& t : StatusTexts())
      if (ParseFrame(t).id == id) frames.push_back(ParseFrame(t));
    return frames;
  }
};

TEST_F(AcqWaterSampler, AnswersEachFireCommandWithItsBottle) {
  ASSERT_TRUE(Begin("ResetAfterFirings=2\n"));
  ASSERT_TRUE(Send(CMD_BOTTLE_FIRE, "Fire next bottle."));
  ASSERT_TRUE(Send(CMD_FIRE_BOTTLE_N, FireBottle(7)));
  ASSERT_TRUE(WaitForStatus(STATUS_FIRE_BOTTLE_N));
  ASSERT_TRUE(Barrier());
  const SFrame next = Frames(STATUS_BOTTLE_FIRE).at(0);
  EXPECT_GT(Field(next, 0), 0u);                  // the scan count of the firing
  EXPECT_GT(Field(next, 1), 1600000000u);         // seconds since 1970
  const SFrame seven = Frames(STATUS_FIRE_BOTTLE_N).at(0);
  EXPECT_EQ(Field(seven, 0), 7u);
  EXPECT_GE(Field(seven, 1), Field(next, 0));
  // The reset asked for after the second firing, besides the one at the start.
  ASSERT_EQ(Frames(STATUS_BOTTLE_RESET).size(), 2u) << Transcript();
  std::vector<int> order;
  for (int id : StatusIds())
    if (id == STATUS_BOTTLE_FIRE || id == STATUS_FIRE_BOTTLE_N || id == STATUS_BOTTLE_RESET) order.push_back(id);
  EXPECT_EQ(order, (std::vector<int>{12, 10, 11, 12}));
}

TEST_F(AcqWaterSampler, ASilentSamplerAnswersNothing) {
  ASSERT_TRUE(Begin("BottleAnswer=silent\n"));
  ASSERT_TRUE(Send(CMD_FIRE_BOTTLE_N, FireBottle(3)));
  ASSERT_TRUE(Send(CMD_BOTTLE_FIRE, "Fire next bottle."));
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(CountOfStatus(STATUS_FIRE_BOTTLE_N) + CountOfStatus(STATUS_BOTTLE_FIRE), 0);
}

TEST_F(AcqWaterSampler, AWrongSamplerReportsAnotherBottle) {
  ASSERT_TRUE(Begin("BottleAnswer=other\n"));
  ASSERT_TRUE(Send(CMD_FIRE_BOTTLE_N, FireBottle(3)));
  ASSERT_TRUE(WaitForStatus(STATUS_FIRE_BOTTLE_N));
  EXPECT_EQ(Field(Frames(STATUS_FIRE_BOTTLE_N).at(0), 0), 4u);
}

TEST_F(AcqWaterSampler, ALateSamplerAnswersScansLater) {
  ASSERT_TRUE(Begin("BottleAnswer=late\nBottleAnswerLateScans=400\n"));
  ASSERT_TRUE(Send(CMD_FIRE_BOTTLE_N, FireBottle(3)));
  ASSERT_TRUE(Barrier());
  const std::size_t scansAtCommand = Scans().size();
  EXPECT_EQ(CountOfStatus(STATUS_FIRE_BOTTLE_N), 0) << "answered at once";
  ASSERT_TRUE(WaitForStatus(STATUS_FIRE_BOTTLE_N));
  EXPECT_GE(Scans().size(), scansAtCommand + 200) << "answered too early";
  const SFrame late = Frames(STATUS_FIRE_BOTTLE_N).at(0);
  EXPECT_EQ(Field(late, 0), 3u);
  EXPECT_LE(Field(late, 1), scansAtCommand + 1) << "the scan is the command's";
}

}  // namespace
