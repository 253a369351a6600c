// The water sampler's settings: the program setup element, the sort that
// puts the auto-fire table in firing order, and the report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "castview/outputs/WaterSamplerData.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

// Collects the report in memory. The stream sets the buffer and size on a flush or close, so
// closing has to come before the string is built; the buffer is then the caller's to free.
std::string Report(const SWaterSamplerData& data) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  data.WriteReport(stream);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Turns the downcast option on for one scope. The option is global, and the destructor sets it to
// off rather than to its former value, so an inner guard would also end an outer one.
struct DowncastOption {
  explicit DowncastOption(bool on) { SetAutoFireOnDowncast(on); }
  ~DowncastOption() { SetAutoFireOnDowncast(false); }
};

// Fills one row for each target and takes the bottle count from the list, which must not be longer
// than the table. Bottle numbers start at 11, so three targets get 11, 12 and 13, and cannot be
// confused with numbers given afresh from 1.
SWaterSamplerData AutoFire(int type, std::initializer_list<double> targets) {
  SWaterSamplerData data;
  data.m_nType = type;
  data.m_nFiringSequence = kFireAuto;
  data.m_nNumberOfBottles = static_cast<int>(targets.size());
  int i = 0;
  for (double target : targets) {
    data.m_autoFire.m_table[i].m_dFireAt = target;
    data.m_autoFire.m_table[i].m_nBottleNumber = 11 + i;
    ++i;
  }
  data.m_autoFire.m_dMaxPressureOrDepth = 1000;
  return data;
}

// Saves a copy and loads it into a fresh record, so the caller's settings keep their order and the
// result holds only what went through the file. The file stays on disk for the caller to look at.
// The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
SWaterSamplerData RoundTrip(SWaterSamplerData data) {
  CRoot<SWaterSamplerData> root("WaterSamplerConfiguration");
  root.m_settings = data;
  EXPECT_EQ(Write("ws.xml", &root), 0);
  CRoot<SWaterSamplerData> again("WaterSamplerConfiguration");
  EXPECT_EQ(Read("ws.xml", &again), 0);
  return again.m_settings;
}

// Types 7 and -1 lie just outside the known range on either side: they get an empty name, no
// bottles and no choice of position. An unknown firing sequence differs, since it is named
// Unsupported.
TEST(WaterSamplerData, SamplerTypesAndFiringSequences) {
  const struct {
    int type;
    const char* name;
    int maxBottles;
    bool positions;
  } cases[] = {{0, "None", 0, false},        {1, "GO 1015", 36, false},     {2, "GO 1016", 36, true},
               {3, "Hydro-Bios", 36, false}, {4, "IOW", 36, false},         {5, "TWL Carousel", 36, true},
               {6, "TWL Sipper", 6, true},   {7, "", 0, false},             {-1, "", 0, false}};
  for (const auto& c : cases) {
    EXPECT_STREQ(GetSamplerTypeName(c.type), c.name) << c.type;
    EXPECT_EQ(GetMaxBottles(c.type), c.maxBottles) << c.type;
    EXPECT_EQ(FiresChosenPosition(c.type), c.positions) << c.type;
  }
  EXPECT_STREQ(GetFiringSequenceName(0), "Sequential");
  EXPECT_STREQ(GetFiringSequenceName(1), "User input");
  EXPECT_STREQ(GetFiringSequenceName(2), "Table driven");
  EXPECT_STREQ(GetFiringSequenceName(3), "Auto-fire");
  EXPECT_STREQ(GetFiringSequenceName(4), "Unsupported");
}

