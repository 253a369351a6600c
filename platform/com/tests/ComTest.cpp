#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/com/Com.h"
#include "platform/com/tests/module/TestCounter.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

std::string ModulePath() { return tw::testing::TestHelperPath("ComTestModule.so").string(); }

TEST(Com, GuidTextRoundTripsAndRejectsMalformedText) {
  char text[39];
  ASSERT_EQ(StringFromGUID2(CLSID_TestCounter, text, sizeof text), 39);
  EXPECT_STREQ(text, "{6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9B01}");
  EXPECT_EQ(StringFromGUID2(CLSID_TestCounter, text, 38), 0);
  CLSID parsed{};
  ASSERT_EQ(CLSIDFromString("{6b1e0c4a-2f7d-4e55-9a21-3c0d5e7f9b01}", &parsed), S_OK);
  EXPECT_EQ(parsed, CLSID_TestCounter);
  for (const char* bad : {"", "6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9B01", "{6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9B0}",
                          "{6B1E0C4A-2F7D-4E55-9A21+3C0D5E7F9B01}", "{6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9BZ1}"}) {
    EXPECT_EQ(CLSIDFromString(bad, &parsed), CO_E_CLASSSTRING) << bad;
  }
}

TEST(Com, UnregisteredClassFailsWithClassNotRegistered) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID("CTestCounter", &clsid), REGDB_E_CLASSNOTREG);
}

TEST(Com, RegisteredModuleCreatesObjectsAndCountsItsLocks) {
  ASSERT_EQ(tw::com::RegisterModule(ModulePath()), S_OK);
  // The registry file lies in the per-user folder and names the module and its ProgID.
  const std::string registry = tw::com::RegistryPath();
  EXPECT_EQ(registry, (std::filesystem::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "ComRegistry.ini").string())
      << "known folder of the sandbox";
  EXPECT_EQ(tw::com::InprocServerPath(CLSID_TestCounter), ModulePath());
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID("CTestCounter", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestCounter);

  ITestCounter* counter = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter,
                             reinterpret_cast<void**>(&counter)),
            S_OK);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Increment(), 1);
  EXPECT_EQ(counter->Increment(), 2);

  // The loaded module reports that it cannot unload while the object lives.
  void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_FALSE);

  // A second object is a separate one.
  IUnknown* other = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&other)),
            S_OK);
  EXPECT_EQ(counter->Release(), 0u);
  EXPECT_EQ(canUnload(), S_FALSE);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(canUnload(), S_OK);

  // A lock on the server keeps it loaded too.
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(canUnload(), S_FALSE);
  CoFreeUnusedLibraries();
  void* stillLoaded = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  EXPECT_NE(stillLoaded, nullptr);
  if (stillLoaded != nullptr) dlclose(stillLoaded);
  factory->LockServer(FALSE);
  factory->Release();
  dlclose(handle);
  EXPECT_EQ(canUnload != nullptr, true);
}

TEST(Com, CreationErrorsOfEachStep) {
  ASSERT_EQ(tw::com::RegisterModule(ModulePath()), S_OK);
  void* object = nullptr;
  // The class has no such interface: the object is made and released again.
  const IID unknownIid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, unknownIid, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Aggregation is refused.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&object);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  // Another class identifier registered on this module is not its class.
  const CLSID otherClass = {0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 6, 6, 7, 7}};
  ASSERT_TRUE(tw::com::RegisterServer(otherClass, "COther", ModulePath()));
  EXPECT_EQ(CoCreateInstance(otherClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  // A registered path that does not load.
  ASSERT_TRUE(tw::com::RegisterServer(otherClass, "COther", (tw::testing::SandboxDir() / "missing.so").string()));
  EXPECT_EQ(CoCreateInstance(otherClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  EXPECT_EQ(tw::com::RegisterModule((tw::testing::SandboxDir() / "missing.so").string()), CO_E_DLLNOTFOUND);
}

TEST(Com, UnregisterRemovesTheClassButKeepsTheProgId) {
  ASSERT_EQ(tw::com::RegisterModule(ModulePath()), S_OK);
  ASSERT_EQ(tw::com::UnregisterModule(ModulePath()), S_OK);
  EXPECT_FALSE(tw::com::InprocServerPath(CLSID_TestCounter).has_value());
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID("CTestCounter", &clsid), S_OK);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

TEST(Com, AClassTreatedAsAnotherCreatesTheOtherUntilTheEntryIsRemoved) {
  ASSERT_EQ(tw::com::RegisterModule(ModulePath()), S_OK);
  constexpr CLSID kStandIn = {0x6B1E0C4A, 0x2F7D, 0x4E55, {0x9A, 0x21, 0x3C, 0x0D, 0x5E, 0x7F, 0x9B, 0x7F}};
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kStandIn, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object), REGDB_E_CLASSNOTREG);
  ASSERT_EQ(CoTreatAsClass(kStandIn, CLSID_TestCounter), S_OK);
  ASSERT_EQ(CoCreateInstance(kStandIn, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object), S_OK);
  auto* counter = static_cast<ITestCounter*>(object);
  EXPECT_EQ(counter->Increment(), 1);
  counter->Release();
  ASSERT_EQ(CoTreatAsClass(kStandIn, kStandIn), S_OK);
  EXPECT_EQ(CoCreateInstance(kStandIn, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object), REGDB_E_CLASSNOTREG);
  CoFreeUnusedLibraries();
}

TEST(Com, RegistrationFailsWhenTheRegistryCannotBeWritten) {
  // The folder of the registry file is a plain file: no entry can be written.
  tw::testing::WriteFile(std::filesystem::path(std::getenv("LOCALAPPDATA")) / "Tarnwell", "not a folder");
  EXPECT_EQ(tw::com::RegisterModule(ModulePath()), E_FAIL);
}

}  // namespace

namespace {

TEST(Com, RegistrationToolRegistersAndUnregistersLibraries) {
  using tw::testsupport::RunProgram;
  const auto tool = tw::testing::BinPath("twregsvr");
  auto run = RunProgram(tool, {ModulePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID("CTestCounter", &clsid), S_OK);
  EXPECT_EQ(tw::com::InprocServerPath(CLSID_TestCounter), std::filesystem::canonical(ModulePath()).string());

  run = RunProgram(tool, {"-u", ModulePath()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(tw::com::InprocServerPath(CLSID_TestCounter).has_value());

  run = RunProgram(tool, {(tw::testing::SandboxDir() / "missing.so").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("missing.so: registering failed"), std::string::npos) << run.err;
  EXPECT_EQ(RunProgram(tool, {}).exitCode, 2);
}

}  // namespace
