#include "platform/utility/FileDialogVistaOptional.h"

#include <atomic>

namespace TWUtility {
namespace {

// Off until a program reads the user's choice.
std::atomic<int> s_vistaStyle{0};

}  // namespace

CFileDialogVistaOptional::CFileDialogVistaOptional(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                                                   DWORD flags, LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, 0,
                  s_vistaStyle.load() != 0 ? TRUE : FALSE) {}

void CFileDialogVistaOptional::SetVistaStyle(int style) { s_vistaStyle.store(style); }

int CFileDialogVistaOptional::GetVistaStyle() { return s_vistaStyle.load(); }

}  // namespace TWUtility
