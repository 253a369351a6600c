#pragma once
// The reply side of a send-script run: every character the instrument sends
// goes unchanged into a temporary capture file and, on a parser thread of
// its own, through the quick XML parser, which notices Executed (the runner's
// wait ends), Error and Warning elements (counted). At the end the counts are
// appended to the capture and the capture is shown in the temporary-file
// viewer under "Send Script Results".
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/QDParserThread.h"
#include "terminal/link/ParseErrorsAndWarnings.h"

namespace TWTerminal {

class CSendScript;

class CSendScriptReceiver : public TWUtility::CQDParserEventHandler {
 public:
  explicit CSendScriptReceiver(CSendScript* owner);
  ~CSendScriptReceiver() override;
  CSendScriptReceiver(const CSendScriptReceiver&) = delete;
  CSendScriptReceiver& operator=(const CSendScriptReceiver&) = delete;

  // Prepares a run: a fresh parser thread and a new capture file.
  BOOL FinalConstruct();
  void OnRxChar(char c);
  // Drops what was received but not yet parsed (before each sent string).
  void ResetQueue() { m_queue.Cleanup(); }
  // Ends the run: the capture gets its count line, is closed and handed to the viewer.
  void Quit();

  void endElement(const std::string& name) override;
  void startDocument() override;
  void endDocument() override;

  const char* GetCaptureFileName() const { return m_szCaptureFile; }
  // The folder the viewer is taken from: the running program's.
  void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }
  // The viewer's argument list for a capture file.
  std::vector<std::string> ViewerArguments() const;

 private:
  void StopParser();
  // Under m_captureLock.
  void CloseCapture();

  std::atomic<int> m_bQuitting{0};
  char m_szCaptureFile[261] = {};
  CSendScript* m_pOwner;
  CParserCharQueue m_queue;
  std::unique_ptr<TWUtility::CQDParserThread> m_pThread;
  std::atomic<int> m_nErrors{0};
  std::atomic<int> m_nWarnings{0};
  std::FILE* m_pCapture = nullptr;
  std::mutex m_captureLock;
  std::string m_strProgramFolder;
};

}  // namespace TWTerminal
