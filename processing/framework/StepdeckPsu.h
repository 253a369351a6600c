#pragma once
// The program setup of a module: the file setup every module shares, and the
// module's own data setup in a derived class.
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "platform/calc/Calc.h"
#include "platform/calc/StaticData.h"
#include "platform/mfc/Exception.h"
#include "platform/utility/EditHelpers.h"
#include "processing/framework/ExStringArray.h"

class CArchive;

// A key of a setup file: the child element `key` with its "value", kept in
// `value` only when it could be read; a key that could not is reported to
// the read's error collector.
void ReadSetupValue(TWLXML::CInputNode* node, const char* key, std::string& value);
void ReadSetupValue(TWLXML::CInputNode* node, const char* key, int& value);
void ReadSetupValue(TWLXML::CInputNode* node, const char* key, double& value);
// The same for a number that must keep the rule its page and library keep:
// a value the rule refuses is reported as a bad key and `value` is left as
// it was, so that no setup file brings in what the page would refuse.
void ReadSetupValue(TWLXML::CInputNode* node, const char* key, int& value, const TWUtility::SValueRule& rule);
void ReadSetupValue(TWLXML::CInputNode* node, const char* key, double& value, const TWUtility::SValueRule& rule);
// A number of an older binary setup file by its rule: `read` when the rule
// takes it, else `value` as it was.
template <class T>
void TakeSetupValue(T read, T& value, const TWUtility::SValueRule& rule) {
  if (rule.Accepts(static_cast<double>(read))) value = read;
}

// The values of `count` child elements `item` (attribute "index" 0 upward)
// of `node`, each in its attribute "value"; the first failure's result, and
// `values` as it was then.
LONG ReadIndexedValues(TWLXML::CInputNode* node, const char* item, int count, std::vector<int>& values);
LONG ReadIndexedValues(TWLXML::CInputNode* node, const char* item, int count, std::vector<double>& values);

// The variable list `name` (reported as a bad key of level 3 when it
// cannot be read, `list` then as it was) and the calculation settings of a
// setup that keeps them as "MiscellaneousDataForCalculations": the list is
// read while the library holds default settings, as the variables take their
// parameters from it; without the settings element `settings` becomes what
// the variables left in the library. The library holds `settings` afterwards.
void ReadCalcArrayAndSettings(TWLXML::CInputNode* node, const char* name, CCalcArray& list,
                              CalcCTD::SCalcStaticData& settings);

// A variable list with one selection flag per variable: "CalcArray", then
// (for a list that is not empty) "SelectArray" of "ArrayItem"s. Reading
// reports its problems to the collector and changes both only when the list
// was read; flags that are not there are 1.
void ReadSelectedCalcArrayXML(TWLXML::CInputNode* node, CCalcArray& list, std::vector<int>& select);
LONG WriteSelectedCalcArrayXML(TWLXML::COutputNode* node, const CCalcArray& list, const std::vector<int>& select);
// The same in an older binary setup file: the list, then one int flag per variable.
void ReadSelectedCalcArrayArchive(CArchive& archive, CCalcArray& list, std::vector<int>& select);

class CStepdeckPsu : public CObject, public TWLXML::IDocObj {
 public:
  CStepdeckPsu() = default;
  // A setup that goes away takes the process's XML error collector with it.
  ~CStepdeckPsu() override;
  CStepdeckPsu(const CStepdeckPsu&) = default;
  CStepdeckPsu& operator=(const CStepdeckPsu&) = default;

  // The older binary setup file (loading only): the version (1), the display
  // name, the file setup, then the module's fields (SerializeData). Raises the
  // archive's exceptions: badSchema for a layout of an older release,
  // endOfFile for a short or damaged file.
  virtual void Serialize(CArchive& archive);
  virtual void SerializeData(CArchive& archive) { (void)archive; }

  // The .psa record: the file setup keys, then the module's keys. ReadXML
  // reports each key it cannot take to the error collector and returns the
  // collector's summary.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The module's own keys: reports into CXMLErrorHandler::Get().
  virtual void ReadDataXML(TWLXML::CInputNode* node) { (void)node; }
  virtual LONG WriteDataXML(TWLXML::COutputNode* node) {
    (void)node;
    return 0;
  }

  // The default file setup in the process's current directory, then the data setup.
  virtual void SetDefaults();
  virtual void SetDefaultData() = 0;
  virtual int GetModuleKind() const = 0;
  virtual std::string GetDefaultFileName() const = 0;

  // Equal file setups: everything but the resume index (input names compared with case).
  bool FileSetupEquals(const CStepdeckPsu& other) const;

  // Empties the input list and the output file; resume index 0.
  void ClearInputFiles();
  // `folder` when it is an existing directory, else the current directory,
  // becomes instrument path, input and output directory; the rest is cleared.
  // A module whose file setup holds more extends it.
  virtual void SetDefaultFileSetup(const std::string& folder);
  void ResetFileSetup() { SetDefaultFileSetup(std::string()); }

  // Input directory and file i; empty when the list is empty or i is outside it.
  std::string GetInputFilePath(int i) const;
  // Output directory and the output file (when set) or input file i, without
  // its extension, then the name append.
  std::string GetOutputFilePath(int i) const;
  std::string GetRootElementName() const;
  int GetInputFileCount() const { return static_cast<int>(m_InputFileArray.size()); }

  std::string m_InstrumentPath;
  int m_InstrumentMatch = 0;
  std::string m_InputDir;
  CExStringArray m_InputFileArray;
  std::string m_OutputDir;
  std::string m_NameAppend;
  std::string m_OutputFile;
  int m_LastProcessed = 0;
};
