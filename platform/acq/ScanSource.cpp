/*
 * Supplies scans as text from either a simulated cast or a raw file, behind one interface. The
 * simulated source makes each scan text when it is first asked for and starts over after the last
 * one, while the raw-file source holds all its scans in memory and ends. OpenRawFileSource chooses
 * by file extension how to turn the bytes into scan texts, then settles the interval between them.
 * A file it cannot use gives a null pointer and a reason.
 */
#include "platform/acq/ScanSource.h"

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/calc/DataFileHeader.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Clock.h"
#include "platform/utility/Paths.h"
#include "platform/utility/TextLines.h"

namespace tw::acq {

IScanSource::~IScanSource() = default;

namespace {

// A live cast begins now: the times its scans and header carry (NMEA, the
// system's) are the computer's, as a deck unit's would be.
tw::instruments::SCastPlan LiveCastPlan() {
  tw::instruments::SCastPlan plan;
  plan.startTime = tw::os::CurrentTime();
  return plan;
}

}  // namespace

CSimulatedScanSource::CSimulatedScanSource(const CCTD& configuration, bool nmeaAppended)
    : m_cast(std::make_unique<tw::instruments::CSimulatedCast>(configuration, LiveCastPlan())) {
  m_cast->SetNmeaAppended(nmeaAppended);
  // One slot for each scan of the cast, all empty at first; Next fills them. The max keeps a
  // negative count from becoming a huge size.
  m_texts.resize(static_cast<std::size_t>(std::max(m_cast->GetScanCount(), 0)));
}

CSimulatedScanSource::~CSimulatedScanSource() = default;

// Fails only when the cast has no scans, which also guards the remainder below against division by
// zero.
bool CSimulatedScanSource::Next(std::string* scan) {
  const int count = m_cast->GetScanCount();
  if (count <= 0) return false;
  // The running number wraps around the cast: with 100 scans, call number 101 has m_nNext at 100
  // and gets scan 0 again.
  const auto i = static_cast<std::size_t>(m_nNext % count);
  // An empty slot means the text has not been made yet; later rounds reuse the stored one.
  if (m_texts[i].empty()) m_texts[i] = m_cast->ScanText(static_cast<int>(i));
  *scan = m_texts[i];
  ++m_nNext;
  return true;
}

double CSimulatedScanSource::Interval() const { return m_cast->Interval(); }

std::string CSimulatedScanSource::HeaderText(const std::string& dataPath) const {
  // The header is made as archiving begins: that is the upload time.
  m_cast->SetUploadTime(tw::os::CurrentTime());
  return m_cast->HeaderText(dataPath);
}

namespace {

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

// With the search position fixed at 0, rfind tests for a prefix, so text after "*END*" on the line
// does no harm.
bool IsEndOfHeader(const std::string& line) { return WithoutLineEnd(line).rfind("*END*", 0) == 0; }

// The seconds between scans a header gives, or 0.
double HeaderInterval(const CalcCTD::CReadDataFileHeader& header) {
  // The first positive interval wins. The header's general sample interval goes before those of
  // the single modes, and a value of zero or less falls through to the next.
  if (header.HasSampleInterval() && header.m_dSampleInterval > 0) return header.m_dSampleInterval;
  if (header.m_b69Interval && header.m_d69Interval > 0) return header.m_d69Interval;
  if (header.m_b66Interval && header.m_d66Interval > 0) return header.m_d66Interval;
  if (header.m_bMode2Interval && header.m_dMode2Interval > 0) return header.m_dMode2Interval;
  return 0.0;
}

// The scans of a raw file, read whole when it is opened.
class CRawFileSource : public IScanSource {
 public:
  CRawFileSource(std::string header, std::vector<std::string> scans, double interval)
      : m_header(std::move(header)), m_scans(std::move(scans)), m_interval(interval) {}
  bool Next(std::string* scan) override {
    // Unlike the simulated source, this one does not start over: after the last scan each call
    // returns false and leaves `scan` untouched.
    if (m_next >= m_scans.size()) return false;
    *scan = m_scans[m_next++];
    return true;
  }
  double Interval() const override { return m_interval; }
  std::string HeaderText(const std::string&) const override { return m_header; }

