/*
 * Queues the scans of one input and writes them as rows once the reference frequencies around them
 * are known. JustDoIt drives the pass: ReadScan69 classifies a line, StartStretch handles what
 * comes before the first set of references, MiddleStretch a span between two sets, and Tail what
 * follows the last one. The set that closes one span stays in the queue, because it opens the
 * next. Rows leave from the front through WriteOutFront, which hands text and frequencies to the
 * base class. The reference state sits in one static object of the calculation library, so a new
 * run clears it first.
 */
#include "processing/algorithms/unitize/Unitize69.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "platform/calc/Messages.h"
#include "platform/calc/ReferenceData69.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/unitize/ConversionChecks.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;

namespace UN2009 {

namespace {

void LogError(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }

// The length of the line of `n` characters without its trailing white space.
std::size_t TrimmedLength(const char* line, std::size_t n) {
  while (n > 0 && std::isspace(static_cast<unsigned char>(line[n - 1]))) --n;
  return n;
}

}  // namespace

CUnitize69::CUnitize69(SUnitizeData* record, SUnitizeConsts* consts, CCTD* configuration)
    : CUnitizeCore(record, consts, configuration), m_pReference(CalcCTD::C69ReferenceData::m_pInstance) {
  // The object may still hold the references of an earlier run. The bit index goes in after
  // ZeroOut, the same order that LocateSplitCount keeps when it clears the object again.
  m_pReference->ZeroOut();
  if (const auto* c69 = dynamic_cast<const C69OxbowCTD*>(configuration))
    m_pReference->SetRefBitIndex(c69->GetRefBitIndex());
  if (consts->m_bLog69Interpolation) OpenLogs();
}

CUnitize69::~CUnitize69() {
  m_queue.clear();
  for (FILE* f : {m_pInterpolationLog, m_pReferenceLog, m_pPressureLog})
    if (f != nullptr) std::fclose(f);
}

void CUnitize69::OpenLogs() {
  // The logs stand beside the .cnv file: "cast1.cnv" gives "cast1_InterpolationLog.txt". A path of
  // four characters or fewer gets no logs. A log that cannot be created stays null, and the
  // writers test for that, so the conversion goes on without it.
  const std::string& cnv = m_pRecord->m_strCnvPath;
  if (cnv.size() <= 4) return;
  const std::string base = cnv.substr(0, cnv.size() - 4);
  auto open = [](const std::string& path, const char* first) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) std::fputs(first, f);
    return f;
  };
  m_pInterpolationLog = open(base + "_InterpolationLog.txt",
                             "Scan#\tType\tHiFreqRef\tLoFreqRef\tTempFreq\tCondFreq\r\n*END*\r\n");
  m_pReferenceLog = open(base + "_ReferenceScanLog.txt", "Scan#\tType\tRefFreq\r\n");
  m_pPressureLog = open(base + "_PressureLog.txt", "Scan#\tPressure\r\n*END*\r\n");
}

double CUnitize69::RefOf(const S69Scan& scan) {
  const auto* ref = dynamic_cast<const S69ScanRef*>(&scan);
  return ref != nullptr ? ref->refFreq : 0.0;
}

