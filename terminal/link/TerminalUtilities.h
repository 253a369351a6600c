#pragma once
// Small services of the terminal library that several parts share.
#include <string>
#include <vector>

#include "platform/mfc/String.h"

class COxTWL_F_Sensor;

namespace TWTerminal {

class CXMLElement;

// The text made safe inside an XML file: the five special characters as
// their entities, and every character below 32 as a signed char (control
// characters and every byte from 128 up) as "&#x%02X;".
CString String2XML(CString text);

// Whether the instrument's firmware wraps its headers in XML, by its device
// type (compared exactly) and firmware version.
int FirmwareSupportsWrappedHeaders(const char* deviceType, const char* firmwareVersion);

// Fills a frequency oxygen sensor from the children of its calibration
// element in an instrument's reply (each a name and one text): SerialNum and
// CalDate as texts, the coefficients as numbers. 1 when FOffset, SOC, A, B,
// C, E, D1, D2, H1, H2 and H3 were all there (Tau20, SerialNum and CalDate
// may be missing), else 0 with what was there stored; 0 for a null sensor.
int ParseOxygenCoefficients(COxTWL_F_Sensor* sensor, CXMLElement* element);

// A failure's fixed text with its reason after it, so that the person at the
// window is told why without the log ("Upload failed - see Diagnostics.
// 'up1.xml.partial' cannot be created: Permission denied"); the text alone
// when there is no reason.
std::string TextWithReason(const std::string& text, const std::string& reason);

// Where a search of the rates looked, for its failure's reason: "on COM1 at
// 9600, 19200, 38400 baud" (`port` 0-based, the rates in the order tried).
std::string PortAndRatesText(int port, const std::vector<int>& rates);

}  // namespace TWTerminal
