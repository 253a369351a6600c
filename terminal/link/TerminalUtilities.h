#pragma once
// Small services of the terminal library that several parts share.
#include "platform/mfc/String.h"

namespace TWTerminal {

// The text made safe inside an XML file: the five special characters as
// their entities, and every character below 32 as a signed char (control
// characters and every byte from 128 up) as "&#x%02X;".
CString String2XML(CString text);

// Whether the instrument's firmware wraps its headers in XML, by its device
// type (compared exactly) and firmware version.
int FirmwareSupportsWrappedHeaders(const char* deviceType, const char* firmwareVersion);

}  // namespace TWTerminal
