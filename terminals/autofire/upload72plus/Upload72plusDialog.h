#pragma once
// The TWL 72plus's "Upload Data" page (template 216): the instrument's files
// as a tree with check boxes, grouped by cast start date and, if chosen, by
// cast start time; a running summary of the selection with the estimated
// upload time at the port's rate; the destination folder, the sub-folder
// scheme, a name append and the block size; each selected file's
// destination, and the question before one is overwritten.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminals/autofire/upload72plus/Upload72plusFiles.h"

namespace PT95 {

// What the page is given and gives back.
struct SUpload72plusDialogData {
  int baudRate = 115200;  // for the estimate
  int folderOption = 2;   // 0 the folder itself, 1 a folder a date, 2 a folder a date and cast
  int blockSize = 100000;
  std::string folder;
  std::string nameAppend;
  int result = -1;
  std::string programName = "PortalkAF V2";  // the caption of its message boxes
};

inline constexpr UINT IDD_UPLOAD_72PLUS = 216;
inline constexpr UINT IDB_72PLUS_FIRST = 217;  // folder, XML file, text file, then the three selected

// The seconds a byte takes at `baud`, as the estimate counts it.
double SecondsPerByte(double baud);
// "%d of %d files selected. %d bytes. Estimated upload time at %d baud rate is %s".
std::string UploadSummary(int files, int allFiles, long long bytes, int blockSize, int baud);
// Where a selected file goes: the folder (ending in a separator), then the
// date and (option 2) "Cast at " and the time as folders, then the name with
// the append before its extension.
std::string DestinationPath(const SFileData& file, const SUpload72plusDialogData& data);

class CUpload72plusDialog : public CPropertyPage {
 public:
  enum {
    IDC_TREE = 1152,
    IDC_SUMMARY = 1153,
    IDC_SUB_FOLDERS = 1154,
    IDC_FOLDER = 1155,
    IDC_NAME_APPEND = 1156,
    IDC_SHRINK_ALL = 1159,
    IDC_EXPAND_ALL = 1160,
    IDC_SELECT_FOLDER = 1161,
    IDC_NAME_APPEND_LABEL = 1162,
    IDC_BLOCK_SIZE_LABEL = 1140,
    IDC_BLOCK_SIZE = 1023,
    IDC_HELP_72PLUS = 1026,
  };
  static constexpr DWORD_PTR kHelpContext = 1040;

  // `sheet`: the sheet that hosts the page (its own Help, Upload and Cancel
  // are then the sheet's); null for the page shown on its own buttons.
  CUpload72plusDialog(SUpload72plusDialogData* data, CPropertySheet* sheet);
  ~CUpload72plusDialog() override;
  static void RegisterResources();

  // The checks of Upload; on success the data and each file's record hold
  // the choices and the destinations. Non-zero lets the page close.
  int Validate();
  // The counters of the last recount.
  int FilesChecked() const { return m_nFiles; }
  long long BytesChecked() const { return m_nBytes; }
  const std::string& GetSummary() const { return m_strSummary; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  enum EMode { kKeep, kCheck, kClear };
  void BuildTree();
  bool Restore(HTREEITEM item);
  bool Walk(HTREEITEM item, EMode mode);
  void Recount();
  void TakeControlValues();
  void OnSelectFolder();
  void ExpandAll(HTREEITEM item, UINT code);
  HTREEITEM InsertFolder(HTREEITEM parent, const std::string& name);

  SUpload72plusDialogData* m_pData;
  CPropertySheet* m_pSheet;
  DLGTEMPLATE m_ownTemplate;  // the page's template as a dialog of its own (no sheet)
  CImageList m_images;
  int m_nFiles = 0;
  long long m_nBytes = 0;
  int m_nOther = 0, m_nXml = 0, m_nFolders = 0, m_nChanges = 0;
  int m_bInitialized = 0;
  std::vector<std::string> m_overwrite;
  CTreeCtrl m_tree;
  CComboBox m_subFolders;
  std::string m_strSummary;
  std::string m_strFolder;
  std::string m_strNameAppend;
  std::string m_strBlockSize;
};

}  // namespace PT95
