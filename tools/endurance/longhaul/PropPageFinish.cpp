#include "tools/endurance/longhaul/PropPageFinish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>

#include "libs/xml/TWLXML.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Shell.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"

using namespace Longhaul;

namespace {

const char* ShellErrorText(intptr_t code) {
  switch (code) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .exe file is invalid (non-Microsoft Win32 .exe or error in .exe image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30:
      return "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE transactions "
             "were being processed.";
    case 31:
      return "There is no application associated with the given file name extension. This error will also be "
             "returned if you attempt to print a file that is not printable.";
    case 32: return "The specified DLL was not found.";
    default: return "Unknown error.";
  }
}

// The report file lies in a folder of this user's own inside the temporary
// folder, so that nobody else can plant a link under its fixed name there;
// the file is opened without following a link. Nothing when the folder is not
// ours or the file cannot be opened.
std::optional<std::string> ReportFolder(const std::string& tempFolder) {
  return tw::os::OwnTempFolder(tempFolder, "LonghaulEstimator");
}

std::optional<int> OpenReportFile(const std::string& tempFolder) {
  const std::optional<std::string> folder = ReportFolder(tempFolder);
  if (!folder) return std::nullopt;
  const std::string path = tw::os::JoinPath(*folder, "TWLbatteryend.txt");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  return fd;
}

// The report as a text-mode write of "%s\n" leaves it: every line ends in CR LF.
std::string AsTextFile(const std::string& report) {
  std::string out;
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\n' && (i == 0 || report[i - 1] != '\r')) out += '\r';
    out += report[i];
  }
  return out + "\r\n";
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

BOOL RenameFinish(HWND child, LPARAM) {
  char text[128] = {};
  ::GetWindowText(child, text, sizeof text);
  if (std::strcmp(text, "Finish") == 0) ::SetWindowText(child, "Exit");
  return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPropPageFinish, CLonghaulPropPage)
  ON_BN_CLICKED(IDC_VIEW_TEXT, &CPropPageFinish::OnViewInTextEditor)
  ON_BN_CLICKED(IDC_SAVE_SCRIPT, &CPropPageFinish::OnSaveTestScript)
END_MESSAGE_MAP()

CPropPageFinish::CPropPageFinish() : CLonghaulPropPage(IDD_FINISH) {}

BOOL CPropPageFinish::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
  CMooredInstrument* instrument = Instrument();
  if (instrument) instrument->UpdateResults(1);
  if (LonghaulCommandLine().m_bInternalTest) Show(IDC_SAVE_SCRIPT, true);
  ::EnumChildWindows(Sheet()->m_hWnd, RenameFinish, 0);
  SetText(IDC_RESULTS, instrument ? instrument->GetResults() : std::string());
  return CPropertyPage::OnSetActive();
}

void CPropPageFinish::OnViewInTextEditor() {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPath(MAX_PATH, folder);
  if (length == 0 || length > MAX_PATH) {
    Tell("Unable to find temporary file folder");
    return;
  }
  const std::optional<int> fd = OpenReportFile(folder);
  if (!fd) {
    Tell("Unable to open temporary file");
    return;
  }
  CMooredInstrument* instrument = Instrument();
  const bool written = WriteAll(*fd, AsTextFile(instrument ? instrument->GetResults() : std::string()));
  const bool closed = ::close(*fd) == 0;
  if (!written || !closed) {
    Tell("Unable to open temporary file");
    return;
  }
  const std::string path = tw::os::JoinPath(ReportFolder(folder).value_or(""), "TWLbatteryend.txt");
  const intptr_t code =
      reinterpret_cast<intptr_t>(ShellExecute(m_hWnd, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (code <= 32) Tell(ShellErrorText(code));
}

void CPropPageFinish::OnSaveTestScript() {
  CFileDialog dialog(FALSE, ".xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                     "XML Files (*.xml)|*.xml||", this);
  if (dialog.DoModal() != IDOK) return;
  CMooredInstrument* instrument = Instrument();
  if (!instrument) {
    Tell("Failed!");
    return;
  }
  // The script is written beside its place and renamed there when it is
  // whole, so a failed save leaves any earlier script as it was.
  const std::string path = dialog.GetPathName().str();
  const std::optional<std::string> temporary = tw::os::CreateReplacementFile(path, ".TestScript");
  LONG result = TWLXML::XML_E_FAIL;
  if (temporary) {
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    if (doc && doc->Open(temporary->c_str()) == 0) result = doc->AppendRootNode("TestScript", instrument);
    // The last bytes reach the disk only when the document is closed: a
    // failure there is a failed save too.
    if (doc && result == 0) result = doc->Close();
  }
  if (result != 0 || !MoveFileEx(temporary->c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    if (temporary) DeleteFile(temporary->c_str());
    Tell("Failed!");
  }
}
