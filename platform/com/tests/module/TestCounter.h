#pragma once
// The interface of the test module's class.
#include "platform/com/Com.h"

// {6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9B01}
inline constexpr CLSID CLSID_TestCounter = {0x6B1E0C4A, 0x2F7D, 0x4E55, {0x9A, 0x21, 0x3C, 0x0D, 0x5E, 0x7F, 0x9B, 0x01}};
// {6B1E0C4A-2F7D-4E55-9A21-3C0D5E7F9B02}
inline constexpr IID IID_ITestCounter = {0x6B1E0C4A, 0x2F7D, 0x4E55, {0x9A, 0x21, 0x3C, 0x0D, 0x5E, 0x7F, 0x9B, 0x02}};

struct ITestCounter : IUnknown {
  virtual int Increment() = 0;

 protected:
  ~ITestCounter() = default;
};
