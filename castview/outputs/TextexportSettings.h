#pragma once
// The settings of the converted-data outputs and of the mark variables: the
// program setup's "TextexportSettings" element, its four records, their
// equality, copying and the settings report.
#include <cstdio>
#include <string>

#include "castview/displays/TextexportData.h"
#include "castview/outputs/KeptSettings.h"

class CCTD;

namespace CV2004 {

// How many variables an output (and the mark file) takes.
inline constexpr int kMaxOutputVariables = 15;
// The longest path a record keeps.
inline constexpr std::size_t kMaxSettingsPath = 259;

// The settings of one converted-data output: its variables, the wanted time
// between output scans, whether it is on and whether it writes XML.
class CTextexportDataEx : public CTextexportData {
 public:
  double m_dSecondsBetweenUpdates = 0.0;
  int m_bEnabled = 0;
  int m_bFormatXML = 0;

  bool operator==(const CTextexportDataEx& other) const;
  bool operator!=(const CTextexportDataEx& other) const { return !(*this == other); }
  int GetMaxVariables() const override { return kMaxOutputVariables; }

  // The settings document "TWL_ConvertedDataSettings" into the file; 1 when
  // written, 0 when the file could not be opened.
  int WriteSettingsXML(const char* path) const;
  // The document's bytes (what every consumer receives).
  std::string MakeSettingsXML() const;

 protected:
  CTextexportDataEx(int listType, const char* enableElement)
      : CTextexportData(listType), m_pszEnableElement(enableElement) {}
  CTextexportDataEx(const CTextexportDataEx&) = default;
  // Copies only when the records differ, so that an unchanged list keeps
  // its calculation objects.
  void AssignFrom(const CTextexportDataEx& other);
  // The enable, "FormatXML" and "SecondsBetweenUpdates" elements.
  void ReadOwnFields(TWLXML::CInputNode* node);
  LONG WriteOwnFields(TWLXML::COutputNode* node) const;

 private:
  const char* m_pszEnableElement;
};

class CSerialPortOutputData : public CTextexportDataEx {
 public:
  CSerialPortOutputData();
  CSerialPortOutputData(const CSerialPortOutputData&) = default;
  CSerialPortOutputData& operator=(const CSerialPortOutputData& other);
  bool operator==(const CSerialPortOutputData& other) const;
  bool operator!=(const CSerialPortOutputData& other) const { return !(*this == other); }
  CTextexportData* Clone() const override { return new CSerialPortOutputData(*this); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  SSerialPortConfig m_SerialPortConfig;
};

class CSharedFileOutputData : public CTextexportDataEx {
 public:
  CSharedFileOutputData();
  CSharedFileOutputData(const CSharedFileOutputData&) = default;
  CSharedFileOutputData& operator=(const CSharedFileOutputData& other);
  bool operator==(const CSharedFileOutputData& other) const;
  bool operator!=(const CSharedFileOutputData& other) const { return !(*this == other); }
  CTextexportData* Clone() const override { return new CSharedFileOutputData(*this); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // Keeps at most 259 characters.
  void SetFilePath(const std::string& path);
  const std::string& GetFilePath() const { return m_strFile; }

 private:
  std::string m_strFile;
};

class CWindowsSocketOutputData : public CTextexportDataEx {
 public:
  CWindowsSocketOutputData();
  CWindowsSocketOutputData(const CWindowsSocketOutputData&) = default;
  CWindowsSocketOutputData& operator=(const CWindowsSocketOutputData& other);
  bool operator==(const CWindowsSocketOutputData& other) const;
  bool operator!=(const CWindowsSocketOutputData& other) const { return !(*this == other); }
  CTextexportData* Clone() const override { return new CWindowsSocketOutputData(*this); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // The raw-data publisher's settings.
  int m_bOutputRawDataToSocket = 0;
  int m_bPublishSettingsForRawData = 0;
  double m_dSecondsBetweenRawDataUpdates = 0.0;
};

class CMarkVariablesOutputData : public CTextexportData {
 public:
  CMarkVariablesOutputData();
  CMarkVariablesOutputData(const CMarkVariablesOutputData&) = default;
  CMarkVariablesOutputData& operator=(const CMarkVariablesOutputData& other);
  CTextexportData* Clone() const override { return new CMarkVariablesOutputData(*this); }
  int GetMaxVariables() const override { return kMaxOutputVariables; }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
};

// The "TextexportSettings" element.
class CTextOutputClientsData : public TWLXML::IDocObj {
 public:
  bool operator==(const CTextOutputClientsData& other) const;
  bool operator!=(const CTextOutputClientsData& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The output settings' part of the settings report.
  void WriteReport(FILE* stream) const;

  CSerialPortOutputData m_SerialOutputData;
  CMarkVariablesOutputData m_MarkVariablesOutputData;
  CWindowsSocketOutputData m_WindowsSocketOutputData;
  CSharedFileOutputData m_SharedFileOutputData;

 private:
  template <class Node>
  LONG Exchange(Node* node);
};

}  // namespace CV2004
