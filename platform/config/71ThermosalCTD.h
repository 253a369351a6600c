#pragma once
// The TWL 71 thermosalinograph and its second version.
#include "platform/config/OxbowCTD.h"
#include "platform/config/Range.h"

enum { REMOTE_TEMP_NONE = 0, REMOTE_TEMP_TWL7 = 1, REMOTE_TEMP_TWL82 = 2 };

class C71ThermosalCTD : public COxbowCTD {
 public:
  C71ThermosalCTD();
  // 0 none, 1 a TWL 7 on a third frequency channel, 2 a TWL 82 on the serial port.
  CRange<int> GetRemoteTempType() const { return m_remoteTempType; }
  int GetnSampleInterval() const { return m_nSampleInterval; }
  int SetRemoteTempType(int value) { return SetSetting("RemoteTempType", value); }
  int SetnSampleInterval(int seconds) { return SetSetting("SampleInterval", seconds); }
  double GetScanInterval() const override { return m_nSampleInterval; }
  int GetNumChannelMax() const override { return 7; }

 protected:
  explicit C71ThermosalCTD(int type);
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  CRange<int> m_remoteTempType{REMOTE_TEMP_NONE, 0, 2};
  int m_nSampleInterval = 10;
};

// The second version has no NMEA time and no NMEA device choice.
class C71V2ThermosalCTD : public C71ThermosalCTD {
 public:
  C71V2ThermosalCTD();
};
