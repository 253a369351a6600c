#pragma once
// The conversion of a TWL 95 upload: the instrument's 512-byte memory pages
// are read from the upload's blocks, their samples decoded and written as
// two tab-separated files, the pressure samples and the reference
// oscillator samples, raw or in engineering units. The converter is the
// quick parser's handler and its character source at once; the digits of a
// block go straight from the file to page assembly, so one page is held
// whatever the size of the upload.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/os/Win.h"
#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLAttributeList.h"

namespace PT95 {

// Posted to the owner: the end code (wParam); and the progress (wParam the
// input position, lParam its size).
inline constexpr UINT WM_CONVERSION_DONE = 1545;
inline constexpr UINT WM_CONVERSION_PROGRESS = 1546;

// Start errors of BeginDataConversion.
enum EStartError {
  START_OK = 0,
  START_NO_INPUT = 1,
  START_PRESSURE_FILE = 2,
  START_REFERENCE_FILE = 4,
  START_THREAD = 5,
  START_NO_MEMORY = 7,
};

// End codes of a conversion; the window's texts are its own.
enum EEndCode {
  END_SUCCESS = 0,
  END_PARSE_FAILED = 3,
  END_NO_MORE_DATA = 7,
  END_CANCELLED = 8,
  END_FAILED = 12,
  END_BLOCK_NOT_COMPLETE = 17,
  END_INVALID_PAGE = 21,
};

enum EOutputFormat { FORMAT_RAW = 0, FORMAT_ENGINEERING = 1 };

// The columns of the pressure file in engineering units, in file order.
enum EPressureColumn {
  COLUMN_SAMPLE_NUMBER,
  COLUMN_SECONDS,
  COLUMN_DATE_TIME,
  COLUMN_PSI,
  COLUMN_DBAR,
  COLUMN_SENSOR_TEMPERATURE,
  COLUMN_BOARD_TEMPERATURE,
  kColumnCount
};

struct CBeginDataConversionParams {
  char m_szInputPath[260] = {};
  char m_szPressurePath[260] = {};
  char m_szReferencePath[260] = {};
  HWND m_hOwner = nullptr;
  DWORD m_dwSystemError = 0;
  // The conversion's thread, for its owner to join.
  std::thread m_thread;
  int m_nPressureFormat = FORMAT_ENGINEERING;
  int m_nReferenceFormat = FORMAT_ENGINEERING;
  int m_bColumns[kColumnCount] = {1, 1, 1, 1, 1, 1, 1};
};

// The calibration: 19 coefficients, each in single precision.
struct CConfigurationData {
  enum { FRA0, FRA1, FRA2, FRA3, PU0, PY1, PY2, PY3, PC1, PC2, PC3, PD1, PD2, PT1, PT2, PT3, PT4, POFFSET, PRANGE,
         kCount };
  float m_values[kCount] = {};
  bool m_present[kCount] = {};
  bool IsComplete() const;
};

// One sample of a page as the instrument stores it.
struct SSample95 {
  uint16_t m_nThermistor = 0;
  uint32_t m_nHFP = 0;
  uint16_t m_nLFP = 0;
  uint32_t m_nHFPT = 0;
  uint16_t m_nLFPT = 0;
};

// The figures of the calculation, public so that they can be checked alone.
struct SEngineeringValues {
  int32_t m_nPressure = 0;     // 0.00001 psi
  int32_t m_nTemperature = 0;  // 0.00001 degrees C
  int32_t m_nPressureFrequency = 0;
  int32_t m_nTemperatureFrequency = 0;
  double m_dDecibars = 0;
};
SEngineeringValues PressureSampleToEngineering(const SSample95& sample, const CConfigurationData& c);
float BoardTemperature(uint16_t thermistor);
// "yyyy-mm-ddThh:mm:ss" of the seconds since 2000 in four-year cycles.
std::string DateTimeText(uint32_t seconds);
// Decibars from a stored pressure (0.00001 psi, taken as unsigned).
double DecibarsFromStored(int32_t pressure);
// A value in units of 0.00001 as whole part, point and four decimals, cut,
// with its sign.
std::string FixedFourDecimals(int32_t value);

class CConvert95data : public TWUtility::CQDParserEventHandler, public TWUtility::CQDParserDataSource {
 public:
  static constexpr int kPageBytes = 512;
  static constexpr int kHeaderBytes = 38;
  static constexpr int kSampleBytes = 14;
  static constexpr int kSamplesPerPage = 33;

  // The process's one tag map: built at program start, destroyed at exit.
  static int InitializeTagMap();
  static void DestroyTagMap();

  explicit CConvert95data(std::atomic<int>* cancelFlag);
  ~CConvert95data() override;
  CConvert95data(const CConvert95data&) = delete;
  CConvert95data& operator=(const CConvert95data&) = delete;

