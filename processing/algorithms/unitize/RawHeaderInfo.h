#pragma once
// What data conversion takes from a raw file's header and from its first
// scan of the right length (the calculation library's header reader and
// first-scan time reader fill these), and the record of the start-time
// prompt that the module's window answers.
#include <ctime>
#include <string>

#include "platform/utility/DateTime.h"

class CCTD;

namespace UN2009 {

struct SRawHeaderInfo {
  std::string temperatureSN;
  std::string conductivitySN;
  // The sample interval counts only when both flags are set.
  int bIntervalFound = 0;
  int bIntervalValid = 0;
  double interval = 0.0;
  int bScansAveraged = 0;
  int nScansAveraged = 0;
  int bScansAveraged2 = 0;  // the second averaging count (fire-log scan steps only)
  int nScansAveraged2 = 0;
  int mode = 0;             // 0 none, 1 interval = scans averaged / 4 s, 2 interval given
  int bModeInterval = 0;
  double modeInterval = 0.0;
  int bInterval66 = 0;      // TWL 66
  double interval66 = 0.0;
  int bInterval69 = 0;      // TWL 69
  double interval69 = 0.0;
  int b264ScansAveraged = 0;  // TWL 264plus
  int n264ScansAveraged = 0;
  int b267plus = 0;           // the data came through a TWL 267plus
  int nmeaAppended = -1;      // 1 appended to each scan, 0 not appended, -1 not said
  int bNmeaPresent = 0;
  int bLatitude = 0;
  double latitude = 0.0;
  int bLongitude = 0;
  double longitude = 0.0;
  // Calendar times (UTC), each with its presence flag.
  int bNmeaTime = 0;
  struct tm nmeaTime {};
  int bSystemUTC = 0;
  struct tm systemUTC {};
  int bUploadTime = 0;
  struct tm uploadTime {};
  int bInstrumentTime = 0;
  struct tm instrumentTime {};
};

struct SFirstScanInfo {
  int bInstrumentTime = 0;
  double instrumentSeconds = 0.0;  // from 1 January 2000 (types 10, 11, 14) or 1980
  int bNmeaTime = 0;
  double nmeaSeconds = 0.0;
  int bNmeaEpoch2000 = 0;
  int bNmeaEpoch1970 = 0;
  int bSystemTime = 0;
  double systemSeconds = 0.0;      // from 1 January 1970
};

// Sent with message 1040 (lParam) to the module's window, which shows the
// times on offer, lets the user change the start time and write a note,
// and sets the result (1 when the user confirmed).
struct SStartTimePrompt {
  CCTD* m_pConfiguration = nullptr;
  const SRawHeaderInfo* m_pHeader = nullptr;
  const SFirstScanInfo* m_pFirstScan = nullptr;
  int m_nResult = 0;
  char m_szInputPath[260] = {};
  TWUtility::dateTime* m_pStartTime = nullptr;  // may be changed by the window
  char m_szNotePath[261] = {};                  // the note file the window writes
  int m_bNoteSaved = 0;                         // set by the window when it wrote a note
};

// The facts of a raw header (the lines of a .hex, .dat or .hdr file up to
// its "*END*" line) for the configuration; 0 when the file cannot be read.
int ReadRawHeaderInfo(const char* path, const CCTD* configuration, SRawHeaderInfo& info);
// The times of a raw scan of the configuration's length; 0 when it holds none
// that can be read.
int ReadFirstScanInfo(const char* scan, int length, const CCTD* configuration, SFirstScanInfo& info);

}  // namespace UN2009
