#pragma once
// What shows the window models. The renderer is told when a modal dialog is
// up, and answers the choices that the platform's own dialogs ask of the user
// (files, folders, colours, fonts, printers, pop-up menu commands). All
// behaviour stays in the models: a renderer only shows them and forwards
// input through platform/mfc/Input.h.
//
// The default renderer is headless: nothing is shown, every choice is
// cancelled, modal dialogs run on until the program closes them. Tests
// install a TestDriver (platform/mfc/TestDriver.h); the screen renderer
// installs itself the same way.
#include <string>
#include <vector>

#include "platform/mfc/WinDef.h"

namespace tw::mfc {

struct FileDialogRequest {
  bool open = true;  // else save
  HWND owner = nullptr;
  std::string title;
  std::string filter;  // "Text Files (*.txt)|*.txt||", as the program gave it
  int filterIndex = 1;
  std::string defaultExtension;
  std::string initialFolder;
  std::string fileName;
  DWORD flags = 0;
  bool multiple = false;
};

struct FolderDialogRequest {
  HWND owner = nullptr;
  std::string title;
  std::string initialFolder;
  UINT flags = 0;
};

class FileDialogSession;

struct PrintRequest {
  HWND owner = nullptr;
  DWORD flags = 0;
  int copies = 1;
  bool collate = false;
  int fromPage = 1;
  int toPage = 1;
  int minPage = 1;
  int maxPage = 1;
  std::string printerName;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // A modal dialog or property sheet has been initialised and shown; its
  // loop starts when this returns.
  virtual void ModalDialogShown(HWND /*dialog*/) {}
  // A message box: 0 takes its default button. The headless renderer writes
  // the box to standard error (platform/os/MessageBox.h does).
  // Choices; false means cancelled.
  virtual bool ChooseFiles(const FileDialogRequest& /*request*/, std::vector<std::string>& /*paths*/) { return false; }
  // Works an open or save dialog until it ends (platform/mfc/FileDialogSession.h).
  // By default the choice of ChooseFiles is entered and OK pressed (asked
  // again after a refused entry, up to a limit); nothing chosen cancels.
  virtual void WorkFileDialog(FileDialogSession& session);
  virtual bool ChooseFolder(const FolderDialogRequest& /*request*/, std::string& /*path*/) { return false; }
  virtual bool ChooseColor(HWND /*owner*/, COLORREF& /*color*/) { return false; }
  virtual bool ChooseFont(HWND /*owner*/, LOGFONT& /*font*/) { return false; }
  virtual bool ChoosePrinter(PrintRequest& /*request*/) { return false; }
  // The command chosen from a pop-up menu at a point; 0 for none.
  virtual UINT ChoosePopupCommand(HMENU /*menu*/, POINT /*at*/, HWND /*owner*/) { return 0; }
  // Whether someone (a person at the screen, or a test) answers the windows.
  // Headless without a driver nobody does: a window that would wait for a
  // person closes as if cancelled.
  virtual bool HasUser() const { return false; }
};

Renderer& CurrentRenderer();

// Installs a renderer while it lives; the previous one comes back after it.
class RendererScope {
 public:
  explicit RendererScope(Renderer* renderer);
  ~RendererScope();
  RendererScope(const RendererScope&) = delete;
  RendererScope& operator=(const RendererScope&) = delete;

 private:
  Renderer* previous_;
};

}  // namespace tw::mfc
