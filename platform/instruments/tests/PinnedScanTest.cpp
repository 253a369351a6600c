// The bytes of one scan of each instrument type's layout, pinned: the scan
// 120 seconds into the standard simulated cast (the instrument at 100 m
// going down, 14:02:00 on 5 March 2024). A change of a layout, a field's
// scaling or an inverted equation shows here first.
#include <gtest/gtest.h>

#include <string>

#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/tests/Cases.h"

namespace {

struct SPinned {
  const char* name;
  const char* scan;
};

const SPinned kPinned[] = {
    {"Twl66StrainGauge", "0D2E3115AD6209AC7705C0"},
    {"Twl66QuartzNmeaVoltages", "0D2E3115AD62826C3F43CB00002452125D54884165E725D8"},
    {"Twl66plusQuartzTcAndTwl82", "0D2E3115AD62826C3E054F0000105CE453187FD8"},
    {"Twl69StrainGauge", "0D2E720757CA01BD4D"},
    {"Twl69QuartzNmea", "0D2E720757CA826C3E054F2452125D5488412D79E258"},
    {"Twl69plusProfile", "0D2E3115AD6209AC7705C0"},
    {"Twl69plusMooredWetLabs", "0D2E3115AD6209AC7705C0009E0033020053187FD8"},
    {"Twl71RemoteTwl7", "1020C517A95E1020C52452125D548841"},
    {"Twl72", "0D2E3115AD6201BD4D000000004CCD"},
    {"Twl87", "t1= 18.1615, c1= 4.51289, s= 34.2066, t2= 18.1635, lat= 47.60612, lon=-122.32976, nt=1709647320"},
    {"Twl89", "0D2E3115AD6209AC7705C00000"},
    {"Twl264plus", "0D2E3115AD62826C3E0D2E3115AD627BEE400000000000000000004CD0002452125D54884154F17865E725D8"},
    {"Twl264plusNmeaNotAppended", "0D2E3115AD62826C3E0D2E3115AD6200000000000000000000000054F178"},
    {"Twl264plusThrough267plus", "0D2E30FA15AD61B4826C3E630D2E30FA15AD61B4000000000000000000000000000000002452125D54884154F00101E02D79E258"},
    {"Twl48271S", "0D2E3115AD6209AC7705C0"},
    {"Twl66plusV2", "0D2E3115AD62826C3F2D79E258"},
    {"Twl69plusV2", "0D2E3115AD62826C3E054F"},
    {"Twl71V2Twl82", "1020C517A95E0ACFC1"},
    {"GliderPayloadOxygen", "105D4115AD6209AC7705C010A08A2D79E258"},
    {"Twl81PressureOxygen", "105D4115AD6210A08A09AC7705C02D79E258"},
    {"Twl72plusRealTime", "0D2E3115AD6209AC7705C000000000"},
    {"Twl72plusMemory", "<S T=\"0D2E31\" C=\"15AD62\" P=\"09AC77\" PT=\"05C0\" />"},
};

TEST(PinnedScan, OneScanOfEachLayout) {
  for (const instruments_test::SCase& c : instruments_test::kCases) {
    std::unique_ptr<CCTD> ctd = instruments_test::MakeConfiguration(c);
    tw::instruments::SCastPlan plan;
    plan.interval = 1.0;
    plan.maxDepth = 150.0;
    tw::instruments::CSimulatedCast cast(*ctd, plan);
    cast.SetNmeaAppended(c.nmeaAppended);
    // The first data scan at or after 120 s.
    int i = 120;
    while (cast.IsReferenceScan(i)) ++i;
    const std::string text = cast.ScanText(i);
    const SPinned* pinned = nullptr;
    for (const SPinned& p : kPinned)
      if (std::string(p.name) == c.name) pinned = &p;
    ASSERT_NE(pinned, nullptr) << c.name;
    EXPECT_EQ(text, pinned->scan) << c.name;
  }
}

}  // namespace
