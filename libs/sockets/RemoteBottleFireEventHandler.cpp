/*
 * Turns parser callbacks into window events: startElement pushes a name on a stack, text holds the
 * latest text, and endElement matches the name, pops it and posts the command. Errors are logged,
 * posted and counted per client stream in Error; a burst of them, or a stream that cannot be
 * parsed, leads to Drop, which remembers the stream's number. The document callbacks clear the
 * stack and the text, so one client's leftovers never meet the next client's elements.
 */
#include "libs/sockets/RemoteBottleFireEventHandler.h"

#include <cctype>
#include <string>

#include "libs/sockets/SocketMessages.h"
#include "platform/os/Clock.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

namespace {

std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

CRemoteBottleFireEventHandler::CRemoteBottleFireEventHandler(HWND window, int largestBottle,
                                                             CSocketDataSource* source, DropClient dropClient)
    : m_hWnd(window), m_nLargestBottle(largestBottle), m_pSource(source), m_dropClient(std::move(dropClient)) {}

CRemoteBottleFireEventHandler::~CRemoteBottleFireEventHandler() = default;

void CRemoteBottleFireEventHandler::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

void CRemoteBottleFireEventHandler::Reset() {
  m_strText.clear();
  m_openElements.clear();
}

unsigned CRemoteBottleFireEventHandler::CurrentStream() const {
  // If the source counts 5 while it stands at a client's end, the result is 4, the stream just
  // read; in the middle of a stream it is 5.
  if (!m_pSource) return 0;
  // The end of a stream that was just read still belongs to that stream.
  return m_pSource->StreamBeingRead() - (m_pSource->IsAtClientEnd() ? 1 : 0);
}

void CRemoteBottleFireEventHandler::Error(CRepeatedLineLog* log, const std::string& line, int event, LPARAM value) {
  if (log) log->Log(line, CDiagnostics::LOG_ERRORS);
  if (event) Post(event, value);
  // Without a source there is no stream to count against, so logging and posting are all that
  // happens.
  if (!m_pSource) return;
  const unsigned stream = CurrentStream();
  if (IsDropped(stream)) return;
  // The first error of another stream empties the list, so a client never pays for the errors of
  // the one before it.
  if (stream != m_nErrorStream) {
    m_nErrorStream = stream;
    m_errorTicks.clear();
  }
  const uint64_t now = tw::os::Ticks();
  m_errorTicks.push_back(now);
  // Holds the latest 20 ticks at most, so the front is the oldest of the last 20 errors. With the
  // front at 1000, a twentieth error at 10999 drops the client (9999 ms), one at 11000 does not.
  if (m_errorTicks.size() > static_cast<std::size_t>(ERROR_BURST)) m_errorTicks.pop_front();
  if (m_errorTicks.size() == static_cast<std::size_t>(ERROR_BURST) && now - m_errorTicks.front() < ERROR_BURST_MS)
    Drop(stream, "too many errors");
}

// Needs m_pSource: Error and resetDocument both check it before they call this.
void CRemoteBottleFireEventHandler::Drop(unsigned stream, const char* why) {
  m_bDropped = true;
  m_nDroppedStream = stream;
  m_dropLog.Log(std::string("Remote bottle fire server: the command client was dropped - ") + why + ".",
                CDiagnostics::LOG_ERRORS);
  if (m_dropClient) m_dropClient(stream);
  // Whatever else it sent is not looked at.
  if (!m_pSource->IsAtClientEnd()) m_pSource->DiscardRestOfStream();
}

// Posts directly and not through Error: the client has gone, so there is nobody left to count
// errors against or to drop.
void CRemoteBottleFireEventHandler::ReportUnfinished() {
  m_parseErrorLog.Log("Remote bottle fire server: the command client went in the middle of a command - what it left "
                 "unfinished was discarded.",
                 CDiagnostics::LOG_ERRORS);
  Post(BFE_PARSE_ERROR, 0);
}

void CRemoteBottleFireEventHandler::startElement(const std::string& name, TWUtility::CXMLAttributeList&) {
  m_strText.clear();
  m_openElements.push_back(Trimmed(name));
}

void CRemoteBottleFireEventHandler::text(const std::string& text) { m_strText = text; }

int CRemoteBottleFireEventHandler::BottleNumber(const std::string& text) const {
  // Digits only, blanks around them allowed: "7x" or "-3" is no bottle.
  std::string digits = Trimmed(text);
  // One plus sign is taken off, so "+7" is bottle 7, while "++7" fails the digit test below.
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  // Nine digits make at most 999999999, which fits a 32-bit int, so std::stoi cannot throw for
  // range. The result 0 can mean "none" because bottles count from 1.
  if (digits.empty() || digits.size() > 9) return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  const int number = std::stoi(digits);
  return number >= 1 && number <= m_nLargestBottle ? number : 0;
}

void CRemoteBottleFireEventHandler::endElement(const std::string& rawName) {
  const std::string name = Trimmed(rawName);
  if (m_openElements.empty()) {
    Reset();
    Error(&m_strayTagLog, "Remote bottle fire server received </" + name + "> - no matching opening tag.",
          BFE_NO_OPENING_TAG, 0);
    return;
  }
  // The open element stays on the stack, so its own closing tag can still match, but its text is
  // lost: <FireBottle>5</X></FireBottle> ends as a missing bottle number, not as bottle 5. The
  // event 0 means the mismatch is logged and counted but not posted.
  if (m_openElements.back() != name) {
    const std::string line = "Remote bottle fire server parse error - tags do not match - <" +
                             m_openElements.back() + "> </" + name + ">.";
    m_strText.clear();
    Error(&m_mismatchLog, line, 0, 0);
    return;
  }
  // Copied because the state is cleared before the command is chosen.
  const std::string text = m_strText;
  m_openElements.pop_back();
  m_strText.clear();
  if (name == "FireNextBottle") {
    Post(BFE_FIRE_NEXT_BOTTLE, 0);
  } else if (name == "SendStatus") {
    Post(BFE_SEND_STATUS, 0);
  } else if (name == "FireBottle") {
    // Only a text of no length at all lands here; blanks alone go on to BottleNumber, which
    // returns 0, and are refused with a log line.
    if (text.empty()) {
      Error(nullptr, "", BFE_ERROR, BFE_ERROR_NO_BOTTLE_NUMBER);
    } else if (const int bottle = BottleNumber(text)) {
      Post(BFE_FIRE_BOTTLE, bottle);
    } else {
      // A command from the network never fires a bottle the sampler does not have.
      Error(&m_refusalLog, "Remote bottle fire server refused FireBottle '" + text.substr(0, 40) +
                "' - not a bottle number from 1 to " + std::to_string(m_nLargestBottle) + ".",
            BFE_ERROR, BFE_ERROR_NO_BOTTLE_NUMBER);
    }
  } else {
    // No log is passed, so an unknown element writes no line, yet it still counts towards a burst.
    Error(nullptr, "", BFE_ERROR, BFE_ERROR_UNKNOWN_ELEMENT);
  }
}

void CRemoteBottleFireEventHandler::startDocument() { Reset(); }

void CRemoteBottleFireEventHandler::endDocument() {
  // A document ends with its client's stream (or with a stop).
  if (m_pSource && m_pSource->IsAtClientEnd() && !m_openElements.empty() && !IsDropped(CurrentStream()))
    ReportUnfinished();
  Reset();
}

void CRemoteBottleFireEventHandler::resetDocument() {
  // The parse broke off: at the end of a client's stream its client left
  // markup unfinished; before it, the stream could not be parsed, and
  // nothing more it sends can be trusted to be read as it was meant.
  if (m_pSource && !IsDropped(CurrentStream())) {
    if (m_pSource->IsAtClientEnd()) {
      ReportUnfinished();
    } else if (!m_pSource->IsAtEnd()) {
      Error(&m_parseErrorLog, "Remote bottle fire server parse error - the command stream could not be read.",
            BFE_PARSE_ERROR, 0);
      // Error may just have dropped this client as the last of a burst; asking again keeps it from
      // being dropped and logged twice.
      if (!IsDropped(CurrentStream())) Drop(CurrentStream(), "its commands could not be parsed");
    }
  }
  Reset();
}

}  // namespace TWSockets
