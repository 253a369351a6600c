/*
 * Turns the element events of one stream into a field table and the current scan's values. Each
 * start clears the held text, SetElementText fills it and EndElement uses it, so an element's
 * calls must come in that order. Three flags hold the place in the stream: in the settings, in a
 * field definition or in a scan. Settings fill the table and set the ready flag; scans store
 * values only in fields that the table defines.
 */
#include "castview/rem/ProcessedDataParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "castview/displays/SelCalcData.h"

namespace CVRem {

namespace {

// The longest element text kept, as the sender's records never need more.
constexpr std::size_t kMaxElementText = 1023;

// atoi without its undefined overflow: a number beyond int is clamped.
int ToInt(const char* text) {
  errno = 0;
  // Text that does not begin with a number gives 0, and 9999999999 gives INT_MAX.
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool BeginsWithField(const std::string& text) { return text.size() >= 5 && strncasecmp(text.c_str(), "Field", 5) == 0; }

bool IsFieldNumber(int number) { return number >= 0 && number < kMaxProcessedFields; }

}  // namespace

void CProcessedDataParser::ResetFields() {
  m_dSecondsBetweenUpdates = 0.0;
  m_bSecondsSeen = 0;
  m_bCalcIDSeen = m_bUnitIDSeen = m_bOrdinalSeen = m_bTagSeen = m_bDigitsSeen = 0;
  m_nFieldNumber = 0;
  m_bReady = false;
  m_nDefinitionCount = 0;
  for (CProcessedDataField& field : m_fields) {
    field.m_dValue = kMissingValue;
    field.m_bDefined = 0;
    field.m_bHasValue = 0;
  }
}

// Clears the place, the table and the ready flag without telling the listener, which hears of the
// new stream only when its settings element starts.
void CProcessedDataParser::Reset(unsigned stream) {
  m_bInSettings = m_bInFieldDefinition = m_bInScan = 0;
  m_nScanIndex = m_nPreviousScanIndex = 0;
  m_strElementText.clear();
  ResetFields();
  m_nStream = stream;
}

void CProcessedDataParser::AbandonElement() {
  m_strElementText.clear();
  m_bInScan = 0;
  m_bInFieldDefinition = 0;
  // A settings document that broke off never became ready (its start made
  // the parser not ready), so its scans stay dropped until a whole one comes.
  m_bInSettings = 0;
}

void CProcessedDataParser::StartElement(const std::string& name, const TWUtility::CXMLAttributeList& attributes) {
  m_strElementText.clear();
  if (!m_bInScan && name == "Scan") {
    const TWUtility::CXMLAttribute* index = attributes.GetAt(0);
    // The attribute is looked at only once the size is known to be 1; a Scan without exactly one
    // "index" does not begin a scan.
    if (attributes.Size() == 1 && index->GetName() == "index") {
      m_nPreviousScanIndex = m_nScanIndex;
      m_nScanIndex = ToInt(index->GetValue().c_str());
      m_bInScan = 1;
      // Only the flag is cleared. m_dValue keeps its earlier number, so m_bHasValue must be asked
      // whether this scan carried the field.
      for (CProcessedDataField& field : m_fields) field.m_bHasValue = 0;
      return;
    }
  }
  if (m_bInSettings) {
    if (!m_bInFieldDefinition && name == "FieldDefinition") {
      m_bCalcIDSeen = m_bUnitIDSeen = m_bOrdinalSeen = m_bTagSeen = m_bDigitsSeen = 0;
      m_nFieldNumber = 0;
      m_bInFieldDefinition = 1;
    }
    return;
  }
  if (name == "TWL_ConvertedDataSettings") {
    m_bInSettings = 1;
    // Ready goes false here and returns only at the end of a whole document, so a half-built table
    // does not count as complete.
    ResetFields();
    if (m_pListener) m_pListener->OnSettingsBegin();
  }
}

void CProcessedDataParser::SetElementText(const std::string& text) {
  // Replaces the held text rather than adding to it, so an element's text must come in one call.
  // Of 2000 characters the first 1023 are kept.
  m_strElementText.assign(text, 0, kMaxElementText);
}

void CProcessedDataParser::EndElement(const std::string& name, int& scanComplete) {
  if (m_bInScan) {
    if (name == "Scan") {
      m_bInScan = 0;
      // Set whether or not settings have been read, so the caller has to check for readiness
      // itself.
      scanComplete = 1;
    } else if (name.size() >= 6 && BeginsWithField(name)) {
      // "Field7" gives 7. Numbers 0 to 14 fit the table, and a value for an undefined field is
      // dropped.
      const int number = ToInt(name.c_str() + 5);
      if (IsFieldNumber(number) && m_fields[number].m_bDefined) {
        m_fields[number].m_dValue = std::atof(m_strElementText.c_str());
        m_fields[number].m_bHasValue = 1;
      }
    }
    return;
  }
  if (!m_bInSettings) return;
  if (m_bInFieldDefinition) {
    if (name == "FieldDefinition") {
      m_bInFieldDefinition = 0;
      // The five parts may come in any order, but all must be there. With a tag such as "Field20"
      // the number is out of range, and the definition is neither stored nor counted.
      if (m_bCalcIDSeen && m_bUnitIDSeen && m_bOrdinalSeen && m_bTagSeen && m_bDigitsSeen &&
          IsFieldNumber(m_nFieldNumber)) {
        CProcessedDataField& field = m_fields[m_nFieldNumber];
        field.m_bDefined = 1;
        field.m_bHasValue = 0;
        field.m_nCalcID = m_nCalcID;
        field.m_nUnitID = m_nUnitID;
        field.m_nOrdinal = m_nOrdinal;
        // Castview's own bound: a number from the network never sizes a field.
        field.m_nDigits = CV2004::DecimalDigitsFromSetup(m_nDigits, nullptr);
        ++m_nDefinitionCount;
      }
      return;
    }
    if (!m_strElementText.empty()) {
      const char* text = m_strElementText.c_str();
      if (name == "CalcID") {
        m_bCalcIDSeen = 1;
        m_nCalcID = ToInt(text);
      } else if (name == "UnitID") {
        m_bUnitIDSeen = 1;
        m_nUnitID = ToInt(text);
      } else if (name == "Ordinal") {
        m_bOrdinalSeen = 1;
        m_nOrdinal = ToInt(text);
      } else if (name == "Digits") {
        m_bDigitsSeen = 1;
        m_nDigits = ToInt(text);
      } else if (name == "Tag") {
        if (m_strElementText.size() > 5 && BeginsWithField(m_strElementText) && text[5] >= '0' && text[5] <= '9') {
          m_nFieldNumber = ToInt(text + 5);
          m_bTagSeen = 1;
        }
      }
      // Units and FullName come from the calculation library instead.
      m_strElementText.clear();
      return;
    }
  }
  if (name == "SecondsBetweenUpdates") {
    if (!m_strElementText.empty()) {
      m_dSecondsBetweenUpdates = std::atof(m_strElementText.c_str());
      m_bSecondsSeen = 1;
    }
  } else if (name == "TWL_ConvertedDataSettings") {
    m_bInSettings = 0;
    m_bInFieldDefinition = 0;
    // The update interval is required, while a document with no definitions is accepted. Ready is
    // set before the call, so the listener already finds the parser ready.
    if (m_bSecondsSeen && m_nDefinitionCount >= 0 && m_nDefinitionCount <= kMaxProcessedFields) {
      m_bReady = true;
      if (m_pListener) m_pListener->OnSettingsReady();
    }
  }
}

}  // namespace CVRem