TEST(WaterSamplerData, SavingSortsTheTableIntoFiringOrder) {
  // A fire-next sampler numbers its bottles in firing order; a Carousel's
  // numbers travel with their targets.
  SWaterSamplerData go = RoundTrip(AutoFire(kSamplerGO1015, {100, 500, 300}));
  // With the downcast option off, the deepest target comes first, as on the way up: 100, 500, 300
  // becomes 500, 300, 100.
  EXPECT_EQ(go.m_autoFire.m_table[0].m_dFireAt, 500);
  EXPECT_EQ(go.m_autoFire.m_table[1].m_dFireAt, 300);
  EXPECT_EQ(go.m_autoFire.m_table[2].m_dFireAt, 100);
  // Moving the numbers along with their targets would have given 12, 13, 11; this sampler cannot
  // choose a position, so they are replaced by 1, 2, 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(go.m_autoFire.m_table[i].m_nBottleNumber, i + 1);
  // Rows past the bottles are left as they were.
  EXPECT_EQ(go.m_autoFire.m_table[3].m_nBottleNumber, 4);

  // The 500 target was in the second row and so brings bottle 12 to the top, followed by 13 for
  // 300 and 11 for 100.
  SWaterSamplerData carousel = RoundTrip(AutoFire(kSamplerCarousel, {100, 500, 300}));
  EXPECT_EQ(carousel.m_autoFire.m_table[0].m_nBottleNumber, 12);
  EXPECT_EQ(carousel.m_autoFire.m_table[1].m_nBottleNumber, 13);
  EXPECT_EQ(carousel.m_autoFire.m_table[2].m_nBottleNumber, 11);

  {
    // On the way down the shallowest target is reached first, so the order is reversed. The block
    // ends the option before the checks that follow.
    DowncastOption downcast(true);
    SWaterSamplerData down = RoundTrip(AutoFire(kSamplerGO1015, {100, 500, 300}));
    EXPECT_EQ(down.m_autoFire.m_table[0].m_dFireAt, 100);
    EXPECT_EQ(down.m_autoFire.m_table[2].m_dFireAt, 500);
  }

  // Every other member travels unchanged.
  SWaterSamplerData all;
  all.m_nType = kSamplerGO1016;
  all.m_nPort = 4;
  all.m_nNumberOfBottles = 24;
  all.m_nFiringSequence = kFireTableDriven;
  all.m_nGO1016ArmOffset = 3;
  all.m_bEnableRemoteFiring = 1;
  all.m_bBeepUsesInternalSpeakers = 1;
  // The last slot, 35, is used although only 24 bottles are set: the whole table is saved, not
  // just the part in use.
  all.m_positions[0] = 3, all.m_positions[1] = 1, all.m_positions[35] = 17;
  all.m_autoFire.m_bUsePressure = 0;
  all.m_autoFire.m_nDepthType = 1;
  all.m_autoFire.m_bAllowManualFiring = 1;
  all.m_autoFire.m_dMinPressureDepth = 12.5;
  // Lies past the 24 bottles, so sorting leaves it in place. Fractions such as 1234.25 and 12.5
  // survive six decimals exactly, which lets the records be compared for equality.
  all.m_autoFire.m_table[35] = SAutoFireRow{9, 1234.25, 0};
  EXPECT_TRUE(RoundTrip(all) == all);
  // Still the file left by the RoundTrip just above; another round trip in between would replace
  // it.
  const std::string xml = tw::testing::ReadFile("ws.xml");
  EXPECT_NE(xml.find("<WaterSamplerConfiguration Type=\"2\" Port=\"4\" NumberOfWaterBottles=\"24\" FiringSequence=\"2\" "
                     "EnableRemoteFiring=\"1\" BeepUsesInternalSpeakers=\"1\" GO1016ArmOffset=\"3\""),
            std::string::npos)
      << xml;
  // The BottleNumber attribute here is the index into the positions, counted from 0, and not a
  // number from 1.
  EXPECT_NE(xml.find("<TableEntry BottleNumber=\"35\" Position=\"17\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<AutoFireData UsePressure=\"0\" DepthType=\"1\" MaxPressureOrDepth=\"0.000000\" "
                     "MinPressureDepth=\"12.500000\" AllowManualFiring=\"1\""),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<Row index=\"35\" BottleNumber=\"9\" FireAt=\"1234.250000\""), std::string::npos) << xml;
}

TEST(WaterSamplerData, MissingAttributesAndElements) {
  tw::testing::WriteFile("ws.xml",
                         "<?xml version=\"1.0\"?>\r\n<Root>\r\n"
                         "  <WaterSamplerConfiguration Type=\"5\">\r\n"
                         "    <PositionsForTableDrivenFiring>\r\n"
                         "      <TableEntry BottleNumber=\"0\" Position=\"7\" />\r\n"
                         "    </PositionsForTableDrivenFiring>\r\n"
                         "    <AutoFireData UsePressure=\"0\">\r\n"
                         "      <DataTable>\r\n"
                         "        <Row index=\"1\" BottleNumber=\"30\" FireAt=\"55.5\" />\r\n"
                         "      </DataTable>\r\n"
                         "    </AutoFireData>\r\n"
                         "  </WaterSamplerConfiguration>\r\n</Root>\r\n");
  CRoot<SWaterSamplerData> root("WaterSamplerConfiguration");
  // The values set before reading differ from the defaults, so the checks can tell a member that
  // was kept from one that was reset. Port 3 stays, while position 9 goes back to 2 and the row
  // with bottle 20 at 99 goes back to bottle 1 at 0.
  root.m_settings.m_nPort = 3;
  root.m_settings.m_bBeepUsesInternalSpeakers = 1;
  root.m_settings.m_positions[1] = 9;
  root.m_settings.m_autoFire.m_table[0] = SAutoFireRow{20, 99.0, 0};
  root.m_settings.m_autoFire.m_nDepthType = 1;
  ASSERT_EQ(Read("ws.xml", &root), 0);
  const SWaterSamplerData& d = root.m_settings;
  EXPECT_EQ(d.m_nType, 5);
  EXPECT_EQ(d.m_nPort, 3);                    // kept
  EXPECT_EQ(d.m_nNumberOfBottles, 0);         // missing: none
  EXPECT_EQ(d.m_bBeepUsesInternalSpeakers, 0);  // missing: 0
  EXPECT_EQ(d.m_positions[0], 7);
  EXPECT_EQ(d.m_positions[1], 2);  // a missing entry: its own fire order
  EXPECT_EQ(d.m_autoFire.m_bUsePressure, 0);
  EXPECT_EQ(d.m_autoFire.m_nDepthType, 1);  // kept
  EXPECT_EQ(d.m_autoFire.m_table[0].m_nBottleNumber, 1);  // a missing row: defaults
  EXPECT_EQ(d.m_autoFire.m_table[0].m_dFireAt, 0.0);
  EXPECT_EQ(d.m_autoFire.m_table[1].m_nBottleNumber, 30);
  EXPECT_EQ(d.m_autoFire.m_table[1].m_dFireAt, 55.5);

  // A program setup without the element keeps the defaults.
  tw::testing::WriteFile("none.xml", "<?xml version=\"1.0\"?>\r\n<Root>\r\n</Root>\r\n");
  CRoot<SWaterSamplerData> none("WaterSamplerConfiguration");
  Read("none.xml", &none);
  // Compare the case above: an element without the bottle count gives 0 bottles, but with no
  // element at all the constructor's 12 remain.
  EXPECT_TRUE(none.m_settings == SWaterSamplerData());
  EXPECT_EQ(none.m_settings.m_nNumberOfBottles, 12);
  EXPECT_EQ(none.m_settings.m_nPort, 1);
  EXPECT_EQ(none.m_settings.m_positions[35], 36);
}

