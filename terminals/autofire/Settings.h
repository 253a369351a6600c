#pragma once
// The deployment settings of one configuration type: which positions fire
// at which pressures or times under which closure logic, the serial and
// upload settings, the battery and the header form. CSettings is the base
// of the fifteen configuration classes (SettingsVariants.h, the Holdfast's
// in SettingsHoldfast.h), made only by Create or Clone; it holds the
// members, their defaults by type, and the pieces the classes compose: the
// element groups of the program setup file, the report lines, the
// comparisons, the conversion of an older settings file, the consistency
// check and the version test.
//
// What a file gives is checked before it is used: a number that does not
// read as one, a configuration path longer than its field, or an older file
// of another length is refused (with a log line), never taken as 0 or cut.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "libs/xml/DocObj.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/HeaderForm.h"

namespace ptaf {

inline constexpr int kMaxBottleRecords = 36;
inline constexpr std::size_t kXmlConPathMax = 259;
inline constexpr std::size_t kDisplayVersionMax = 63;
// The lines of an older PortalkAF settings file.
inline constexpr std::size_t kOldIniLines = 104;

// The bits of CheckConsistency.
enum EConsistencyBit : unsigned {
  kTimesMustIncrease = 1,
  kUpcastPressuresMustDecrease = 2,
  kDowncastPressuresMustIncrease = 4,
  kSamePositions = 8,
  kPressureToEnableRange = 16,
  kPressureDecreaseRange = 32,
  kBottomTimeRange = 64,
  kBottomWindowRange = 128,
  kHoldTimeRange = 256,
  kPressureWindowRange = 512,
  kMinimumChangeRange = 1024,
  kFirstBottlePressureRange = 2048,
  // Beyond the older program's: the sampler's positions and the values.
  kTooManyBottles = 4096,
  kPositionOutOfRange = 8192,
  kFireValueNotANumber = 16384,
  // An elapsed time before the arming: the module refuses it and keeps a hole in its table.
  kNegativeTime = 32768,
};

// The range of the closure logic's threshold that a consistency bit names
// (kPressureToEnableRange ... kFirstBottlePressureRange); the check and the
// configuration dialog's logic page hold the thresholds to it.
struct SThresholdRange {
  double low, high;
};
SThresholdRange ThresholdRange(unsigned bit);

struct SBottleData {
  int m_Position = 0;   // 0-based in memory, 1-based in files and reports
  double m_FireAt = 0;  // decibars or minutes, by the closure option

  virtual ~SBottleData() = default;
  virtual LONG WriteXML(TWLXML::COutputNode* node);
  virtual LONG ReadXML(TWLXML::CInputNode* node);
  // "        Sequence# 1: position = 1; fire at pressure 500 [db]."
  void WriteReport(std::ostream& out, int sequenceIndex, int kind) const;
};

// The kinds of bottle of the report.
inline constexpr int kFiresAtPressure = 0;
inline constexpr int kFiresAtTime = 1;
inline constexpr int kFiresWhenStationary = 2;

class CSettings : public TWLXML::IDocObj {
 public:
  // A new object of the type's class with the type's defaults; null for a
  // type outside 0 to 14. The caller owns it.
  static CSettings* Create(int type);

  ~CSettings() override = default;
  LONG ReadXML(TWLXML::CInputNode* node) override = 0;
  LONG WriteXML(TWLXML::COutputNode* node) override = 0;
  virtual bool IsEqualTo(const CSettings& other) const = 0;
  // A new object of the same class and type with every setting copied.
  virtual CSettings* Clone() const;
  // 1 when the lines of an older settings file (exactly 104) were converted, 0 otherwise.
  virtual int ImportOldIni(const std::vector<std::string>& lines) = 0;
  virtual void Report(std::ostream& out) const = 0;

  // The defaults of the type; the type, the setup path and the port stay.
  void SetDefaults();
  // Every member but the type, the maximum and the display version.
  void CopySettings(CSettings& to) const;

  // The inconsistency bits, 0 when the settings are fit for deployment.
  unsigned CheckConsistency() const;
  std::string ConsistencyMessage(unsigned bit) const;
  // -1, 0 or 1 as the version is below, equal to or above 2.1.3; -9999 when
  // either does not read as three numbers.
  static int CompareVersion(const std::string& version);

  const SConfigurationType& Row() const { return ConfigurationTypeOf(m_ConfigurationType); }

  const int m_ConfigurationType;
  const int m_MaxBottles;
  std::string m_SetupFilePath;
  int m_ComPort = 0;
  std::string m_XMLConPath;
  int m_FirmwareVersion = 1;
  int m_NumberOfBottles = 0;
  std::array<SBottleData, kMaxBottleRecords> m_Bottles;
  int m_RealTimeBaudRate = 9600;
  int m_BaudRate = 9600;
  int m_UploadBaudRate = 9600;
  int m_DataBits = 8;
  int m_Parity = 'N';
  int m_BatteryType = 2;
  int m_UploadOption = 0;
  int m_UploadFormat = 0;
  int m_UploadBlockSize = 0;
  int m_HeaderOptionCTD = 0;
  int m_HeaderOptionFM = 0;
  int m_BottleClosureOption = 1;
  double m_TimeToHoldInPressureWindow = 10;
  double m_PressureWindowSize = 10;
  double m_MinimumChangeBetweenBottles = 10;
  double m_EnablePressureForFirstBottle = 500;
  int m_BottomBottleEnabled = 0;
  double m_PressureToEnableBottomBottle = 500;
  double m_PressureDecreaseToDetermineUpcast = 10;
  double m_StationaryTimeOnBottom = 5;
  double m_BottomPressureWindow = 10;
  SHeaderForm m_HeaderForm;
  std::string m_DisplayVersion;

