/*
 * Shows the instrument's files as a tree of tick boxes and turns the ticks and the destination
 * fields into a path for each chosen file. The checked flag of each record is the lasting state:
 * Restore copies flags to boxes when the tree is built, and Walk copies boxes back to flags.
 * Recount runs Walk and rewrites the summary, driven by tree repaints, edits of the block size and
 * changes of the sub-folder scheme. Validate recounts, checks the input and fills in the data and
 * the file records. The tree's items hold raw pointers to records in FileList() and FolderItems(),
 * so those must outlive the items.
 */
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/Resources.h"
#include "platform/os/Files.h"
#include "platform/utility/Help.h"

namespace PT95 {

namespace {

// Serves both as the floor in the estimate and as the least value Validate accepts.
constexpr int kMinimumBlockSize = 1000;
constexpr UINT kIconId = 128;
// The position of each text is the folderOption value it stands for, so the order must match the
// tests in BuildTree and DestinationPath.
constexpr const char* kSubFolderChoices[] = {"Place all files in destination folder",
                                             "Place files in sub-folders by cast start date",
                                             "Place files in sub-folders by cast start date and cast start time"};

// The selection can be set only once the browser's window exists, hence the wait for
// BFFM_INITIALIZED. TRUE says that `data` is a path string and not an item list.
int BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) ::SendMessage(browser, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

// Trailing separators are cut from a copy before the lookup. The size test keeps a lone "/" whole,
// and an empty path is no folder.
bool IsFolder(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return !path.empty() && tw::os::FolderExists(path);
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

// The rows run from fast to slow and the first one not above `baud` wins, so a rate between two
// rows takes the slower: 14400 uses the 9600 row. Rates below 1200 take the value after the loop.
double SecondsPerByte(double baud) {
  struct SRow {
    double baud, seconds;
  };
  static constexpr SRow kRows[] = {{115200, 0.00012271476547250535}, {57600, 0.00020372322381087936},
                                   {38400, 0.0002789825843928002},   {19200, 0.000548870382008329},
                                   {9600, 0.001097740764016658},     {4800, 0.002195481528033316},
                                   {2400, 0.004390963056066632},     {1200, 0.008781926112133263}};
  for (const SRow& row : kRows)
    if (baud >= row.baud) return row.seconds;
  return 0.017573333333333333;
}

std::string UploadSummary(int files, int allFiles, long long bytes, int blockSize, int baud) {
  // While the user is still typing, the block size may be 0 or very small; the floor also prevents
  // a division by zero.
  const long long block = blockSize < kMinimumBlockSize ? kMinimumBlockSize : blockSize;
  // Adding `files` allows each file one partly filled block, since the division drops the
  // remainder.
  const long long blocks = bytes / block + files;
  const double seconds = static_cast<double>(bytes + 150 * blocks) * SecondsPerByte(baud) + 0.4 * files;
  char time[64];
  if (seconds > 86400) std::snprintf(time, sizeof time, "%1.1lf days.", seconds / 86400);
  else if (seconds > 3600) std::snprintf(time, sizeof time, "%1.1lf hours.", seconds / 3600);
  else if (seconds > 60) std::snprintf(time, sizeof time, "%1.1lf minutes.", seconds / 60);
  else std::snprintf(time, sizeof time, "%1.1lf seconds.", seconds);
  char text[256];
  std::snprintf(text, sizeof text, "%d of %d files selected. %lld bytes. Estimated upload time at %d baud rate is %s",
                files, allFiles, bytes, baud, time);
  return text;
}

std::string DestinationPath(const SFileData& file, const SUpload72plusDialogData& data) {
  std::string path = WithSeparator(data.folder);
  if (data.folderOption == 1 || data.folderOption == 2) path += file.date + "/";
  if (data.folderOption == 2) path += "Cast at " + file.time + "/";
  const std::string& name = file.name;
  // The last four characters are taken as the extension with its dot. With the append "_a",
  // "2020-01-02T030405Z.XML" becomes "2020-01-02T030405Z_a.XML". A name that is too short, or has
  // no dot after its first character, stays without the append.
  if (name.size() >= 5 && name.find('.', 1) != std::string::npos)
    return path + name.substr(0, name.size() - 4) + data.nameAppend + name.substr(name.size() - 4);
  return path + name;
}

// The resources are looked up by id before they are added, so each new dialog can call this again
// without registering them twice.
void CUpload72plusDialog::RegisterResources() {
  for (UINT id = IDB_72PLUS_FIRST; id < IDB_72PLUS_FIRST + 6; ++id)
    if (!tw::mfc::FindBitmapResource(id)) {
      static const char* const kNames[] = {"folder", "XML file", "text file", "folder, selected", "XML file, selected",
                                           "text file, selected"};
      tw::mfc::AddBitmapResource(id, kNames[id - IDB_72PLUS_FIRST], 16, 16);
    }
  if (!tw::mfc::FindIconResource(kIconId)) tw::mfc::AddIconResource(kIconId, "TWL 72plus upload", 32);
  if (tw::mfc::FindDialogResource(IDD_UPLOAD_72PLUS)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
  t.caption = "Upload Data";
  t.cx = 310;
  t.cy = 351;
  using tw::mfc::AddDialogItem;
  AddDialogItem(t, "Static", -1, SS_LEFT,
                "Select one or more files to upload.  Selecting a folder will select all files in that folder.", 7, 7,
                296, 16);
  AddDialogItem(t, "SysTreeView32", IDC_TREE,
                TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER |
                    WS_TABSTOP,
                "", 7, 26, 296, 168);
  AddDialogItem(t, "Button", IDC_SHRINK_ALL, BS_PUSHBUTTON | WS_TABSTOP, "Shrink All", 7, 198, 60, 14);
  AddDialogItem(t, "Button", IDC_EXPAND_ALL, BS_PUSHBUTTON | WS_TABSTOP, "Expand All", 71, 198, 60, 14);
  AddDialogItem(t, "Static", IDC_SUMMARY, SS_LEFT, "No files selected", 7, 216, 296, 22);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Destination options", 7, 240, 296, 92);
  AddDialogItem(t, "Static", -1, SS_LEFT, "Destination folder:", 14, 254, 80, 8);
  AddDialogItem(t, "Button", IDC_SELECT_FOLDER, BS_PUSHBUTTON | WS_TABSTOP, "Select Folder...", 226, 251, 70, 14);
  AddDialogItem(t, "Edit", IDC_FOLDER, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 14, 268, 282, 12);
  AddDialogItem(t, "Static", -1, SS_LEFT, "Sub-folder options:", 14, 284, 80, 8);
  AddDialogItem(t, "ComboBox", IDC_SUB_FOLDERS, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 14, 295, 282, 60);
  AddDialogItem(t, "Static", IDC_NAME_APPEND_LABEL, SS_LEFT, "Name append:", 14, 315, 50, 8);
  AddDialogItem(t, "Edit", IDC_NAME_APPEND, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 66, 313, 80, 12);
  AddDialogItem(t, "Static", IDC_BLOCK_SIZE_LABEL, SS_LEFT, "Block size:", 160, 315, 40, 8);
  AddDialogItem(t, "Edit", IDC_BLOCK_SIZE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 204, 313, 60, 12);
  AddDialogItem(t, "Button", IDC_HELP_72PLUS, BS_PUSHBUTTON | WS_TABSTOP, "Help", 7, 336, 60, 14);
  AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "Upload", 177, 336, 60, 14);
  AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 243, 336, 60, 14);
  tw::mfc::AddDialogResource(IDD_UPLOAD_72PLUS, t);
}

CUpload72plusDialog::CUpload72plusDialog(SUpload72plusDialogData* data, CPropertySheet* sheet)
    : CPropertyPage(IDD_UPLOAD_72PLUS), m_pData(data), m_pSheet(sheet) {
  RegisterResources();
  // On its own the page is a dialog window of its own, not a sheet's child.
  if (!sheet) {
    if (const DLGTEMPLATE* page = tw::mfc::FindDialogResource(IDD_UPLOAD_72PLUS)) {
      m_ownTemplate = *page;
      // The change is made on a member copy, so the registered template keeps WS_CHILD for use in
      // a sheet. The base class gets a pointer to that copy, which therefore has to live as long
      // as the dialog.
      m_ownTemplate.style = (page->style & ~WS_CHILD) | WS_POPUP | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
      m_lpDialogTemplate = &m_ownTemplate;
    }
  }
}

CUpload72plusDialog::~CUpload72plusDialog() {
  m_images.DeleteImageList();
  // The folder records are shared by the whole program, so this empties the list for every user of
  // it. The file records stay, as their destinations are wanted after the page closes.
  ClearFolderItems();
}

BOOL CUpload72plusDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (HICON icon = tw::mfc::FindIconResource(kIconId)) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  m_tree.SubclassDlgItem(IDC_TREE, this);
  m_subFolders.SubclassDlgItem(IDC_SUB_FOLDERS, this);
  for (int option = 0; option < 3; ++option) {
    const int item = m_subFolders.AddString(kSubFolderChoices[option]);
    // The option travels with the item, so OnCommand reads it back without relying on the item's
    // position in the list.
    m_subFolders.SetItemData(item, static_cast<DWORD_PTR>(option));
    if (option == m_pData->folderOption) m_subFolders.SetCurSel(item);
  }
  m_strFolder = m_pData->folder;
  m_strBlockSize = std::to_string(m_pData->blockSize);
  SetDlgItemText(IDC_FOLDER, m_strFolder.c_str());
  SetDlgItemText(IDC_NAME_APPEND, "");
  SetDlgItemText(IDC_BLOCK_SIZE, m_strBlockSize.c_str());
  // Image order matters: the tree uses 0 for a folder and the file's kind for a file, and adds 3
  // to either for the selected picture.
  m_images.Create(16, 16, ILC_COLOR4, 6, 0);
  for (UINT id = IDB_72PLUS_FIRST; id < IDB_72PLUS_FIRST + 6; ++id) m_images.Add(tw::mfc::FindBitmapResource(id), RGB(0, 0, 0));
  m_tree.SetImageList(m_images, TVSIL_NORMAL);
  // Within a sheet, its row of buttons is the page's.
  if (m_pSheet)
    for (int id : {static_cast<int>(IDC_HELP_72PLUS), static_cast<int>(IDOK), static_cast<int>(IDCANCEL)})
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  // The newest file is offered.
  if (!FileList().empty()) FileList().back()->checked = 1;
  BuildTree();
  // Set only after the first BuildTree. Until then Recount returns at once, so the change notice
  // from filling in the block size above does not walk an unfinished tree.
  m_bInitialized = 1;
  Recount();
  return TRUE;
}

HTREEITEM CUpload72plusDialog::InsertFolder(HTREEITEM parent, const std::string& name) {
  // FolderItems() owns the record and the tree item keeps its bare address. The unique_ptr keeps
  // that address valid when the vector grows.
  FolderItems().push_back(std::make_unique<STreeItemData>(name));
  return m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, name.c_str(), 0, 3, 0, 0,
                           reinterpret_cast<LPARAM>(FolderItems().back().get()), parent, TVI_LAST);
}

