/*
 * Reads a command-set file once, from start to end, to find out which set fits, without building
 * any commands. Each reader is both the character source and the event handler of the quick
 * parser: Read feeds it, and the start and end handlers collect facts about the current set. When
 * a set's end tag arrives, its facts are kept or dropped. Failures inside a parse travel as
 * exceptions, and the two static PreProcessCommandFile methods turn them into a return value of 0.
 */
#include "terminal/link/CommandSetChoice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/os/DebugOutput.h"
#include "platform/os/SystemError.h"
#include "platform/utility/QDParser.h"
#include "terminal/link/CompareFirmwareVersion.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

constexpr long kRootLimit = 1000;

void LogLine(const CString& text, int level) { CDiagnostics::Log(text, level); }

// The exception's message, at most `size` - 1 characters.
std::string MessageOf(const TWUtility::CQDExceptionBase* e, unsigned size) {
  // Filled with zeros, so the text is terminated even if nothing is written to it.
  std::vector<char> buffer(size, '\0');
  e->GetErrorMessage(buffer.data(), size);
  return buffer.data();
}

// Attribute values are read up to 259 characters, as the file format has them.
std::string AttributeValue(const TWUtility::CXMLAttribute& attribute) { return attribute.GetValue().substr(0, 259); }

}  // namespace

void SCommandSetSummary::Clear() {
  m_bAccepted = m_nCommands = m_bIdentifier = m_bFirmware = m_bVersion = m_bVersionMatch = m_bFirmwareMatch = 0;
  m_strTitle.Empty();
  m_strVersion.Empty();
  m_strFirmware.Empty();
}

bool SCommandSetSummary::operator==(const SCommandSetSummary& o) const {
  return m_bAccepted == o.m_bAccepted && m_nCommands == o.m_nCommands && m_bIdentifier == o.m_bIdentifier &&
         m_bFirmware == o.m_bFirmware && m_bVersion == o.m_bVersion && m_bVersionMatch == o.m_bVersionMatch &&
         m_bFirmwareMatch == o.m_bFirmwareMatch && m_strTitle == o.m_strTitle && m_strVersion == o.m_strVersion &&
         m_strFirmware == o.m_strFirmware;
}

void SPreProcessParams::Initialize() {
  m_FirmwareMatch.Clear();
  m_VersionMatch.Clear();
  m_LastSet.Clear();
}

// --- the file as the parser's source -------------------------------------

bool CCommandFileSource::Open(const char* path) {
  // Closes a file still open from an earlier call, whose handle would otherwise be lost.
  Close();
  // Binary mode leaves the line ends as they are in the file; Read converts them.
  m_pFile = std::fopen(path, "rb");
  m_nCharacters = 0;
  return m_pFile != nullptr;
}

void CCommandFileSource::Close() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
  m_pFile = nullptr;
}

int CCommandFileSource::Read() {
  ++m_nCharacters;
  // Calls 1 to 1000 pass; call 1001 throws unless the root has been seen. A CR LF pair counts as
  // one call.
  if (m_nCharacters > kRootLimit && !RootSeen()) FailParse(m_szLimitMessage);
  if (m_pFile == nullptr) return -1;
  // An int, so that the byte 0xFF stays distinct from EOF.
  int c = std::fgetc(m_pFile);
  if (c == '\r') {
    // "A", CR, LF, "B" is read as "A", LF, "B". After a lone CR the next character is pushed back,
    // so "A", CR, "B" comes through unchanged.
    const int next = std::fgetc(m_pFile);
    if (next == '\n') c = '\n';
    else if (next != EOF) std::ungetc(next, m_pFile);
  }
  if (c == EOF) {
    // After this, further calls find no file and return -1 again.
    Close();
    return -1;
  }
  return c;
}

// --- shared failures -----------------------------------------------------

void FailParse(const char* message) { throw new TWUtility::CQDParserException(message); }

void CCommandFileReader::start_TWLInstrumentCommandFile(CXMLAttributeList&) {
  if (Level() == 1) ++m_nRootElements;
}

void CCommandFileReader::end_TWLInstrumentCommandFile() {
  // Start and end both add to the count, so it is not the number of roots; it is tested only
  // against zero.
  if (Level() == 1) ++m_nRootElements;
}

// An unknown tag is logged and parsing goes on, whereas a mismatched or surplus end tag ends it.
void CCommandFileReader::OnStartTagNotSupported(CXMLAttributeList&) {
  CString line;
  line.Format("WARNING: tag not expected in command file: <%s>", m_tagStack.back().c_str());
  LogLine(line, CDiagnostics::LOG_WARNINGS);
}