// Null also stands for a failed allocation, which the callers then take for the end of the data.
// The input position moves by the untrimmed count, so it stays a position in the file.
std::unique_ptr<S69Scan> CUnitize69::ReadScan69() {
  std::size_t read;
  if (!m_input.GetLine(m_szLine, sizeof m_szLine, read)) return nullptr;
  m_nInputPos += static_cast<long long>(read);
  const std::size_t n = TrimmedLength(m_szLine, read);
  m_szLine[n] = '\0';
  const bool reference = m_pReference->IsReferenceScan(m_szLine, static_cast<int>(n));
  std::unique_ptr<S69Scan> scan;
  if (reference)
    scan.reset(new (std::nothrow) S69ScanRef);
  else
    scan.reset(new (std::nothrow) S69Scan);
  if (!scan) {
    LogError("CUnitize69::ReadScan69 - out of memory!");
    return nullptr;
  }
  scan->text.assign(m_szLine, n);
  // A line of the wrong length, blank ones included, returns before it gets a number and before
  // the reference object sees it. The counter therefore numbers only scans of the expected length.
  if (static_cast<int>(n) != m_nExpectedScanLength) {
    scan->type = 3;
    return scan;
  }
  scan->number = ++m_nScanCounter;
  if (!reference) return scan;
  auto* ref = static_cast<S69ScanRef*>(scan.get());
  // A non-zero result means that this scan completed a set, and such a scan carries the low
  // reference; the other kind carries the high one. StartStretch and MiddleStretch rely on this
  // when they take the high value from the first entry of a set and the low value from the second.
  if (m_pReference->ProcessReferenceScan(m_szLine, static_cast<int>(n))) {
    ref->type = 1;
    ref->refFreq = m_pReference->GetLowReference();
  } else {
    ref->type = 2;
    ref->refFreq = m_pReference->GetHighReference();
  }
  if (m_pReferenceLog != nullptr)
    std::fputs(tw::os::CrtFormat("%d\t%d\t%15.6lf %s\r\n", ref->number, ref->type, ref->refFreq, ref->text.c_str())
                   .c_str(),
               m_pReferenceLog);
  return scan;
}

int CUnitize69::ValidateInterval69() {
  // The two intervals are compared as text, so values that print alike count as equal. A header
  // without an interval passes. A valid general interval goes before the one in interval69.
  const std::string cfgText = IntervalText(m_pCTD->GetScanInterval());
  double header = 0.0;
  bool given = false;
  if (m_header.bIntervalFound && m_header.bIntervalValid) {
    header = m_header.interval;
    given = true;
  } else if (m_header.bInterval69) {
    header = m_header.interval69;
    given = true;
  }
  if (!given || IntervalText(header) == cfgText) return 1;
  LogError(tw::os::CrtFormat("Please set the '0.5 secnod intervals' to %d in your instrument configuration file.",
                             static_cast<int>(2.0 * header)));
  OnIntervalMissMatch(IntervalText(header), cfgText);
  return 0;
}

void CUnitize69::SetReferences(std::size_t begin, std::size_t end, double hi, double lo, bool recordLast) {
  for (std::size_t i = begin; i < end && i < m_queue.size(); ++i) {
    S69Scan& s = *m_queue[i];
    s.hiRef = hi;
    s.loRef = lo;
    if (s.type != 0) continue;
    // The read calls below take no references as arguments, so the object must be given this
    // scan's pair first. With recordLast the last data scan of the range leaves its frequencies as
    // the starting point for the next reference rows.
    m_pReference->SetReferences(hi, lo);
    const int length = static_cast<int>(s.text.size());
    s.tempFreq = m_pReference->ReadTemperatureFrequencyUnitize(s.text.c_str(), length);
    s.condFreq = m_pReference->ReadConductivityFrequencyUnitize(s.text.c_str(), length);
    if (recordLast) {
      m_dLastTempFreq = s.tempFreq;
      m_dLastCondFreq = s.condFreq;
      m_bHaveFrequencies = true;
    }
  }
}

// Gives the reference rows at the front of the queue frequencies on a line from the last written
// ones to those of the third entry. The hiRef and loRef of these rows must be set already, as they
// correct the third entry's raw values.
void CUnitize69::FillReferencePositions() {
  const std::size_t k = m_bPaired ? 2 : 1;
  double scaledT = CalcCTD::kBadFlag, scaledC = CalcCTD::kBadFlag;
  if (m_queue.size() >= 3) {
    const S69Scan& third = *m_queue[2];
    const int length = static_cast<int>(third.text.size());
    scaledT = m_pReference->ReadRawTemperatureFrequency(third.text.c_str(), length);
    scaledC = m_pReference->ReadRawConductivityFrequency(third.text.c_str(), length);
    // The bad flag must not go through the root, or the test in the loop below would no longer
    // know it.
    if (scaledC != CalcCTD::kBadFlag && scaledC > 0.0) scaledC = std::sqrt(scaledC);
  }
  for (std::size_t j = 0; j < k && j < m_queue.size(); ++j) {
    S69Scan& s = *m_queue[j];
    // Without a data scan to go to (a short queue, or a reference scan in
    // its place) the reference positions keep the last frequencies.
    if (scaledT == CalcCTD::kBadFlag || scaledC == CalcCTD::kBadFlag) {
      s.tempFreq = m_dLastTempFreq;
      s.condFreq = m_dLastCondFreq;
      continue;
    }
    // The first reference row lies one third of the way and the second two thirds. With a last
    // frequency of 3000 and a next one of 3030 they get 3010 and 3020.
    const double fraction = static_cast<double>(j + 1) / 3.0;
    const double t = CalcCTD::C69ReferenceData::CalcCorFreq(scaledT, s.hiRef, s.loRef);
    const double c = CalcCTD::C69ReferenceData::CalcCorFreq(scaledC, s.hiRef, s.loRef);
    s.tempFreq = m_dLastTempFreq + (t - m_dLastTempFreq) * fraction;
    s.condFreq = m_dLastCondFreq + (c - m_dLastCondFreq) * fraction;
  }
}

