/*
 * Shows the start times found for an input file and lets the user correct the start time, add a
 * note or skip the file. PromptForStartTime builds the template, runs the dialog and returns the
 * answer; the data passes through the SStartTimePrompt. OnInitDialog lists the times and fills six
 * number fields, which OnOK checks in order, since the limit for the day depends on the month and
 * year. Only after all six pass is a note written to its file and the dialog closed.
 */
#include "processing/modules/unitize/PromptForStartTimeDlg.h"

#include <ctime>

#include "platform/calc/RawScan.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/unitize/ConversionChecks.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

constexpr const char* kTitle = "Modify Start Time and/or Enter a Note";

// "label =\tMar 05 2026 14:07:09" and CR LF.
void AddTime(std::string& text, const char* label, const struct tm& time) {
  text += label;
  text += " =\t";
  text += UN2009::StartTimeText(time);
  text += "\r\n";
}

// A count that SecondsToTM cannot convert adds no line, so the list shows only times that could be
// worked out.
void AddSeconds(std::string& text, const char* label, double seconds, int baseYear) {
  struct tm time {};
  if (UN2009::SecondsToTM(seconds, &time, baseYear)) AddTime(text, label, time);
}

}  // namespace

void CPromptForStartTimeDlg::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, kTitle);
  b.SetMargins(8, 6);
  const DWORD list = WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  b.SetControl(IDC_TIMES, WC_EDIT, list, "", 244, 70);
  b.SetX(8, IDC_TIMES);
  b.SetY(8, IDC_TIMES);

  struct SField {
    UINT label;
    const char* text;
  };
  const SField fields[] = {{IDC_YEAR_LABEL, "Year"},     {IDC_MONTH_LABEL, "Month"},   {IDC_DAY_LABEL, "Day"},
                           {IDC_HOUR_LABEL, "Hour"},     {IDC_MINUTE_LABEL, "Minute"}, {IDC_SECOND_LABEL, "Second"}};
  const int labelWidth = b.FindMaxExtent({"Year", "Month", "Day", "Hour", "Minute", "Second"}) + 4;
  const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  for (int i = 0; i < 6; ++i) {
    const UINT label = fields[i].label;
    // The ids must run label, field, label, field from year to second: a field is its label plus
    // 1, and label - 1 is the field before it.
    const UINT field = label + 1;
    b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT, fields[i].text, labelWidth, 12);
    // Index 0 starts the date row and index 3 the time row beneath it. The others continue to the
    // right, the month label after the year's edit box, for instance.
    if (i == 0)
      b.PosBelow(label, IDC_TIMES, 8, CBuildDlg::kAlignLeft);
    else if (i == 3)
      b.PosBelow(label, IDC_YEAR_LABEL, 6, CBuildDlg::kAlignLeft);
    else
      b.PosRight(label, label - 1, 12, CBuildDlg::kAlignTop);
    b.SetControl(field, WC_EDIT, edit, "", 24, 12);
    b.PosRight(field, label, 2, CBuildDlg::kAlignTop);
  }

  b.SetControl(IDC_NOTE_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Optional note for .cnv file header:", 244, 10);
  b.PosBelow(IDC_NOTE_LABEL, IDC_HOUR_LABEL, 8, CBuildDlg::kAlignLeft);
  // ES_WANTRETURN makes Enter start a new line in the note; without it Enter would press the
  // default OK button.
  b.SetControl(IDC_NOTE, WC_EDIT,
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, "",
               244, 70);
  b.PosBelow(IDC_NOTE, IDC_NOTE_LABEL, 2, CBuildDlg::kAlignLeft);

  // Placed before OK, although it stands to its right: it is lined up with the note's right edge,
  // and OK is then set to its left.
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Skip This File", 60, 14);
  b.PosBelow(IDCANCEL, IDC_NOTE, 8, CBuildDlg::kAlignRight);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

CPromptForStartTimeDlg::CPromptForStartTimeDlg(CBuildDlg& builder, UN2009::SStartTimePrompt& prompt, CWnd* parent)
    : CDynDlg(builder, parent), m_prompt(prompt) {}

// Collects the lines for the read-only box: the input path, then each time whose flag is set. A
// null header or scan adds nothing, so with neither only the path appears. Lines end in CR LF
// because a multi-line edit control needs both to break a line.
std::string CPromptForStartTimeDlg::TimesOnOffer(const UN2009::SStartTimePrompt& prompt) {
  std::string text = prompt.m_szInputPath;
  text += "\r\n";
  const UN2009::SRawHeaderInfo* header = prompt.m_pHeader;
  const UN2009::SFirstScanInfo* scan = prompt.m_pFirstScan;
  const int type = prompt.m_pConfiguration != nullptr ? prompt.m_pConfiguration->GetCTD_ID() : CTD_NONE;
  // As the conversion reads the clock: from the year the library gives the instrument.
  const int instrumentEpoch = CalcCTD::InstrumentClockEpochYear(type);
  if (scan != nullptr && scan->bInstrumentTime)
    AddSeconds(text, "Instrument time from first scan\t", scan->instrumentSeconds, instrumentEpoch);
  if (header != nullptr && header->bInstrumentTime)
    AddTime(text, "Instrument time from header\t", header->instrumentTime);
  if (scan != nullptr && scan->bNmeaTime) {
    // Which epoch the NMEA seconds count from is not always known: both are shown.
    if (scan->bNmeaEpoch1970) AddSeconds(text, "NMEA time from first scan\t", scan->nmeaSeconds, 1970);
    // Not an alternative to the line above: with both flags set, one count gives two lines some
    // thirty years apart, and the user judges which fits.
    if (scan->bNmeaEpoch2000) AddSeconds(text, "NMEA time from first scan\t", scan->nmeaSeconds, 2000);
  }
  if (scan != nullptr && scan->bSystemTime)
    AddSeconds(text, "System time from first scan\t", scan->systemSeconds, 1970);
  if (header != nullptr && header->bNmeaTime) AddTime(text, "NMEA UTC Time from header\t", header->nmeaTime);
  if (header != nullptr && header->bSystemUTC) AddTime(text, "System UTC from header\t", header->systemUTC);
  if (header != nullptr && header->bUploadTime) AddTime(text, "System UpLoad time\t", header->uploadTime);
  return text;
}

BOOL CPromptForStartTimeDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetDlgItemText(IDC_TIMES, TimesOnOffer(m_prompt).c_str());
  // Without a start time in the prompt the fields work on m_scratch, so the rest of the code needs
  // no null check. OnOK makes the same choice, and the two must agree.
  const TWUtility::dateTime& t = m_prompt.m_pStartTime != nullptr ? *m_prompt.m_pStartTime : m_scratch;
  SetDlgItemInt(IDC_YEAR, static_cast<UINT>(t.year), TRUE);
  SetDlgItemInt(IDC_MONTH, static_cast<UINT>(t.month), TRUE);
  SetDlgItemInt(IDC_DAY, static_cast<UINT>(t.day), TRUE);
  SetDlgItemInt(IDC_HOUR, static_cast<UINT>(t.hour), TRUE);
  SetDlgItemInt(IDC_MINUTE, static_cast<UINT>(t.minute), TRUE);
  SetDlgItemInt(IDC_SECOND, static_cast<UINT>(t.second), TRUE);
  // The list above is read-only and the times are already filled in, so typing starts in the note.
  // This holds only with the FALSE below; TRUE would let Windows set the focus itself.
  GotoDlgCtrl(GetDlgItem(IDC_NOTE));
  return FALSE;  // the focus is set
}

