// CastviewRem's exit: the question during a connection, and the two bits of
// "ConfirmProgramSetupChange" with and without unsaved changes.
#include <gtest/gtest.h>

#include "castview/rem/RemoteExit.h"
#include "platform/mfc/TestDriver.h"

namespace CVRem {
namespace {

// Runs ConfirmExit over a table of states, with a scripted answer for the box and save callbacks
// that only count their calls and report the row's outcome. A running connection brings its own
// question and no save. Once stopped, unsaved changes go by the bits: bit 0 asks, bit 1 alone
// saves silently, and with both set (3) the question still comes. A failed or cancelled save keeps
// the program open.
TEST(RemoteExit, TheQuestionsAndSavesForEachState) {
  struct SCase {
    const char* name;
    SExitState state;
    int answer;  // to the box shown, 0 for none
    bool saveWorks;
    int expected;
    int saves, saveAses;
  } cases[] = {
      {"connected: OK exits without the save question", {false, true, true, 1}, IDOK, true, kConfirmExitExit, 0, 0},
      {"connected: Cancel stays", {false, true, true, 1}, IDCANCEL, true, kConfirmExitStay, 0, 0},
      {"bit 0, changes: Yes saves", {true, true, true, 1}, IDYES, true, kConfirmExitExit, 1, 0},
      {"bit 0, changes: No exits unsaved", {true, true, true, 1}, IDNO, true, kConfirmExitExit, 0, 0},
      {"bit 0, changes: Cancel stays", {true, true, true, 1}, IDCANCEL, true, kConfirmExitStay, 0, 0},
      {"bit 0, no changes: no question", {true, true, false, 1}, 0, true, kConfirmExitExit, 0, 0},
      {"bit 1 only: saved without asking", {true, true, true, 2}, 0, true, kConfirmExitExit, 1, 0},
      {"bit 1 only, the save fails: stays", {true, true, true, 2}, 0, false, kConfirmExitStay, 1, 0},
      {"no bit: exits unsaved", {true, true, true, 0}, 0, true, kConfirmExitExit, 0, 0},
      {"untitled, Yes: Save As", {true, false, true, 3}, IDYES, true, kConfirmExitExit, 0, 1},
      {"untitled, Save As cancelled: stays", {true, false, true, 1}, IDYES, false, kConfirmExitStay, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    tw::mfc::TestDriver driver;
    if (c.answer) driver.AnswerBox("", "", c.answer);
    int saves = 0, saveAses = 0;
    // The comma operator counts the call before returning the outcome, so a failed save still
    // counts as one.
    const int result = ConfirmExit(
        nullptr, c.state, [&] { return ++saves, c.saveWorks; }, [&] { return ++saveAses, c.saveWorks; });
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(saveAses, c.saveAses);
    // This must be an ASSERT, because the caption check below indexes the first box.
    ASSERT_EQ(driver.Boxes().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(driver.Boxes()[0].caption, c.state.stopped ? "Castview Remote - shutting down" : "Castview Remote");
    }
  }
}

}  // namespace
}  // namespace CVRem