bool CUnitize69::WriteOutFront() {
  // The queue must not be empty here. The entry is moved out before the pop, so this function owns
  // the scan until it returns.
  std::unique_ptr<S69Scan> s = std::move(m_queue.front());
  m_queue.pop_front();
  const std::size_t n = std::min(s->text.size(), sizeof m_szHex - 1);
  std::memcpy(m_szHex, s->text.data(), n);
  m_szHex[n] = '\0';
  m_nScanLength = static_cast<int>(n);
  if (m_pInterpolationLog != nullptr)
    std::fputs(tw::os::CrtFormat("%d\t%d\t%20.13lf\t%20.13lf\t%20.13lf\t%20.13lf\r\n", s->number, s->type, s->hiRef,
                                 s->loRef, s->tempFreq, s->condFreq)
                   .c_str(),
               m_pInterpolationLog);
  // Both frequencies must be in place before DecodeScan, since the text in m_szHex does not carry
  // the corrected values. The pressure is logged after decoding, when it belongs to this scan.
  m_pReference->SetTemperatureFrequency(s->tempFreq);
  m_pReference->SetConductivityFrequency(s->condFreq);
  DecodeScan();
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  if (m_pPressureLog != nullptr && shared != nullptr)
    std::fputs(tw::os::CrtFormat("%d\t%30.23lf\r\n", shared->m_nScanIndex + 1, shared->GetPressure()).c_str(),
               m_pPressureLog);
  if (!CalcAndWriteOutValues()) return false;
  // A stop is not a failure: the row is written, the function returns true, and the loops of the
  // callers end on m_bStop.
  if (CheckProgress()) m_bStop = true;
  return true;
}

bool CUnitize69::StartStretch() {
  const std::size_t n = m_queue.size();
  if (n < 2) return false;
  // The last two entries are the first complete set. No earlier set exists, so the scans before it
  // take its values unchanged, and the loop below leaves the set itself in the queue.
  const double hi = RefOf(*m_queue[n - 2]);
  const double lo = RefOf(*m_queue[n - 1]);
  SetReferences(0, n - 2, hi, lo, true);
  // A file can begin in the middle of a set. Such a leading reference has nothing before it to
  // interpolate from and takes the frequencies of its follower.
  if (n > 2 && m_queue[0]->type == 1) {
    m_queue[0]->tempFreq = m_queue[1]->tempFreq;
    m_queue[0]->condFreq = m_queue[1]->condFreq;
  }
  while (m_queue.size() > 2 && !m_bStop)
    if (!WriteOutFront()) return false;
  return true;
}