// Leaves value untouched when the field is empty or holds no number. The signed reading lets "-5"
// arrive as -5, for the caller's range check to refuse.
bool CPromptForStartTimeDlg::ReadNumber(UINT id, int32_t& value) const {
  BOOL translated = FALSE;
  const int number = static_cast<int>(GetDlgItemInt(static_cast<int>(id), &translated, TRUE));
  if (!translated) return false;
  value = number;
  return true;
}

// Moves the focus first, so the user is in the field concerned once the message is closed. OnOK
// returns right after this call without reaching the base class, which keeps the dialog open.
void CPromptForStartTimeDlg::Refuse(UINT id, const std::string& text) {
  GotoDlgCtrl(GetDlgItem(static_cast<int>(id)));
  MessageBox(text.c_str());
}

void CPromptForStartTimeDlg::OnOK() {
  TWUtility::dateTime& t = m_prompt.m_pStartTime != nullptr ? *m_prompt.m_pStartTime : m_scratch;
  // Text that is no number is refused like a number out of range: taken as 0
  // it would pass for midnight.
  if (!ReadNumber(IDC_YEAR, t.year) || t.year < 1980) return Refuse(IDC_YEAR, "Year must be >= 1980");
  if (!ReadNumber(IDC_MONTH, t.month) || t.month < 1 || t.month > 12)
    return Refuse(IDC_MONTH, "Month must be in the range 1 to 12.");
  // Month and year have passed their checks by now, so the limit fits them: 29 for February 2024,
  // 28 for February 2023.
  const int days = TWUtility::GetDaysInMonth(t.month, t.year);
  if (!ReadNumber(IDC_DAY, t.day) || t.day < 1 || t.day > days)
    return Refuse(IDC_DAY,
                  tw::os::CrtFormat("Day must be in the range 1 to %d for year %d, month %d", days, t.year, t.month));
  // Negative times of day are refused as well, as the messages say.
  if (!ReadNumber(IDC_HOUR, t.hour) || t.hour < 0 || t.hour > 23)
    return Refuse(IDC_HOUR, "Hour must be in the range 0 .. 23.");
  if (!ReadNumber(IDC_MINUTE, t.minute) || t.minute < 0 || t.minute > 59)
    return Refuse(IDC_MINUTE, "Minute must be in the range 0 .. 59.");
  if (!ReadNumber(IDC_SECOND, t.second) || t.second < 0 || t.second > 59)
    return Refuse(IDC_SECOND, "Second must be in the range 0 .. 59.");

  CString note;
  GetDlgItemText(IDC_NOTE, note);
  // Trim changes the string it is called on, so a copy is tested for being blank. The note itself
  // is saved with its spaces and line breaks; a blank one writes no file.
  CString trimmed = note;
  if (!trimmed.Trim().IsEmpty()) SaveNote(note);
  CDynDlg::OnOK();
}

