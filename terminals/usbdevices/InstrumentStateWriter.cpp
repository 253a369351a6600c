/*
 * Sends text commands to an instrument and turns the parsed XML replies into archive output,
 * memory figures or fields of a device-list entry. An exchange is always SendCommandEx first and
 * then a lookup by element name in the parser, and the element found is used before the next
 * command goes out. The state thread creates the archive, writes the head, lets
 * WriteInstrumentState append the replies in a fixed order, adds the closing tags and closes the
 * archive before it reports. Both threads report in the same way: they copy what they need from
 * the object, call BeginLastAct and then send the window message.
 */
#include "terminals/usbdevices/InstrumentStateWriter.h"

#include <cstdlib>
#include <cstring>

#include "platform/os/NumberFormat.h"
#include "terminal/link/XMLNode.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWTerminal::CXMLElement;
using TWUtility::CDiagnostics;

namespace {

// A short write counts as a failure too: for "\r\n" the archive has to report exactly 2 bytes. The
// terminating null is not written.
BOOL WriteText(TWTerminal::CPortalkArchive& archive, const char* text) {
  DWORD written = 0;
  const DWORD length = static_cast<DWORD>(std::strlen(text));
  return archive.Write(text, length, &written) && written == length;
}

// The reply's top-level element of that name (null when missing).
CXMLElement* TopElement(const CCommandThread& thread, const char* name) {
  return thread.GetParser()->GetChildByName(name);
}

// The text of an element whose first child is text: at most 31 characters.
bool FirstText(const CXMLElement* element, std::string* text) {
  // Null is accepted, so the result of GetChildByName can be passed in unchecked. On false the
  // caller's text is left as it was.
  if (!element || element->GetNumberOfChildren() == 0) return false;
  const TWTerminal::CXMLNode* first = element->GetChild(0);
  // This check is what makes the static_cast below valid.
  if (first->GetType() != TWTerminal::XML_NODE_TEXT) return false;
  *text = static_cast<const TWTerminal::CXMLTextNode*>(first)->ToCString(31).GetString();
  return true;
}

}  // namespace

