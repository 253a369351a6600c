#pragma once
// Where the terminals' file dialogs start.
#include <string>

namespace PT95 {

// The folder stored under settings key `key` when the key is set, else the
// user's profile folder, with its separator at the end.
std::string StartFolderOfKey(int key);

}  // namespace PT95
