#pragma once
// Auto-fire: bottles fired by the control itself when the cast's pressure
// or depth passes the targets of the auto-fire table, on the upcast (once
// the cast has gone deeper than the limit) or, with the command-line option,
// on the downcast. Samplers that fire a chosen position fire each target's
// own bottle; the others get one "fire next bottle" per target. With manual
// firing allowed the user may fire bottles by hand as well.
#include <atomic>
#include <memory>
#include <vector>

#include "castview/outputs/FireBottleControl.h"

namespace CV2004 {

FireBottleControlPtr MakeAutoFireControl(const SWaterSamplerData& settings, bool downcast);
FireBottleControlPtr MakeRemoteFireControl(const SWaterSamplerData& settings);

class CFireBottleControlAutoFire : public CFireBottleControlImp {
 public:
  LONG FinalConstruct(CFireBottleLink* link) override;
  int ResetSequence() override;
  BOOL CanFireBottle() override { return m_bManual; }
  BOOL IsFireBottleCommandEnabled() override;
  void FireBottle() override;
  int OnProcessedData(CProcessedData* data) override;
  void OnBottleFireMessageParsed(int scan, int time) override;
  void OnBottleFireMessageParsed(int bottle, int scan, int time) override;

  // Mixed mode (manual firing on a sampler that fires a chosen position).
  bool IsMixedMode() const { return m_bManual && !m_bFireNextSampler; }
  bool IsValidManualBottle(int bottle) const;
  void FireManualBottle(int bottle);
  int FirstManualBottle();
  // The manual bottle handed to the dialog (0: none); taking it clears it.
  int TakeManualBottleHandOver() { return m_nManualHandOver.exchange(0); }
  bool IsArmedForTest() const { return m_bArmed; }

 protected:
  CFireBottleControlAutoFire(const SWaterSamplerData& settings, bool downcast);
  // The leaf's walk over the sorted entries with the current value.
  virtual void Walk() = 0;
  void FillDialogFields(SFireBottleDialogFields& fields) override;
  bool TakeCurrentValue(CProcessedData* data);
  bool IsArmed();
  int NextBottle();
  bool IsFired(int bottle) const;
  void HandOverManualBottle();

  double m_dCurrentValue = -33300000.0;
  std::array<int, kMaxWaterBottles + 1> m_fired{};
  bool m_bArmed = false;
  double m_dDeepest = 0.0;
  std::vector<SAutoFireRow*> m_entries;
  std::size_t m_nNextEntry = 0;
  std::vector<int> m_manualList;
  bool m_bFireNextSampler = false;
  bool m_bManual = false;
  bool m_bDowncast = false;
  bool m_bManualSelectionPending = false;
  std::atomic<int> m_nManualHandOver{0};
};

class CFireBottleControlAutoFireSequentialUpcast : public CFireBottleControlAutoFire {
 public:
  explicit CFireBottleControlAutoFireSequentialUpcast(const SWaterSamplerData& s) : CFireBottleControlAutoFire(s, false) {}

 protected:
  void Walk() override;
};

class CFireBottleControlAutoFireSequentialDowncast : public CFireBottleControlAutoFire {
 public:
  explicit CFireBottleControlAutoFireSequentialDowncast(const SWaterSamplerData& s) : CFireBottleControlAutoFire(s, true) {}

 protected:
  void Walk() override;
};

class CFireBottleControlAutoFireNonSequentialUpcast : public CFireBottleControlAutoFire {
 public:
  explicit CFireBottleControlAutoFireNonSequentialUpcast(const SWaterSamplerData& s)
      : CFireBottleControlAutoFire(s, false) {}

 protected:
  void Walk() override;
};

class CFireBottleControlAutoFireNonSequentialDowncast : public CFireBottleControlAutoFire {
 public:
  explicit CFireBottleControlAutoFireNonSequentialDowncast(const SWaterSamplerData& s)
      : CFireBottleControlAutoFire(s, true) {}

 protected:
  void Walk() override;
};

}  // namespace CV2004
