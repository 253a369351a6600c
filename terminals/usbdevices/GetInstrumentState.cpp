/*
 * Runs the link connections that fetch an instrument's state, for one device or for a whole list.
 * Both Start() methods clean up the previous connection, open the device, hand a reader and a
 * worker to CLinkConnection, and clean up again when one of these steps fails.
 * CGetAllInstrumentStates drives a CGetInstrumentState from its own thread: it starts one device,
 * waits on m_hEventMoveOn until MoveOn(), Stop() or a time limit, then takes the next. The end of
 * a pass reaches the main window as WM_ALL_STATES_DONE.
 */
#include "terminals/usbdevices/GetInstrumentState.h"

#include <algorithm>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "terminal/link/TempFolder.h"
#include "terminals/usbdevices/InstrumentStateWriter.h"
#include "terminals/usbdevices/TemporaryFiles.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {
constexpr int kLargestInt = 0x7FFFFFFF;
}  // namespace

BOOL CGetHardwareData::Start(CDeviceListEntry* entry) {
  CDiagnostics::Log(tw::os::CrtFormat("CGetHardwareData::Start() - %s", entry->m_strDeviceInstanceID.c_str()).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  // Frees the parser of an earlier call too, so m_pParser can be overwritten below without a leak.
  Cleanup();
  m_pEntry = entry;
  m_pParser = new (std::nothrow) TWTerminal::CCommandParserXML;
  if (!m_pParser) {
    CDiagnostics::Log("CGetHardwareData::Start() - failed to instantiate the CCommandParserXML.",
                      CDiagnostics::LOG_ERRORS);
    Cleanup();
    return FALSE;
  }
  CLinkConnection& c = m_connection;
  c.m_pProgress = new CUploadProgress(m_hWndMain, kLargestInt);
  if (!c.Open(entry->m_strSymbolicLink.c_str())) {
    Cleanup();
    return FALSE;
  }
  auto* reader = new CUSBReadWriteParse(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, m_hWndMain);
  auto* worker = new CHardwareDataThread(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, m_pParser,
                                         reader, c.m_pProgress, entry, m_hWndMain);
  if (!c.Start(reader, worker, "Failed to start thread to obtain an instrument state.")) {
    Cleanup();
    return FALSE;
  }
  return TRUE;
}

void CGetHardwareData::Cleanup() {
  OutputDebugString(" CGetHardwareData::Cleanup() called.----------------------------------------");
  // The worker was given m_pParser, so the connection is taken down first and the parser deleted
  // after it.
  m_connection.Cleanup();
  delete m_pParser;
  m_pParser = nullptr;
}

CGetInstrumentState::~CGetInstrumentState() {
  Cleanup();
  if (m_pParser) m_pParser->DestroyWindow();  // deletes the parser
}

// On failure m_pParser goes back to null, which HasParserWindow() reports and which makes Start()
// return FALSE.
BOOL CGetInstrumentState::CreateParserWindow() {
  m_pParser = new (std::nothrow) TWTerminal::CCommandParserXML;
  if (m_pParser && m_pParser->CreateParserWindow(m_pMainWindow)) return TRUE;
  delete m_pParser;
  m_pParser = nullptr;
  CDiagnostics::Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
  return FALSE;
}

BOOL CGetInstrumentState::Start(CDeviceListEntry* entry) {
  CDiagnostics::Log(tw::os::CrtFormat("CGetInstrumentState::Start() - %s", entry->m_strDeviceInstanceID.c_str()).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  // Held to the end, so Cleanup() or Shutdown() on another thread waits until the start has
  // succeeded or failed. The mutex is recursive because Cleanup() takes it again on this thread.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  Cleanup();
  if (!m_pParser) return FALSE;
  m_pEntry = entry;
  CLinkConnection& c = m_connection;
  const HWND main = m_pMainWindow->GetSafeHwnd();
  c.m_pProgress = new CUploadProgress(main, kLargestInt);
  if (!c.Open(entry->m_strSymbolicLink.c_str())) {
    Cleanup();
    return FALSE;
  }
  // A new, unique file in the terminals' own folder, deleted when the program ends.
  char path[MAX_PATH] = "";
  // The 0 makes Windows pick an unused name and create the file. This comes after Open(), so a
  // device that cannot be opened leaves no empty file behind.
  if (!GetTempFileNameA(TWTerminal::GetTempFolder(), "IST", 0, path)) {
    CDiagnostics::LogError("GetTempFileName failed in CGetInstrumentState::ConstructWorkingPath().", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    Cleanup();
    return FALSE;
  }
  m_strWorkingPath = path;
  CDiagnostics::Log(m_strWorkingPath.c_str(), CDiagnostics::LOG_INFORMATION);
  // Registered before the threads start, so the file is still known for deletion when c.Start()
  // fails and Cleanup() forgets the path.
  AddTemporaryFile(m_strWorkingPath);
  auto* reader = new CUSBReadWriteParse(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, main);
  auto* worker = new CInstrumentStateThread(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, m_pParser,
                                            reader, c.m_pProgress, m_strWorkingPath, main);
  if (!c.Start(reader, worker, "Failed to start thread to obtain an instrument state.")) {
    Cleanup();
    return FALSE;
  }
  return TRUE;
}

void CGetInstrumentState::Cleanup() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // The parser window stays for the next Start(), and GetEntry() still gives the last device. The
  // working path is emptied, so it has to be read before this call.
  m_connection.Cleanup();
  m_strWorkingPath.clear();
}

void CGetInstrumentState::Shutdown() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_connection.m_hEventShutdown) SetEvent(m_connection.m_hEventShutdown);
}

