#pragma once
// The dialog that lets the user correct a file's start time and add a note
// to its .cnv header, shown by the module when the conversion asks for it.
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"

class CWnd;

class CPromptForStartTimeDlg : public CDynDlg {
 public:
  enum : UINT {
    IDC_TIMES = 410,
    IDC_YEAR_LABEL = 411, IDC_YEAR = 412, IDC_MONTH_LABEL = 413, IDC_MONTH = 414, IDC_DAY_LABEL = 415, IDC_DAY = 416,
    IDC_HOUR_LABEL = 417, IDC_HOUR = 418, IDC_MINUTE_LABEL = 419, IDC_MINUTE = 420, IDC_SECOND_LABEL = 421,
    IDC_SECOND = 422,
    IDC_NOTE_LABEL = 423, IDC_NOTE = 424,
  };

  static void BuildTemplate(CBuildDlg& builder);

  CPromptForStartTimeDlg(CBuildDlg& builder, UN2009::SStartTimePrompt& prompt, CWnd* parent = nullptr);

  // The list of times on offer as the dialog shows it: the input path, then
  // one line per time the header and the first scan hold.
  static std::string TimesOnOffer(const UN2009::SStartTimePrompt& prompt);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Reads a field as a signed integer; false when it holds none.
  bool ReadNumber(UINT id, int32_t& value) const;
  // Keeps the user on the field with its message.
  void Refuse(UINT id, const std::string& text);
  void SaveNote(const CString& note);

  UN2009::SStartTimePrompt& m_prompt;
  TWUtility::dateTime m_scratch;  // edited when the record brings no start time
};

// Shows the dialog for the conversion's question; 1 after OK (the start time
// changed in place, the note written to the prompt's note file and
// m_bNoteSaved set when there was one), 0 when the file is to be skipped.
int PromptForStartTime(UN2009::SStartTimePrompt& prompt, CWnd* parent);
