#pragma once
// The converter of one raw data file: it loads nothing itself (the
// configuration is given), checks that the file belongs to the
// configuration, works out the interval and the start time, reads the
// scans one by one, has the calculation library decode and compute every
// chosen variable, and writes the .cnv and .ros files. One object per call
// of DoUnitizeEx; CUnitizeGeneric serves every instrument type but the
// TWL 69.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/config/ConfigCTD.h"
#include "processing/algorithms/unitize/BottleScanRangeData.h"
#include "processing/algorithms/frame/CnvField.h"
#include "processing/algorithms/unitize/CnvOutput.h"
#include "processing/algorithms/frame/ProgressPercent.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"
#include "processing/algorithms/frame/ScanLineReader.h"
#include "processing/algorithms/unitize/UnitizeConsts.h"
#include "processing/algorithms/unitize/UnitizeData.h"

namespace UN2009 {

class CUnitizeCore {
 public:
  CUnitizeCore(SUnitizeData* record, SUnitizeConsts* consts, CCTD* configuration);
  virtual ~CUnitizeCore();
  CUnitizeCore(const CUnitizeCore&) = delete;
  CUnitizeCore& operator=(const CUnitizeCore&) = delete;

  // Finds the scan of highest pressure, where a down cast ends.
  virtual int LocateSplitCount() = 0;
  virtual int SkipOverScansAtStart() = 0;
  // The next raw scan as hexadecimal text in the scan buffer; 0 at the end.
  virtual int ReadScan();
  // The whole conversion; 1 on success.
  virtual int JustDoIt() = 0;

  // The library's steps around one call (DoUnitizeEx).
  static int StaticInitialization(SUnitizeData* record, SUnitizeConsts* consts);
  static int StaticProcessing();
  static void StaticCleanup();
  // The folder of the library's temporary files (ending in a separator),
  // prepared on first use; null when it cannot be had.
  static const char* GetTempFolder();

  static CUnitizeCore* m_pInstance;
  static CConfigCTD* m_configCTD;
  static int m_bHaveTempFolder;
  static char m_theTempFolder[261];

 protected:
  // Steps of the conversion pass, in the order JustDoIt calls them.
  int CheckMergeSeparateHeader();
  int ReadHeader();
  int CompareSerialNumbers();
  void OnIntervalMissMatch(const std::string& header, const std::string& configuration);
  void HandleNMEA();
  void CalcScanLength();
  int ReadFirstScanTimeStamp();
  int SetStartTime();
  int InitalizeCalculations();
  int GetBFScanRanges();
  int OpenInputFile();
  int OpenOutputFiles();
  void InitializeStoreCount();
  int CnvFileHeader_Initialize();
  int CnvFileHeader_FillBlanks();
  // One decoded scan: its values into the rows of the .cnv and .ros.
  int CalcAndWriteOutValues();
  // Progress, and whether the loop is to stop (1).
  int CheckProgress();
  bool ScanLengthError(int length) const;
  // Decodes the scan in the buffer; kScanPumpOff scans are passed over by the caller.
  int DecodeScan();
  // A TWL 267plus scan in the buffer rewritten as the TWL 264plus scan; false when it is none.
  bool ConvertScan();
  // The scan loop and the end of the pass, shared by the converters.
  int ScanLoop();
  // After the search for the down cast's end: the shared state as after the
  // skipped scans, the input back at `start`, progress up to the deepest scan.
  int ReturnFromSplitSearch(long long start, long long startPos);
  // Whether a read of the input failed (logged): the step that read fails,
  // rather than take the failure for the end of the data.
  bool InputReadFailed();
  // The skipped scans counted into the shared state, or the failure when the data ended first.
  int EndSkip(bool complete, long long characters);
  // Closes the input and completes the outputs; a stopped run that would
  // replace its input leaves the input as it was.
  int FinishPass(bool ok);

  int CopyCalcArray();
  int MakeTempPath(const char* prefix, std::string& path);
  void WriteSensorArrayToHeader(std::vector<std::string>& lines);
  void ReadNote(std::vector<std::string>& lines);
  // Logs the text and shows it (with the subject) in the module's window.
  void ShowError(const std::string& text, const char* subject = "");
  std::string OxygenHysteresisAnswer() const;
  void AbandonOutputs();
  bool StopRequested() const { return m_pRecord->StopRequested(); }

  SUnitizeData* m_pRecord;
  SUnitizeConsts* m_pConsts;
  int m_nCTD_ID;
  CCTD* m_pCTD;
  SRawHeaderInfo m_header;
  SFirstScanInfo m_firstScan;
  std::unique_ptr<CBottleScanRangeData> m_pBottles;

  // Columns: the chosen variables, then the two .ros columns when added, then the flag.
  std::vector<std::unique_ptr<CCalc>> m_calcs;
  std::unique_ptr<CCalc> m_pFlag;
  std::unique_ptr<CCalc> m_pScanCount;     // added for the .ros when not chosen
  std::unique_ptr<CCalc> m_pBottlesFired;  // added for the .ros when not chosen
  std::vector<CCnvField> m_fields;         // per chosen variable, then scan count, bottles fired, flag
  std::vector<VARIABLE> m_binaryColumns;
  std::vector<double> m_values;
  // What a chosen variable's column shows of its calculated value.
  enum class EColumnValue : uint8_t {
    kAsCalculated,
    kStatusWord,          // the word as an integer; its span is of the low byte
    kPumpStatusInverted,  // an instrument whose pump bit reads the other way
  };
  // A chosen variable's column as a row is made of it: one record a column,
  // so that the row loop keeps few pointers across the calculations' calls.
  struct SRowColumn {
    CCalc* calc;
    const CCnvField* field;
    EColumnValue kind;
  };
  std::vector<SRowColumn> m_rowColumns;  // made when m_fields is complete
  bool m_bNeedBottleRanges = false;

  std::string m_strHeaderPath;
  std::string m_strBsrPath;
  CScanLineReader m_input;
  std::unique_ptr<CCnvOutput> m_pCnv;
  std::unique_ptr<CCnvOutput> m_pRos;
  char m_szLine[1024] = {};
  char m_szHex[1024] = {};
  int m_nScanLength = 0;  // of the text in m_szHex
  long long m_nInputPos = 0;  // bytes of the input read so far
  int m_nExpectedScanLength = 0;
  bool m_bShortScansForNMEA = false;
  double m_dInterval = 0.0;
  int m_nScansAveraged = 1;
  struct tm m_startTime {};
  std::string m_strStartTime;
  std::string m_strStartTimeSource;
  std::string m_strConversionDate;
  std::string m_strNotePath;
  bool m_bNoteSaved = false;
  long long m_nProgressReference = 0;
  CProgressPercent m_progressPercent;
  long m_nScansProcessed = 0;
  int m_nSplitIndex = -1;
  long long m_nSplitPosition = 0;
  int m_nLengthErrors = 0;
  bool m_bUse267Converter = false;
  std::unique_ptr<CalcCTD::CConvert267plusto264> m_pConverter;

  static int s_nLastPercent;
};

class CUnitizeGeneric : public CUnitizeCore {
 public:
  using CUnitizeCore::CUnitizeCore;
  int LocateSplitCount() override;
  int SkipOverScansAtStart() override;
  int JustDoIt() override;
  virtual void CalcIntNavg();
  int ValidateInterval();
};

}  // namespace UN2009
