#pragma once
// The common dialogs: open and save (one or several files, "text|pattern||"
// filters, default extension, initial folder and name, the overwrite, must
// exist and create prompts), the folder browser, colour, font and printer
// choices. The renderer gives the choice (a test's answer, the user's on
// screen, nothing headless: cancelled); the checks and prompts are here.
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME;
// The hook of an explorer-style dialog: a child dialog of the file dialog
// that gets WM_INITDIALOG (lParam the OPENFILENAME), then WM_NOTIFY with an
// OFNOTIFY for every CDN_ notification. It reads the dialog with the CDM_
// messages sent to its parent. A hook refuses an OK by setting
// DWLP_MSGRESULT to a non-zero value while it handles CDN_FILEOK.
using LPOFNHOOKPROC = UINT_PTR (*)(HWND hookDialog, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  LPCSTR lpstrFilter = nullptr;  // pairs of NUL-ended texts, ended by an empty one
  LPSTR lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 1;
  LPSTR lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  LPSTR lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  LPCSTR lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;  // with OFN_ENABLEHOOK
  LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

struct OFNOTIFY {
  NMHDR hdr;
  LPOPENFILENAME lpOFN;
  LPSTR pszFile;
};

inline constexpr UINT CDN_FIRST = 0U - 601U;
inline constexpr UINT CDN_INITDONE = CDN_FIRST - 0;
inline constexpr UINT CDN_SELCHANGE = CDN_FIRST - 1;
inline constexpr UINT CDN_FOLDERCHANGE = CDN_FIRST - 2;
inline constexpr UINT CDN_FILEOK = CDN_FIRST - 5;
inline constexpr UINT CDN_TYPECHANGE = CDN_FIRST - 6;
// Sent to the file dialog (the hook's parent): wParam the buffer's size in
// characters, lParam the buffer. The answer is the size the text needs with
// its NUL; the text is copied only when it fits. Negative on failure.
inline constexpr UINT CDM_FIRST = WM_USER + 100;
inline constexpr UINT CDM_GETSPEC = CDM_FIRST + 0;        // the file-name text
inline constexpr UINT CDM_GETFILEPATH = CDM_FIRST + 1;    // the folder and the file-name text
inline constexpr UINT CDM_GETFOLDERPATH = CDM_FIRST + 2;  // the folder shown
// The controls of the file dialog.
inline constexpr int lst1 = 0x0460;  // the files of the folder
inline constexpr int edt1 = 0x0480;  // the file-name text
inline int CommDlg_OpenSave_GetSpec(HWND dialog, LPSTR buffer, int size) {
  return static_cast<int>(
      ::SendMessage(dialog, CDM_GETSPEC, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}
inline int CommDlg_OpenSave_GetFilePath(HWND dialog, LPSTR buffer, int size) {
  return static_cast<int>(
      ::SendMessage(dialog, CDM_GETFILEPATH, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}
inline int CommDlg_OpenSave_GetFolderPath(HWND dialog, LPSTR buffer, int size) {
  return static_cast<int>(
      ::SendMessage(dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

// A hook (OFN_ENABLEHOOK with m_ofn.lpfnHook) runs only in the explorer
// style (vistaStyle FALSE), as with the platform's own class.
class CFileDialog : public CDialog {
 public:
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  // Every chosen path, for OFN_ALLOWMULTISELECT.
  void* GetStartPosition() const;
  CString GetNextPathName(void*& position) const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

  OPENFILENAME m_ofn;
  BOOL m_bOpenFileDialog;
  BOOL m_bVistaStyle;

 private:
  std::string filter_, defaultExtension_, buffer_, title_, initialFolder_;
  std::vector<std::string> chosen_;
};

// The folder browser.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BIF_USENEWUI = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
inline constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_SETSELECTION = WM_USER + 103;
inline constexpr UINT BFFM_SETSELECTIONA = BFFM_SETSELECTION;
struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;
  LPSTR pszDisplayName = nullptr;  // MAX_PATH characters
  LPCSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};
// The chosen folder (free it with ILFree), or null when cancelled. A callback
// gets BFFM_INITIALIZED and may preselect a folder with BFFM_SETSELECTION.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);
void ILFree(LPITEMIDLIST list);

inline constexpr DWORD CC_RGBINIT = 0x0001;
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
inline constexpr DWORD CC_SOLIDCOLOR = 0x0080;
inline constexpr DWORD CC_ANYCOLOR = 0x0100;
struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  HWND hInstance = nullptr;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;
  DWORD Flags = 0;
};
BOOL ChooseColor(CHOOSECOLOR* choice);

class CColorDialog : public CDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }
  CHOOSECOLOR m_cc;

 private:
  COLORREF custom_[16] = {};
};

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_TTONLY = 0x00040000;
struct CHOOSEFONT {
  DWORD lStructSize = sizeof(CHOOSEFONT);
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  LOGFONT* lpLogFont = nullptr;
  INT iPointSize = 0;  // tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
};

class CFontDialog : public CDialog {
 public:
  explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS, HDC printer = nullptr,
                       CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  int GetSize() const { return m_cf.iPointSize; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  CHOOSEFONT m_cf;
  LOGFONT m_lf{};
};

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 1;
  WORD nToPage = 1;
  WORD nMinPage = 1;
  WORD nMaxPage = 1;
  WORD nCopies = 1;
};

class CPrintDialog : public CDialog {
 public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  CString GetDeviceName() const { return printer_; }
  // The printer's device context is the drawing layer's (platform/gdi).
  HDC GetPrinterDC() const { return m_pd.hDC; }
  PRINTDLG m_pd;

 private:
  CString printer_;
};
