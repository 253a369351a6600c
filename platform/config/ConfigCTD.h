#pragma once
// The configuration holder: the configuration file a program works with,
// the configuration loaded from it, and what the library's dialogs keep
// between uses (a remembered file per instrument type, two flags). Copies
// are independent: each has its own configuration object.
#include <memory>
#include <string>

#include "platform/config/CTD.h"

// The window layer's window; only the dialogs need its definition.
class CWnd;

class CConfigCTD {
 public:
  CConfigCTD();
  CConfigCTD(const CConfigCTD& other);
  CConfigCTD& operator=(const CConfigCTD& other);
  ~CConfigCTD();

  // The first two fields are set by callers directly. The first is a
  // caller's choice of how the library's dialogs present a configuration;
  // the second ("mode word") says which program family holds it (1 the
  // processing modules, 3 the launcher, 6 Castview). Neither changes how
  // files are read or written.
  int m_nSetting = 0;
  int m_nMode = 0;
  // The instrument type of the loaded configuration, -1 when none.
  int m_selCTD_ID = CTD_NONE;

  // Loads a .con or .xmlcon file (its name found without regard to case).
  // 1 on success: the holder then holds that configuration and path. 0 when
  // the file cannot be read: the holder stays as it was and GetLastError
  // says why.
  int SelectConFile(const char* path);
  // Lets the user choose a .xmlcon or .con file in the file dialog, which
  // starts at the holder's path (a file or a folder), and loads it. 0 when
  // cancelled, and when the file cannot be read (after a message box).
  int SelectConFile();
  // Lets the user edit the loaded configuration in the configuration
  // dialog (owned by `parent`), which may also write it to a file. With
  // `confirmChanges`, closing the dialog with changes that were not saved
  // asks whether to save them. 1 when the dialog was shown (a change sets the
  // modify flag; callers that need to know compare the configuration), 0
  // when nothing is loaded.
  int DispSelectedConFile(CWnd* parent = nullptr, int confirmChanges = 1);

  // The configuration dialog of one instrument type, for a file of that
  // type apart from the loaded one: it opens the remembered file of the
  // type when that holds a configuration of the type, else a new default
  // configuration, and asks before closing with unsaved changes. A file it
  // saves becomes the remembered file of the type; the loaded configuration
  // and the holder's path stay as they are. 1 when closed with OK, else 0
  // (also for a type outside 0 to 15).
  int DispConDlg(int type);
  int Disp66OxbowConDlg() { return DispConDlg(CTD_66); }
  int Disp66OxbowPlusConDlg() { return DispConDlg(CTD_66PLUS); }
  int Disp66V2OxbowConDlg() { return DispConDlg(CTD_66PLUS_V2); }
  int Disp69OxbowConDlg() { return DispConDlg(CTD_69); }
  int Disp69OxbowPlusConDlg() { return DispConDlg(CTD_69PLUS); }
  int Disp69V2OxbowConDlg() { return DispConDlg(CTD_69PLUS_V2); }
  int Disp71ThermosalConDlg() { return DispConDlg(CTD_71); }
  int Disp72StowlogConDlg() { return DispConDlg(CTD_72); }
  int Disp72PlusConDlg() { return DispConDlg(CTD_72PLUS); }
  int Disp87ThermosalConDlg() { return DispConDlg(CTD_87); }
  int Disp89DarterConDlg() { return DispConDlg(CTD_89); }
  int Disp264PlusConDlg() { return DispConDlg(CTD_264PLUS); }
  int DispPayloadConDlg() { return DispConDlg(CTD_PAYLOAD); }
  // The argument is kept for callers that pass one; it changes nothing.
  int DispMinnowConDlg(int /*option*/ = 0) { return DispConDlg(CTD_81); }

  // The loaded configuration, owned by the holder; null when none.
  CCTD* GetCTD() const { return m_configuration.get(); }
  // Takes the configuration (null empties the holder); the path stays.
  void SetCTD(CCTD* configuration);
  void DeleteCTD() { SetCTD(nullptr); }

  const char* GetConFilePath() const { return m_path.c_str(); }
  void SetConFilePath(const char* path) { m_path = path ? path : ""; }
  // The file last used for each instrument type ("" for a type outside 0 to 15).
  const char* GetTypeFilePath(int type) const;
  void SetTypeFilePath(int type, const char* path);
  // Flags of the library's configuration dialogs.
  int GetNewConfigurationFlag() const { return m_bNewConfiguration; }
  void SetNewConfigurationFlag(int on) { m_bNewConfiguration = on; }
  int GetModifyFlag() const { return m_bModify; }
  void SetModifyFlag(int on) { m_bModify = on; }

  // A TWL 72plus configuration for XML uploaded from its memory.
  int IsSelected72XML() const;
  // Writes the loaded configuration (to its own path when none is given);
  // on success that path becomes the holder's path. 1 or 0.
  int WriteConFile(const char* path = nullptr);

  const char* GetLastError() const { return m_lastError.c_str(); }

  // When set, the library writes every refusal to the standard error output.
  static int s_bErrorToConsole;

 private:
  std::unique_ptr<CCTD> m_configuration;
  std::string m_path;
  std::string m_typePaths[kInstrumentTypeCount];
  int m_bNewConfiguration = 0;
  int m_bModify = 0;
  std::string m_lastError;
};

// The per-type dialogs as free functions of a holder (0 for a null holder).
inline int DispConDlg(CConfigCTD* holder, int type) { return holder ? holder->DispConDlg(type) : 0; }
inline int Disp66OxbowConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_66); }
inline int Disp66OxbowPlusConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_66PLUS); }
inline int Disp66V2OxbowConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_66PLUS_V2); }
inline int Disp69OxbowConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_69); }
inline int Disp69OxbowPlusConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_69PLUS); }
inline int Disp69V2OxbowConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_69PLUS_V2); }
inline int Disp71ThermosalConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_71); }
inline int Disp72StowlogConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_72); }
inline int Disp72PlusConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_72PLUS); }
inline int Disp87ThermosalConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_87); }
inline int Disp89DarterConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_89); }
inline int Disp264PlusConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_264PLUS); }
inline int DispPayloadConDlg(CConfigCTD* holder) { return DispConDlg(holder, CTD_PAYLOAD); }
inline int DispMinnowConDlg(CConfigCTD* holder, int option = 0) {
  return holder ? holder->DispMinnowConDlg(option) : 0;
}
