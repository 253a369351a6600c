/*
 * Fits the shared character machine to this program: the constructor passes it the dialect,
 * BeginParsing the parameter record, and the two overrides turn its failures into fields of that
 * record or log entries. The parsing itself is done in the base class.
 */
#include "terminals/autofire/XMLParser.h"

#include <cstdio>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr TWTerminal::SReplyParserDialect kDialect = {
    "CXMLParser",
    1,
    "Software failure - node pointer should be 0.",
    "Bad pointer in Initialize72UploadNode - parser cannot continue.",
    "Failed to parse out <envelope><bytereq>.",
    "Unexpected error processing first char of TWL72 Upload file.",
    false,
};

}  // namespace

CXMLTag::CXMLTag(const char* name, int resultCode, CXMLSmartNode* handler) {
  // A null name becomes empty; a long one is cut to the buffer and stays terminated.
  std::snprintf(m_szTag, sizeof m_szTag, "%s", name ? name : "");
  m_nResultCode = resultCode;
  m_pSmartNode = handler;
}

void CCommandProcessorParams::Cleanup() {
  // Saved around the base Cleanup, so a flag of 1 is still 1 for the next command until a caller
  // changes it.
  const int upload72 = m_bUpload72Block;
  CXMLSmartNode* node = m_pUpload72Node;
  TWTerminal::CCommandProcessorParams::Cleanup();
  m_bUpload72Block = upload72;
  m_pUpload72Node = node;
}

CXMLParser::CXMLParser() : CReplyParserMachine(kDialect) {}

CXMLParser::~CXMLParser() { OutputDebugString("CXMLParser::~CXMLParser()\n"); }

int CXMLParser::BeginParsing(CCommandProcessorParams& params) {
  OutputDebugString("CXMLParser::BeginParsing starting.\n");
  CReplyParserMachine::BeginParsing(params);
  OutputDebugString("CXMLParser::BeginParsing all done.\n");
  return 1;
}

void CXMLParser::OnParseError(const std::string& message, bool /*withCharacter*/) {
  TWTerminal::CCommandProcessorParams* params = Params();
  // Without a record the message has no place to go but the log.
  if (!params) {
    CDiagnostics::Log(message.c_str(), CDiagnostics::LOG_INFORMATION);
    return;
  }
  std::snprintf(params->m_szErrorText, sizeof params->m_szErrorText, "%s", message.c_str());
}

void CXMLParser::OnOutOfMemory() {
  TWTerminal::CCommandProcessorParams* params = Params();
  if (!params) return;
  // Tells memory failure apart in the record, beside the parser's own result.
  params->m_nResult = 2;
  CDiagnostics::Log("System is low on memory.", CDiagnostics::LOG_ERRORS);
}

}  // namespace ptaf
