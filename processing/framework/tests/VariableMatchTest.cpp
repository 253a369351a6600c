// How a module's variable list follows a new first input file, and the
// rules that pages, setup files and libraries keep alike.
#include <gtest/gtest.h>

#include <memory>

#include "libs/xml/TWLXML.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/EditHelpers.h"
#include "processing/framework/StepdeckPsu.h"
#include "processing/framework/VariableMatch.h"
#include "processing/framework/XMLErrorHandler.h"

namespace {

// Variables keep the order of the pairs, and the tests below depend on it: a match refers to
// variables by their position in these lists. A pair holds the variable id and its ordinal, which
// tells apart two sensors of one kind.
CCalcArray List(std::initializer_list<std::pair<int, int>> variables) {
  CCalcArray list;
  for (auto [id, ordinal] : variables) {
    CCalc* calc = CreateCalcObject(id);
    calc->SetOrdinal(ordinal);
    list.Add(calc);
  }
  return list;
}

TEST(VariableMatch, SettingsFollowTheirVariablesAndTheMissingAreNamed) {
  // Temperature 1 and 2, conductivity; then conductivity, temperature 2, salinity.
  const CCalcArray old = List({{81, 0}, {81, 1}, {12, 0}});
  const CCalcArray fresh = List({{12, 0}, {81, 1}, {70, 0}});
  const Stepdeck::SVariableMatch match = Stepdeck::MatchVariables(old, fresh);
  // One entry for each fresh variable, holding its position in the old list or -1: conductivity
  // was at 2, temperature 2 at 1, and salinity is new.
  EXPECT_EQ(match.fromOld, (std::vector<int>{2, 1, -1}));
  ASSERT_EQ(match.missing.size(), 1u);
  EXPECT_EQ(match.missing[0], old.GetAt(0)->FullName());
  // Each fresh variable takes the setting at its old position, so 0.125 comes from position 2 and
  // 0.25 from 1; the -1 takes the default 0.0.
  EXPECT_EQ(Stepdeck::CarrySettings(match, std::vector<double>{0.5, 0.25, 0.125}, 0.0),
            (std::vector<double>{0.125, 0.25, 0.0}));
}

TEST(VariableMatch, TwoSensorsOfAKindInAnotherOrderKeepTheirOwnSettings) {
  const CCalcArray old = List({{81, 0}, {81, 1}});
  const CCalcArray fresh = List({{81, 1}, {81, 0}});
  const Stepdeck::SVariableMatch match = Stepdeck::MatchVariables(old, fresh);
  // The match here is {1, 0}, so settings {1, 0} come out swapped. Pairing by position would have
  // left them as they were.
  EXPECT_EQ(Stepdeck::CarrySettings(match, std::vector<int>{1, 0}, 0), (std::vector<int>{0, 1}));
  EXPECT_TRUE(match.missing.empty());
  // A unit that changed still finds its sensor.
  CCalcArray otherUnit = List({{81, 1}, {81, 0}});
  // Picks whichever of 5 and 6 the sensor does not have now, so the unit really changes whatever
  // the default is.
  otherUnit.GetAt(1)->SetUnitID(otherUnit.GetAt(1)->GetUnitID() == 6 ? 5 : 6);
  EXPECT_EQ(Stepdeck::MatchVariables(old, otherUnit).fromOld, (std::vector<int>{1, 0}));
}

TEST(VariableMatch, AtMostTenMissingNamesAreListed) {
  std::vector<std::string> names;
  // Eleven names, v0 to v10: one more than the text lists.
  for (int i = 0; i < 11; ++i) names.push_back("v" + std::to_string(i));
  const std::string text = Stepdeck::MissingVariablesText(names);
  EXPECT_EQ(text.rfind("The following variables are included in the data setup,\nbut are missing from the input "
                       "files:\n\nv0,\nv1,\n",
                       0),
            0u);
  EXPECT_NE(text.find("v9,\nand other variables not shown."), std::string::npos) << text;
  EXPECT_EQ(text.find("v10"), std::string::npos);
  // The offset just past the heading is found in the long text and reused here, which works
  // because both texts open with the same heading. A lone name carries no comma or line break
  // after it.
  EXPECT_EQ(Stepdeck::MissingVariablesText({"t"}).substr(text.find("\n\n") + 2), "t");
}

TEST(ValueRules, OneRuleRefusesInThePagesWordsAndKeepsASetupFilesBadValueOut) {
  const TWUtility::SValueRule above{"Scans per block", 1, 0.0};
  const TWUtility::SValueRule range = TWUtility::RangeRule("Window size [scans]", 1, 512);
  EXPECT_FALSE(above.Accepts(0));
  EXPECT_TRUE(above.Accepts(1));
  EXPECT_EQ(above.Refusal(), "Scans per block must be greater than 0.");
  EXPECT_FALSE(range.Accepts(513));
  EXPECT_EQ(range.Refusal(), "Window size [scans] must be between 1 and 512.");

  // ScansPerBlock breaks its rule and Window keeps within 1 to 512, so a single read shows both
  // outcomes.
  tw::testing::WriteFile("s.xml", "<S >\n  <ScansPerBlock value=\"0\" />\n  <Window value=\"64\" />\n</S>\n");
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  ASSERT_EQ(doc->Open("s.xml"), 0);
  struct SRecord : TWLXML::IDocObj {
    // Both starting values differ from those in the file, so a value that was kept cannot be
    // mistaken for one that was read.
    int scans = 100, window = 5;
    LONG ReadXML(TWLXML::CInputNode* node) override {
      // The handler is reached through a global accessor; clearing it first means the text
      // compared below comes from this read alone.
      CXMLErrorHandler::Get().Clear();
      ReadSetupValue(node, "ScansPerBlock", scans, TWUtility::SValueRule{"Scans per block", 1, 0.0});
      ReadSetupValue(node, "Window", window, TWUtility::RangeRule("Window size [scans]", 1, 512));
      return 0;
    }
    LONG WriteXML(TWLXML::COutputNode*) override { return 0; }
  } record;
  ASSERT_EQ(doc->GetRootNode("S", &record), 0);
  EXPECT_EQ(record.scans, 100) << "refused: the value it had";
  EXPECT_EQ(record.window, 64);
  EXPECT_EQ(CXMLErrorHandler::Get().GetText(), "ScansPerBlock");
  int kept = 7;
  // The same rule applied to a number already in hand, without a node: -3 is below the minimum of
  // 1, so 7 stays.
  TakeSetupValue(-3, kept, TWUtility::SValueRule{"", 1, 0.0});
  EXPECT_EQ(kept, 7);
}

}  // namespace
