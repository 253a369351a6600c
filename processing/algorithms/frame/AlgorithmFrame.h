#pragma once
// The messages an algorithm library sends to its module's window. Each is
// sent, so the library waits while the window handles it; without a window
// nothing is sent.
#include "processing/algorithms/frame/StepdeckData.h"

// 1025 with 0 and 100: the progress range.
void SendProgressRange(const SStepdeckData& record);
// 1026 with the percentage done, when it changed and not more often than
// every kProgressIntervalMs (CProgressGate); the range starts a new pass.
void SendProgressPercent(const SStepdeckData& record, int percent);
// 1027: the current file cannot be finished, for the reason given (may be null).
void SendCannotFinish(const SStepdeckData& record, const char* text);