// Builds the tree anew from FileList() for the current folderOption. The ticks survive because
// they are kept in the file records, from which Restore sets the new boxes.
void CUpload72plusDialog::BuildTree() {
  if (m_bInitialized) m_tree.DeleteAllItems();
  const HTREEITEM root = InsertFolder(TVI_ROOT, "Files");
  HTREEITEM dateFolder = nullptr, timeFolder = nullptr;
  std::string date, time;
  for (const auto& file : FileList()) {
    HTREEITEM parent = root;
    if (m_pData->folderOption == 1 || m_pData->folderOption == 2) {
      // Only the latest folder is remembered, so files of one date share a folder only while they
      // stand next to each other in FileList().
      if (!dateFolder || file->date != date) {
        dateFolder = InsertFolder(root, file->date);
        date = file->date;
        // Without this, a first cast on the new date at the same time of day would land in the
        // time folder of the previous date.
        timeFolder = nullptr;
      }
      parent = dateFolder;
      if (m_pData->folderOption == 2) {
        if (!timeFolder || file->time != time) {
          timeFolder = InsertFolder(dateFolder, "Cast at " + file->time);
          time = file->time;
        }
        parent = timeFolder;
      }
    }
    char text[400];
    std::snprintf(text, sizeof text, "%s [%d bytes]", file->name.c_str(), file->size);
    m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, file->kind, file->kind + 3, 0, 0,
                      reinterpret_cast<LPARAM>(file.get()), parent, TVI_LAST);
  }
  Restore(root);
  ExpandAll(root, TVE_EXPAND);
}

