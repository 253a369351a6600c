#pragma once
// Text boxes whose texts are kept between double quotes in the classic
// sequential files, which escape nothing: a quote typed into one is refused
// at once, the box given back the text it had and the user told, so that no
// such text ever reaches a file.
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/Afx.h"

namespace classic {

inline constexpr char kQuoteRefused[] =
    "A double quote (\") cannot be part of this text: the configuration file cannot keep it";

class CQuoteRefusal {
 public:
  // Watches the box `id` of `dialog` from its present text on.
  void Watch(const CWnd& dialog, int id);
  // The box's text changed (EN_CHANGE, or set from code): refused when it
  // holds a quote. True when `id` is watched.
  bool OnChange(CWnd& dialog, int id);

 private:
  // Each box and its last text without a quote.
  std::vector<std::pair<int, std::string>> texts_;
  bool restoring_ = false;
};

}  // namespace classic
