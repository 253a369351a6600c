#pragma once
// PortalkIM's upload: Portalk485's upload thread through the inductive
// modem. Every request carries "#" and the ID, the instrument is woken
// through the modem before the tries that follow a failure, the waits for
// "<Executed/>" and the modem's prompt keep the line in step, a TWL 66plus-IM
// gives its headers wrapped or the old way (the lower-case `headers`
// element) by its firmware, every block comes as hexadecimal text, and the
// messages carry no numbers.
#include <string>

#include "terminals/portalkv2/portalk485/UploadThread.h"

namespace pt66im {

class CAlgorithm;

// The device types whose headers go into the data file.
inline constexpr char kTwl66plusIm[] = "TWL66plus-IM";
// The old way gives at most this many headers, in requests of at most kOldWayHeadersPerRequest.
inline constexpr int kOldWayHeadersLimit = 1000;
inline constexpr int kOldWayHeadersPerRequest = 250;
inline constexpr int kOldWayRequests = 4;

// The upload's own forms of the RS-485 upload's texts: without their numbers.
std::string WithoutMessageNumber(const char* text);

class CUploadThread : public PT485::CUploadThread {
 public:
  CUploadThread(CAlgorithm& controller, TWTerminal::CUploadParameters* parameters);

 protected:
  DWORD ThreadFunction() override;

  std::string Message(const char* text) const override;
  const char* WriterComment() const override;
  const char* ProgramElement() const override;
  void WakeUp() override;
  int WriteInstrumentState() override;
  int ParseHardwareData(TWTerminal::CXMLElement* hardware) override;
  int OnUnknownPressureSensor(const std::string& kind) override;
  int WriteStoredHeaders(TWTerminal::CUploadDataFile& file) override;
  int SetUploadType() override;
  int BlockSecondsBetweenChars() const override { return 4; }
  void AfterBlockReply() override;
  void RecoverFromFailedBlockSend() override;
  void OnSmallerBlock() override;

 private:
  // The IMM's exchanges end with "<Executed/>" and its prompt.
  void SettleImm(int ms);
  int WriteHeadersOldWay(TWTerminal::CUploadDataFile& file);
  int SetMinnowTextUpload();

  CAlgorithm& m_im;
  std::string m_strFirmwareVersion;
  int m_nHeaderEstimate = 0;
};

}  // namespace pt66im
