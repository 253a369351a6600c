#pragma once
// The record a caller of the section library fills for a run and hands,
// file by file, to DoSection, the library's one entry.
#include "processing/algorithms/frame/StepdeckData.h"

struct SSectionData : public SStepdeckData {
  int m_nSectionType = 0;  // 0 pressure, 1 scan number
  int m_nCast = 0;         // pressure only: 0 downcast, 1 upcast
  double m_dMinimum = 0.0; // decibars, or the first scan number (scans counted from 1)
  double m_dMaximum = 0.0; // decibars, or the last scan number
};

// Keeps of the record's input only the scans within the range; 1 when done
// or stopped, 0 after the failure was shown.
int DoSection(SSectionData* record);