bool CUnitize69::MiddleStretch() {
  if (m_queue.size() < 2) return false;
  const double startHi = RefOf(*m_queue[0]);
  const double startLo = RefOf(*m_queue[1]);
  // At intervals above 0.5 a set gives one row instead of two. Its second entry goes only after
  // its value has been read into startLo.
  if (!m_bPaired) m_queue.erase(m_queue.begin() + 1);
  const std::size_t n = m_queue.size();
  if (n < 2) return false;
  const double endHi = RefOf(*m_queue[n - 2]);
  const double endLo = RefOf(*m_queue[n - 1]);
  const std::size_t span = n - 2;
  for (std::size_t i = 0; i < span; ++i) {
    // The closing set is outside the span and would have the fraction 1. With 10 entries the span
    // is 8, so entry 2 has f = 0.25, and a high reference going from 8000 to 8008 is 8002 there.
    const double f = static_cast<double>(i) / static_cast<double>(span);
    SetReferences(i, i + 1, startHi + f * (endHi - startHi), startLo + f * (endLo - startLo), false);
  }
  // No data scan came before the first set, so the first one after it supplies the starting
  // frequencies.
  if (!m_bHaveFrequencies) {
    const std::size_t k = m_bPaired ? 2 : 1;
    if (k < m_queue.size()) {
      m_dLastTempFreq = m_queue[k]->tempFreq;
      m_dLastCondFreq = m_queue[k]->condFreq;
      m_bHaveFrequencies = true;
    }
  }
  FillReferencePositions();
  for (std::size_t i = 0; i < span && !m_bStop; ++i) {
    // Read before the write, because WriteOutFront destroys the front entry.
    const double t = m_queue.front()->tempFreq, c = m_queue.front()->condFreq;
    if (!WriteOutFront()) return false;
    m_dLastTempFreq = t;
    m_dLastCondFreq = c;
  }
  return true;
}

bool CUnitize69::Tail() {
  if (m_queue.size() >= 2) {
    // No set closes this part, so the last known references hold unchanged to the end of the file.
    const double hi = RefOf(*m_queue[0]);
    const double lo = RefOf(*m_queue[1]);
    if (!m_bPaired) m_queue.erase(m_queue.begin() + 1);
    SetReferences(0, m_queue.size(), hi, lo, false);
    FillReferencePositions();
  }
  while (!m_queue.empty() && !m_bStop)
    if (!WriteOutFront()) return false;
  return true;
}

int CUnitize69::SkipOverScansAtStart() {
  long long characters = 0;
  int skipped = 0;
  while (skipped < m_pConsts->m_nScansToSkip) {
    std::size_t read;
    if (!m_input.GetLine(m_szLine, sizeof m_szLine, read)) return EndSkip(false, characters);
    m_nInputPos += static_cast<long long>(read);
    const std::size_t n = TrimmedLength(m_szLine, read);
    // Lines of another length do not count as skipped, but reference scans do.
    if (static_cast<int>(n) != m_nExpectedScanLength) continue;
    ++skipped;
    characters += static_cast<long long>(n);
  }
  return EndSkip(true, characters);
}

int CUnitize69::LocateSplitCount() {
  const long long start = m_input.Tell();
  const long long startPos = m_nInputPos;
  const auto* c69 = dynamic_cast<const C69OxbowCTD*>(m_pCTD);
  if (c69 != nullptr && c69->GetPressureSensorType() == 1) {
    // The strain gauge's pressure needs the references of the scans after the skipped ones.
    bool complete = false;
    std::size_t read;
    while (!complete && m_input.GetLine(m_szLine, sizeof m_szLine, read)) {
      const int n = static_cast<int>(TrimmedLength(m_szLine, read));
      if (n == m_nExpectedScanLength && m_pReference->IsReferenceScan(m_szLine, n))
        complete = m_pReference->ProcessReferenceScan(m_szLine, n) != 0;
    }
    if (!complete) {
      LogError(tw::os::CrtFormat(
          "Scans to skip at start = %d.  Failed to find a set of reference scans after skipped scans.",
          m_pConsts->m_nScansToSkip));
      return 0;
    }
    // The look ahead left m_nInputPos alone, so only the reader has to go back before the search
    // starts.
    if (!m_input.Seek(start)) return 0;
  }
  double highest = -5000000.0;
  int index = m_pConsts->m_nScansToSkip;
  long long position = m_nInputPos;
  m_nSplitIndex = index;
  m_nSplitPosition = position;
  std::size_t read;
  while (m_input.GetLine(m_szLine, sizeof m_szLine, read)) {
    position += static_cast<long long>(read);
    const int n = static_cast<int>(TrimmedLength(m_szLine, read));
    if (n != m_nExpectedScanLength) continue;
    m_szLine[n] = '\0';
    const double pressure = CCalc::CalculateSharedForSplitOnly(n, m_szLine);
    // Only a strictly higher pressure moves the split, so the first of equal maxima wins: 10, 50,
    // 50, 20 with nothing skipped gives index 1. The position kept lies just behind that scan's
    // line.
    if (pressure > highest) {
      highest = pressure;
      m_nSplitIndex = index;
      m_nSplitPosition = position;
    }
    ++index;
  }
  // The search has fed the object with references from the whole file. Clearing it lets the real
  // pass start afresh, but the bit index and the factors set by JustDoIt must be put back.
  const int refIndex = m_pReference->GetRefBitIndex();
  m_pReference->ZeroOut();
  m_pReference->SetRefBitIndex(refIndex);
  m_pReference->m_dTemperatureFactor = 1.0;
  m_pReference->m_dConductivityFactor = 1.0;
  return ReturnFromSplitSearch(start, startPos);
}

