#pragma once
// The manual firing modes: Sequential fires "the next bottle" on each
// command, User input the bottle the user types, Table driven the positions
// of the setup's table in fire order. The next bottle moves only on the
// acquisition program's confirmations, never on the command itself.
#include <array>
#include <memory>

#include "castview/outputs/FireBottleControl.h"

namespace CV2004 {

// The firing mode for the settings (before FinalConstruct), or null.
FireBottleControlPtr MakeFireBottleControl(const SWaterSamplerData& settings);

class CFireBottleControlSequential : public CFireBottleControlImp {
 public:
  explicit CFireBottleControlSequential(const SWaterSamplerData& settings) : CFireBottleControlImp(settings) {}
  int ResetSequence() override;
  BOOL IsFireBottleCommandEnabled() override;
  void FireBottle() override;
  BOOL CanFireBottle() override;
  void OnBottleFireMessageParsed(int scan, int time) override;
  void OnBottleFireMessageParsed(int bottle, int scan, int time) override;

 protected:
  void FillDialogFields(SFireBottleDialogFields& fields) override;
};

class CFireBottleControlUserInput : public CFireBottleControlImp {
 public:
  explicit CFireBottleControlUserInput(const SWaterSamplerData& settings) : CFireBottleControlImp(settings) {}
  int ResetSequence() override;
  BOOL IsFireBottleCommandEnabled() override;
  void FireBottle() override;
  BOOL CanFireBottle() override { return TRUE; }
  void OnBottleFireMessageParsed(int, int) override {}
  void OnBottleFireMessageParsed(int bottle, int scan, int time) override;
  // The dialog's Fire button: the typed bottle, when it is one of the sampler's.
  bool FireTypedBottle(int bottle);

 protected:
  void FillDialogFields(SFireBottleDialogFields& fields) override;

 private:
  int m_nLastBottle = 0;
  std::array<int, kMaxWaterBottles + 1> m_fired{};
};

class CFireBottleControlTableDriven : public CFireBottleControlImp {
 public:
  explicit CFireBottleControlTableDriven(const SWaterSamplerData& settings) : CFireBottleControlImp(settings) {}
  int ResetSequence() override;
  BOOL IsFireBottleCommandEnabled() override;
  void FireBottle() override;
  BOOL CanFireBottle() override;
  void OnBottleFireMessageParsed(int, int) override {}
  void OnBottleFireMessageParsed(int bottle, int scan, int time) override;

 protected:
  void FillDialogFields(SFireBottleDialogFields& fields) override;

 private:
  int LookUpNextPosition() const;
  std::array<int, kMaxWaterBottles + 1> m_fired{};
};

}  // namespace CV2004
