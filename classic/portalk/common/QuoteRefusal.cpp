/*
 * Holds a last accepted text for each watched control id and writes it back when a change brings
 * in a quote.
 */
#include "classic/portalk/common/QuoteRefusal.h"

#include "classic/portalk/common/ControlGroups.h"

namespace classic {

void CQuoteRefusal::Watch(const CWnd& dialog, int id) {
  for (auto& [box, last] : texts_)
    if (box == id) {
      // Watching an id again renews its text, so an id has one entry.
      last = ControlText(dialog, id);
      return;
    }
  texts_.emplace_back(id, ControlText(dialog, id));
}

bool CQuoteRefusal::OnChange(CWnd& dialog, int id) {
  if (restoring_) return true;
  for (auto& [box, last] : texts_) {
    if (box != id) continue;
    const std::string text = ControlText(dialog, id);
    if (text.find('"') == std::string::npos) {
      last = text;
      return true;
    }
    // Setting the text raises EN_CHANGE inside this call; the flag makes that nested OnChange
    // return at once, leaving `last` alone.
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
