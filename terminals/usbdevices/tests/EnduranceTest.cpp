#include <gtest/gtest.h>

#include "terminals/usbdevices/Endurance.h"

namespace {

using usbDevices::CBatteryEndurance;
using usbDevices::CMemoryEndurance;

constexpr double kDay = 86400;

TEST(Endurance, TheBatteryAndMemoryEstimatesGiveTheirCheckValues) {
  const struct {
    double samples, period, batteryTime, clockTime;
    const char* text;
    int percent;
  } battery[] = {
      {100000, 60, 0, 100 * kDay, "4.33 years", 95},   // used 103.594 of 2000
      {0, 0.5, 1000, 1000, "4.45 weeks", 100},          // 172800 samples a day on a fresh battery
      {0, 1, 1000, 1000, "2.05 months", 100},
      {0, 60, 3 * kDay, 0, "error", 0},                 // installed more than two days ahead of the clock
      {0, 60, 1.5 * kDay, 0, "4.57 years", 100},         // up to two days ahead: installed now
      {0, 60, 0, 0, "4.57 years", 100},
      {10000000, 60, 0, 10 * kDay, "0 seconds", 0},     // used beyond its capacity
      {0, 0.0005, 0, 0, "error", 0},
  };
  for (const auto& c : battery) {
    SCOPED_TRACE(c.text);
    CBatteryEndurance estimate(c.samples, c.period, c.batteryTime, c.clockTime);
    EXPECT_EQ(estimate.Calculate(), std::string(c.text) != "error");
    EXPECT_EQ(estimate.GetText(), c.text);
    EXPECT_EQ(estimate.GetPercentage(), c.percent);
  }
  CBatteryEndurance fresh(100000, 60, 0, 100 * kDay);
  fresh.Calculate();
  EXPECT_NEAR(fresh.m_dUsed, 103.594, 0.001);
  EXPECT_NEAR(fresh.m_dDaysRemaining, 1583.20, 0.01);

  const struct {
    int used, freeBytes;
    double period;
    const char* text;
    int percent;
  } memory[] = {
      {0, 512, 1, "2.05 minutes", 100},  // 123 samples
      {1000000, 3000000, 60, "16.68 months", 75},
      {0, 0, 60, "0 seconds", 0},        // no byte counts at all
  };
  for (const auto& c : memory) {
    SCOPED_TRACE(c.text);
    const CMemoryEndurance estimate(c.used, c.freeBytes, c.period);
    EXPECT_EQ(estimate.GetText(), c.text);
    EXPECT_EQ(estimate.GetPercentage(), c.percent);
  }
  // 725 days: the memory's year has 360 days, the battery's 365.25.
  const CMemoryEndurance days725(0, static_cast<int>(725 * kDay * 512 / 123 + 0.5), 1);
  EXPECT_EQ(days725.GetText(), "2.01 years");
  EXPECT_EQ(days725.GetPercentage(), 100);
  // Counts past what 100 times an int holds.
  EXPECT_EQ(CMemoryEndurance(600000000, 200000000, 1).GetPercentage(), 25);
  CBatteryEndurance battery725(0, 60, 0, 0);
  battery725.Calculate();
  battery725.m_dDaysRemaining = 725;
  EXPECT_EQ(battery725.GetText(), "24.17 months");
}

}  // namespace
