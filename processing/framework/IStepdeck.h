#pragma once
// The interface of every processing module. Slots after the base three are
// fixed: launchers built apart from a module call them by position. Texts are
// the caller's NUL-terminated strings; the module copies what it keeps.
#include "platform/com/Com.h"

// {5D3A9C10-7E21-4B6A-9F00-0000000000FF}
inline constexpr IID IID_IStepdeck = {0x5D3A9C10, 0x7E21, 0x4B6A, {0x9F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}};

struct IStepdeck : IUnknown {
  virtual int GetKind() = 0;                                            // 3
  virtual int Run(int autoStart, int minimized, int fromBatch) = 0;     // 4
  virtual int SetProgramSetupFile(const char* path, int fromSwitch) = 0;  // 5
  virtual int SetConfigurationFile(const char* path) = 0;              // 6
  virtual int SetInputFiles(const char* spec) = 0;                     // 7
  virtual int SetOutputDirectory(const char* dir) = 0;                 // 8
  virtual void SetNameAppend(const char* text) = 0;                    // 9
  virtual void SetOutputFile(const char* name) = 0;                    // 10
  virtual void SetExtraParameters(const char* text) = 0;               // 11
  virtual int GetFileIndex() = 0;                                      // 12
  virtual void SetStartFileIndex(int index) = 0;                       // 13

 protected:
  ~IStepdeck() = default;
};
