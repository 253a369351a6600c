#pragma once
// The memory and power module Holdfast as the auto-fire terminal meets it on
// its line: the older text dialect (its status, its casts by "DH") over the
// memory it keeps of the TWL 2plus cabled to it, the simulated cast of a
// configuration of type 8 with typical calibrations, its scans in the layout
// that configuration gives. "DD:<first>,<last>" sends scans first to last
// (counted from 0), one line of hexadecimal each; a range outside the
// memory is answered "?CMD". Its deployment settings (the pressure sensor's
// coefficients, the battery, the bottom bottle, the bottles) are taken with
// the prompt.
#include <memory>

#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/TextDialectDevice.h"

class CCTD;

namespace tw::instruments {

class CHoldfastDevice : public CTextDialectDevice {
 public:
  CHoldfastDevice(const STextDialectModel& model, const SRs232Settings& settings, uint32_t casts,
                  const SCastPlan& plan);
  ~CHoldfastDevice() override;

  // The TWL 2plus's configuration and the cast in memory.
  const CCTD& Configuration() const { return *m_configuration; }
  const CSimulatedCast& Cast() const { return *m_cast; }

 protected:
  bool ExecuteMore(const std::string& command, std::string* reply) override;

 private:
  struct SMemory {
    std::unique_ptr<CCTD> configuration;
    std::unique_ptr<CSimulatedCast> cast;
  };
  static SMemory MakeMemory(const SCastPlan& plan);
  static bool IsDeploymentSetting(const std::string& command);
  CHoldfastDevice(const STextDialectModel& model, const SRs232Settings& settings, uint32_t casts, SMemory memory);

  std::unique_ptr<CCTD> m_configuration;
  std::unique_ptr<CSimulatedCast> m_cast;
};

}  // namespace tw::instruments
