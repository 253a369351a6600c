#pragma once
// The workers that ask an instrument about itself over its USB link:
// - CInstrumentStateWriter writes the replies to GetSD, GetHD, GetCD, GetCC
//   and GetEC into an instrument-state file (and keeps the memory summary of
//   the GetSD reply for the upload workers);
// - CInstrumentStateThread writes a whole state file and tells the main
//   window (WM_INSTRUMENT_STATE_DONE), whatever the outcome;
// - CHardwareDataThread asks GetHD alone and fills a device-list entry's
//   device type and serial number (WM_HARDWARE_DATA_DONE).
#include <string>

#include "terminal/link/PortalkArchive.h"
#include "terminals/usbdevices/CommandThread.h"

namespace usbDevices {

class CDeviceListEntry;

// The program's own lines at the head of a state file.
inline constexpr char kStateFileHead[] =
    "<?xml version=\"1.0\"?>\r\n"
    "<!--PortalkUSB.exe-->\r\n"
    "<TWLDataUploadFile>\r\n"
    "<ApplicationData>\r\n"
    "<PortalkUSB>\r\n"
    "<SoftwareVersion>2.3.0</SoftwareVersion>\r\n"
    "<BuildDate>11-Sep-2013 15:35:16 GMT</BuildDate>\r\n"
    "</PortalkUSB>\r\n"
    "</ApplicationData>\r\n"
    "<InstrumentState>\r\n";
// 3000 bytes of data in one block and its 274 bytes around it.
inline constexpr int kStateProgressBytes = 3000;

class CInstrumentStateWriter : public CCommandThread {
 public:
  using CCommandThread::CCommandThread;
  // FALSE when a command failed or a reply lacked what the file needs.
  BOOL WriteInstrumentState(TWTerminal::CPortalkArchive& archive);

  // The memory summary of the last GetSD reply.
  int Bytes = 0;
  int Samples = 0;
  int SampleLength = 0;
  int SamplesFree = 0;
  int BytesFree = 0;
};

class CInstrumentStateThread : public CInstrumentStateWriter {
 public:
  CInstrumentStateThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, TWTerminal::CCommandParserXML* parser,
                         TWUtility::CThreadBase* reader, CUploadProgress* progress, std::string workingPath,
                         HWND mainWindow);

 protected:
  DWORD ThreadFunction() override;

 private:
  // The last act: tells the main window, unless the owner is cleaning up.
  DWORD Finish();

  const std::string m_strWorkingPath;
  const HWND m_hWndMain;
};

class CHardwareDataThread : public CCommandThread {
 public:
  CHardwareDataThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone, TWTerminal::CCommandParserXML* parser,
                      TWUtility::CThreadBase* reader, CUploadProgress* progress, CDeviceListEntry* entry,
                      HWND mainWindow);

 protected:
  DWORD ThreadFunction() override;

 private:
  CDeviceListEntry* m_pEntry;
  const HWND m_hWndMain;
};

}  // namespace usbDevices
