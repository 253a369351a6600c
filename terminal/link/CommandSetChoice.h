#pragma once
// Which command set of a command-set file to load, decided by reading the
// file once with the quick XML parser before anything is built:
// CParseFirmwareVersion for the load after connecting (the reported firmware,
// else the newest the file lists), CParseBeforeLoading for a load asked for
// with an SCommandFileParams record (the sets matching the wanted firmware
// and command-set versions, and the last usable set).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/utility/QDParserDataSource.h"
#include "terminal/link/CommandFileEventHandler.h"
#include "terminal/link/CommandFileParams.h"

namespace TWTerminal {

// What is known of one command set.
struct SCommandSetSummary {
  SCommandSetSummary() { Clear(); }
  void Clear();
  bool operator==(const SCommandSetSummary& other) const;
  bool operator!=(const SCommandSetSummary& other) const { return !(*this == other); }

  int m_bAccepted;
  int m_nCommands;
  int m_bIdentifier;
  int m_bFirmware;
  int m_bVersion;
  int m_bVersionMatch;
  int m_bFirmwareMatch;
  CString m_strTitle;
  // Without white space at both ends.
  CString m_strVersion;
  // The last non-empty firmware version of the set.
  CString m_strFirmware;
};

struct SPreProcessParams {
  SPreProcessParams() { Initialize(); }
  SPreProcessParams(const SPreProcessParams&) = default;
  SPreProcessParams& operator=(const SPreProcessParams&) = default;
  virtual ~SPreProcessParams() = default;
  void Initialize();

  // The last accepted set that lists the wanted firmware version.
  SCommandSetSummary m_FirmwareMatch;
  // The last accepted set whose Version is the wanted command-set version.
  SCommandSetSummary m_VersionMatch;
  // The last accepted set of the file.
  SCommandSetSummary m_LastSet;
};

// A command-set file as the quick parser's source: counts the characters
// and refuses to read on past the first 1000 when the root element has not
// started by then (so a file that is not a command-set file is not read
// whole). Line ends CR LF are read as LF, as a file opened as text.
class CCommandFileSource : public TWUtility::CQDParserDataSource {
 public:
  explicit CCommandFileSource(const char* limitMessage) : m_szLimitMessage(limitMessage) {}
  ~CCommandFileSource() override { Close(); }
  CCommandFileSource(const CCommandFileSource&) = delete;
  CCommandFileSource& operator=(const CCommandFileSource&) = delete;

  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  void ResetCount() { m_nCharacters = 0; }
  int Read() override;
  // Whether the root's start tag has been seen; the limit lifts then.
  virtual bool RootSeen() const = 0;

 private:
  std::FILE* m_pFile = nullptr;
  long m_nCharacters = 0;
  const char* m_szLimitMessage;
};

// What the two choosing readers share: the file as their own source, the
// root elements counted at level 1 (which lifts the reading limit), a
// warning for a tag the format does not have, and the failures of the tag stack.
class CCommandFileReader : public CCommandFileSource, public CCommandFileEventHandler {
 protected:
  CCommandFileReader() : CCommandFileSource("Required opening tag TWLInstrumentCommandFile not found.") {}
  bool RootSeen() const override { return m_nRootElements > 0; }
  void start_TWLInstrumentCommandFile(CXMLAttributeList& attributes) override;
  void end_TWLInstrumentCommandFile() override;
  void OnStartTagNotSupported(CXMLAttributeList& attributes) override;
  void OnTagMisMatch(const std::string& found, const std::string& expected) override;
  void OnStackEmptyError(const std::string& found) override;

  int m_nRootElements = 0;
};

class CParseFirmwareVersion : public CCommandFileReader {
 public:
  // 1 when the file was read and lists firmware versions. found: the file
  // has the required elements; exact: a set lists `firmware` exactly, and
  // title is then that set's Title (the last such set); otherwise newest is
  // the greatest version the file lists.
  static int PreProcessCommandFile(const char* path, const char* firmware, int& found, int& exact, CString& newest,
                                   CString& title);

 private:
  CParseFirmwareVersion(const char* path, const char* firmware);

  void start_TWLInstrumentCommandSet(CXMLAttributeList& attributes) override;
  void end_TWLInstrumentCommandSet() override;
  void end_InstrumentIdentifier() override;
  void end_FirmwareVersion() override;

  CString m_strPath;
  CString m_strFirmware;
  CString m_strTitle;
  CString m_strMatchingTitle;
  int m_bExact = 0;
  std::vector<std::string> m_versions;
  int m_nCommandSets = 0;
  int m_bIdentifier = 0;
  int m_bFirmware = 0;
};

class CParseBeforeLoading : public CCommandFileReader {
 public:
  // Reads params.m_szFullPath against the wanted firmware and command-set
  // versions; 1 when the file was parsed to its end (result then holds the
  // summaries, possibly of no set), 0 on any failure.
  static int PreProcessCommandFile(const SCommandFileParams& params, SPreProcessParams& result);

 private:
  CParseBeforeLoading(const SCommandFileParams& params, SPreProcessParams& result);

  void start_TWLInstrumentCommandSet(CXMLAttributeList& attributes) override;
  void end_TWLInstrumentCommandSet() override;
  void end_InstrumentIdentifier() override;
  void end_FirmwareVersion() override;
  void end_CommandString() override;

  SCommandSetSummary m_current;
  SPreProcessParams& m_result;
  const SCommandFileParams& m_params;
};

// Raises the quick parser's exception with `message`, ending the parse.
[[noreturn]] void FailParse(const char* message);

}  // namespace TWTerminal
