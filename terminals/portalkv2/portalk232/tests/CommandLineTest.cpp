// Portalk232's command line: its own switches beside the terminals' shared ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminals/portalkv2/portalk232/CommandLineInfo232.h"

namespace {

// Checks how the words of a command line end up in the flags and the settings title of
// CCommandLineInfo232. Each test puts words into a CWinApp, parses them into a fresh line object
// and compares its members; an SCase row holds the words and the flags expected from them.
struct SCase {
  std::vector<std::string> words;
  int twl95, twl72plus, twl83plus, proof, connect;
};

TEST(CommandLine232, TheDeviceTypeIsTakenAsWrittenAndTheSwitchNamesInAnyCase) {
  // The last column is 1 unless /ConnectAtStartup=0 is given. "twl95" and "TWL81" match no family
  // and leave all three type flags at 0.
  const SCase cases[] = {
      {{"/DeviceType=TWL95"}, 1, 0, 0, 0, 1},
      {{"/devicetype=TWL95"}, 1, 0, 0, 0, 1},
      {{"-DEVICETYPE=TWL72plus"}, 0, 1, 0, 0, 1},
      {{"/DeviceType=TWL83plus"}, 0, 0, 1, 0, 1},
      {{"/DeviceType=twl95"}, 0, 0, 0, 0, 1},
      {{"/DeviceType=TWL81"}, 0, 0, 0, 0, 1},
      {{"/proofofconcept", "/ConnectAtStartup=0"}, 0, 0, 0, 1, 0},
      {{"/ProofOfConcept"}, 0, 0, 0, 1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.words.front());
    CWinApp app("CommandLine232");
    app.m_arguments = c.words;
    PT95::CCommandLineInfo232 line;
    app.ParseCommandLine(line);
    EXPECT_EQ(line.m_bTWL95, c.twl95);
    EXPECT_EQ(line.m_bTWL72plus, c.twl72plus);
    EXPECT_EQ(line.m_bTWL83plus, c.twl83plus);
    EXPECT_EQ(line.m_bProofOfConcept, c.proof);
    EXPECT_EQ(line.m_bConnectAtStartup, c.connect);
  }
}

TEST(CommandLine232, AnAbsolutePathIsNoSwitch) {
  CWinApp app("CommandLine232");
  // The second word shows that parsing goes on after the path.
  app.m_arguments = {"/DeviceType/TWL95", "/inifile=abc"};
  PT95::CCommandLineInfo232 line;
  app.ParseCommandLine(line);
  EXPECT_EQ(line.m_bTWL95, 0);
  EXPECT_EQ(line.m_strIniFileTitle, "abc");
}

}  // namespace
