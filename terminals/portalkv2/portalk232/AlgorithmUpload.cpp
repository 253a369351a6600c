// The controller's side of an upload: the Upload command that starts the
// upload thread, the options and the header text the thread asks for on
// this window's thread, and the end of a thread still running when the
// program closes.
#include <memory>
#include <new>
#include <string>

#include "castview/outputs/headerform/HeaderForm.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "terminal/link/PortalkArchive.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/portalk232/Upload72plusSheet.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminals/portalkv2/shell/HeaderFormSettings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// A header that never comes costs three tries of 500 + 1000 ms, so about 4.5 seconds in sleeps, as
// the longer pause follows the last try too.
constexpr int kCastHeaderTries = 3;
constexpr int kCastHeaderPauseMs = 5;
constexpr DWORD kCastHeaderWaitMs = 500;
constexpr DWORD kCastHeaderRetryMs = 1000;

}  // namespace

// A finished thread's object is kept until the next upload, so a pointer that is set does not by
// itself mean that an upload is running.
bool CAlgorithm::IsUploadRunning() { return m_pUploadThread && m_pUploadThread->IsThreadRunning(); }

void CAlgorithm::OnUpdateUpload(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle() && !IsUploadRunning()); }

// Starts a new upload from fresh parameters. The update handler greys the command out while a
// thread runs, but the test is made again here, because replacing m_pUploadThread below would
// destroy a running thread's object.
void CAlgorithm::OnUpload() {
  if (IsUploadRunning() || m_bShuttingDown) return;
  m_uploadParameters.Initialize(nullptr);
  // Cleared before the thread exists, so that a cancel left by StopUploadThread does not end the
  // new upload and a later one is not overwritten.
  m_bUploadCancel = 0;
  m_pUploadThread.reset();
  try {
    // The thread is handed the addresses of this object's members, not values, so the controller
    // must outlive it. OnUploadOptions later fills the same m_uploadParameters while the thread
    // waits for its answer.
    m_pUploadThread = std::make_unique<CUploadThread>(*this, &m_uploadParameters, &m_commandParams);
  } catch (const std::bad_alloc&) {
    CDiagnostics::LogError("Failed to allocate memory for the upload.", ERROR_NOT_ENOUGH_MEMORY, CDiagnostics::LOG_ERRORS);
    SetStatus("Failed to start upload.");
    return;
  }
  // What the connect learnt: a TWL 72plus takes the road of its files. (The
  // TWL 83plus flag is not the thread's: the thread reads the device type.)
  m_pUploadThread->SetTWL72plus(m_bTWL72plus);
  if (!m_pUploadThread->StartThread()) {
    CDiagnostics::LogError("Failed to start the upload thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    // A thread that never started is dropped at once, which leaves the same state as before the
    // command.
    m_pUploadThread.reset();
    SetStatus("Failed to start upload.");
  }
}

// Ends a running upload and returns when its thread has finished. The cancel flag goes up before
// the parsing is ended, so that a thread released from waiting on a reply finds the cancel already
// set. The thread object itself is left in place.
void CAlgorithm::StopUploadThread() {
  if (!m_pUploadThread) return;
  if (m_pUploadThread->IsThreadRunning()) {
    m_bUploadCancel = 1;
    if (m_pQueueThread) m_pQueueThread->EndAllParsing();
    // The thread may be sending to this window: its messages are handled meanwhile.
    m_pUploadThread->WaitForThread();
  }
}

// Shows the options on copies, so that leaving the sheet in any way but its two upload buttons
// changes neither the header form nor the parameters. Both buttons save the choices, but only
// IDC_SHEET_UPLOAD returns 1. The other returns 0, as a cancel does, so the caller cannot tell
// those two apart from the result.
LRESULT CAlgorithm::OnUploadOptions(WPARAM, LPARAM) {
  CV2004::SHeaderForm form = GetHeaderForm();
  TWTerminal::CUploadParameters parameters = m_uploadParameters;
  SetStatus("");
  const int result = ShowUploadOptions(parameters, form, this);
  if (result != static_cast<int>(IDC_SHEET_UPLOAD) && result != static_cast<int>(IDC_SHEET_UPLOAD_OTHER)) return 0;
  GetHeaderForm() = form;
  WriteToIniFile(GetHeaderForm());
  m_uploadParameters = parameters;
  return result == static_cast<int>(IDC_SHEET_UPLOAD) ? 1 : 0;
}

// The request is the address of the caller's own structure, which must stay alive until this
// returns, so the message has to be sent and not posted. A result of 0 from the form marks the
// structure cancelled. Any other result returns 1, even when there is no text to insert.
LRESULT CAlgorithm::OnUploadHeader(LPARAM request) {
  auto* header = reinterpret_cast<SUserHeaderInsert*>(request);
  if (!header) return 0;
  header->Clear();
  const CV2004::SHeaderForm& form = GetHeaderForm();
  std::string text;
  const int result = CV2004::GetHeaderInformation(form, text, this);
  if (result == 0) {
    header->m_bCancelled = 1;
    return 0;
  }
  if (result == 1 && !text.empty()) header->m_strText = text;
  if (form.m_nHeaderChoice == 1) header->m_bPrompted = 1;
  return 1;
}

// Fills the caller's structure from the settings file, lets the user edit it in the sheet, and
// saves the choices only if the upload is confirmed. It returns 1 for upload, 2 for cancel and 0
// for a null pointer, and the first two are also stored in the structure's result.
LRESULT CAlgorithm::OnDisplayUpload72plusDialog(LPARAM request) {
  auto* options = reinterpret_cast<S72plusUploadOptions*>(request);
  if (!options) {
    CDiagnostics::Log("ERROR: bad pointer in CAlgorithm::OnDisplayUpload72plusDialog.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  options->blockSize = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_BLOCK_SIZE_72PLUS, 100000));
  char folder[MAX_PATH] = {};
  // The default is a text no folder would have, so an entry that is missing can be told from one
  // that is empty. When it is missing, the folder the caller put in the structure stays.
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_UPLOAD_FOLDER_72PLUS, "<NOT_SET>", folder, sizeof folder);
  if (std::string(folder) != "<NOT_SET>") options->folder = folder;
  const int option = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_SUB_FOLDER_OPTION_72PLUS, 2));
  // A value outside 0 to 2, such as 7 or -1 from an edited file, becomes 2.
  options->folderOption = option >= 0 && option <= 2 ? option : 2;
  // An existing link's own rate is preferred to the configured one. It is passed to the sheet but
  // not saved with the other choices.
  options->baudRate = m_pLink ? m_pLink->GetBaud() : m_nBaudRate.load();
  CV2004::SHeaderForm form = GetHeaderForm();
  if (ShowUpload72plusSheet(*options, form, this) != static_cast<int>(IDC_SHEET_UPLOAD)) {
    options->result = 2;
    return 2;
  }
  GetHeaderForm() = form;
  WriteToIniFile(GetHeaderForm());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BLOCK_SIZE_72PLUS, std::to_string(options->blockSize).c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_FOLDER_72PLUS, options->folder.c_str());
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SUB_FOLDER_OPTION_72PLUS, std::to_string(options->folderOption).c_str());
  options->result = 1;
  return 1;
}

