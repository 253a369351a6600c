/*
 * Takes processed records from a queue, keeps the latest position, time and scan count, shows them
 * in a dialog and writes them to the cast's .NAV file on request. InitializeAllCalcObjects chooses
 * the calculations and with them the meaning of the time value, which TakeRecord and FormatTime
 * then follow. Status messages supply the time base and archive offset needed when only elapsed
 * time is available. The latest values and the dialog's handle are shared with the queue's thread.
 * BeginNewCast must run between casts to clear the offsets, the entry count and the file state.
 */
#include "castview/hub/marks/NmeaDataManager.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "castview/displays/TextViewFormat.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/hub/marks/MarksHost.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/OutputHost.h"
#include "castview/hub/ShellControls.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// The calculation identifiers tried for each place of the list.
constexpr int kScanCountCalc = 72, kLatitudeCalc = 39, kLongitudeCalc = 40;
constexpr int kTime1970Calc = 117, kTimeInstrumentCalc = 125, kElapsedTimeCalc = 84;
// Tried in this order; the first one that can be created and registered fills the fifth place.
constexpr int kFifthValueCalcs[] = {65, 95, 67, 64};

std::unique_ptr<CNmeaDataManager>& Instance() {
  static std::unique_ptr<CNmeaDataManager> manager;
  return manager;
}

// "%3d %6.3f " and the hemisphere's letter.
std::string PositionText(double value, char negative, char positive) {
  int degrees = 0;
  double minutes = 0.0;
  // The sign is removed before the split and returns as the letter, so exactly zero gets the
  // positive one, N or E.
  SplitDegreesAndMinutes(std::fabs(value), degrees, minutes);
  char text[64];
  std::snprintf(text, sizeof text, "%3d %6.3f %c", degrees, minutes, value < 0 ? negative : positive);
  return text;
}

}  // namespace

// The manager is stored only once its queue thread has started. After a failed start the caller
// gets null and the next call tries again.
CNmeaDataManager* GetNmeaDataManager() {
  std::unique_ptr<CNmeaDataManager>& manager = Instance();
  if (!manager) {
    auto made = std::make_unique<CNmeaDataManager>();
    if (!made->StartQueueThread()) return nullptr;
    manager = std::move(made);
  }
  return manager.get();
}

// Unlike GetNmeaDataManager this never creates a manager, so the result may be null.
CNmeaDataManager* FindNmeaDataManager() { return Instance().get(); }

// reset clears the stored pointer before the destructor runs, so FindNmeaDataManager already
// returns null while the dialog is being closed.
void DeleteNmeaDataManager() { Instance().reset(); }

CControlWindowPosition& CNmeaDataManager::Place() {
  static CControlWindowPosition place("NMEA_DialogPosition");
  return place;
}

CNmeaDataManager::CNmeaDataManager() = default;

CNmeaDataManager::~CNmeaDataManager() {
  // The dialog goes first: the queue thread may be sending it a record.
  CloseDialog();
  StopThread();
}

int CNmeaDataManager::StartQueueThread() { return m_queue.Start(&m_receiver, "CNmeaDataManager"); }

void CNmeaDataManager::StopThread() { m_queue.Stop(); }

CCalc* CNmeaDataManager::GetCalc(int index) {
  return index >= 0 && index < kCalcCount ? m_calcs[index].get() : nullptr;
}

BOOL CNmeaDataManager::IsQueueBackedUp() { return m_queue.IsBackedUp(kQueueLimit); }

BOOL CNmeaDataManager::IsUpdateDue(int scanNumber) {
  const int interval = m_nUpdateInterval.load();
  // With an interval of 4, scans 0, 4 and 8 are due. The test for a positive interval also keeps
  // the remainder from dividing by zero.
  return IsNmeaEnabled() && interval > 0 && scanNumber % interval == 0;
}

void CNmeaDataManager::QueueProcessedData(CProcessedData* data) { m_queue.Queue(data); }

void CNmeaDataManager::DeleteCalcs() {
  for (auto& calc : m_calcs) calc.reset();
}

// The caller owns the result. An object that cannot be registered is deleted here and reported as
// null, which lets callers move on to the next identifier.
CCalc* CNmeaDataManager::TryCalc(int calcID) {
  std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
  if (!calc || !CCastviewCalculator::RegisterCalc(calc.get())) return nullptr;
  return calc.release();
}