 private:
  std::string m_header;
  std::vector<std::string> m_scans;
  std::size_t m_next = 0;
  double m_interval;
};

// Splits the bytes of a .hex or .dat file at the end of its header: the
// header text ("*END*" line included) and where the scans begin.
bool SplitHeader(const std::string& bytes, std::string* header, std::size_t* scansAt) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    // `end` lies just past the newline, so the scans begin on the next byte. A last line without a
    // newline runs to the end of the bytes.
    end = end == std::string::npos ? bytes.size() : end + 1;
    if (IsEndOfHeader(bytes.substr(at, end - at))) {
      *header = bytes.substr(0, end);
      *scansAt = end;
      return true;
    }
    at = end;
  }
  return false;
}

// Blank lines are skipped, so they never count as scans.
std::vector<std::string> TextLines(const std::string& bytes, std::size_t from) {
  std::vector<std::string> lines;
  std::istringstream in(bytes.substr(from));
  std::string line;
  while (std::getline(in, line)) {
    line = WithoutLineEnd(line);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::unique_ptr<IScanSource> OpenRawFileSource(const std::string& path, const CCTD& configuration,
                                               std::string* reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *reason = "cannot open the raw file " + path;
    return nullptr;
  }
  // Read in binary mode, because the scans of a .dat file may hold any byte value and are found by
  // their offset.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string extension;
  ExtractExtension(path, extension);
  std::string header;
  std::size_t scansAt = 0;
  std::vector<std::string> scans;
  // Handled before SplitHeader, since this kind of file is not required to have an "*END*" line.
  // Its source has an empty header text and takes its interval from the configuration.
  if (strcasecmp(extension.c_str(), "xml") == 0) {
    CalcCTD::CParse72PlusScan parser;
    parser.SetConfiguration(&configuration);
    for (const std::string& line : TextLines(bytes, 0)) {
      std::vector<char> scan(line.size() + 1024);
      // A line that the parser refuses, or that yields empty text, adds no scan.
      if (parser.ParseScan(line.c_str(), static_cast<int>(line.size()), scan.data(), static_cast<int>(scan.size())) &&
          scan[0] != '\0')
        scans.emplace_back(scan.data());
    }
    return std::make_unique<CRawFileSource>(std::string(), std::move(scans), configuration.GetScanInterval());
  }
  if (!SplitHeader(bytes, &header, &scansAt)) {
    *reason = path + " has no \"*END*\" header line";
    return nullptr;
  }
  if (strcasecmp(extension.c_str(), "dat") == 0) {
    const int size = configuration.GetScanBytes();
    if (size <= 0) {
      *reason = "the configuration has no binary scans for " + path;
      return nullptr;
    }
    // Two hex digits for each byte and a closing NUL: a 30-byte scan needs 61 characters.
    std::vector<char> text(static_cast<std::size_t>(size) * 2 + 1);
    // Only whole scans are taken. With 30-byte scans and 95 bytes after the header, three are read
    // and the last 5 bytes are left out.
    for (std::size_t at = scansAt; at + static_cast<std::size_t>(size) <= bytes.size(); at += static_cast<std::size_t>(size)) {
      TWUtility::BinToHex(reinterpret_cast<const unsigned char*>(bytes.data() + at), size, text.data());
      scans.emplace_back(text.data());
    }
  } else if (strcasecmp(extension.c_str(), "hex") == 0) {
    scans = TextLines(bytes, scansAt);
  } else {
    *reason = path + " is no .hex, .dat or .xml file";
    return nullptr;
  }
  CalcCTD::CReadDataFileHeader reader;
  reader.ReadText(header, &configuration);
  double interval = HeaderInterval(reader);
  // Without a usable interval in the header, the configuration's is used.
  if (!(interval > 0)) interval = configuration.GetScanInterval();
  return std::make_unique<CRawFileSource>(header, std::move(scans), interval);
}

}  // namespace tw::acq
