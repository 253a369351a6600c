#pragma once
// The reply parser: turns an instrument's reply to one of the terminal's own
// requests into a reply tree, one received character at a time, in a small
// XML dialect that also knows the instrument's prompt "S>" (the character
// machine of ReplyParserMachine.h). Look-for tags of the command parameters
// mark the wanted element or hand an element's raw characters to a smart
// node; an inter-character limit and a per-command limit are watched by a
// 50 ms timer of the parser's hidden window, which therefore runs on the
// thread that owns that window. The outcome is posted as 0x600 to the
// parameters' report window; the tree stays readable until the next reply
// begins.
//
// What one reply may make the parser hold is bounded (kMaxReplyBytes): past
// it the reply ends as an allocation failure (outcome 2), so a line that
// chatters without a prompt cannot make the process grow without limit.
#include <cstdint>

#include "platform/mfc/Afx.h"
#include "terminal/link/ReplyParserMachine.h"

namespace TWTerminal {

// The report of a request: wParam its code, lParam its sequence number.
inline constexpr UINT WM_PARSER_REPORT = 0x600;
inline constexpr UINT kParserControlId = 59653;

class CCommandParserXML : public CWnd, public CReplyParserMachine {
 public:
  CCommandParserXML();
  ~CCommandParserXML() override;
  CCommandParserXML(const CCommandParserXML&) = delete;
  CCommandParserXML& operator=(const CCommandParserXML&) = delete;

  // The hidden child window that owns the check timer (created on the
  // owner's user-interface thread). A parser with a window is made with new:
  // destroying the window deletes the parser.
  BOOL CreateParserWindow(CWnd* owner, UINT id = kParserControlId);

  int OnRxChar(char c) { return ParseChar(c); }
  void CleanupAfterParsing() { StopTimers(); }
  void StopTimers();
  int GetMaxSecondsBetweenChars() const { return m_nMaxSecondsBetweenChars; }

  // The check of both limits; the window calls it every 50 ms.
  void OnTimer(UINT_PTR id) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  void OnBeginParsing(CCommandProcessorParams& params) override;
  void OnCharArrived() override;
  // The instrument's "S>" ends a reply whose wanted element has come.
  void OnTextGreaterThan() override;
  // "Executed", "SetTimeout", "Error" and the look-for tags.
  void OnElementEnded(CXMLElement* element) override;
  void OnParseError(const std::string& message, bool withCharacter) override;
  void OnOutOfMemory() override;

 private:
  void OnTimeout();
  void OnMaxTimeExceeded();
  void Report(int code);

  int64_t m_tLastChar = 0;
  int64_t m_tStart = 0;
  int m_nMaxSecondsForCommand = 0;
  int m_nMaxSecondsBetweenChars = 3;
};

}  // namespace TWTerminal