// Expects a note that is not empty, as back() needs a last character; OnOK sees to that. The text
// gets a closing line feed only if it lacks one: "abc" becomes "abc\n", while "abc\r\n" stays as
// it is.
void CPromptForStartTimeDlg::SaveNote(const CString& note) {
  std::string bytes = note.GetString();
  if (bytes.back() != '\n') bytes += '\n';
  // The note file is the conversion's own temporary file: anything in it is
  // replaced, so no older tail survives behind a shorter note.
  tw::os::UniqueHandle file(
      CreateFile(m_prompt.m_szNotePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                 nullptr));
  if (!file) {
    TWUtility::CDiagnostics::LogError("CreateFile failed in CPromptForStartTimeDlg::SaveNote", GetLastError(),
                                      TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    // The note flag keeps its value here, so it still tells that no note was saved, and OnOK goes
    // on to close the dialog.
    return;
  }
  DWORD written = 0;
  // The flag is set only when all bytes were written; a write that succeeds but stops short does
  // not count as a saved note.
  if (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size())
    m_prompt.m_bNoteSaved = 1;
}

int PromptForStartTime(UN2009::SStartTimePrompt& prompt, CWnd* parent) {
  // Declared before the dialog, which is built on it, and therefore destroyed after it.
  CBuildDlg builder;
  CPromptForStartTimeDlg::BuildTemplate(builder);
  CPromptForStartTimeDlg dialog(builder, prompt, parent);
  // Only OK gives 1. Skipping the file, closing the window or a dialog that could not be shown all
  // give 0.
  return dialog.DoModal() == IDOK ? 1 : 0;
}
