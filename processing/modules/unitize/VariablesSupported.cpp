#include "processing/modules/unitize/VariablesSupported.h"

#include <memory>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/os/Files.h"

namespace {

constexpr const char* kCaption = "Output Variables Cannot Be Calculated";

}  // namespace

bool CheckVariablesSupported(CCalcArray& list, CCTD* configuration, const std::string& configurationPath, int warn,
                             bool longQuestion, CWnd* owner) {
  // Per entry: its substitute, or nothing; and whether it is missing.
  const int count = list.GetSize();
  std::vector<std::unique_ptr<CCalc>> substitutes(static_cast<std::size_t>(count));
  std::vector<bool> missing(static_cast<std::size_t>(count), false);
  std::string text;
  for (int i = 0; i < count; ++i) {
    CCalc* calc = list.GetAt(i);
    // An entry the setup file could not name is no variable to check.
    if (calc == nullptr || calc->IsSupported(configuration)) continue;
    substitutes[static_cast<std::size_t>(i)].reset(CV2004::FindSubstitute(calc, configuration));
    if (substitutes[static_cast<std::size_t>(i)]) continue;
    missing[static_cast<std::size_t>(i)] = true;
    if (text.empty())
      text = "Instrument configuration file, " + tw::os::FileNameOfPath(configurationPath) +
             ", is missing information needed\nin the following calculations:\n\n";
    else
      text += ",\n";
    text += calc->FullName();
  }

  if (!text.empty() && warn) {
    if (longQuestion)
      text += "\n\nPress 'Yes' to remove these variables and retain your configuration selection"
              ".\nPress 'No' to keep these variables and undo your configuration selection";
    else
      text += "\n\nDo you want to remove these variables?";
    const int answer =
        tw::mfc::ShowMessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text.c_str(), kCaption, MB_YESNO);
    if (answer != IDYES) return false;  // the list stays as it was
  }

  // From the end, so the indices of the entries still to visit hold.
  for (int i = count - 1; i >= 0; --i) {
    if (missing[static_cast<std::size_t>(i)])
      list.RemoveAt(i);
    else if (substitutes[static_cast<std::size_t>(i)])
      list.SetAt(i, substitutes[static_cast<std::size_t>(i)].release());
  }
  return true;
}
