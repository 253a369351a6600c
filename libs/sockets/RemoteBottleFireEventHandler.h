#pragma once
// Turns the elements of the bottle-fire command stream into events for the
// owner window (message 1364), each when its element closes: FireBottle with
// a bottle number, FireNextBottle and SendStatus. Anything else is reported
// as an error; a bottle number outside the sampler's range fires nothing.
#include <string>
#include <vector>

#include "platform/os/Messages.h"
#include "platform/utility/QDParserEventHandler.h"

namespace TWSockets {

class CRemoteBottleFireEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  explicit CRemoteBottleFireEventHandler(HWND window, int largestBottle = 36);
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
  // The bottle number of a FireBottle text, or 0 when it is none the
  // sampler has.
  int BottleNumber(const std::string& text) const;

  std::string m_strText;
  std::vector<std::string> m_openElements;
  HWND m_hWnd;
  int m_nLargestBottle;
};

}  // namespace TWSockets