// Works from the leaves up: a file shows its own flag, and a folder is ticked only when it has
// children and each of them came back ticked. The loop does not stop at the first unticked child,
// since the later ones need their boxes set too.
bool CUpload72plusDialog::Restore(HTREEITEM item) {
  auto* data = reinterpret_cast<STreeItemData*>(m_tree.GetItemData(item));
  if (auto* file = dynamic_cast<SFileData*>(data)) {
    if (!file->checked) return false;
    m_tree.SetCheck(item, TRUE);
    return true;
  }
  HTREEITEM child = m_tree.GetChildItem(item);
  if (!child) return false;
  bool all = true;
  for (; child; child = m_tree.GetNextSiblingItem(child))
    if (!Restore(child)) all = false;
  if (!all) return false;
  m_tree.SetCheck(item, TRUE);
  // Box and flag must agree, or the next Walk would take this tick for a click by the user.
  if (data) data->checked = 1;
  return true;
}

// Brings boxes and flags into agreement below `item`, adds up the counters and returns whether the
// item ends up ticked. After a pass each flag equals its box, so a second pass without a click
// changes nothing; the repaints caused by SetCheck therefore die out.
bool CUpload72plusDialog::Walk(HTREEITEM item, EMode mode) {
  auto* data = reinterpret_cast<STreeItemData*>(m_tree.GetItemData(item));
  bool box = m_tree.GetCheck(item) != FALSE;
  const bool was = data && data->checked;
  if (box != was) ++m_nChanges;
  if (mode == kCheck && !box) m_tree.SetCheck(item, TRUE), box = true;
  if (mode == kClear && box) m_tree.SetCheck(item, FALSE), box = false;
  EMode childMode = mode;
  // A box that differs from its flag was just clicked. A folder with box on and flag off sends
  // kCheck to its children, the reverse sends kClear, and an unchanged folder leaves them to their
  // own boxes.
  if (mode == kKeep) childMode = box && !was ? kCheck : !box && was ? kClear : kKeep;
  auto* file = dynamic_cast<SFileData*>(data);
  bool ends = box;
  if (!file) {
    if (box) ++m_nFolders;
    int children = 0, checkedChildren = 0;
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child)) {
      ++children;
      if (Walk(child, childMode)) ++checkedChildren;
    }
    // Here the children decide for the folder. If one of three files in a ticked folder is
    // unticked, 2 < 3 clears the folder's box; ticking that file again makes 3 of 3 and sets it.
    // Folders without children keep their box.
    if (mode == kKeep && children > 0) {
      if (checkedChildren < children && box) {
        m_tree.SetCheck(item, FALSE);
        ends = false;
      } else if (checkedChildren == children && !box) {
        m_tree.SetCheck(item, TRUE);
        ends = true;
      }
    }
  } else if (box) {
    ++m_nFiles;
    m_nBytes += file->size;
    if (file->kind == kFileXml) ++m_nXml;
    else ++m_nOther;
  }
  if (data) data->checked = ends ? 1 : 0;
  return ends;
}

