#pragma once
// The view: the report file shown read-only in an edit control over the
// whole view, loaded once the view is up.
#include <string>

#include "platform/mfc/Afx.h"

class CChildView : public CWnd {
 public:
  explicit CChildView(std::string path);

  // Whether the edit control was made (the report is set up).
  bool IsCreated() const { return m_bCreated; }
  CEdit& Edit() { return m_edit; }
  // The edit control's lines, each read with room for 2047 characters.
  std::vector<std::string> Lines() const;

 protected:
  LRESULT OnFinalConstruct(WPARAM, LPARAM);
  void OnSize(UINT type, int cx, int cy) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void LoadFile();

  std::string m_strPath;
  CEdit m_edit;
  bool m_bCreated = false;
};
