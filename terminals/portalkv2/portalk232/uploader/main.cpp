// Portalk232Uploader: starts Portalk232 in this process on COM1 (the device
// TW_COM1 names), connects, uploads the whole memory into the file given and
// closes; the save dialog, the options sheet and the missing command set's
// box are answered by the headless driver. Exit code 0 when the upload
// ended with "Upload completed.", 1 otherwise (the reason on standard
// error), 2 for a wrong word.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/mfc/TestDriver.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"

namespace {

using tw::mfc::TestDriver;

int Usage() {
  std::fprintf(stderr,
               "usage: Portalk232Uploader --out <file> --settings <title> --programs <folder> [--binary]\n"
               "                          [--block <bytes>] [--log <file>]\n");
  return 2;
}

// The program's windows live on this thread, so waiting has to pump their messages; a plain sleep
// would stall the very work being waited for. The deadline is tested after a pump, so even a limit
// of 0 seconds handles what is pending once before it gives up.
bool PumpUntil(const std::function<bool()>& done, int seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    TestDriver::PumpPending();
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Handles what was posted while done() was turning true, so that the caller reads the windows in
  // their final state.
  TestDriver::PumpPending();
  return true;
}

// Null before the main frame exists, after it is gone, or when its controller is of another type;
// the waits in main therefore test it first.
PT95::CAlgorithm* Controller() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  return frame ? dynamic_cast<PT95::CAlgorithm*>(frame->GetController()) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, settings, programs, log, block = "100000";
  bool binary = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // An option that needs a value but stands last fails this test and falls through to Usage().
    // The word after an option is taken as it is, so "--out --binary" names a file "--binary".
    const bool value = i + 1 < argc;
    if (word == "--out" && value) out = argv[++i];
    else if (word == "--settings" && value) settings = argv[++i];
    else if (word == "--programs" && value) programs = argv[++i];
    else if (word == "--log" && value) log = argv[++i];
    else if (word == "--block" && value) block = argv[++i];
    else if (word == "--binary") binary = true;
    else return Usage();
  }
  if (out.empty() || settings.empty() || programs.empty()) return Usage();

  TestDriver driver;
  bool unexpected = false;
  driver.onUnexpected = [&](const std::string& what) {
    std::fprintf(stderr, "Portalk232Uploader: unexpected %s\n", what.c_str());
    unexpected = true;
  };
  TWTerminal::SetApplication(1);
  TWTerminal::SetIniFileName((settings + ".ini").c_str());
  // Ports count from 0 here, so "0" is COM1. The settings are written before InitInstance, under
  // the same title that /inifile= passes on.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_SERIAL_PORT, "0");
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_BAUD_RATE, "9600");
  TWTerminal::WriteStringToIniFile(12, "0");  // no header
  if (!log.empty()) {
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, log.c_str());
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
  }
  PT95::CPortalk95App app;
  app.m_arguments = {"/inifile=" + settings};
  if (!app.InitInstance()) {
    std::fprintf(stderr, "Portalk232Uploader: the program did not start\n");
    return 1;
  }
  app.SetProgramFolder(programs);
  std::string status = "no upload";
  // Nothing here asks for the connect; the program's start has to begin it. An idle state may also
  // mean that the connect failed, hence the separate IsConnected() after the wait.
  const bool connected =
      PumpUntil([] { return Controller() && Controller()->GetLink() && !Controller()->IsConnectThreadRunning() &&
                            Controller()->GetConnectState() == PT95::CAlgorithm::kConnectIdle; },
                120) &&
      Controller()->IsConnected();
  if (connected) {
    // The answers are registered before the menu is chosen, since the dialogs open while that
    // command is being handled.
    driver.AnswerFileDialog(out);
    driver.OnDialog("Upload Data", [&](HWND d) {
      driver.Click(d, binary ? PT95::CUploadPropertyPage::IDC_BINARY : PT95::CUploadPropertyPage::IDC_TEXT);
      driver.SetText(d, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE, block);
      driver.Click(d, PT95::IDC_SHEET_UPLOAD);
    });
    driver.ChooseMenu(PT95::GetMainFrame()->GetSafeHwnd(), "Upload...");
    TestDriver::PumpPending();
    // The end of the upload thread doesn't prove success, so the status pane decides. After 600
    // seconds without an end, status stays "no upload".
    if (PumpUntil([] { return !Controller()->IsUploadRunning(); }, 600))
      status = PT95::GetMainFrame()->GetStatusPaneText(0).str();
  } else {
    status = "not connected";
  }
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SendMessage(WM_CLOSE);
  TestDriver::PumpPending();
  // An unexpected dialog fails the run even if the upload completed.
  if (status != "Upload completed." || unexpected) {
    std::fprintf(stderr, "Portalk232Uploader: %s\n", status.c_str());
    return 1;
  }
  return 0;
}
