#pragma once
// The file an upload goes into: made new (one that exists is emptied) and
// given its header lines at once; the upload engine then adds the blocks as
// they come and closes it.
#include <string>

#include "platform/utility/CastviewArchive.h"

namespace classic {

// Opens `file` at `path` (closing what it had open) and writes `header`.
// False, with the reason told in a message box, when the file cannot be made
// ("Can't create") or its header not written ("Can't write"); a file made
// but not written is closed and left empty, never with part of a header.
bool CreateUploadFile(TWUtility::CCastviewArchive& file, const std::string& path, const std::string& header);

}  // namespace classic
