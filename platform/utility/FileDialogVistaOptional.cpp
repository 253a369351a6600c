#include "platform/utility/FileDialogVistaOptional.h"

namespace TWUtility {

std::atomic<int> CFileDialogVistaOptional::m_bOptionVistaStyle{0};

CFileDialogVistaOptional::CFileDialogVistaOptional(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                                                   DWORD flags, LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, 0,
                  m_bOptionVistaStyle.load() != 0 ? TRUE : FALSE) {}

void CFileDialogVistaOptional::SetVistaStyle(int style) { m_bOptionVistaStyle.store(style); }

int CFileDialogVistaOptional::GetVistaStyle() { return m_bOptionVistaStyle.load(); }

}  // namespace TWUtility
