#pragma once
// The converted-data parser: follows the quick parser's events of one
// converted-data stream (the settings document "TWL_ConvertedDataSettings"
// with its field definitions, then one "Scan" per scan) and keeps the field
// table and the current scan's values. Used on one quick-parser thread only;
// `IsReady` and the stream it belongs to may be read from any thread.
//
// Each connection's stream starts afresh (`Reset`): a connection lost inside
// a scan must not make the next connection's settings document part of that
// scan, nor may the last connection's ready flag stand for this one's.
#include <atomic>
#include <string>

#include "platform/utility/XMLAttributeList.h"

namespace CVRem {

// Fields a stream may define; the rest are dropped.
inline constexpr int kMaxProcessedFields = 15;
// The value of a field that the current scan did not carry.
inline constexpr double kMissingValue = -33300000.0;

struct CProcessedDataField {
  virtual ~CProcessedDataField() = default;
  double m_dValue = kMissingValue;
  int m_bDefined = 0;
  int m_bHasValue = 0;
  int m_nCalcID = -1;
  int m_nUnitID = 0;
  int m_nOrdinal = 0;
  int m_nDigits = 0;
};

// Told at the two ends of a settings document, on the parser's thread.
class CProcessedDataParserListener {
 public:
  virtual ~CProcessedDataParserListener() = default;
  // A settings document begins: the variables known so far are void.
  virtual void OnSettingsBegin() = 0;
  // A complete settings document ended; the parser is ready.
  virtual void OnSettingsReady() = 0;
};

class CProcessedDataParser {
 public:
  explicit CProcessedDataParser(CProcessedDataParserListener* listener = nullptr) : m_pListener(listener) {}
  virtual ~CProcessedDataParser() = default;
  CProcessedDataParser(const CProcessedDataParser&) = delete;
  CProcessedDataParser& operator=(const CProcessedDataParser&) = delete;

  void StartElement(const std::string& name, const TWUtility::CXMLAttributeList& attributes);
  // `scanComplete` is set when a Scan element ended.
  void EndElement(const std::string& name, int& scanComplete);
  void SetElementText(const std::string& text);

  // A new stream (`stream` numbers it): nothing of the one before counts.
  void Reset(unsigned stream);
  // The stream broke off inside an element (it did not parse): what was
  // begun is dropped, what was complete stays.
  void AbandonElement();

  bool IsReady() const { return m_bReady.load(); }
  // Ready with the settings of this stream.
  bool IsReadyFor(unsigned stream) const { return m_bReady.load() && m_nStream.load() == stream; }
  unsigned GetStream() const { return m_nStream.load(); }
  const CProcessedDataField& GetField(int index) const { return m_fields[index]; }
  // Read by the display windows on the user-interface thread.
  double GetSecondsBetweenUpdates() const { return m_dSecondsBetweenUpdates.load(); }
  int GetDefinitionCount() const { return m_nDefinitionCount; }
  int GetScanIndex() const { return m_nScanIndex; }

 private:
  void ResetFields();

  CProcessedDataParserListener* m_pListener;
  std::atomic<bool> m_bReady{false};
  std::atomic<unsigned> m_nStream{0};
  int m_bInSettings = 0;
  int m_bInFieldDefinition = 0;
  int m_bInScan = 0;
  int m_nScanIndex = 0;
  int m_nPreviousScanIndex = 0;
  int m_bCalcIDSeen = 0, m_nCalcID = 0;
  int m_bUnitIDSeen = 0, m_nUnitID = 0;
  int m_bOrdinalSeen = 0, m_nOrdinal = 0;
  int m_bTagSeen = 0, m_nFieldNumber = 0;
  int m_bDigitsSeen = 0, m_nDigits = 0;
  std::string m_strElementText;
  CProcessedDataField m_fields[kMaxProcessedFields];
  std::atomic<double> m_dSecondsBetweenUpdates{0.0};
  int m_bSecondsSeen = 0;
  int m_nDefinitionCount = 0;
};

}  // namespace CVRem
