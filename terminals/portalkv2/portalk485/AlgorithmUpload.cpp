// The controller's Upload command and its answers to the upload thread: the
// options on copies of the upload record and the header form, the header
// text, and the thread's end.
#include <string>

#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;

void CAlgorithm::OnUpload() {
  WakeUp();
  StopUploadThread();
  m_uploadParameters.Initialize(nullptr);
  m_uploadParameters.m_bAbort = 0;
  m_pUploadThread = std::make_unique<CUploadThread>(*this, &m_uploadParameters);
  if (!m_pUploadThread->StartThread()) {
    CDiagnostics::LogError("Failed to start the upload thread.", GetLastError(), CDiagnostics::LOG_ERRORS);
    m_pUploadThread.reset();
    SetStatus("Failed to start upload.");
  }
}

void CAlgorithm::StopUploadThread() {
  if (!m_pUploadThread) return;
  if (m_pUploadThread->IsThreadRunning()) {
    m_uploadParameters.m_bAbort = 1;
    if (m_pQueueThread) m_pQueueThread->EndAllParsing();
    // The thread may be sending to this window: its messages are handled meanwhile.
    m_pUploadThread->WaitForThread();
  }
  m_pUploadThread.reset();
}

LRESULT CAlgorithm::OnUploadDialog(WPARAM, LPARAM) {
  CV2004::SHeaderForm form = PT95::GetHeaderForm();
  TWTerminal::CUploadParameters parameters = m_uploadParameters;
  SetStatus("");
  const int result = PT95::ShowUploadOptions(parameters, form, this, true);
  if (result != static_cast<int>(PT95::IDC_SHEET_UPLOAD)) return 0;
  PT95::GetHeaderForm() = form;
  PT95::WriteToIniFile(PT95::GetHeaderForm());
  m_uploadParameters = parameters;
  return 1;
}

LRESULT CAlgorithm::OnUploadHeader(LPARAM request) {
  auto* header = reinterpret_cast<PT95::SUserHeaderInsert*>(request);
  if (!header) return 0;
  header->Clear();
  const CV2004::SHeaderForm& form = PT95::GetHeaderForm();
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

}  // namespace PT485