void CNmeaDataManager::InitializeAllCalcObjects(CCTD* configuration) {
  DeleteCalcs();
  const double interval = configuration ? configuration->GetScanIntervalCalc() : 1.0;
  // A zero or negative interval becomes one second, since the next line divides by it.
  m_dScanInterval = interval > 0.0 ? interval : 1.0;
  const int perSecond = static_cast<int>(1.0 / m_dScanInterval);
  // The aim is about one update a second. An interval of 0.25 s gives every 4th scan; 2 s gives
  // 0.5, cut to 0 and raised to 1, so every scan.
  m_nUpdateInterval = perSecond < 1 ? 1 : perSecond;
  // The flags are cleared first because the choice below only sets them. With both at 0 the time
  // value counts as elapsed seconds.
  m_bTimeIs1970 = 0;
  m_bTimeIsInstrumentClock = 0;
  m_bFifthValueAvailable = 1;
  m_bNmeaEnabled = configuration && configuration->GetbNMEA_Added() ? 1 : 0;
  if (IsNmeaEnabled()) {
    m_calcs[0].reset(TryCalc(kScanCountCalc));
    m_calcs[1].reset(TryCalc(kLatitudeCalc));
    m_calcs[2].reset(TryCalc(kLongitudeCalc));
    // An absolute time is preferred: first seconds since 1970, then the instrument's clock, and
    // elapsed time as the last resort. The flag must match the calculation stored in place 3, or
    // TakeRecord converts the time wrongly.
    if (CCalc* time = TryCalc(kTime1970Calc)) {
      m_calcs[3].reset(time);
      m_bTimeIs1970 = 1;
    } else if (CCalc* clock = TryCalc(kTimeInstrumentCalc)) {
      m_calcs[3].reset(clock);
      m_bTimeIsInstrumentClock = 1;
    } else {
      m_calcs[3].reset(TryCalc(kElapsedTimeCalc));
    }
    for (int id : kFifthValueCalcs)
      if (CCalc* fifth = TryCalc(id)) {
        m_calcs[4].reset(fifth);
        break;
      }
    if (!m_calcs[4]) m_bFifthValueAvailable = 0;
  }
  if (m_pDialog && !IsNmeaEnabled()) CloseDialog();
}

void CNmeaDataManager::OnProcessedData(CProcessedData* data) { TakeRecord(data); }

void CNmeaDataManager::TakeRecord(CProcessedData* data) {
  // Takes ownership, so the record is freed on every way out, including when it is refused for
  // having too few values.
  std::unique_ptr<CProcessedData> record(data);
  if (!record || !record->GetValues() || record->GetCount() < kCalcCount) return;
  double* values = record->m_pValues;
  m_dScanCount = values[0];
  m_dLatitude = values[1];
  m_dLongitude = values[2];
  m_dFifthValue = values[4];
  double time = values[3];
  // Brings the time to the scale that SecondsToTm reads, except for the instrument's clock, which
  // stays as it is for its own conversion. For elapsed time, a start at scan 100 with 0.25 s per
  // scan adds 25 s, so 10 s elapsed becomes the time base plus 35 s.
  if (m_bTimeIs1970.load())
    time -= kSeconds1970To1988;
  else if (!m_bTimeIsInstrumentClock.load())
    time += m_dNmeaTimeBase.load() + m_dArchiveStartOffset.load();
  m_dTime = time;
  if (HWND dialog = m_hDialog.load()) {
    // The converted time goes back into the record because the dialog reads it from there.
    values[3] = time;
    // Sent and not posted: the record is deleted when this function returns, so the dialog must be
    // done with it by then.
    if (!::SendMessage(dialog, WM_NMEA_DATA, reinterpret_cast<WPARAM>(record.get()), m_bTimeIsInstrumentClock.load()))
      OutputDebugString("SendMessage failed in CNmeaDataManager::OnProcessedData()\n");
  }
}

int CNmeaDataManager::BeginNewCast() {
  m_dNmeaTimeBase = 0.0;
  m_dArchiveStartOffset = 0.0;
  m_bWriteErrorLogged = 0;
  m_nEntries = 0;
  // Makes the next entry create a file beside the new cast's data file instead of re-opening the
  // previous one.
  m_bNavCreated = 0;
  if (m_pDialog) {
    m_pDialog->ClearTexts();
    m_pDialog->UpdateAddButton();
    m_pDialog->PostMessage(WM_NAV_ENTRY_COUNT, 0, 0);
  }
  return 0;
}

void CNmeaDataManager::EndOfCast() {
  UpdateDialogAddButton();
  // m_bNavCreated stays set, so until BeginNewCast an entry finds no file to re-open and is
  // refused, and GetNavFilePath returns an empty string.
  m_pNavFile.reset();
}

void CNmeaDataManager::UpdateDialogAddButton() {
  if (m_pDialog) m_pDialog->UpdateAddButton();
}

