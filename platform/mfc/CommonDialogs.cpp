/*
 * Runs the common dialogs by packing the caller's settings into a request, handing it to the
 * renderer and copying an accepted answer back. File dialogs arrive by two routes, the API
 * functions and CFileDialog, which both build their request in RequestOf and end in RunFileDialog;
 * the class also collects the chosen paths, which its path queries read afterwards. The folder
 * browser returns an allocated list that the caller releases with ILFree. When the colour, font or
 * printer choice is cancelled, the colour, font or print settings held before the dialog stay as
 * they were.
 */
#include "platform/mfc/CommonDialogs.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Files.h"

// Holds one NUL-ended path rather than a chain of shell item identifiers. The header only declares
// the type, so callers read it through SHGetPathFromIDList.
struct ITEMIDLIST {
  char path[MAX_PATH];
};

namespace {

// Walks the NUL-ended texts until the empty one and joins them with bars: "Text\0*.txt\0\0"
// becomes "Text|*.txt||". A null or empty filter gives an empty string, without the closing bar.
std::string BarFilterFromNulFilter(LPCSTR filter) {
  std::string out;
  if (!filter) return out;
  for (const char* p = filter; *p; p += std::strlen(p) + 1) out += std::string(p) + "|";
  return out.empty() ? out : out + "|";
}

// What the renderer is asked for a dialog of `ofn`, with its owner and its
// filter in the "text|pattern||" form.
tw::mfc::FileDialogRequest RequestOf(const OPENFILENAME& ofn, bool open, HWND owner, std::string filter) {
  tw::mfc::FileDialogRequest request;
  request.open = open;
  request.owner = owner;
  request.title = ofn.lpstrTitle ? ofn.lpstrTitle : "";
  request.filter = std::move(filter);
  request.filterIndex = static_cast<int>(ofn.nFilterIndex);
  request.defaultExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : "";
  request.initialFolder = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
  request.fileName = ofn.lpstrFile ? ofn.lpstrFile : "";
  request.flags = ofn.Flags;
  request.multiple = (ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
  return request;
}

// The filter is converted here because API callers pass the NUL-separated form, while CFileDialog
// already holds the bar form. The null last argument means no list of chosen paths is asked for.
BOOL RunApiFileDialog(OPENFILENAME* ofn, bool open) {
  if (!ofn) return FALSE;
  const tw::mfc::FileDialogRequest request =
      RequestOf(*ofn, open, ofn->hwndOwner, BarFilterFromNulFilter(ofn->lpstrFilter));
  return tw::mfc::RunFileDialog(request, *ofn, (ofn->Flags & OFN_ENABLEHOOK) != 0, nullptr);
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunApiFileDialog(ofn, true); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunApiFileDialog(ofn, false); }

// m_ofn is given pointers into this object's own strings, so they hold only while this object
// lives and those strings are not reallocated.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL vistaStyle)
    : m_bOpenFileDialog(openFileDialog), m_bVistaStyle(vistaStyle) {
  m_pParentWnd = parent;
  filter_ = filter ? filter : "";
  defaultExtension_ = defaultExtension ? defaultExtension : "";
  buffer_.assign(MAX_PATH, '\0');
  // The buffer is zero-filled and at most MAX_PATH - 1 characters are copied, so a longer name is
  // cut and still ends with a NUL.
  if (fileName) std::strncpy(buffer_.data(), fileName, buffer_.size() - 1);
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
  m_ofn.lpstrFile = buffer_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(buffer_.size());
}

INT_PTR CFileDialog::DoModal() {
  // An owner set directly in m_ofn wins over the parent window, and the active window is the last
  // resort.
  const HWND owner = m_ofn.hwndOwner ? m_ofn.hwndOwner : (m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow());
  // The filter is kept in the "text|pattern||" form programs give it.
  const tw::mfc::FileDialogRequest request = RequestOf(m_ofn, m_bOpenFileDialog != 0, owner, filter_);
  const bool hooked = !m_bVistaStyle && (m_ofn.Flags & OFN_ENABLEHOOK) != 0;
  return tw::mfc::RunFileDialog(request, m_ofn, hooked, &chosen_) ? IDOK : IDCANCEL;
}

// Before a choice has been recorded, the answer is whatever the m_ofn buffer holds, such as the
// name given to the constructor.
CString CFileDialog::GetPathName() const { return chosen_.empty() ? CString(m_ofn.lpstrFile) : CString(chosen_.front()); }
CString CFileDialog::GetFileName() const { return CString(tw::os::FileNameOfPath(GetPathName().str())); }

CString CFileDialog::GetFileExt() const {
  const std::string name = GetFileName().str();
  // Only the last dot counts: "archive.tar.gz" has the extension "gz" here and the title
  // "archive.tar" in GetFileTitle.
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? CString() : CString(name.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
  const std::string name = GetFileName().str();
  const auto dot = name.rfind('.');
  return CString(dot == std::string::npos ? name : name.substr(0, dot));
}

CString CFileDialog::GetFolderPath() const { return CString(tw::os::FolderOfPath(GetPathName().str())); }

void* CFileDialog::GetStartPosition() const {
  // A position is the index plus one stored in a pointer, so that null can mean the end even
  // though the first path has index 0.
  return chosen_.empty() ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(void*& position) const {
  const auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > chosen_.size()) {
    position = nullptr;
    return CString();
  }
  // With two paths, position 1 returns the first and becomes 2; position 2 returns the second and
  // becomes null, which ends the caller's loop.
  position = index < chosen_.size() ? reinterpret_cast<void*>(index + 1) : nullptr;
  return CString(chosen_[index - 1]);
}

// ---- folder browser

namespace {

LRESULT BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A non-zero wParam says lParam is a path text. It is kept as the window's text, where
  // SHBrowseForFolder picks it up.
  if (message == BFFM_SETSELECTION && wParam) {
    ::SetWindowText(hwnd, reinterpret_cast<const char*>(lParam));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info) {
  if (!info) return nullptr;
  tw::mfc::FolderDialogRequest request;
  request.owner = info->hwndOwner;
  request.title = info->lpszTitle ? info->lpszTitle : "";
  request.flags = info->ulFlags;
  if (info->lpfn) {
    // A stand-in window receives what the callback sends the browser.
    HWND browser = ::CreateWindowEx(0, tw::mfc::kGenericWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    nullptr, nullptr);
    ::SetWindowLongPtr(browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowserProc));
    info->lpfn(browser, BFFM_INITIALIZED, 0, info->lParam);
    char initial[MAX_PATH] = {};
    ::GetWindowText(browser, initial, sizeof initial);
    request.initialFolder = initial;
    ::DestroyWindow(browser);
  }
  std::string path;
  if (!tw::mfc::CurrentRenderer().ChooseFolder(request, path)) return nullptr;
  // calloc zeroes the buffer, so the copy of at most MAX_PATH - 1 characters below stays
  // NUL-ended.
  auto* list = static_cast<ITEMIDLIST*>(std::calloc(1, sizeof(ITEMIDLIST)));
  if (!list) return nullptr;
  std::strncpy(list->path, path.c_str(), MAX_PATH - 1);
  if (info->pszDisplayName) {
    const std::string name = tw::os::FileNameOfPath(path);
    std::strncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
    info->pszDisplayName[MAX_PATH - 1] = '\0';
  }
  return list;
}

// The caller's buffer must hold MAX_PATH characters, because strncpy pads the rest with zeros even
// for a short path.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) {
  if (!list || !path) return FALSE;
  std::strncpy(path, list->path, MAX_PATH - 1);
  path[MAX_PATH - 1] = '\0';
  return TRUE;
}

void ILFree(LPITEMIDLIST list) { std::free(list); }

// ---- colour, font, printer

BOOL ChooseColor(CHOOSECOLOR* choice) {
  if (!choice) return FALSE;
  COLORREF color = (choice->Flags & CC_RGBINIT) ? choice->rgbResult : RGB(0, 0, 0);
  if (!tw::mfc::CurrentRenderer().ChooseColor(choice->hwndOwner, color)) return FALSE;
  choice->rgbResult = color;
  return TRUE;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_cc.rgbResult = initial;
  // A black initial colour (0) sets no flag; ChooseColor starts from black without the flag, so
  // the result is the same.
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
  m_cc.lpCustColors = custom_;
}

INT_PTR CColorDialog::DoModal() {
  if (!m_cc.hwndOwner && m_pParentWnd) m_cc.hwndOwner = m_pParentWnd->m_hWnd;
  return ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, HDC printer, CWnd* parent) {
  m_pParentWnd = parent;
  if (initial) m_lf = *initial;
  // Points into this object, so a copied dialog's m_cf would still refer to the font of the
  // original.
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
  m_cf.hDC = printer;
}

INT_PTR CFontDialog::DoModal() {
  if (!m_cf.hwndOwner && m_pParentWnd) m_cf.hwndOwner = m_pParentWnd->m_hWnd;
  // The renderer works on a copy, so cancelling leaves m_lf untouched.
  LOGFONT font = m_lf;
  if (!tw::mfc::CurrentRenderer().ChooseFont(m_cf.hwndOwner, font)) return IDCANCEL;
  m_lf = font;
  // Points in tenths, from the character height at 96 pixels per inch.
  const int height = m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight;
  // Adding 48 rounds to the nearest tenth: 16 pixels give 11568 / 96 = 120, or 12 points, and 13
  // pixels give 9408 / 96 = 98.
  m_cf.iPointSize = (height * 720 + 48) / 96;
  return IDOK;
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal() {
  tw::mfc::PrintRequest request;
  request.owner = m_pd.hwndOwner ? m_pd.hwndOwner : (m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
  request.flags = m_pd.Flags;
  request.copies = m_pd.nCopies;
  request.collate = (m_pd.Flags & PD_COLLATE) != 0;
  request.fromPage = m_pd.nFromPage;
  request.toPage = m_pd.nToPage;
  request.minPage = m_pd.nMinPage;
  request.maxPage = m_pd.nMaxPage;
  if (!tw::mfc::CurrentRenderer().ChoosePrinter(request)) return IDCANCEL;
  // A count below 1 coming back from the renderer is raised to 1.
  m_pd.nCopies = static_cast<WORD>(std::max(request.copies, 1));
  m_pd.Flags = request.collate ? (m_pd.Flags | PD_COLLATE) : (m_pd.Flags & ~PD_COLLATE);
  m_pd.nFromPage = static_cast<WORD>(request.fromPage);
  m_pd.nToPage = static_cast<WORD>(request.toPage);
  printer_ = request.printerName;
  return IDOK;
}