void CUpload72plusDialog::Recount() {
  if (!m_bInitialized) return;
  TakeControlValues();
  // Walk only adds, so the counters have to start from zero on each pass.
  m_nFiles = m_nOther = m_nXml = m_nFolders = m_nChanges = 0;
  m_nBytes = 0;
  if (HTREEITEM root = m_tree.GetRootItem()) Walk(root, kKeep);
  const int block = std::atoi(m_strBlockSize.c_str());
  m_strSummary = UploadSummary(m_nFiles, static_cast<int>(FileList().size()), m_nBytes, block, m_pData->baudRate);
  SetDlgItemText(IDC_SUMMARY, m_strSummary.c_str());
}

void CUpload72plusDialog::TakeControlValues() {
  CString text;
  GetDlgItemText(IDC_FOLDER, text);
  m_strFolder = text.str();
  GetDlgItemText(IDC_NAME_APPEND, text);
  m_strNameAppend = text.str();
  GetDlgItemText(IDC_BLOCK_SIZE, text);
  m_strBlockSize = text.str();
}

void CUpload72plusDialog::ExpandAll(HTREEITEM item, UINT code) {
  for (; item; item = m_tree.GetNextSiblingItem(item)) {
    m_tree.Expand(item, code);
    ExpandAll(m_tree.GetChildItem(item), code);
  }
}