bool CNmeaDataManager::MayAddToNavFile() { return GetMarksHost().GetAddToNavFileFlag(); }

void CNmeaDataManager::SetNmeaTime(const struct tm& time) {
  // Used only for elapsed times; TakeRecord ignores it when the record carries an absolute time.
  m_dNmeaTimeBase = CCastviewCalculator::TmToSeconds(time);
  UpdateDialogAddButton();
}

bool CNmeaDataManager::OnNmeaTimeStatus(const char* payload) {
  struct tm time {};
  if (!payload || !ParseDateTimeText(payload, &time)) return false;
  SetNmeaTime(time);
  return true;
}

void CNmeaDataManager::SetArchiveStart(unsigned long scanCount) {
  // Uses the scan interval known at this moment, so InitializeAllCalcObjects has to come first; a
  // later change of interval does not alter the offset.
  m_dArchiveStartOffset = m_dScanInterval * static_cast<double>(scanCount);
  UpdateDialogAddButton();
}

bool CNmeaDataManager::ParseHexScanCount(const char* payload, unsigned long* count) {
  if (!payload) return false;
  while (*payload == ' ' || *payload == '\t') ++payload;
  std::size_t digits = 0;
  while (std::isxdigit(static_cast<unsigned char>(payload[digits]))) ++digits;
  const char end = payload[digits];
  // A field of hexadecimal digits, at most eight of them, ends the payload or at a blank.
  if (digits == 0 || digits > 8 || (end != '\0' && end != ' ' && end != '\t' && end != '\r' && end != '\n'))
    return false;
  // Eight digits are the most that fit the 32-bit unsigned long of Windows. " 1A2B\r\n" gives
  // 6699, while "0x10" is refused because the x ends the digits without being a blank.
  if (count) *count = std::strtoul(std::string(payload, digits).c_str(), nullptr, 16);
  return true;
}

bool CNmeaDataManager::OnArchiveStartStatus(const char* payload) {
  unsigned long count = 0;
  if (!ParseHexScanCount(payload, &count)) return false;
  SetArchiveStart(count);
  return true;
}