TEST(WaterSamplerData, Report) {
  SWaterSamplerData none;
  // With no sampler the report ends after the type, whatever the other members hold.
  EXPECT_EQ(Report(none), "Water Sampler Data:\n   Water Sampler Type:   None\n");

  SWaterSamplerData table;
  table.m_nType = kSamplerGO1016;
  table.m_nGO1016ArmOffset = 2;
  table.m_nNumberOfBottles = 3;
  table.m_nFiringSequence = kFireTableDriven;
  // Position i holds the bottle fired at order i + 1, so bottle 3 goes first. The report prints as
  // many rows as there are bottles, here three.
  table.m_positions = {3, 1, 2};
  EXPECT_EQ(Report(table),
            "Water Sampler Data:\n"
            "   Water Sampler Type:   GO 1016\n"
            "   GO 1016 Arm offset:   2\n"
            "   Number of bottles:    3\n"
            "   Port:                 COM2\n"
            "   Enable remote firing: NO\n"
            "   Firing sequence:      Table driven\n"
            "    Fire order  Bottle position:\n"
            "        1         3\n"
            "        2         1\n"
            "        3         2\n"
            "   Tone for bottle fire confirmation uses PC sound card.\n");

  SWaterSamplerData remote = table;
  remote.m_bEnableRemoteFiring = 1;
  // The text from this line to the end of the report is compared, so with remote firing on nothing
  // may follow: no firing sequence, no table and no line about the tone.
  EXPECT_EQ(Report(remote).substr(Report(remote).rfind("   Enable")), "   Enable remote firing: YES\n");

  // Targets of 0 and of 10500 and above, and one deeper than the limit,
  // never fire automatically.
  SWaterSamplerData autoFire = AutoFire(kSamplerCarousel, {0, 150.25, 10500, 1200});
  autoFire.m_bBeepUsesInternalSpeakers = 1;
  // Rows print in firing order, each with its own bottle: 10500 came third in the list and so
  // shows 13. Against the limit of 1000, 1200 gets a star although it is an ordinary depth.
  // Targets have one decimal, and 150.25, an exact tie, prints as 150.2.
  EXPECT_EQ(Report(autoFire),
            "Water Sampler Data:\n"
            "   Water Sampler Type:   TWL Carousel\n"
            "   Number of bottles:    4\n"
            "   Port:                 COM2\n"
            "   Enable remote firing: NO\n"
            "   Firing sequence:      Auto-fire\n"
            "   Auto-Fire Data:\n"
            "      Maximum pressure: 1000 (db)\n"
            "      Use pressure (db) to determine firing\n"
            "      Allow manual firing: NO\n"
            "         Fire at    Bottle position\n"
            "          10500.0 *       13\n"
            "           1200.0 *       14\n"
            "            150.2         12\n"
            "              0.0 *       11\n"
            "       * Bottle will not fire automatically\n"
            "   Tone for bottle fire confirmation uses PC internal speakers.\n");
  // The report sorts a copy: the settings keep their order.
  EXPECT_EQ(autoFire.m_autoFire.m_table[0].m_dFireAt, 0);
}

}  // namespace
}  // namespace CV2004
