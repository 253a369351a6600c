#pragma once
// The European compliance test (E. C. Test): the instrument's state written
// once into a test file, then its whole memory uploaded in blocks of 1024
// bytes, over and over, each pass appended with its own closing tags (so the
// file is not well-formed after the second pass), until Cancel. A file that
// cannot be written any more ends the test with a message.
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/PortalkArchive.h"
#include "terminals/usbdevices/InstrumentStateWriter.h"
#include "terminals/usbdevices/LinkConnection.h"

namespace usbDevices {

class CDeviceListEntry;

inline constexpr int kComplianceBlockSize = 1024;

class CEuropeanComplianceTestThread : public CInstrumentStateWriter {
 public:
  CEuropeanComplianceTestThread(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser,
                                std::string deviceType, std::string path, int bytes, HWND mainWindow);
  int GetPasses() const { return m_nPasses; }

 protected:
  DWORD ThreadFunction() override;

 private:
  // One pass over the whole memory; false when a block failed or could not be written.
  bool UploadAllBytes();
  bool Write(const std::string& text);
  void Stop(const std::string& why);
  DWORD Cleanup();

  const std::string m_strDeviceType;
  const std::string m_strPath;
  const int m_nBytes;
  TWTerminal::CPortalkArchive m_file;
  bool m_bLastPass = false;
  bool m_bWriteFailed = false;
  const HWND m_hWndMain;
  std::atomic<int> m_nPasses{0};
  std::string m_strStopMessage;
};

class CEuropeanComplianceTest {
 public:
  explicit CEuropeanComplianceTest(CDeviceListEntry* entry);
  ~CEuropeanComplianceTest();

  // The file asked for, the device opened and both threads started; false
  // (after a message or a log line) when any of it cannot be done.
  bool StartTest(CWnd* parent, CWnd* mainWindow);
  // The test file's default name in the upload folder, in a Save As dialog.
  static bool ChooseTestFile(CWnd* parent, const CDeviceListEntry& entry, std::string* path);
  // Cancel: the running pass ends at its next block.
  void RequestExit();
  void Cleanup(const char* caller);
  CEuropeanComplianceTestThread* GetThread() const { return m_pThread; }
  int GetByteCount() const { return m_nBytes; }

 private:
  CDeviceListEntry* m_pEntry;
  CLinkConnection m_connection;
  TWTerminal::CCommandParserXML* m_pParser = nullptr;
  CEuropeanComplianceTestThread* m_pThread = nullptr;
  bool m_bCleaned = false;
  int m_nState = 0;
  const int m_nBytes;
};

}  // namespace usbDevices
