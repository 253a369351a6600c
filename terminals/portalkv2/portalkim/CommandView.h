#pragma once
// PortalkIM's send-commands pane: Portalk232's view, loading after a connect
// the command sets of the three records the controller filled (local modem,
// remote modem, instrument), each with its prefix and the ID, and saying
// which files are missing.
#include "terminals/portalkv2/portalk232/CommandView.h"

namespace pt66im {

class CAlgorithm;

class CCommandView : public PT95::CCommandView {
 public:
  void SetController(PT95::IShellController* controller) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLoadCommandFileByHandIM();
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT OnLoadCommandSets(LPARAM lParam);

  CAlgorithm* m_pImController = nullptr;
  // The unknown remote modem is told in a box once a run: it stays unknown
  // at every connect on the same cable, and each box would say it again.
  bool m_bToldUnknownRemoteModem = false;
};

}  // namespace pt66im
