#include "classic/portalk/common/QuoteRefusal.h"

namespace classic {

namespace {
std::string TextOf(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text.str();
}
}  // namespace

void CQuoteRefusal::Watch(const CWnd& dialog, int id) {
  for (auto& [box, last] : texts_)
    if (box == id) {
      last = TextOf(dialog, id);
      return;
    }
  texts_.emplace_back(id, TextOf(dialog, id));
}

bool CQuoteRefusal::OnChange(CWnd& dialog, int id) {
  if (restoring_) return true;
  for (auto& [box, last] : texts_) {
    if (box != id) continue;
    const std::string text = TextOf(dialog, id);
    if (text.find('"') == std::string::npos) {
      last = text;
      return true;
    }
    restoring_ = true;
    dialog.SetDlgItemText(id, last.c_str());
    restoring_ = false;
    // The typing goes on at the end of the text given back.
    if (CWnd* control = dialog.GetDlgItem(id))
      control->SendMessage(EM_SETSEL, static_cast<WPARAM>(last.size()), static_cast<LPARAM>(last.size()));
    AfxMessageBox(kQuoteRefused, MB_OK | MB_ICONEXCLAMATION);
    return true;
  }
  return false;
}

}  // namespace classic