// The event is manual-reset and starts unsignalled: a MoveOn() that arrives before the thread
// waits is not lost, and the signal stays until ResetEvent().
CGetAllInstrumentStates::CGetAllInstrumentStates(CGetInstrumentState* reader, CDeviceDictionary* dictionary,
                                                 CListBox* deviceList, HWND mainWindow)
    : m_pReader(reader),
      m_pDictionary(dictionary),
      m_pDeviceList(deviceList),
      m_hWndMain(mainWindow),
      m_hEventMoveOn(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  SetNickname("CGetAllInstrumentStates");
}

CGetAllInstrumentStates::~CGetAllInstrumentStates() {
  // The thread waits on m_hEventMoveOn, so it must have ended before the handle is closed.
  Stop();
  WaitForThread();
  if (m_hEventMoveOn) CloseHandle(m_hEventMoveOn);
}

void CGetAllInstrumentStates::MoveOn() {
  if (!SetEvent(m_hEventMoveOn))
    CDiagnostics::LogError("SetEvent() failed in CGetAllInstrumentStates::MoveOn().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
}

BOOL CGetAllInstrumentStates::StartPass() {
  // Stop() leaves both the flag and the event set; if the flag stayed set, a new pass would be
  // cancelled at its first device.
  m_bStop = false;
  ResetEvent(m_hEventMoveOn);
  return StartThread();
}

void CGetAllInstrumentStates::Stop() {
  // Flag before event: a thread woken by the event must already find the flag set.
  m_bStop = true;
  if (m_hEventMoveOn) SetEvent(m_hEventMoveOn);
}

void CGetAllInstrumentStates::Finish(WPARAM failed, const char* text) {
  const HWND main = m_hWndMain;
  BeginLastAct();
  SendMessage(main, WM_ALL_STATES_DONE, failed, reinterpret_cast<LPARAM>(text));
}

DWORD CGetAllInstrumentStates::ThreadFunction() {
  static const char kFailed[] = "Failed, see error log";
  if (!m_pReader) {
    OutputDebugString("Object for obtaining instrument states is NULL.");
    Finish(1, kFailed);
    return 0;
  }
  const uint64_t giveUp = tw::os::DeadlineAfter(kAllStatesLimitMs);
  const int count = m_pDeviceList->GetCount();
  for (int i = 0; i < count; ++i) {
    if (m_bStop) {
      Finish(1, "Cancelled.");
      return 0;
    }
    const auto* item = static_cast<const CListBoxItemData*>(m_pDeviceList->GetItemDataPtr(i));
    const auto found = item ? m_pDictionary->find(item->m_strDeviceInstanceID) : m_pDictionary->end();
    if (found == m_pDictionary->end()) {
      CDiagnostics::Log(tw::os::CrtFormat("Map lookup failed for '%s' in  CGetAllInstrumentStates::ThreadFunction().",
                                          item ? item->m_strDeviceInstanceID.c_str() : "")
                            .c_str(),
                        CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
      continue;
    }
    // Dropped before reading, so a device that fails to answer does not keep an old record.
    found->second->m_pRecord.reset();
    if (m_pReader->Start(found->second.get())) {
      // A device whose state never comes is left behind, and so is every
      // device once the pass has run its whole time.
      const uint64_t now = tw::os::Ticks();
      // The shorter of the device's limit and what remains of the pass: 590 s in, that is 10000 ms
      // instead of 60000. Testing for a passed deadline first keeps the unsigned subtraction from
      // wrapping.
      const DWORD left = now >= giveUp ? 0 : static_cast<DWORD>(std::min<uint64_t>(giveUp - now, kStateLimitPerDeviceMs));
      const DWORD woken = WaitForSingleObject(m_hEventMoveOn, left);
      if (woken == WAIT_TIMEOUT)
        CDiagnostics::Log("WAIT_TIMEOUT - CGetAllInstrumentStates::ThreadFunction()", CDiagnostics::LOG_INFORMATION);
      else if (woken == WAIT_FAILED)
        CDiagnostics::LogError("WAIT_FAILED - CGetAllInstrumentStates::ThreadFunction()", GetLastError(),
                               CDiagnostics::LOG_ERRORS);
      else if (woken == WAIT_ABANDONED)
        CDiagnostics::LogError("WAIT_ABANDONED - CGetAllInstrumentStates::ThreadFunction()", GetLastError(),
                               CDiagnostics::LOG_ERRORS);
      // Left set, the event would end the next device's wait at once. This also clears a signal
      // from Stop(), but m_bStop still carries the cancellation to the next turn of the loop.
      if (!ResetEvent(m_hEventMoveOn))
        CDiagnostics::LogError("ResetEvent failed in CGetAllInstrumentStates::ThreadFunction()", GetLastError(),
                               CDiagnostics::LOG_ERRORS);
    }
    // Tested after the last device too, so a pass that ends late reports failure. Ten silent
    // devices at 60 s each use up the 600 s.
    if (tw::os::Ticks() >= giveUp) {
      CDiagnostics::Log(tw::os::CrtFormat("The states of all devices took longer than %u s; the pass was ended.",
                                          static_cast<unsigned>(kAllStatesLimitMs / 1000))
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
      Finish(1, kFailed);
      return 0;
    }
  }
  Finish(0, nullptr);
  return 0;
}

}  // namespace usbDevices