  // Opens the files and starts the thread, which deletes the converter at
  // its end; 0 when it runs, else the start error (the converter is then
  // the caller's to delete).
  int BeginDataConversion(CBeginDataConversionParams& params);
  // Only the files: the start error.
  int OpenFiles(CBeginDataConversionParams& params);
  // The conversion on the calling thread, after OpenFiles: the end code.
  // The outputs are committed unless a failure ended it.
  int Convert();
  uint32_t ThreadFunction();

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void text(const std::string& text) override { m_strText = text; }
  int Read() override;

  // The tag map's handlers.
  void OnStart_CalibrationCoefficients(TWUtility::CXMLAttributeList& attributes);
  void OnEnd_CalibrationCoefficients();
  void OnEnd_ConfigurationData();
  void OnEnd_Bytes();
  void OnStart_Data(TWUtility::CXMLAttributeList& attributes);
  void OnEnd_Data();
  void OnStart_InstrumentRawData(TWUtility::CXMLAttributeList& attributes);
  void OnEnd_InstrumentRawData();
  void OnStart_TWLDataUpload(TWUtility::CXMLAttributeList& attributes);
  void OnEnd_TWLDataUpload();
  void OnStart_UserHeaderInsert(TWUtility::CXMLAttributeList& attributes);
#define CONVERT95_COEFFICIENT(tag, index) void OnEnd_##tag() { TakeCoefficient(CConfigurationData::index); }
  CONVERT95_COEFFICIENT(FRA0, FRA0)
  CONVERT95_COEFFICIENT(FRA1, FRA1)
  CONVERT95_COEFFICIENT(FRA2, FRA2)
  CONVERT95_COEFFICIENT(FRA3, FRA3)
  CONVERT95_COEFFICIENT(pu0, PU0)
  CONVERT95_COEFFICIENT(py1, PY1)
  CONVERT95_COEFFICIENT(py2, PY2)
  CONVERT95_COEFFICIENT(py3, PY3)
  CONVERT95_COEFFICIENT(pc1, PC1)
  CONVERT95_COEFFICIENT(pc2, PC2)
  CONVERT95_COEFFICIENT(pc3, PC3)
  CONVERT95_COEFFICIENT(pd1, PD1)
  CONVERT95_COEFFICIENT(pd2, PD2)
  CONVERT95_COEFFICIENT(pt1, PT1)
  CONVERT95_COEFFICIENT(pt2, PT2)
  CONVERT95_COEFFICIENT(pt3, PT3)
  CONVERT95_COEFFICIENT(pt4, PT4)
  CONVERT95_COEFFICIENT(poffset, POFFSET)
  CONVERT95_COEFFICIENT(prange, PRANGE)
#undef CONVERT95_COEFFICIENT

 private:
  void TakeCoefficient(int index);
  void Fail(int endCode, const std::string& logLine);
  void FailWithSystemError(const std::string& logLine);
  void AddDigit(char digit);
  void DecodePage(int bytes);
  bool WriteHeaders();
  bool WriteRaw(std::FILE* file, uint32_t number, uint32_t time, const SSample95& sample);
  bool WritePressureSample(uint32_t number, uint32_t time, const SSample95& sample);
  bool WriteReferenceSample(uint32_t number, uint32_t time, const SSample95& sample);
  void WriteSample(uint32_t number, uint32_t time, const SSample95& sample, bool pressure);
  void PostProgress();
  void Cleanup(bool keepOutputs);

  std::atomic<int>* m_pCancelFlag;
  bool m_bContinue = true;
  std::FILE* m_pInput = nullptr;
  long long m_nInputSize = 0;
  long long m_nInputPosition = 0;
  tw::os::StagedFile m_pressure;
  tw::os::StagedFile m_reference;
  HWND m_hOwner = nullptr;
  std::vector<std::string> m_stack;
  std::string m_strText;
  CConfigurationData m_configuration;
  bool m_bCollectingCoefficients = false;
  bool m_bInRawData = false;
  bool m_bRawDataEnded = false;
  bool m_bInBlock = false;
  bool m_bByteCountKnown = false;
  long long m_nByteCount = -1;
  int m_nBlocksCompleted = 0;
  long long m_nStartAddress = 0;
  long long m_nBytesReadInBlock = 0;
  long long m_nDigitsToSkip = 0;
  long long m_nPageAddress = 0;
  char m_digits[2 * kPageBytes] = {};
  int m_nDigits = 0;
  unsigned char m_page[kPageBytes] = {};
  int m_nEndCode = END_SUCCESS;
  int m_nPressureFormat = FORMAT_ENGINEERING;
  int m_nReferenceFormat = FORMAT_ENGINEERING;
  int m_bColumns[kColumnCount] = {1, 1, 1, 1, 1, 1, 1};
  int m_nLastProgress = -1;
  std::string m_strLine;
};

}  // namespace PT95
