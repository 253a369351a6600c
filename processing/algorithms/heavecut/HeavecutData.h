#pragma once
// The record the loop edit module fills for a run and hands, file by file,
// to DoHeavecut, the library's one entry.
#include "platform/config/Range.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SHeavecutData : public SStepdeckData {
  CRange<int> m_MinVelocityType{0, 0, 1};  // 0 a fixed minimum velocity, 1 a percent of the mean speed
  double m_dMinVelocity = 0.25;            // m/s
  double m_dWindowSize = 300.0;            // seconds of the mean speed
  double m_dPercent = 20.0;                // of the mean speed
  double m_dSurfaceSoakDepth = 5.0;        // m; the module's, not used here
  double m_dMinSoakDepth = 2.0;            // m
  double m_dMaxSoakDepth = 20.0;           // m
  int m_bRemoveSurfaceSoak = 1;
  int m_bUseDeckPressure = 0;              // shown in the header only
  int m_bExcludeBadScans = 1;
};

// Edits the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoHeavecut(SHeavecutData* record);
