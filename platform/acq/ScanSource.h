#pragma once
// Where CastviewAcq's scans come from: a simulated instrument of the
// configuration, or a raw file recorded earlier (.hex; .dat, whose binary
// scans go out as hexadecimal text; a TWL 72plus memory .xml).
#include <memory>
#include <string>
#include <vector>

class CCTD;

namespace tw::instruments {
class CSimulatedCast;
}

namespace tw::acq {

class IScanSource {
 public:
  virtual ~IScanSource();
  // The text of the next scan, without a line end; false at the end of the source.
  virtual bool Next(std::string* scan) = 0;
  // Seconds between scans as the source has them.
  virtual double Interval() const = 0;
  // The raw file's header lines (CR LF, "*END*" last) for an archive at dataPath.
  virtual std::string HeaderText(const std::string& dataPath) const = 0;
};

// The simulated cast of the configuration: scan i of the cast, and after its
// last scan the cast again from its start, so that the stream never ends.
// Each scan's text is made once and kept: a stream that goes round the cast
// again costs no more encoding.
class CSimulatedScanSource : public IScanSource {
 public:
  CSimulatedScanSource(const CCTD& configuration, bool nmeaAppended);
  ~CSimulatedScanSource() override;
  bool Next(std::string* scan) override;
  double Interval() const override;
  std::string HeaderText(const std::string& dataPath) const override;
  const tw::instruments::CSimulatedCast& Cast() const { return *m_cast; }

 private:
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
  std::vector<std::string> m_texts;  // by scan of the cast; empty until made
  long long m_nNext = 0;
};

// Opens the raw file for the configuration; null, with the reason, when it
// cannot be read or its kind is not known by its extension.
std::unique_ptr<IScanSource> OpenRawFileSource(const std::string& path, const CCTD& configuration,
                                               std::string* reason);

}  // namespace tw::acq
