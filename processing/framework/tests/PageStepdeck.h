#pragma once
// A module made in the test program whose window is the framework's sheet
// with the File Setup page (and, when asked, the Header View page). Its
// processing copies each input to "<output>.out"; an input holding "stop"
// asks the run to stop, one holding "hold" waits in its file until the test
// lets it go. The page takes the test's answer to a configuration change and
// keeps every reason asked.
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/StepdeckPropSheet.h"

namespace fwtest {

inline constexpr int kTextOut = 2;  // takes no configuration
inline constexpr int kDerive = 7;   // takes one

class CPagePsu final : public CStepdeckPsu {
 public:
  explicit CPagePsu(int kind = kTextOut) : m_kind(kind) {}
  void SetDefaultData() override {}
  int GetModuleKind() const override { return m_kind; }
  std::string GetDefaultFileName() const override { return "Page.psa"; }
  bool DataEquals(const CPagePsu&) const { return true; }
  int m_kind;
};

class CPage final : public CFilePropPageOf<CPagePsu> {
 public:
  CPage(CStepdeck* module, int accept, std::vector<int>& reasons)
      : CFilePropPageOf<CPagePsu>(module), m_accept(accept), m_reasons(reasons) {}
  int ConfirmConfigurationChange(int reason) override {
    m_reasons.push_back(reason);
    return m_accept;
  }
  void WriteIniDefaults() override { ++m_nIniDefaultsWritten; }
  int m_nIniDefaultsWritten = 0;
  int m_accept;
  std::vector<int>& m_reasons;
};

class CPageStepdeck final : public CStepdeck {
 public:
  explicit CPageStepdeck(int kind = kTextOut, bool headerView = false)
      : CStepdeck(nullptr, nullptr), m_bHeaderView(headerView) {
    m_pPsu = std::make_unique<CPagePsu>(kind);
    m_pPsu->SetDefaults();
  }
  int Run(int autoStart, int minimized, int fromBatch) override {
    CStepdeckPropSheet sheet(DisplayName(), this);
    CPage page(this, m_nAccept, m_Reasons);
    page.SetRunFlags(minimized, fromBatch, autoStart);
    CHeadPropPage head(m_pPsu.get(), page.GetTemplate());
    sheet.AddPage(&page);
    if (m_bHeaderView) sheet.AddPage(&head);
    m_pPage = &page;
    m_pSheet = &sheet;
    sheet.DoModal();
    m_pPage = nullptr;
    m_pSheet = nullptr;
    return page.m_bCompleted;
  }
  SStepdeckData* CreateData() override { return new SStepdeckData(); }
  void FillData(SStepdeckData* record) override { FillCommonData(record); }
  int ProcessFile(SStepdeckData* record, int index) override {
    record->m_strInputPath = m_pPsu->GetInputFilePath(index);
    record->m_strOutputPath = m_pPsu->GetOutputFilePath(index) + ".out";
    if (!CheckOutputOverwrite(record->m_strOutputPath)) return 1;
    const std::string bytes = tw::testing::ReadFile(record->m_strInputPath);
    if (bytes.find("stop") != std::string::npos) *record->m_pStopFlag = 1;
    if (bytes.find("hold") != std::string::npos) {
      // Held until the test lets it go, so that the window is used during a run.
      m_nHeld = 1;
      ::SendMessage(record->m_hProgressWnd, WM_STEPDECK_PROGRESS_POS, 50, 0);  // wakes the window's loop
      while (m_nRelease == 0) std::this_thread::yield();
    }
    std::ofstream(record->m_strOutputPath, std::ios::binary) << bytes;
    return 1;
  }

  bool m_bHeaderView;
  std::atomic<int> m_nHeld{0};
  std::atomic<int> m_nRelease{0};
  int m_nAccept = 1;
  std::vector<int> m_Reasons;
  CPage* m_pPage = nullptr;
  CStepdeckPropSheet* m_pSheet = nullptr;
};

}  // namespace fwtest
