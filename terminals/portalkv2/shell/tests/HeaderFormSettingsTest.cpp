// The terminals' header form in the settings file: keys 0 to 11 the
// prompts, key 12 the choice.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/shell/HeaderFormSettings.h"

namespace {

using CV2004::SHeaderForm;

class HeaderFormSettings : public ::testing::Test {
 protected:
  // Each test names the settings file before it reads or writes a key, because the link library's
  // settings calls take only a key number and find the file through this name.
  void SetUp() override {
    TWTerminal::SetApplication(1);
    TWTerminal::SetIniFileName("PortalkV2.ini");
  }
  static std::string Ini() { return tw::testing::ReadFile(TWTerminal::GetIniFullPath()); }
};

TEST_F(HeaderFormSettings, NoKeysGiveChoiceZeroAndNoPrompts) {
  SHeaderForm form;
  // Set before the read to show that a missing key overwrites the prompt in memory with an empty
  // one.
  form.SetPrompt(3, "kept only in memory");
  ASSERT_EQ(PT95::ReadFromIniFile(form), 1);
  EXPECT_EQ(form.m_nHeaderChoice, 0);
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i) EXPECT_STREQ(form.GetPrompt(i), "") << i;
}

// A prompt after an empty or missing key is read too: key 0, an empty key 1
// and key 2 give prompts 0 and 2.
TEST_F(HeaderFormSettings, EveryPromptKeyIsReadWhateverStandsBeforeIt) {
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(TWTerminal::KEY_INCLUDE_HEADER_INFORMATION, "1"));
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(0, "Ship:"));
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(1, ""));
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(2, "Station:"));
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(11, "Operator:"));
  SHeaderForm form;
  PT95::ReadFromIniFile(form);
  EXPECT_EQ(form.m_nHeaderChoice, 1);
  EXPECT_STREQ(form.GetPrompt(0), "Ship:");
  EXPECT_STREQ(form.GetPrompt(1), "");
  EXPECT_STREQ(form.GetPrompt(2), "Station:");
  EXPECT_STREQ(form.GetPrompt(11), "Operator:");
  // The count reaches to the last prompt in use and includes the gaps: prompts 0, 2 and 11 are
  // filled, which gives 12 and not 3.
  EXPECT_EQ(CV2004::CountHeaderPrompts(form), 12);

  // Written back and read again, the gaps stay where they were.
  ASSERT_EQ(PT95::WriteToIniFile(form), 1);
  SHeaderForm again;
  PT95::ReadFromIniFile(again);
  EXPECT_TRUE(again == form);
}

TEST_F(HeaderFormSettings, AFixedHeaderWithoutPromptsWritesItsChoiceAndTwelveEmptyKeys) {
  SHeaderForm form;
  form.m_nHeaderChoice = 2;
  // Only the prompts 0 to 11 exist.
  form.SetPrompt(12, "none");
  // Both calls must leave the form as it was; the count of 0 at the end confirms it.
  form.SetPrompt(-1, "none");
  ASSERT_EQ(PT95::WriteToIniFile(form), 1);
  // The file's text is searched because reading the form back gives an empty prompt for a missing
  // key too. The "=" and the line end in the search text make sure that the value is empty and
  // that "Prompt1" is not found in "Prompt11".
  const std::string ini = Ini();
  EXPECT_NE(ini.find("IncludeHeaderInformation=2"), std::string::npos) << ini;
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i)
    EXPECT_NE(ini.find("Prompt" + std::to_string(i) + "=\r\n"), std::string::npos) << i << ini;
  SHeaderForm read;
  PT95::ReadFromIniFile(read);
  EXPECT_EQ(read.m_nHeaderChoice, 2);
  EXPECT_EQ(CV2004::CountHeaderPrompts(read), 0);
}

TEST(UserHeaderInsert, ANewAndAClearedRequestHoldNothing) {
  PT95::SUserHeaderInsert request;
  EXPECT_EQ(request.m_strText, "");
  EXPECT_EQ(request.m_bPrompted, 0);
  EXPECT_EQ(request.m_bCancelled, 0);
  request.m_strText = "** Ship: Tern\r\n";
  // Both flags and the text are set first, so that Clear has something to undo in each field.
  request.m_bPrompted = request.m_bCancelled = 1;
  request.Clear();
  EXPECT_EQ(request.m_strText, "");
  EXPECT_EQ(request.m_bPrompted + request.m_bCancelled, 0);
}

}  // namespace
