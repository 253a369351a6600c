#pragma once
// What the tests of the editing modules share: a short converted cast
// written as a .cnv file, setup files written by a module, and the module
// library registered and created by its class identifier, as the launchers
// create it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/tests/SetupBytes.h"

namespace moduletest {

// The variable table's short name of a variable, as a .cnv names its column.
inline std::string Name(int calcID, int unitID = -1, int ordinal = 0) {
  VARIABLE v{};
  v.calcID = calcID;
  v.unitID = unitID;
  v.ordinal = ordinal;
  GetVariableNameFromID(&v);
  return v.name;
}

// The variables of a list as identifier * 10 + ordinal, for comparing lists at a glance.
inline std::vector<int> CalcIds(const CCalcArray& list) {
  std::vector<int> ids;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CCalc* v = list.GetAt(i);
    ids.push_back(v != nullptr ? v->GetCalcID() * 10 + v->GetOrdinal() : -1);
  }
  return ids;
}

// Strain-gauge pressure, primary temperature and conductivity, secondary
// temperature and conductivity, salinity and the flag.
inline std::vector<std::string> CastColumns() {
  return {Name(67, 3), Name(81, 6), Name(12, 58), Name(81, 6, 1), Name(12, 58, 1), Name(70, 49), Name(20)};
}

// A cast of `scans` scans at 24 Hz going down at about 1 m/s with a small
// heave, a spike in the primary temperature at scan 100; the columns as
// `names` (CastColumns when empty) give them.
inline void WriteCast(const std::string& path, std::vector<std::string> names = {}, int scans = 480) {
  cnvtest::SCnvFile file;
  file.names = names.empty() ? CastColumns() : names;
  file.interval = 1.0 / 24.0;
  for (int s = 0; s < scans; ++s) {
    const double t = s / 24.0;
    const double pressure = 1.0 + t + 0.2 * std::sin(t * 2.0);
    std::vector<double> scan;
    for (const std::string& name : file.names) {
      VARIABLE v{};
      std::snprintf(v.name, sizeof v.name, "%s", name.c_str());
      GetVariableIDFromName(&v, 0);
      double value = 0.0;
      if (v.calcID == 67) value = pressure;
      else if (v.calcID == 81) value = 15.0 - 0.05 * pressure + (s == 100 && v.ordinal == 0 ? 9.0 : 0.0) + v.ordinal * 0.001;
      else if (v.calcID == 12) value = 4.2 - 0.002 * pressure + 0.00001 * (s % 7);
      else if (v.calcID == 70) value = 35.0;
      scan.push_back(value);
    }
    file.scans.push_back(scan);
  }
  tw::testing::WriteFile(path, file.Bytes());
}

// An older binary setup file at `path` for the module `displayName`: the
// file setup (input folder "/old/in" with "cast.cnv", output folder
// "/old/out"), then the module's part as `writeModule` stores it. A module
// that takes a configuration has `configuration` (unmatched) first.
inline void WriteOldSetup(const std::string& path, const std::string& displayName,
                          const std::function<void(CArchive&)>& writeModule, const char* configuration = nullptr) {
  const std::string part = path + ".part";
  {
    CFile file;
    ASSERT_TRUE(file.Open(part.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    CArchive archive(&file, CArchive::store);
    writeModule(archive);
  }
  stepdecktest::Bytes head;
  head.i32(1).str(displayName);
  if (configuration != nullptr) head.str(configuration).i32(0);
  head.str("/old/in").u16(1).str("cast.cnv").str("/old/out").str("").str("").i32(0);
  tw::testing::WriteFile(path, head.b + tw::testing::ReadFile(part));
}

// The module library of `kind` registered in the sandbox's registry and
// created by the kind's class identifier.
struct RegisteredModule {
  explicit RegisteredModule(int kind) {
    const Stepdeck::SModuleKind* row = Stepdeck::FindModuleKind(kind);
    EXPECT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(tw::testing::BinPath("").string(), kind)), S_OK);
    EXPECT_EQ(CoCreateInstance(row->clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IStepdeck, reinterpret_cast<void**>(&p)),
              S_OK);
  }
  ~RegisteredModule() {
    if (p != nullptr) p->Release();
  }
  RegisteredModule(const RegisteredModule&) = delete;
  RegisteredModule& operator=(const RegisteredModule&) = delete;
  IStepdeck* p = nullptr;
};

// The module of `kind` created by class identifier and run as a batch line
// runs it: its setup file, the cast "in/cast.cnv" and the output folder
// "out"; the result of Run.
inline int RunAsBatchLine(tw::mfc::TestDriver& driver, int kind, const char* setup) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog(Stepdeck::GetModuleDisplayName(kind), [](HWND) {}, true);
  RegisteredModule module(kind);
  if (module.p == nullptr) return -1;
  EXPECT_EQ(module.p->GetKind(), kind);
  if (module.p->SetProgramSetupFile(setup, 1) != 1 || module.p->SetInputFiles("in/cast.cnv") != 1 ||
      module.p->SetOutputDirectory("out") != 1)
    return -1;
  const int result = module.p->Run(1, 0, 1);
  EXPECT_EQ(module.p->GetFileIndex(), 0);
  return result;
}

// An automatic run of `module` from the setup file `setup`, whose variables
// hold identifier 99, on `input` into the folder "out": the sheet `caption`
// refuses to start it, the run fails and `output` is not written.
inline void ExpectUnsupportedSetupRefused(tw::mfc::TestDriver& driver, IStepdeck* module, const char* setup,
                                          const char* input, const std::string& caption, const std::string& output) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  ASSERT_EQ(module->SetProgramSetupFile(setup, 1), 1);
  ASSERT_EQ(module->SetInputFiles(input), 1);
  ASSERT_EQ(module->SetOutputDirectory("out"), 1);
  driver.AnswerBox("Cannot Start Process",
                   "Data setup contains calculations that are not supported in this version of the software.", IDOK);
  driver.OnDialog(caption, [&](HWND sheet) {
    tw::mfc::TestDriver::PumpPending();
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(module->Run(1, 0, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(output));
}

// The page the sheet shows: the pages' control identifiers overlap.
inline HWND ActivePage(HWND sheet) {
  auto* window = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet));
  CPropertyPage* page = window != nullptr ? window->GetActivePage() : nullptr;
  return page != nullptr ? page->GetSafeHwnd() : nullptr;
}

// The text of a file's header line that begins with `start`, without the
// blanks that pad it, "" when none.
inline std::string HeaderLine(const std::string& path, const std::string& start) {
  const std::string text = tw::testing::ReadFile(path);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(start, 0) == 0) return line.substr(0, line.find_last_not_of(' ') + 1);
    if (line.rfind("*END*", 0) == 0 || end == std::string::npos) break;
    at = end + 2;
  }
  return std::string();
}

}  // namespace moduletest