void CCommandFileReader::OnTagMisMatch(const std::string& found, const std::string& expected) {
  char message[512];
  // Tag names come from the file and can be long; snprintf cuts the message at 511 characters.
  std::snprintf(message, sizeof message, "Parse error: Found tag </%s> - expected tag </%s>.", found.c_str(),
                expected.c_str());
  FailParse(message);
}

void CCommandFileReader::OnStackEmptyError(const std::string&) { FailParse("End tag found with empty stack."); }

// --- choice by the firmware version an instrument reported -----------------

CParseFirmwareVersion::CParseFirmwareVersion(const char* path, const char* firmware)
    : m_strPath(path),
      m_strFirmware(firmware) {}

// The title is kept from the start tag because the firmware versions that may match come later,
// inside the set.
void CParseFirmwareVersion::start_TWLInstrumentCommandSet(CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i) {
    if (attributes.GetAt(i)->GetName() == "Title") {
      m_strTitle = AttributeValue(*attributes.GetAt(i));
      break;
    }
  }
}

void CParseFirmwareVersion::end_TWLInstrumentCommandSet() {
  ++m_nCommandSets;
  // Otherwise a following set without a Title would take over this one.
  m_strTitle.Empty();
}

void CParseFirmwareVersion::end_InstrumentIdentifier() { m_bIdentifier = 1; }

void CParseFirmwareVersion::end_FirmwareVersion() {
  // The text is compared as it stands, without the trimming that CParseBeforeLoading applies.
  // Versions of all sets go into one list, from which the newest is chosen if none matches
  // exactly.
  if (m_strText.empty()) return;
  m_versions.push_back(m_strText);
  m_bFirmware = 1;
  if (m_strText == m_strFirmware.str()) {
    m_bExact = 1;
    m_strMatchingTitle = m_strTitle;
  }
}

