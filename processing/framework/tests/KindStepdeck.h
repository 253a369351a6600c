#pragma once
// A module object of any kind, made directly in the test program (no
// library, no window): for what the base does with setup and settings files.
// And a recorder of the message boxes shown, each answered with the default.
#include <memory>
#include <string>
#include <vector>

#include "platform/os/MessageBox.h"
#include "processing/framework/Stepdeck.h"

namespace stepdecktest {

class CKindPsu final : public CStepdeckPsu {
 public:
  explicit CKindPsu(int kind) : m_kind(kind) {}
  void SetDefaultData() override {}
  int GetModuleKind() const override { return m_kind; }
  std::string GetDefaultFileName() const override { return "Kind.psa"; }
  int m_kind;
};

class CKindStepdeck final : public CStepdeck {
 public:
  explicit CKindStepdeck(int kind) : CStepdeck(nullptr, nullptr) {
    m_pPsu = std::make_unique<CKindPsu>(kind);
    m_pPsu->SetDefaults();
  }
  int Run(int, int, int) override { return 0; }
  SStepdeckData* CreateData() override { return new SStepdeckData(); }
  void FillData(SStepdeckData* record) override { FillCommonData(record); }
  int ProcessFile(SStepdeckData*, int) override { return 1; }
};

struct Boxes {
  Boxes()
      : answerer([this](const std::string& caption, const std::string& text, UINT) {
          shown.push_back(caption + "|" + text);
          return 0;
        }) {}
  std::vector<std::string> shown;
  tw::os::MessageBoxAnswerer answerer;
};

}  // namespace stepdecktest