 protected:
  explicit CSettings(int type);

  // The element groups of the program setup file: 0 or the general failure.
  LONG WriteBottles(TWLXML::COutputNode* node) const;
  LONG ReadBottles(TWLXML::CInputNode* node);
  LONG WriteBottleClosureLogic(TWLXML::COutputNode* node) const;
  LONG ReadBottleClosureLogic(TWLXML::CInputNode* node);
  LONG WriteUploadSettings(TWLXML::COutputNode* node, bool ctdOptions, bool samplerOption, bool uploadOption) const;
  LONG WriteUploadFormat(TWLXML::COutputNode* node) const;
  LONG WriteBatteryType(TWLXML::COutputNode* node) const;
  LONG ReadBatteryType(TWLXML::CInputNode* node);
  LONG WriteInstrumentConfiguration(TWLXML::COutputNode* node) const;
  LONG ReadInstrumentConfiguration(TWLXML::CInputNode* node);
  // BaudRate (and the others) and the parity comment before Parity.
  LONG WriteParity(TWLXML::COutputNode* node) const;
  // The header form by the file's version: not read before 2.1.3, logged
  // and not read when the version is unreadable; its failure fails.
  LONG ReadHeaderFormByVersion(TWLXML::CInputNode* node);
  // The upload block of the file: UploadOption (when asked), HeaderOptionCTD
  // and UploadBlockSize (when asked; a missing HeaderOptionCTD is 2 when
  // `missingHeaderIsNone`), HeaderOptionFM (when asked), the header form.
  LONG ReadUploadBlock(TWLXML::CInputNode* node, bool uploadOption, bool ctdOptions, bool samplerOption,
                       bool missingHeaderIsNone);

  // The report pieces.
  void ReportSerialSettings(std::ostream& out, bool uploadBaud, bool realTimeBaud, bool dataBits, bool parity) const;
  void ReportBottleClosureLogic(std::ostream& out) const;
  void ReportUploadSettings(std::ostream& out, bool ctdOptions, bool samplerOption, bool uploadOption) const;
  void ReportUploadFormat(std::ostream& out) const;
  void ReportBatteryType(std::ostream& out) const;
  void ReportFirmwareVersion(std::ostream& out) const;
  void ReportBottles(std::ostream& out) const;

  // The comparison pieces.
  bool IsEqualCtdSettings(const CSettings& other) const;
  bool IsEqualCtdSettingsWithFormat(const CSettings& other) const;
  bool IsEqualCtdSettingsWithUploadBaud(const CSettings& other) const;
  bool IsEqualCtdSettingsWithFirmware(const CSettings& other) const;
  bool IsEqualBottleSettings(const CSettings& other) const;
  // The upcast's closure values: the bottom bottle, its pressure and the
  // pressure decrease, and with the bottom bottle its time and window.
  bool IsEqualUpcastLogic(const CSettings& other) const;

  // The conversion pieces: false when a choice they must make has no flag
  // set or a number does not read as one.
  bool ImportOldSerialSettings(const std::vector<std::string>& lines, bool uploadBaud, bool realTimeBaud,
                               bool dataBits, bool parity);
  bool ImportOldUploadSettings(const std::vector<std::string>& lines, bool ctdOptions, bool samplerOption,
                               bool uploadOption);
  bool ImportOldBatteryType(const std::vector<std::string>& lines);
  bool ImportOldBottleClosureLogic(const std::vector<std::string>& lines);
  bool ImportOldBottles(const std::vector<std::string>& lines);
  void ImportOldFirmwareVersion(const std::vector<std::string>& lines);

  // Whether the type's bottle i fires when stationary (not by its value).
  bool FiresWhenStationary(int index) const;
  int Bottles() const;  // the number of bottles, within the records
};

// The readers of an older settings file's values.
bool OldIniFlag(const std::string& text);
// The value with blanks, double quotes and line ends trimmed from both ends:
// an empty text is 0, anything else must be a whole number.
bool OldIniInt(const std::string& text, int* value);
bool OldIniDouble(const std::string& text, double* value);
// A flag written as "#TRUE#" or "#FALSE#", or as a number (1 or 0).
bool OldIniBoolean(const std::string& text, int* value);

// The numbers of a program setup file, read strictly: false (and the read
// fails) when the element is missing or its text is not a number; a text
// that is not one is logged.
LONG ReadIntElement(TWLXML::CInputNode* node, const char* name, int* value);
LONG ReadDoubleElement(TWLXML::CInputNode* node, const char* name, double* value);
// The report's texts of the header options.
const char* HeaderOptionText(int option);
// Doubles compare exactly; two NaN read from a file are the same value.
bool SameValue(double a, double b);

}  // namespace ptaf
