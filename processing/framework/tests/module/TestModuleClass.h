#pragma once
// The class identifier and ProgID of the framework's test module: its own,
// never a real module's.
#include "platform/com/Com.h"

inline constexpr CLSID kStepdeckTestModuleClsid = {0x7A41E2B0, 0x3C15, 0x4D82, {0xA6, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
inline constexpr const char* kStepdeckTestModuleProgId = "CStepdeckTestModule";
