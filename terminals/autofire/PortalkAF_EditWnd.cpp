/*
 * Creates the terminal's edit window from a filled parameter record, and supplies the CWnd class
 * that can be attached to it.
 */
#include "terminals/autofire/PortalkAF_EditWnd.h"

#include "platform/os/DebugOutput.h"

namespace ptaf {

HWND CreateTerminalEditControl(CWnd* controller, int width, int height) {
  if (controller == nullptr) return nullptr;
  TWTerminal::PORTALK_EDIT_CREATION_PARAMETERS params{};
  // The braces zero the record, so options not set below are 0 or null.
  params.hwndOwner = controller->GetSafeHwnd();
  params.pController = controller;
  params.szName = kTerminalWindowTitle;
  params.nMenuOrChildId = 0;
  params.hInstance = AfxGetInstanceHandle();
  params.width = width;
  params.height = height;
  params.nTextLimitCap = kTerminalTextLimit;
  params.bMouseSelection = 1;
  params.bSelectAllMessage = 1;
  return TWTerminal::CreateEditControl(&params);
}

CPortalkAF_EditWnd::~CPortalkAF_EditWnd() { OutputDebugString("CPortalkAF_EditWnd::~CPortalkAF_EditWnd() called.\n"); }

void CPortalkAF_EditWnd::PostNcDestroy() {
  OutputDebugString("CPortalkAF_EditWnd::PostNcDestroy() called.\n");
  // No member may be touched after this; the trace that follows uses only a literal.
  delete this;
  OutputDebugString("CPortalkAF_EditWnd::PostNcDestroy() done.\n");
}

}  // namespace ptaf
