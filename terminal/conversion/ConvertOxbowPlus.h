#pragma once
// The converter of the TWL 69plus and TWL 66plus profiling CTDs' uploads to
// a raw .hex file: a star header of the instrument's facts and the upload's
// own text, then one line per sample with its fields most significant byte
// first, the external voltages moved to just after pressure. The brief-
// header variant keeps only the application data, header lines and the
// instrument's cast and header list in the header. The .hex is whole or
// absent: it takes its name only when every sample was written.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/os/Files.h"
#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertText.h"

namespace TWTerminal {

struct SInstrumentConfiguration69 {
  unsigned char doTwl82 = 0;
  unsigned char doOptode = 0;
  unsigned char doGtd1 = 0;
  unsigned char doGtd2 = 0;
  unsigned char doWETLABS = 0;
  unsigned char doTWL98 = 0;
  unsigned char doVolt[6] = {};
  unsigned char ptype = 255;  // 0 none, 1 strain gauge, 2 quartz, 3 quartz compensated, 255 not known
  // The upload's value whole: a length beyond a byte is refused, not cut.
  int sampleLength = 0;
  unsigned char storeTime = 1;

  void DebugDump() const;
};

class CConvertOxbowPlus : public TWUtility::CQDParserDataSource, public CConvert {
 public:
  CConvertOxbowPlus() = default;
  ~CConvertOxbowPlus() override;

  int ParseAndConvert() override;
  uint32_t ThreadFunction() override;
  int ProcessSample(const unsigned char* sample) override;
  int Read() override;
  void Stop();
  int GetErrorFlag() const { return m_nErrorFlag; }
  // The stored sample's field layout in bytes (valid after a parse).
  int GetLayoutBytes() const { return m_nLayoutBytes; }

  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList& attributes) override;
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void end_HardwareData() override { m_bHardwareDataClosed = 1; }
  void end_StatusData() override { m_bStatusDataClosed = 1; }
  void start_Sensor(TWUtility::CXMLAttributeList& attributes) override;
  void end_Sensor() override { m_strCurrentSensorId.clear(); }
  void end_SerialNumber() override;
  void end_type() override;
  void end_SampleLength() override;
  void end_ProfileMode() override;
  void end_TWL82() override;
  void end_OPTODE() override;
  void end_GTD() override;
  void end_DualGTD() override;
  void end_WETLABS() override;
  void end_TWL98() override;
  void end_ExtVolt0() override { SetVolt(0); }
  void end_ExtVolt1() override { SetVolt(1); }
  void end_ExtVolt2() override { SetVolt(2); }
  void end_ExtVolt3() override { SetVolt(3); }
  void end_ExtVolt4() override { SetVolt(4); }
  void end_ExtVolt5() override { SetVolt(5); }
  void start_UserHeaderInsert(TWUtility::CXMLAttributeList& attributes) override;
  void end_UserHeaderInsert() override;
  void start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) override;

 protected:
  struct SHeaderStyle {
    const char* softwareLine;  // with the version text
    HeaderLineFilter filter;   // which copied lines are kept; all when empty
  };
  // The steps of a conversion with the header style of the variant.
  int Convert(const SHeaderStyle& style);

 private:
  int Initialize();
  int ParseHeader();
  int WriteOutputFileHeader(const SHeaderStyle& style);
  int DoConvert();
  int InitializeSampleIndices();
  void Cleanup();
  void SetVolt(int channel);
  void Fail(const std::string& message);
  bool TextSaysYes() const;

  int m_bStartAddressRead = 0;
  long long m_nStartAddress = 0;
  std::FILE* m_pInput = nullptr;
  tw::os::StagedFile m_output;
  std::atomic<int> m_nErrorFlag{0};
  std::string m_strConductivitySN;
  std::string m_strTemperatureSN;
  int m_bReadingGate = 0;
  std::string m_strCurrentSensorId;
  int m_bHardwareDataClosed = 0;
  int m_bStatusDataClosed = 0;
  int m_bRootOpened = 0;
  std::unique_ptr<SInstrumentConfiguration69> m_pConfiguration;
  std::atomic<int> m_bStop{1};
  int m_nPressureTemperature = 0, m_nPressure = 0, m_nConductivity = 0, m_nTemperature = 0, m_nTime = 0;
  int m_nGtd2 = 0, m_nGtd1 = 0, m_nTwl82 = 0, m_nOptode = 0, m_nVolt0 = 0, m_nWetlabs = 0, m_nTwl98 = 0;
  int m_nLayoutBytes = 0;
  std::string m_strDeviceType;
  std::string m_strSerialNumber;
};

class CConvertOxbowPlusSuccinctHeader : public CConvertOxbowPlus {
 public:
  int ParseAndConvert() override;
};

}  // namespace TWTerminal
