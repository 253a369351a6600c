#pragma once
// Replays a test script: each Instrument element becomes an instrument of
// the endurance library, its child elements set the instrument's choices,
// and at its end tag the report is printed and appended to the output file.
#include <cstdio>
#include <string>

#include "tools/endurance/qle/MooredInstrument.h"
#include "tools/endurance/testqle/ScriptEventHandlerBase.h"

namespace testqle {

class CRunOneTest : public CScriptEventHandlerBase {
 public:
  CRunOneTest();
  ~CRunOneTest() override;
  CRunOneTest(const CRunOneTest&) = delete;
  CRunOneTest& operator=(const CRunOneTest&) = delete;

  void OnStartInstrument(TWUtility::CXMLAttributeList& attributes) override;
  void OnStartAuxiliarySensors(TWUtility::CXMLAttributeList& attributes) override;
  void OnStartSensor(TWUtility::CXMLAttributeList& attributes) override;
#define TESTQLE_DECLARE_END(tag) void OnEnd##tag() override;
  TESTQLE_TAGS(TESTQLE_DECLARE_END)
#undef TESTQLE_DECLARE_END

  CMooredInstrument* m_pInstrument = nullptr;
  unsigned char m_bReportWritten = 0;
  char m_szError[261] = {};
  unsigned char m_bInAuxiliarySensors = 0;
  unsigned char m_bInSensor = 0;
  int m_nSensorIndex = -1;
  std::FILE* m_pOutputFile = nullptr;
  // An instrument could not be made or its report not be written: the run
  // must not end as a success.
  unsigned char m_bTestFailed = 0;

 private:
  // The instrument, when there is one and the element held a text.
  CMooredInstrument* Target() const;
  int TextAsInt() const;
  double TextAsDouble() const;
  void ApplyTWL81SamplingType(int nValue);
};

// Runs one script into the output file: 0, or 0x80004005 when the script
// could not be read, the file not be written or an instrument not be made.
int RunTestScript(const char* szInputPath, const char* szOutputPath);

}  // namespace testqle
