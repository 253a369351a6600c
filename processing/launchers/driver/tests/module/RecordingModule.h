#pragma once
// The recording modules of the launcher tests have class identifiers of their
// own. A test that wants a launcher to reach one where it asks for a real
// module installs it in the sandbox's registry as that module's stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/com/Com.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/ModuleKinds.h"

namespace recordingmodule {

constexpr CLSID RecordingClsid(uint8_t kind) {
  return CLSID{0x7A41E2B0, 0x3C15, 0x4D82, {0xA6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, kind}};
}

// Registers `library` (RecordingUnitize.so, RecordingSlabmean.so) and makes a
// request for the real module of `kind` create it.
inline void InstallRecordingModule(const std::string& library, int kind) {
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::TestHelperPath(library).string()), S_OK);
  ASSERT_EQ(CoTreatAsClass(Stepdeck::FindModuleKind(kind)->clsid, RecordingClsid(static_cast<uint8_t>(kind))), S_OK);
}

}  // namespace recordingmodule
