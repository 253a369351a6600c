#pragma once
// The options of one conversion run, made at its start from the record, the
// suite's settings file and the hidden options of the extra-parameter text.
#include <string>

#include "platform/config/CommandLineIniOptions.h"

struct SUnitizeData;

namespace UN2009 {

struct SUnitizeConsts {
  int m_bMakeCnv = 0;
  int m_bMakeRos = 0;
  int m_bInputIsDat = 0;            // the input's name ends in "dat" (any case)
  int m_bInput72PlusXML = 0;        // TWL 72plus data uploaded from its memory as XML
  int m_bNoSerialNumberCheck = 0;
  int m_bLog69Interpolation = 0;
  int m_nScansToSkip = 0;
  Config2004::CCommandLineIniOptions m_options;

  // From the record, the keys of the "Data Conversion" section of the
  // settings file (none read when `iniPath` is empty) and the hidden options.
  void Build(const SUnitizeData& record, const std::string& iniPath);
  // The hidden options "unitize:skip", "unitize:t0pcor", "unitize:t1pcor",
  // "unitize:pump", "unitize:nomatch" and "unitize:wrap71cond" in the text,
  // found without regard to case.
  void ParseHiddenOptions(const std::string& extraParameters);
};

// StepdeckSuite.ini in the suite's settings folder, else in the Windows folder.
std::string GetStepdeckSuiteIniPath();

}  // namespace UN2009
