#pragma once
// What the conversion dialogs tell the user about a chosen file that is not
// of their own family.
#include <string>

#include "platform/mfc/String.h"

namespace TWTerminal {

// The text for a family of CConvert::PreProcessDataFile (CONVERT_NO_DEVICE_TYPE
// to CONVERT_TWL83PLUS); every family has one, so no notice is empty.
std::string FamilyNoticeText(int family, const std::string& path, const CString& deviceType);

}  // namespace TWTerminal
