/*
 * Keeps the table of programs and the index of the current row, which SetApplication alone changes
 * and which captions the message boxes. The error-text functions build on one another: the
 * system's text is cut to length, then put behind its number. The buffer copy stands apart and
 * uses no shared state.
 */
#include "terminal/link/Application.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/mfc/App.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SystemError.h"

namespace TWTerminal {

namespace {

// The row order is part of the interface: callers pass these positions, and SetApplication shuts
// out 5 to 7 by number, so a moved or inserted row needs that test changed too.
const SApplicationData kApplications[kApplicationCount] = {
    {"PortalkV2", "PortalkV2.exe", "Portalk Launch", nullptr},
    {"Portalk232", "Portalk232.exe", "RS232", "Portalk232"},
    {"Portalk485", "Portalk485.exe", "RS485", "Portalk485"},
    {"PortalkIM", "PortalkIM.exe", "SIM and IMM", "PortalkIM"},
    {"Convert95", "Convert95.exe", "Convert TWL95 Data", nullptr},
    {"FileViewer", "TWLTempFileViewer.exe", "Send Script Results", nullptr},
    {"Portalk", "Portalk.exe", "Portalk", nullptr},
    {"PortalkUSB-TWL97", "PortalkUSB-TWL97\\PortalkUSB-TWL97.exe", "TWL97", nullptr},
    {"PortalkUSBTerm", "PortalkUSB_Terminal.exe", "TerminalUSB", "PortalkUSB_Terminal"},
    {"PortalkUSB", "PortalkUSB.exe", "PortalkUSB", "PortalkUSB"},
};

// Written at start-up, read by every thread afterwards; atomic so that a
// reader never sees half a write even if a program sets it late.
std::atomic<unsigned> g_currentApplication{0};

constexpr std::size_t kMaxErrorText = 260;

}  // namespace

void SetApplication(unsigned index) {
  if (index >= kApplicationCount || (index >= 5 && index <= 7)) return;
  g_currentApplication = index;
}

int GetApplication() { return static_cast<int>(g_currentApplication.load()); }

const SApplicationData* GetApplicationData(unsigned index) {
  return index < kApplicationCount ? &kApplications[index] : nullptr;
}

int PortalkMessageBox(const char* text, unsigned type) {
  CWnd* main = AfxGetThread() ? AfxGetMainWnd() : nullptr;
  // The index needs no check here, since SetApplication stores nothing outside the table and the
  // initial value is 0.
  return ::MessageBox(main ? main->GetSafeHwnd() : nullptr, text,
                      kApplications[g_currentApplication.load()].m_szProgramName, type);
}

CString GetErrorMessage(unsigned long code) {
  std::string text = tw::os::SystemErrorText(static_cast<DWORD>(code));
  if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
  return CString(text.c_str());
}

CString GetErrorMessageEx(unsigned long code) {
  CString text;
  // The code is printed signed, so 0x80004005 appears as -2147467259.
  text.Format("Error #%d: %s", static_cast<int>(code), GetErrorMessage(code).GetString());
  return text;
}

int CopyCString2buffer(const CString& text, char* buffer, unsigned size) {
  if (size == 0 || buffer == nullptr) return 0;
  std::memset(buffer, 0, size);
  if (text.IsEmpty()) return 0;
  // With size 4, "ABCDE" becomes "ABC" and a terminating zero.
  std::strncpy(buffer, text.GetString(), size - 1);
  buffer[size - 1] = '\0';
  return 1;
}

}  // namespace TWTerminal