std::string CNmeaDataManager::FormatTime(double time) const {
  char text[96];
  // The stored time is on the clock's own scale in this case, as TakeRecord left it, so
  // SecondsToTm would give a wrong date.
  if (IsTimeInstrumentClock()) {
    TWUtility::dateTime t;
    TWUtility::RTC_secondsToDateTime(t, static_cast<uint32_t>(time));
    TWUtility::RTC_formatDateTimeStr(t, text, sizeof text);
    return text;
  }
  struct tm t {};
  CCastviewCalculator::SecondsToTm(time, &t);
  const char* month = TWUtility::GetMonthName(t.tm_mon + 1);
  std::snprintf(text, sizeof text, "%s %02d %d %02d:%02d:%02d", month, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text;
}

std::string CNmeaDataManager::FormatEntry(double time, double latitude, double longitude, double fifth,
                                          double scanCount) const {
  char text[256];
  // No blank precedes the fifth value; its width of 6 supplies one for short numbers, so 5.25 is
  // written as " 5.250" and 12.5 as "12.500". The scan count loses any fraction.
  std::snprintf(text, sizeof text, "%s, %s, %s,%6.3lf, %d", FormatTime(time).c_str(),
                PositionText(latitude, 'S', 'N').c_str(), PositionText(longitude, 'W', 'E').c_str(), fifth,
                static_cast<int>(scanCount));
  return text;
}

std::string CNmeaDataManager::GetNavFilePath() const {
  return m_bNavCreated && m_pNavFile ? m_pNavFile->GetFullPath() : std::string();
}

// Needs m_pNavFile set and open. Only the first failure of a cast is logged, until BeginNewCast
// clears the mark; the result is 0 each time.
int CNmeaDataManager::WriteNav(const std::string& text, const char* failure) {
  DWORD written = 0;
  if (m_pNavFile->Write(text.data(), static_cast<DWORD>(text.size()), &written)) return 1;
  if (!m_bWriteErrorLogged) {
    m_bWriteErrorLogged = 1;
    CDiagnostics::LogError(failure, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
  }
  return 0;
}

int CNmeaDataManager::AddToNavFile() {
  if (!MayAddToNavFile()) return 0;
  // The first entry of a cast creates the file and writes its header; later ones re-open it. It is
  // closed again after each entry.
  if (!m_bNavCreated) {
    auto file = std::make_unique<TWUtility::CCastviewArchive>();
    std::string path;
    if (!MakeCastFilePath(GetOutputHost().GetDataFilePath(), "NAV", path)) {
      CDiagnostics::Log("Bad path for .NAV file", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    DWORD error = 0;
    // The length passed includes the terminating null.
    if (!file->SetFullPath(path.c_str(), static_cast<int>(path.size()) + 1) || !file->CreateInitial(&error)) {
      CDiagnostics::LogError("Failed to create the .NAV file.", error, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // WriteNav writes through m_pNavFile, so the file has to be handed over before the header is
    // written.
    m_pNavFile = std::move(file);
    if (!WriteNav(path + ":\r\n", "Failed to write .nav file header")) {
      m_pNavFile->Close();
      return 0;
    }
    // Set only after the header is written, so a failed header makes the next request create the
    // file again.
    m_bNavCreated = 1;
  } else {
    DWORD error = 0;
    if (!m_pNavFile || !m_pNavFile->ReOpen(&error)) {
      CDiagnostics::LogError("Failed to re-open the .NAV file.", error, CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  // The line holds the values TakeRecord stored last, whether or not a dialog was open to show
  // them.
  const std::string line = FormatEntry(m_dTime.load(), m_dLatitude.load(), m_dLongitude.load(), m_dFifthValue.load(),
                                       m_dScanCount.load()) +
                           "\r\n";
  const int result = WriteNav(line, "An error occurred when writing the .NAV file.");
  m_pNavFile->Close();
  ++m_nEntries;
  if (m_pDialog) m_pDialog->PostMessage(WM_NAV_ENTRY_COUNT, static_cast<WPARAM>(m_nEntries), m_nEntries);
  return result;
}

bool CNmeaDataManager::CreateDialog() {
  auto* dialog = new (std::nothrow) CNmeaDataDialog(this, GetMainFrameWindow());
  if (!dialog) return false;
  if (!dialog->Create(IDD_NMEA_DATA, GetMainFrameWindow())) {
    delete dialog;
    return false;
  }
  // Set only after Create, so m_pDialog is still null while OnInitDialog runs. The handle is kept
  // apart for TakeRecord, which sends to the window without touching the dialog object.
  m_pDialog = dialog;
  m_hDialog = dialog->GetSafeHwnd();
  dialog->ShowWindow(SW_SHOWNOACTIVATE);
  return true;
}

// The command is sent, so the dialog is destroyed and OnDialogDestroyed has cleared both
// references by the time this returns.
void CNmeaDataManager::CloseDialog() {
  if (!m_pDialog) return;
  // Closing through Cancel keeps the place and clears its shown mark.
  ::SendMessage(m_pDialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
}

void CNmeaDataManager::OnDialogDestroyed() {
  m_hDialog = nullptr;
  m_pDialog = nullptr;
}

void CNmeaDataManager::ToggleNmeaDialog() {
  if (m_pDialog) {
    // Posted, so the dialog still exists when this returns and closes when its message is handled.
    m_pDialog->PostMessage(WM_COMMAND, IDCANCEL);
    return;
  }
  CreateDialog();
}

int CNmeaDataManager::PlaceNmeaDialog() {
  if (!IsNmeaEnabled()) return 0;
  if (!m_pDialog && !CreateDialog()) return 0;
  CRect rect;
  m_pDialog->GetWindowRect(&rect);
  CRect hub;
  CWnd* hubWindow = GetClientManager() ? static_cast<CWnd*>(GetClientManager()) : nullptr;
  if (hubWindow && hubWindow->GetSafeHwnd()) hubWindow->GetWindowRect(&hub);
  // Moves the dialog to the hub window's top left corner without resizing it, so the width
  // measured before the move is still right for the caller.
  m_pDialog->SetWindowPos(nullptr, hub.left, hub.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return rect.Width();
}

void CNmeaDataManager::RebuildNmeaDialog() {
  // A copy, not a reference: closing the dialog below overwrites the current place and marks it as
  // not shown.
  const CModelessDialogPosition noted = Place().m_current;
  if (m_pDialog) {
    if (HWND window = m_pDialog->GetSafeHwnd()) ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
  }
  m_nEntries = 0;
  CCTD* configuration = CCastviewCalculator::GetCTD();
  m_bNmeaEnabled = configuration && configuration->GetbNMEA_Added() ? 1 : 0;
  // Must come before CreateDialog, because the new dialog takes its place from here while it
  // opens. The noted visible mark decides whether there is a new dialog at all.
  Place().m_current = noted;
  if (noted.m_bVisible && IsNmeaEnabled()) CreateDialog();
}

void CNmeaDataManager::RaiseNmeaDialog() {
  if (m_pDialog) m_pDialog->PostMessage(WM_RAISE_CONTROL_WINDOW);
}

}  // namespace CV2004