int CParseFirmwareVersion::PreProcessCommandFile(const char* path, const char* firmware, int& found, int& exact,
                                                 CString& newest, CString& title) {
  // Outputs are reset first, so an early return leaves no values from a previous call.
  found = 0;
  exact = 0;
  newest.Empty();
  title.Empty();
  try {
    // A local object whose destructor closes the file, also on the early returns and on
    // exceptions.
    CParseFirmwareVersion reader(path, firmware);
    if (!reader.Open(path)) {
      CString line;
      line.Format("CParseFirmwareVersion - failed to open %s for reading.", path);
      CDiagnostics::LogError(line, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
      return 0;
    }
    try {
      // The same object is passed twice, as the event handler and as the source.
      TWUtility::CQDParser::Parse(&reader, &reader);
    } catch (TWUtility::CQDExceptionBase* e) {
      // The parser's exceptions are thrown as pointers, so the handler has to release them.
      e->Delete();
      return 0;
    }
    reader.Close();
    // The checks form a chain, so just the first missing element is logged.
    const char* missing = nullptr;
    if (reader.m_nRootElements == 0) missing = "<TWLInstrumentCommandFile> tag not found.";
    else if (!reader.m_bIdentifier) missing = "<InstrumentIdentifier> tag not found.";
    else if (reader.m_nCommandSets == 0) missing = "<InstrumentCommandSet> tag not found.";
    else if (!reader.m_bFirmware) missing = "<FirmwareVersion> tag not found.";
    if (missing != nullptr) {
      LogLine(missing, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    found = 1;
    exact = reader.m_bExact;
    // An exact match needs no newest version, so newest stays empty and the list is not sorted.
    if (exact) {
      title = reader.m_strMatchingTitle;
      return 1;
    }
    if (reader.m_versions.empty()) {
      CString line;
      line.Format("No firmware versions found in %s.", path);
      LogLine(line, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // Reversed before a stable sort, so that of versions that compare equal
    // the one listed first in the file ends up last, as the newest.
    std::vector<std::string> sorted(reader.m_versions.rbegin(), reader.m_versions.rend());
    // If the file lists X, Y, Z, with X and Z comparing equal and Y lower, the reversed list Z, Y,
    // X is sorted to Y, Z, X, and X is taken.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
      return CCompareFirmwareVersion(a.c_str()) < CCompareFirmwareVersion(b.c_str());
    });
    OutputDebugString("Dumping the sorted vector of firmware versions:\n");
    for (const std::string& version : sorted) OutputDebugString((version + "\n").c_str());
    OutputDebugString("End of dump.\n");
    newest = sorted.back();
    return 1;
  } catch (const std::bad_alloc&) {
    // found may already be 1 when memory runs out during the sort, so the return value has to be
    // checked first.
    CString line;
    line.Format("Failed to allocate memory for parsing the command file, '%s'.", path);
    LogLine(line, CDiagnostics::LOG_ERRORS);
    return 0;
  } catch (...) {
    return 0;
  }
}

// --- choice for a load with a parameter record ------------------------------

CParseBeforeLoading::CParseBeforeLoading(const SCommandFileParams& params, SPreProcessParams& result)
    : m_result(result),
      m_params(params) {}

void CParseBeforeLoading::start_TWLInstrumentCommandSet(CXMLAttributeList& attributes) {
  // Nothing from the previous set, accepted or not, may carry over into this one.
  m_current.Clear();
  for (int i = 0; i < attributes.Size(); ++i) {
    const TWUtility::CXMLAttribute& attribute = *attributes.GetAt(i);
    if (attribute.GetName() == "Title") {
      m_current.m_strTitle = AttributeValue(attribute);
    } else if (attribute.GetName() == "Version") {
      const std::string version = TrimWhiteSpace(AttributeValue(attribute));
      // A blank Version counts as none. An empty wanted version therefore matches no set.
      if (version.empty()) continue;
      m_current.m_strVersion = version;
      m_current.m_bVersion = 1;
      m_current.m_bVersionMatch = version == m_params.m_szCommandSetVersion ? 1 : 0;
    }
  }
}

void CParseBeforeLoading::end_InstrumentIdentifier() {
  // A misplaced identifier ends the whole parse, while a misplaced firmware version or command
  // string is merely ignored.
  if (!VerifyStackEntry("TWLInstrumentCommandSet", 2)) FailParse("Misplaced <InstrumentIdentifier>.");
  m_current.m_bIdentifier = 1;
}

void CParseBeforeLoading::end_FirmwareVersion() {
  const std::string version = TrimWhiteSpace(m_strText);
  if (version.empty() || !VerifyStackEntry("InstrumentIdentifier", 2)) return;
  m_current.m_bFirmware = 1;
  m_current.m_strFirmware = version;
  // The match flag is not taken back by later versions. If 1.0 is wanted and the set lists 1.0 and
  // then 2.0, m_strFirmware ends as 2.0 with the flag still 1.
  if (version == m_params.m_szFirmwareVersion) m_current.m_bFirmwareMatch = 1;
}

void CParseBeforeLoading::end_CommandString() {
  if (TrimWhiteSpace(m_strText).empty()) return;
  // A command counts when it sits in an InstrumentCommand within a CommandGroup of the set, and
  // its text is not blank.
  if (VerifyStackEntry("InstrumentCommand", 2) && VerifyStackEntry("CommandGroup", 3) &&
      VerifyStackEntry("TWLInstrumentCommandSet", 4))
    ++m_current.m_nCommands;
}

void CParseBeforeLoading::end_TWLInstrumentCommandSet() {
  // A set is usable with an identifier, at least one command, and either a Version or a firmware
  // version.
  const bool accepted =
      m_current.m_bIdentifier && (m_current.m_bVersion || m_current.m_bFirmware) && m_current.m_nCommands > 0;
  if (!accepted) return;
  m_current.m_bAccepted = 1;
  // Copied by value, as m_current is cleared for the next set. Later sets overwrite earlier ones:
  // with three accepted sets, of which the first two list the wanted firmware, m_FirmwareMatch is
  // the second and m_LastSet the third.
  m_result.m_LastSet = m_current;
  if (m_current.m_bFirmwareMatch) m_result.m_FirmwareMatch = m_current;
  if (m_current.m_bVersionMatch) m_result.m_VersionMatch = m_current;
}

int CParseBeforeLoading::PreProcessCommandFile(const SCommandFileParams& params, SPreProcessParams& result) {
  try {
    CParseBeforeLoading reader(params, result);
    // Runs before the file is opened, so a failed open leaves empty summaries. After a parse
    // error, result may still hold the sets accepted up to that point.
    result.Initialize();
    if (!reader.Open(params.m_szFullPath)) {
      CString line;
      line.Format("CParseBeforeLoading - failed to open %s for reading.", params.m_szFullPath);
      CDiagnostics::LogError(line, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
      return 0;
    }
    try {
      TWUtility::CQDParser::Parse(&reader, &reader);
    } catch (TWUtility::CQDExceptionBase* e) {
      // The message has to be copied out before Delete releases the exception.
      const std::string message = MessageOf(e, 260);
      e->Delete();
      CString line;
      line.Format("Error in command file '%s' - %s'.", params.m_szFileName, message.c_str());
      LogLine(line, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // Also reached when no set was accepted; m_LastSet.m_bAccepted is then 0.
    return 1;
  } catch (const std::bad_alloc&) {
    CString line;
    line.Format("Failed to allocate memory for parsing the command file, '%s'.", params.m_szFullPath);
    LogLine(line, CDiagnostics::LOG_ERRORS);
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace TWTerminal
