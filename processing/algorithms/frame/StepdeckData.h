#pragma once
// The head of every module's data record, the one argument of an algorithm
// library's entry. The module creates the record, fills the head and its own
// fields, and deletes it through this base; the library reads it during one
// call and keeps nothing of it.
#include <atomic>
#include <string>

#include "platform/calc/StaticData.h"
#include "platform/os/Messages.h"
#include "processing/algorithms/frame/ProgressGate.h"

struct SStepdeckData {
  SStepdeckData() = default;
  virtual ~SStepdeckData() = default;
  SStepdeckData(const SStepdeckData&) = delete;
  SStepdeckData& operator=(const SStepdeckData&) = delete;

  // The module's stop flag: non-zero asks the library to stop.
  int* m_pStopFlag = nullptr;
  // The module's state word: 3 while a file is processed; after a question
  // (message 1028) the answer, 1 yes or 2 no.
  int* m_pStateWord = nullptr;
  // The window that takes the library's messages (the File Setup page).
  HWND m_hProgressWnd = nullptr;
  std::string m_strInputPath;
  std::string m_strOutputPath;
  // Only in the modules that take an instrument configuration.
  std::string m_strConfigurationPath;
  int m_bMatchInstrument = 0;
  // The module's /X text, unchanged: hidden options are found in it.
  std::string m_strExtraParameters;
  // The calculation library's static settings of the run.
  CalcCTD::SCalcStaticData m_calcData;

  // The library's own: what its progress window was sent last (SendProgressPercent).
  mutable CProgressGate m_progressGate;

  // The flag is set on the window's thread while the library reads it on the processing thread.
  bool StopRequested() const {
    return m_pStopFlag != nullptr && std::atomic_ref<int>(*m_pStopFlag).load(std::memory_order_relaxed) != 0;
  }
};
