#pragma once
// A quick-parser event handler that dispatches each element of a test script
// by its tag name to a start and an end operation. Every operation does
// nothing here; CRunOneTest gives the ones it needs a body.
#include <string>
#include <vector>

#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLTagLookupMap.h"

// The tags of a test script, in the order of the tag table.
#define TESTQLE_TAGS(X)             \
  X(Instrument)                     \
  X(PumpType)                       \
  X(DelayBeforeSampling)            \
  X(DelayAfterSampling)             \
  X(NCycles)                        \
  X(SampleIntervalSeconds)          \
  X(PumpMode)                       \
  X(AuxiliarySensors)               \
  X(Sensor)                         \
  X(Type)                           \
  X(Current)                        \
  X(DeploymentTemperature)          \
  X(BatteryType)                    \
  X(PressureSensorType)             \
  X(Navg)                           \
  X(TransmitRealTime)               \
  X(DeploymentPressure)             \
  X(Tau20)                          \
  X(CommunicationRatePerHour)       \
  X(NumberOfInstrumentsQueried)     \
  X(ReceiveLineValidBetweenSamples) \
  X(ParosIntegrationTime)           \
  X(TWL83SamplingType)              \
  X(TWL81SamplingType)

namespace testqle {

class CScriptEventHandlerBase : public TWUtility::CQDParserEventHandler {
 public:
  CScriptEventHandlerBase();
  ~CScriptEventHandlerBase() override;

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override;
  void endDocument() override;
  void text(const std::string& text) override;

#define TESTQLE_DECLARE_START(tag) virtual void OnStart##tag(TWUtility::CXMLAttributeList& attributes);
  TESTQLE_TAGS(TESTQLE_DECLARE_START)
#undef TESTQLE_DECLARE_START
  virtual void OnUnknownStart(TWUtility::CXMLAttributeList& attributes);

#define TESTQLE_DECLARE_END(tag) virtual void OnEnd##tag();
  TESTQLE_TAGS(TESTQLE_DECLARE_END)
#undef TESTQLE_DECLARE_END
  virtual void OnUnknownEnd();
  virtual void OnMismatchedEnd(const std::string& open, const std::string& name);
  virtual void OnUnmatchedEnd(const std::string& name);

 protected:
  TWUtility::CXMLTagLookupMap<CScriptEventHandlerBase> m_tagMap;
  // Names of the open elements, innermost last.
  std::vector<std::string> m_tagStack;
  // The last text since the last start or end tag.
  std::string m_strText;
};

}  // namespace testqle
