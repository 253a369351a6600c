#pragma once
// The endurance wizard run as the program runs it (its application object,
// its command line), with the test driver answering for the person: the
// script gets the sheet once it is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"

namespace longhaul_test {

using namespace Longhaul;
using tw::mfc::TestDriver;

inline constexpr const char* kCaption = "LonghaulEstimator";

class LonghaulTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    tw::help::ClearRequests();
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // Runs the program with its command line; returns its exit code.
  int Run(const std::vector<std::string>& arguments, const std::function<void(HWND sheet)>& script) {
    driver.OnDialog("Power Calculator", script);
    CLonghaulWizardApp app;
    std::vector<std::string> words{"LonghaulEstimator"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return tw::mfc::RunApplication(app, static_cast<int>(argv.size()), argv.data());
  }

  static CLonghaulWizPropSheet& Sheet() { return *static_cast<CLonghaulWizPropSheet*>(AfxGetMainWnd()); }
  static CMooredInstrument& Instrument() { return *Sheet().m_pInstrument; }
  static HWND Page(HWND sheet) { return reinterpret_cast<HWND>(::SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  // The page's title, as the band above the pages shows it.
  static std::string Title(HWND sheet) { return TestDriver::Text(sheet, ID_WIZHEADER); }
  static std::string Text(HWND sheet, int id) { return TestDriver::Text(Page(sheet), id); }

  bool Next(HWND sheet) { return driver.Click(sheet, ID_WIZNEXT); }
  bool Back(HWND sheet) { return driver.Click(sheet, ID_WIZBACK); }
  bool Click(HWND sheet, int id) { return driver.Click(Page(sheet), id); }
  bool Type(HWND sheet, int id, const std::string& text) { return driver.SetText(Page(sheet), id, text); }
  bool Choose(HWND sheet, int id, int index) { return driver.SelectCombo(Page(sheet), id, index); }
  bool Choose(HWND sheet, int id, const std::string& item) { return driver.SelectCombo(Page(sheet), id, item); }
  // Expects the message, answered with OK.
  void ExpectMessage(const std::string& text) { driver.AnswerBox(kCaption, text, IDOK); }

  // The model on the first page, then Next.
  void ChooseModel(HWND sheet, int model) {
    EXPECT_TRUE(Click(sheet, IDC_MODEL_FIRST + model));
    EXPECT_TRUE(Next(sheet));
  }

  TestDriver driver;
};

}  // namespace longhaul_test
