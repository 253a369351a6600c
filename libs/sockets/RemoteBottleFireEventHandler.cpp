#include "libs/sockets/RemoteBottleFireEventHandler.h"

#include <cctype>
#include <string>

#include "libs/sockets/SocketMessages.h"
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

CRemoteBottleFireEventHandler::CRemoteBottleFireEventHandler(HWND window, int largestBottle)
    : m_hWnd(window), m_nLargestBottle(largestBottle) {}

CRemoteBottleFireEventHandler::~CRemoteBottleFireEventHandler() = default;

void CRemoteBottleFireEventHandler::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

void CRemoteBottleFireEventHandler::Reset() {
  m_strText.clear();
  m_openElements.clear();
}

void CRemoteBottleFireEventHandler::startElement(const std::string& name, TWUtility::CXMLAttributeList&) {
  m_strText.clear();
  m_openElements.push_back(Trimmed(name));
}

void CRemoteBottleFireEventHandler::text(const std::string& text) { m_strText = text; }

int CRemoteBottleFireEventHandler::BottleNumber(const std::string& text) const {
  // Digits only, blanks around them allowed: "7x" or "-3" is no bottle.
  std::string digits = Trimmed(text);
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  if (digits.empty() || digits.size() > 9) return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  const int number = std::stoi(digits);
  return number >= 1 && number <= m_nLargestBottle ? number : 0;
}

void CRemoteBottleFireEventHandler::endElement(const std::string& rawName) {
  const std::string name = Trimmed(rawName);
  if (m_openElements.empty()) {
    const std::string line = "Remote bottle fire server received </" + name + "> - no matching opening tag.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    Post(BFE_NO_OPENING_TAG, 0);
    Reset();
    return;
  }
  if (m_openElements.back() != name) {
    const std::string line = "Remote bottle fire server parse error - tags do not match - <" +
                             m_openElements.back() + "> </" + name + ">.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    m_strText.clear();
    return;
  }
  if (name == "FireNextBottle") {
    Post(BFE_FIRE_NEXT_BOTTLE, 0);
  } else if (name == "SendStatus") {
    Post(BFE_SEND_STATUS, 0);
  } else if (name == "FireBottle") {
    if (m_strText.empty()) {
      Post(BFE_ERROR, BFE_ERROR_NO_BOTTLE_NUMBER);
    } else if (const int bottle = BottleNumber(m_strText)) {
      Post(BFE_FIRE_BOTTLE, bottle);
    } else {
      // A command from the network never fires a bottle the sampler does not have.
      const std::string line = "Remote bottle fire server refused FireBottle '" + m_strText.substr(0, 40) +
                               "' - not a bottle number from 1 to " + std::to_string(m_nLargestBottle) + ".";
      CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
      Post(BFE_ERROR, BFE_ERROR_NO_BOTTLE_NUMBER);
    }
  } else {
    Post(BFE_ERROR, BFE_ERROR_UNKNOWN_ELEMENT);
  }
  m_openElements.pop_back();
  m_strText.clear();
}

void CRemoteBottleFireEventHandler::startDocument() { Reset(); }

void CRemoteBottleFireEventHandler::endDocument() {}

void CRemoteBottleFireEventHandler::resetDocument() { Reset(); }

}  // namespace TWSockets
