#pragma once
// The recently uploaded files: the paths of the data files the uploads
// wrote, newest last, kept for the whole run and the four newest of them in
// PortalkAF.ini ("Most Recently Uploaded Files", "recent file 1" newest to
// "recent file 4"); and the "Most Recently Uploaded Files" dialog, which
// copies a file's name without folder and extension, or its whole path, to
// the clipboard, so that the fire log can be given the name of the CTD data
// file it belongs to (data conversion pairs them by name).
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace ptaf {

struct CMyPath {
  explicit CMyPath(std::string text) : path(std::move(text)) {}
  virtual ~CMyPath() = default;
  std::string path;
};

inline constexpr const char* kRecentUploadsSection = "Most Recently Uploaded Files";

// The list, oldest first.
const std::vector<std::unique_ptr<CMyPath>>& RecentUploads();
// The path becomes the newest entry (an entry of the same path in another
// case of letters goes); with `save` the four newest go to the settings file.
void AddRecentUpload(const std::string& path, bool save, const std::string& iniFile);
void ClearRecentUploads();
// The list from the settings file, "recent file 1" newest.
void LoadRecentUploads(const std::string& iniFile);
void ShowRecentUploadsDialog(CWnd* parent);
// Puts a text of at least one character on the clipboard as plain text.
void CopyTextToClipboard(CWnd* owner, const std::string& text);
// What "File name only - no extension" copies: the characters between the
// last "\" (or "/") and the last ".", empty unless the dot comes after it.
std::string FileNameWithoutExtension(const std::string& path);

class CRecentFilesDlg : public CDialog {
 public:
  enum {
    IDD = 223,
    IDC_FULL_PATH = 1122,
    IDC_FILE_NAME_ONLY = 1163,
    IDC_LIST = 1165,
    IDC_NOTE = 1166,
    IDC_HELP_RECENT = 1026,
  };
  static constexpr const char* kCaption = "Most Recently Uploaded Files";
  static constexpr DWORD_PTR kHelpContext = 1041;
  static void RegisterTemplate();

  explicit CRecentFilesDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The selected entry's path; empty when none is selected.
  std::string Selected() const;
};

}  // namespace ptaf