// Sends the header command and collects what arrives in a fixed time, up to three times, until the
// marker appears in it. The header returned is everything collected, not only the part from the
// marker on, and it is empty on failure.
int CAlgorithm::ReadCastHeader_DH(int cast, std::string& header) {
  header.clear();
  if (!m_pLink) return 0;
  const std::string command = rs232::CastHeaderCommand(cast);
  int result = 0;
  for (int tries = 0; tries < kCastHeaderTries && !result; ++tries) {
    // Emptied before each try, so that the remains of an earlier reply cannot supply the marker.
    m_rawCollectionQueue.Cleanup();
    // Collection is switched on before the command goes, or the first characters of a quick reply
    // would be missed. It is off again before the queue is searched and copied.
    m_bRawCollection = 1;
    m_pLink->SendString(command.c_str(), kCastHeaderPauseMs);
    Sleep(kCastHeaderWaitMs);
    m_bRawCollection = 0;
    int at = 0;
    if (m_rawCollectionQueue.Find(rs232::kCastHeaderMarker, at)) {
      header = m_rawCollectionQueue.Contents().str();
      result = 1;
    } else {
      Sleep(kCastHeaderRetryMs);
    }
  }
  m_rawCollectionQueue.Cleanup();
  return result;
}

int CAlgorithm::WriteCastHeader_DH(int cast, TWTerminal::CPortalkArchive& archive) {
  std::string header;
  if (!ReadCastHeader_DH(cast, header)) return 0;
  DWORD written = 0;
  // A short write counts as a failure too, since it would leave a cut-off header in the archive.
  if (!archive.Write(header.data(), static_cast<DWORD>(header.size()), &written) || written != header.size()) {
    CDiagnostics::LogError("Write failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

}  // namespace PT95
