#pragma once
// Fixtures of the module's tests: simulated casts of a ship CTD with their
// configurations, a setup file with output variables, and the module
// created by class identifier from the registry, as a launcher creates it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/com/Com.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/modules/unitize/Unitize.h"

namespace unitizetest {

// The plan of the fixture's short cast: down to 12 m and up with two bottles.
inline tw::instruments::SCastPlan ShortCastPlan() {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 12.0;
  plan.soakDepth = 2.0;
  plan.soakSeconds = 4.0;
  plan.pumpDelaySeconds = 0.0;
  plan.bottleDepths = {10.0, 4.0};
  plan.stopSeconds = 4.0;
  return plan;
}

// A cast of the configuration `cfg` (calibrated here) by `plan`: `base` with
// the raw file's extension, .hdr, .bl, and the configuration `configuration`.
inline std::unique_ptr<tw::instruments::CSimulatedCast> WriteCastOf(
    CCTD& cfg, const std::string& base, const std::string& configuration, const tw::instruments::SCastPlan& plan,
    tw::instruments::ERawFormat format = tw::instruments::ERawFormat::kHex) {
  tw::instruments::FillTypicalCalibration(cfg);
  EXPECT_TRUE(WriteConFile(&cfg, configuration.c_str()));
  auto cast = std::make_unique<tw::instruments::CSimulatedCast>(cfg, plan);
  std::string error;
  EXPECT_TRUE(cast->WriteFiles(base, format, &error)) << error;
  return cast;
}

// A short cast of a TWL 69plus with two bottles: `base`.hex, .hdr, .bl, and
// its configuration `base`.xmlcon unless `configuration` names another file.
inline std::unique_ptr<tw::instruments::CSimulatedCast> WriteCast(const std::string& base,
                                                                  std::string configuration = "") {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  cfg->SetSetting("ScansToAvg", 2);
  if (configuration.empty()) configuration = base + ".xmlcon";
  return WriteCastOf(*cfg, base, configuration, ShortCastPlan());
}

// Pressure, temperature, conductivity as the instrument gives them, salinity and depth.
inline void AddStandardVariables(CCalcArray& list, int instrumentType = CTD_69PLUS) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(instrumentType));
  CalcCTD::SCalcConfigInfo info;
  CalcCTD::GetCalcConfigInfo(cfg.get(), &info);
  const std::pair<int, int> variables[] = {
      {info.pressureID, 3}, {info.temperatureID, 6}, {info.conductivityID, 58}, {70, 49}, {17, 31}};
  for (auto [id, unit] : variables) {
    if (id < 0) continue;
    CCalc* calc = CreateCalcObject(id);
    if (calc->GetUnitCnt() > 1) calc->SetUnitID(unit);
    list.Add(calc);
  }
}

// A setup file for the module: the given configuration, standard output variables.
inline void WriteSetup(const std::string& path, const std::string& configuration,
                       const std::function<void(CUnitizePsu&)>& change = {}) {
  CUnitize module(nullptr, nullptr);
  CUnitizePsu& setup = module.Setup();
  setup.m_InstrumentPath = configuration;
  AddStandardVariables(setup.m_CalcArray);
  if (change) change(setup);
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// The module library registered in the sandbox's registry and created by its class identifier.
struct RegisteredModule {
  RegisteredModule() {
    EXPECT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID("CUnitize", &clsid), S_OK);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IStepdeck, reinterpret_cast<void**>(&p)),
              S_OK);
  }
  ~RegisteredModule() {
    if (p != nullptr) p->Release();
  }
  IStepdeck* p = nullptr;
};

}  // namespace unitizetest
