#include "terminals/autofire/UploadCTD.h"

#include <ctime>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/DateTime.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"

namespace ptaf {

std::string DataFileTitle(int type) {
  switch (type) {
    case kHoldfast2plus: return "* Tarnwell TWL67plus V2 Data File:\r\n";
    case kAFM69:
    case kSipper69: return "* Tarnwell TWL 69 Data File:\r\n";
    case kAFM69plus:
    case kSipper69plus: return "* Tarnwell TWL 69plus Data File:\r\n";
    case kAFM72:
    case kSipper72: return "* Tarnwell TWL 72 Data File:\r\n";
    case kAFM91:
    case kSipper91: return "* Tarnwell TWL91 Data File:\r\n";
    case kAFMNoCTD:
    case kSipperNoCTD: return "* Tarnwell AFMonly Data File:\r\n";
    case kAFM69plusV2:
    case kSipper69plusV2: return "* Tarnwell TWL 69plus V2 Data File:\r\n";
    default: return "";
  }
}

std::string UploadTimeLine(std::time_t seconds) {
  std::tm local{}, utc{};
  localtime_r(&seconds, &local);
  gmtime_r(&seconds, &utc);
  return tw::os::CrtFormat(
      "* System UpLoad Time = %s %02d %d %02d:%02d:%02d (localtime) = %s %02d %d %02d:%02d:%02d (UTC)",
      TWUtility::GetMonthName(local.tm_mon + 1), local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min,
      local.tm_sec, TWUtility::GetMonthName(utc.tm_mon + 1), utc.tm_mday, utc.tm_year + 1900, utc.tm_hour,
      utc.tm_min, utc.tm_sec);
}

std::string StatusLinesOf(const std::string& reply) {
  std::string lines;
  std::size_t at = 0;
  while (at < reply.size()) {
    // The character taken first is the line end before the line (or the
    // reply's first); the line ends after it are skipped.
    ++at;
    while (at < reply.size() && (reply[at] == '\r' || reply[at] == '\n')) ++at;
    std::size_t end = at;
    while (end < reply.size() && reply[end] != '\r' && reply[end] != '\n') ++end;
    lines += "* ";
    lines.append(reply, at, end - at);
    lines += "\r\n";
    at = end;
  }
  return lines;
}

std::string CUploadCTD::GetUploadTimeLine() const { return UploadTimeLine(tw::os::CurrentTime()); }

int CUploadCTD::CopyStatusLines() {
  std::string reply;
  for (char c; m_ReplyQueue.GetBinary(c);) reply += c;
  statusLines = StatusLinesOf(reply);
  return static_cast<int>(statusLines.size());
}

bool CUploadCTD::GetUserHeader(std::string& header) {
  header.clear();
  const int option = m_pSettings ? m_pSettings->m_HeaderOptionCTD : 2;
  if (option == 1) {
    header = m_pSettings->m_HeaderForm.GetDefaultHeaderText();
  } else if (option == 0) {
    headerFormReply.result = 0;
    headerFormReply.text.clear();
    SendToController(WM_PTAF_HEADER_INFORMATION, 0, reinterpret_cast<LPARAM>(&headerFormReply));
    if (headerFormReply.result != 1) return false;
    header.assign(headerFormReply.text.begin(), headerFormReply.text.end());
  }
  return true;
}

int CUploadCTD::WriteDataFileHeader(const std::string& path, const std::string& castText) {
  std::string userHeader;
  if (!GetUserHeader(userHeader)) return 0;
  if (!OpenOutput(dataFile, path)) return 0;
  std::string header = GetDataFileTitle();
  header += "* FileName = " + path + "\r\n";
  header += std::string("* Software Version PortalkAF ") + kUploadSoftwareVersion + "\r\n";
  header += serialNumberLines;
  header += GetUploadTimeLine() + "\r\n";
  header += userHeader;
  header += statusLines;
  header += castText;
  header += "\r\n*END*\r\n";
  if (WriteText(dataFile, header)) return 1;
  AbandonOutput(dataFile);
  return 0;
}

}  // namespace ptaf
