// The deployment logic of the auto-fire module alone, over pressures a test
// gives it: a position fires once, positions beyond the sampler are
// refused, and the elapsed-time and downcast rules by their table values.
#include <gtest/gtest.h>

#include "platform/instruments/SamplerDeployment.h"

namespace {

using namespace tw::instruments;

TEST(SamplerDeployment, APositionFiresOnceAndNoneBeyondTheSampler) {
  SFireTable table;
  table.values = {{"bl", 2}, {"bn", 4}};
  table.times = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  table.positions = {{0, 4}, {1, 4}, {2, 6}, {3, 1}};  // position 5 twice, 7 beyond a Sipper's six
  CDeploymentLogic logic(table, 6);
  for (int scan = 1; scan <= 600 && !logic.Done(); ++scan) logic.Scan(scan, scan - 1.0, 10);
  ASSERT_TRUE(logic.Done());
  ASSERT_EQ(logic.Firings().size(), 2u);
  EXPECT_EQ(logic.Firings()[0].position, 5);
  EXPECT_EQ(logic.Firings()[1].position, 2);
  EXPECT_EQ(logic.Firings()[1].order, 4);
  EXPECT_EQ(logic.Refusals(), (std::vector<std::string>{"sequence 2: position 5 fired already",
                                                        "sequence 3: position 7 is not a position of the sampler"}));
}

TEST(SamplerDeployment, TheDowncastFiresAtItsPressuresAndTheBottomBottleWhenStationary) {
  SFireTable table;
  table.values = {{"bl", 0}, {"bn", 3}, {"pt", 1}, {"bup", 150}, {"bbt", 1}, {"bbp", 5}};
  table.bottomBottle = true;
  table.pressures = {{0, 50}, {1, 100}, {2, 4095}};
  table.positions = {{0, 0}, {1, 1}, {2, 2}};
  CDeploymentLogic logic(table, 24);
  // Down at 1 dbar a second to 200, then two minutes there.
  int scan = 0;
  const auto next = [&](double pressure) {
    ++scan;
    logic.Scan(scan, scan - 1.0, pressure);
  };
  for (double p = 0; p <= 200; ++p) next(p);
  for (int i = 0; i < 120; ++i) next(200);
  ASSERT_EQ(logic.Firings().size(), 3u);
  EXPECT_EQ(logic.Firings()[0].firstScan, 51);
  EXPECT_EQ(logic.Firings()[1].firstScan, 101);
  // A minute within 5 dbar of where the window last began (198 dbar, at 198 s).
  EXPECT_EQ(logic.Firings()[2].seconds, 258.0);
}

}  // namespace