void CUpload72plusDialog::OnSelectFolder() {
  // Picks up a folder typed by hand, so that the browser opens there.
  TakeControlValues();
  char name[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = name;
  info.lpszTitle = "Select Root Folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(m_strFolder.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (!chosen) return;
  char path[MAX_PATH] = {};
  const BOOL ok = SHGetPathFromIDList(chosen, path);
  // The item list belongs to the caller, and freeing it before the test of `ok` covers both
  // outcomes.
  ILFree(chosen);
  if (!ok) return;
  m_strFolder = path;
  SetDlgItemText(IDC_FOLDER, path);
}

BOOL CUpload72plusDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_BLOCK_SIZE && code == EN_CHANGE && m_bInitialized) {
    Recount();
    return TRUE;
  }
  if (id == IDC_SUB_FOLDERS && code == CBN_SELCHANGE) {
    const int at = m_subFolders.GetCurSel();
    if (at >= 0) m_pData->folderOption = static_cast<int>(m_subFolders.GetItemData(at));
    // The new scheme needs other folders, so the tree is rebuilt before the recount walks it.
    BuildTree();
    Recount();
    return TRUE;
  }
  // BN_CLICKED is 0, so the IDOK and IDCANCEL that Windows sends for Enter and Esc come through
  // here as well.
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_SHRINK_ALL:
        // Only the top level is collapsed; the folders below keep their state and show it when the
        // root is opened again.
        for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
          m_tree.Expand(item, TVE_COLLAPSE);
        return TRUE;
      case IDC_EXPAND_ALL: ExpandAll(m_tree.GetRootItem(), TVE_EXPAND); return TRUE;
      case IDC_SELECT_FOLDER: OnSelectFolder(); return TRUE;
      case IDC_HELP_72PLUS: TWUtility::CHelp::LaunchHtmlHelp(kHelpContext, TWUtility::CHelp::kContext); return TRUE;
      case IDOK:
        // Within a sheet the command is consumed without effect, so the page does not close
        // itself.
        if (!m_pSheet && Validate()) EndDialog(IDOK);
        return TRUE;
      case IDCANCEL:
        if (!m_pSheet) EndDialog(IDCANCEL);
        return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CUpload72plusDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Every repaint of the tree (after each click on a box) recounts.
  if (header && header->idFrom == IDC_TREE && header->code == NM_CUSTOMDRAW) {
    const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
    // The prepaint stage comes once for each paint of the control, and the default answer asks for
    // no notices for single items, so one repaint gives one recount.
    if (draw->dwDrawStage == CDDS_PREPAINT) Recount();
    *result = CDRF_DODEFAULT;
    return TRUE;
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

// The checks run from the selection to the folder to the block size, and the first failure shows
// its message and returns 0. `result` becomes IDOK only at the end, after the overwrite question.
int CUpload72plusDialog::Validate() {
  const char* caption = m_pData->programName.c_str();
  // The loop below relies on the checked flags, so a click not yet followed by a repaint has to be
  // taken in first.
  Recount();
  if (m_nFiles == 0) {
    ::MessageBox(m_hWnd, "Please select one or more files for upload, by checking the boxes in the tree.", caption,
                 MB_OK);
    return 0;
  }
  TakeControlValues();
  if (m_strFolder.empty() || !IsFolder(m_strFolder)) {
    ::MessageBox(m_hWnd, "Please select a valid folder and try again.", caption, MB_OK);
    return 0;
  }
  m_pData->nameAppend = m_strNameAppend;
  m_pData->folder = m_strFolder;
  // Text that does not begin with a number gives 0 and fails the check for the minimum.
  m_pData->blockSize = std::atoi(m_strBlockSize.c_str());
  if (m_pData->blockSize < kMinimumBlockSize) {
    ::MessageBox(m_hWnd, "Block size must be at leat 1000", caption, MB_OK);
    return 0;
  }
  m_pData->folder = WithSeparator(m_pData->folder);
  m_overwrite.clear();
  for (const auto& file : FileList()) {
    if (!file->checked) continue;
    // Needs the folder, the append and the option already in m_pData, so it comes after they are
    // stored.
    file->destinationPath = DestinationPath(*file, *m_pData);
    const std::size_t separator = tw::os::LastPathSeparator(file->destinationPath);
    file->folderExists = IsFolder(file->destinationPath.substr(0, separator)) ? 1 : 0;
    file->fileExists = tw::os::FileExists(file->destinationPath) ? 1 : 0;
    if (file->fileExists) m_overwrite.push_back(file->destinationPath);
  }
  int goOn = 1;
  // Two or more existing files are listed in one dialog, a single one gets a plain message box,
  // and with none the upload goes on unasked.
  if (m_overwrite.size() >= 2) {
    CStringArray lines;
    for (const std::string& path : m_overwrite) lines.Add(path.c_str());
    goOn = TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(lines, "Overwrite the following files?", "Upload Data",
                                                           TWBuildDlg::CMultipleMessagesDlg::kYesNo, this) == IDOK;
  } else if (m_overwrite.size() == 1) {
    char question[600];
    std::snprintf(question, sizeof question, "Overwrite %s?", m_overwrite.front().c_str());
    goOn = ::MessageBox(m_hWnd, question, (m_pData->programName + " Upload").c_str(), MB_OKCANCEL) == IDOK;
  }
  m_overwrite.clear();
  if (goOn) m_pData->result = IDOK;
  return goOn;
}

}  // namespace PT95