int CUnitize69::JustDoIt() {
  if (!CheckMergeSeparateHeader() || !ReadHeader() || !CompareSerialNumbers()) return 0;
  HandleNMEA();
  m_dInterval = m_pCTD->GetScanInterval();
  m_nScansAveraged = 1;
  if (!ValidateInterval69()) return 0;
  if (CCalc::SetupSharedCalc(m_pCTD, 1) != 0) {
    ShowError("Unitize failed to prepare the calculations for '" + m_pRecord->m_strConfigurationPath + "'.");
    return 0;
  }
  CalcScanLength();
  if (!ReadFirstScanTimeStamp() || !SetStartTime()) return 0;
  CCalc::SetScanInterval(m_dInterval);
  if (!InitalizeCalculations()) return 0;
  if (CCalc::m_pSharedCalc != nullptr) CCalc::m_pSharedCalc->InitSalinity(0);
  if (!GetBFScanRanges()) return 0;
  if (!OpenInputFile() || !OpenOutputFiles()) return 0;
  m_bPaired = m_dInterval <= 0.5;
  InitializeStoreCount();
  if (!CnvFileHeader_Initialize()) return 0;
  if (m_pConsts->m_nScansToSkip > 0 && !SkipOverScansAtStart()) return 0;
  m_pReference->m_dTemperatureFactor = 1.0;
  m_pReference->m_dConductivityFactor = 1.0;
  if (m_pRecord->m_FromCast == 1) {
    if (!LocateSplitCount()) return 0;
    CCalc::ResetPressureTempAvg(m_pCTD);
  }

  // The start: every line up to and including the first complete set of references.
  std::unique_ptr<S69Scan> scan = ReadScan69();
  if (!scan) {
    LogError("Failed to find first reference scans.");
    return 0;
  }
  bool a = false, b = false;
  bool ok = false;
  do {
    // In this loop continue goes to the condition, which reads the next scan.
    if (scan->type == 3) continue;
    a = a || scan->type == 1;
    b = b || scan->type == 2;
    // A data scan between two references breaks the set. When both flags are set, the last two
    // queued entries are therefore references, as StartStretch needs.
    if (scan->type == 0) a = b = false;
    m_queue.push_back(std::move(scan));
    if (a && b) {
      ok = true;
      break;
    }
  } while ((scan = ReadScan69()) != nullptr);
  if (!ok) {
    LogError("Failed to find first reference scans.");
    return 0;
  }
  bool stretchOk = StartStretch();
  // The middle: each further set of references closes a stretch.
  bool ended = false;
  while (stretchOk && !m_bStop && !ended) {
    a = b = false;
    for (;;) {
      scan = ReadScan69();
      if (!scan) {
        // What was queued since the last set stays there for Tail.
        ended = true;
        break;
      }
      if (scan->type == 3) continue;
      a = a || scan->type == 1;
      b = b || scan->type == 2;
      m_queue.push_back(std::move(scan));
      if (a && b) break;
    }
    if (!ended) stretchOk = MiddleStretch();
  }
  if (stretchOk && !m_bStop) stretchOk = Tail();
  return FinishPass(stretchOk);
}

}  // namespace UN2009
