#pragma once
// Turns the elements of the bottle-fire command stream into events for the
// owner window (message 1364), each when its element closes: FireBottle with
// a bottle number, FireNextBottle and SendStatus. Anything else is reported
// as an error; a bottle number outside the sampler's range fires nothing.
//
// Each command client's stream is a document of its own: what a client
// left unfinished when it went is reported and dropped, never carried over
// to the next client. A stream that cannot be parsed, and a burst of errors,
// make the handler drop the client that sent it; its error lines are
// written a few times and then only counted.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "libs/sockets/RepeatedLineLog.h"
#include "libs/sockets/SocketDataSource.h"
#include "platform/os/Messages.h"
#include "platform/utility/QDParserEventHandler.h"

namespace TWSockets {

class CRemoteBottleFireEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  // Errors within this many milliseconds of the suite clock that drop a client.
  static constexpr int ERROR_BURST = 20;
  static constexpr uint32_t ERROR_BURST_MS = 10000;

  // Drops the client of the stream numbered as the source counts them,
  // unless another client is being served by now.
  using DropClient = std::function<void(unsigned stream)>;

  // Without a source the handler only turns elements into events.
  explicit CRemoteBottleFireEventHandler(HWND window, int largestBottle = 36, CSocketDataSource* source = nullptr,
                                         DropClient dropClient = nullptr);
  ~CRemoteBottleFireEventHandler() override;

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override;
  void endDocument() override;
  void text(const std::string& text) override;
  void resetDocument() override;

 private:
  void Reset();
  void Post(int event, LPARAM value);
  // Logs the line (a few of them, then counted), posts the event unless it
  // is 0, and drops the client at a burst of errors.
  void Error(CRepeatedLineLog* log, const std::string& line, int event, LPARAM value);
  // The stream being parsed now, and whether its client was dropped.
  unsigned CurrentStream() const;
  bool IsDropped(unsigned stream) const { return m_bDropped && m_nDroppedStream == stream; }
  void Drop(unsigned stream, const char* why);
  // A client that went in the middle of a command.
  void ReportUnfinished();
  // The bottle number of a FireBottle text, or 0 when it is none the
  // sampler has.
  int BottleNumber(const std::string& text) const;

  std::string m_strText;
  std::vector<std::string> m_openElements;
  HWND m_hWnd;
  int m_nLargestBottle;
  CSocketDataSource* m_pSource;
  DropClient m_dropClient;
  // One of each kind, so that a flood of one kind hides no other.
  CRepeatedLineLog m_strayTagLog{"Remote bottle fire server closing tags without an opening tag"};
  CRepeatedLineLog m_mismatchLog{"Remote bottle fire server tags that do not match"};
  CRepeatedLineLog m_refusalLog{"Remote bottle fire server refused bottle numbers"};
  CRepeatedLineLog m_parseErrorLog{"Remote bottle fire server command streams that could not be parsed"};
  CRepeatedLineLog m_dropLog{"Remote bottle fire server dropped command clients"};
  // The stream whose errors are counted, and the ticks of its latest ones.
  unsigned m_nErrorStream = 0;
  std::deque<uint64_t> m_errorTicks;
  bool m_bDropped = false;
  unsigned m_nDroppedStream = 0;
};

}  // namespace TWSockets