// GetSD is handled more leniently than the four commands after it: a failed command ends the
// method, but a missing or empty StatusData is logged and the rest of the file is still written.
// TRUE therefore does not mean that the memory figures were refreshed.
BOOL CInstrumentStateWriter::WriteInstrumentState(TWTerminal::CPortalkArchive& archive) {
  CDiagnostics::Log(
      tw::os::CrtFormat("Instance %d, CInstrumentStateWriter::WriteInstrumentState() starting.", GetInstance()).c_str(),
      CDiagnostics::LOG_ERRORS);
  if (!SendCommandEx("GetSD\r\n")) {
    CDiagnostics::Log(tw::os::CrtFormat("Instance %d, failed to obtain GetSD reply.", GetInstance()).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  CXMLElement* status = TopElement(*this, "StatusData");
  if (!status) {
    CDiagnostics::Log("CInstrumentStateWriter - failed to parse GetSD reply.", CDiagnostics::LOG_ERRORS);
  } else if (status->GetNumberOfChildren() == 0) {
    CDiagnostics::Log("CInstrumentStateWriter - <MemorySummary> in <StatusData> is missing some info.",
                      CDiagnostics::LOG_ERRORS);
  } else {
    // The whole element goes into the file before its summary is examined, so an incomplete
    // MemorySummary does not keep StatusData out of the archive.
    status->WriteXML(archive);
    CXMLElement* summary = status->GetChildByName("MemorySummary");
    if (!summary || summary->GetNumberOfChildren() == 0) {
      CDiagnostics::Log("CInstrumentStateWriter - failed to parse <MemorySummary> in <StatusData>.",
                        CDiagnostics::LOG_ERRORS);
    } else {
      // Pairs element names with the members they fill. Lookup is by name, so the order of the
      // elements in the reply does not matter.
      const struct {
        const char* name;
        int* value;
      } numbers[] = {{"Bytes", &Bytes},
                     {"Samples", &Samples},
                     {"SamplesFree", &SamplesFree},
                     {"SampleLength", &SampleLength},
                     {"BytesFree", &BytesFree}};
      for (const auto& number : numbers) {
        CXMLElement* element = summary->GetChildByName(number.name);
        std::string text;
        // Without text the member keeps its earlier value. Text "4096" gives 4096, and text that
        // does not start with a number gives 0.
        if (FirstText(element, &text)) *number.value = std::atoi(text.c_str());
        // A missing Bytes or Samples is logged; the other three may be absent without a word.
        if (!element && (std::strcmp(number.name, "Bytes") == 0 || std::strcmp(number.name, "Samples") == 0))
          CDiagnostics::Log(
              tw::os::CrtFormat("CInstrumentStateWriter - failed to parse %s in <MemorySummary>.", number.name).c_str(),
              CDiagnostics::LOG_ERRORS);
      }
    }
  }
  // The order of this table is the order of the elements in the file.
  const struct {
    const char* command;
    const char* element;
  } parts[] = {{"GetHD\r\n", "HardwareData"},
               {"GetCD\r\n", "ConfigurationData"},
               {"GetCC\r\n", "CalibrationCoefficients"},
               {"GetEC\r\n", "EventSummary"}};
  for (const auto& part : parts) {
    // The line break goes out before the command, so it separates the coming element from the one
    // already written.
    if (!WriteText(archive, "\r\n")) {
      CDiagnostics::Log("Failed to write CRLF to the archive.", CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
    if (!SendCommandEx(part.command)) {
      std::string command = part.command;
      // Drops the trailing CRLF for the log: the 7 characters of "GetHD\r\n" become the 5 of
      // "GetHD".
      command.resize(command.size() - 2);
      CDiagnostics::Log(tw::os::CrtFormat("Failed to send and parse reply from command %s", command.c_str()).c_str(),
                        CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
    const char* name = part.element;
    CXMLElement* element = TopElement(*this, name);
    // EventCounters is accepted in place of EventSummary. The assignment inside the call also
    // changes the name used in the messages below.
    if (!element && std::strcmp(name, "EventSummary") == 0) element = TopElement(*this, name = "EventCounters");
    // Here a missing element ends the method, so the state thread leaves out the closing tags.
    if (!element) {
      CDiagnostics::Log(tw::os::CrtFormat("Failed to parse %s", name).c_str(), CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
    if (!element->WriteXML(archive)) {
      CDiagnostics::Log(tw::os::CrtFormat("Failed to write %s to the archive", name).c_str(), CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
  }
  CDiagnostics::Log(
      tw::os::CrtFormat("Instance %d - CInstrumentStateWriter::WriteInstrumentState() all done.", GetInstance()).c_str(),
      CDiagnostics::LOG_ERRORS);
  return TRUE;
}

CInstrumentStateThread::CInstrumentStateThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone,
                                               TWTerminal::CCommandParserXML* parser, TWUtility::CThreadBase* reader,
                                               CUploadProgress* progress, std::string workingPath, HWND mainWindow)
    : CInstrumentStateWriter(device, shutdown, parserDone, parser, reader, progress, 0),
      m_strWorkingPath(std::move(workingPath)),
      m_hWndMain(mainWindow) {
  SetNickname("CInstrumentStateThread");
}

DWORD CInstrumentStateThread::ThreadFunction() {
  // The result is not used; the first command whose failure stops the writing is GetSD.
  SendCommandEx(kEscapeCommand);
  if (CUploadProgress* progress = GetProgress()) progress->Reset(kStateProgressBytes, kStateProgressBytes, false);
  TWTerminal::CPortalkArchive archive;
  // The length passed counts the terminating null: a path of 20 characters gives 21.
  archive.SetFullPath(m_strWorkingPath.c_str(), static_cast<int>(m_strWorkingPath.size() + 1));
  DWORD error = 0;
  if (!archive.CreateInitial(&error)) {
    CDiagnostics::LogError("Failed to initialize an archive.", error, CDiagnostics::LOG_ERRORS);
    archive.Close();
    return Finish();
  }
  if (!WriteText(archive, kStateFileHead)) {
    CDiagnostics::LogError("Failed to write header to the archive.", GetLastError(), CDiagnostics::LOG_ERRORS);
  } else if (WriteInstrumentState(archive)) {
    // The closing tags only after every reply, so a file cut short shows it.
    if (!WriteText(archive, "</InstrumentState>\r\n") || !WriteText(archive, "\r\n</TWLDataUploadFile>"))
      CDiagnostics::LogError("Failed to write closing tags to the archive.", GetLastError(), CDiagnostics::LOG_ERRORS);
  }
  // Closed before Finish, so the file is complete on the archive's side when the main window hears
  // of it.
  archive.Close();
  return Finish();
}

DWORD CInstrumentStateThread::Finish() {
  // Window and owner state are read before BeginLastAct, and nothing after that call touches a
  // member, so the object is no longer needed while the window handles the message.
  const HWND main = m_hWndMain;
  const bool tell = !IsOwnerGone();
  BeginLastAct();
  // SendMessage waits for the window's thread. When the owner is cleaning up, that thread may be
  // waiting for this one, and the two would block each other.
  if (tell) SendMessage(main, WM_INSTRUMENT_STATE_DONE, 0, 0);
  return 0;
}

CHardwareDataThread::CHardwareDataThread(HANDLE* device, HANDLE* shutdown, HANDLE* parserDone,
                                         TWTerminal::CCommandParserXML* parser, TWUtility::CThreadBase* reader,
                                         CUploadProgress* progress, CDeviceListEntry* entry, HWND mainWindow)
    : CCommandThread(device, shutdown, parserDone, parser, reader, progress, 0), m_pEntry(entry), m_hWndMain(mainWindow) {
  SetNickname("CHardwareDataThread");
}

DWORD CHardwareDataThread::ThreadFunction() {
  if (CUploadProgress* progress = GetProgress()) progress->Reset(0, 0, false);  // no percentages
  if (!SendCommandEx("GetHD\r\n")) {
    CDiagnostics::Log(tw::os::CrtFormat("Instance %d, failed to obtain GetHD reply.", GetInstance()).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  CXMLElement* hardware = GetParser()->GetChildByName("HardwareData");
  if (!hardware) {
    CDiagnostics::Log("CHardwareDataThread - the GetHD reply has no <HardwareData>.", CDiagnostics::LOG_ERRORS);
  } else if (hardware->GetNumberOfChildren() == 0) {
    CDiagnostics::Log("GetHD reply is missing information.", CDiagnostics::LOG_ERRORS);
  } else {
    // By name, in any order (the state file's reader goes by position).
    bool type = false, serial = false;
    // The flags record that an attribute was present, not that it had a value. An empty value
    // leaves the entry's field unchanged.
    for (int i = 0; i < hardware->GetNumberOfAttributes(); ++i) {
      const TWTerminal::CXMLAttribute* attribute = hardware->GetAttribute(i);
      const std::string name = attribute->GetName().GetString();
      const std::string value = attribute->GetValue().GetString();
      if (name == "DeviceType") {
        type = true;
        if (!value.empty()) m_pEntry->SetDeviceType(value);
      } else if (name == "SerialNumber") {
        serial = true;
        if (!value.empty()) m_pEntry->SetSerialNumber(value);
      }
    }
    // With just one of the two attributes in the reply, the display string stays as it was,
    // although the field that did arrive has been set.
    if (type && serial) m_pEntry->MakeDisplayString();
  }
  // Reached with or without a usable HardwareData element, so the window also hears of a reply
  // that changed nothing. The copies are made first for the same reason as in
  // CInstrumentStateThread::Finish.
  const HWND main = m_hWndMain;
  const bool tell = !IsOwnerGone();
  BeginLastAct();
  if (tell) SendMessage(main, WM_HARDWARE_DATA_DONE, 0, 0);
  return 0;
}

}  // namespace usbDevices
