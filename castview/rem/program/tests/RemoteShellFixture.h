#pragma once
// What the shell's tests share: CastviewRem.ini and a setup file in the
// test's sandbox, and a main frame over them, driven headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "platform/mfc/App.h"
#include "platform/testing/Sandbox.h"

namespace CVRem {

class RemoteSetupStoreTest : public ::testing::Test {
 protected:
  std::string Ini() const { return (tw::testing::SandboxDir() / "CastviewRem.ini").string(); }
  std::string Psa() const { return (tw::testing::SandboxDir() / "Mine.psa").string(); }
};

class RemoteFrameTest : public RemoteSetupStoreTest {
 protected:
  void SetUp() override {
    CV2004::RegisterCastviewResources();
    m_pFrame = new CRemoteMainFrame(m_store);
    ASSERT_TRUE(m_pFrame->LoadFrame(CV2004::IDR_MAINFRAME, 0xCF8000));
    m_pFrame->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_pFrame->Cleanup();
    m_pFrame->DestroyWindow();
    tw::mfc::DestroyThreadWindows();
  }
  // The menu bar as the program builds it, with the recent files of CastviewRem.ini.
  void BuildMenu() {
    auto menu = std::make_unique<CRemoteMenu>(Ini());
    ASSERT_TRUE(menu->BuildMenu(6));
    m_pFrame->SetLocalMenu(std::move(menu));
  }
  void Command(UINT id) { m_pFrame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  std::string Title() const {
    char title[600] = {};
    m_pFrame->GetWindowText(title, sizeof title);
    return title;
  }
  CRemoteSetupStore m_store{Ini(), ""};
  CRemoteMainFrame* m_pFrame = nullptr;
};

}  // namespace CVRem
