#pragma once
// The texts of the real-time link: the string table of the acquisition
// program's statuses, the launch and the monitor dialog, registered once
// with the resources.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT IDS_PIPES_NOT_CREATED = 129;
inline constexpr UINT IDS_PIPES_NOT_ESTABLISHED = 130;
inline constexpr UINT IDS_LAUNCHING = 61284;
inline constexpr UINT IDS_TIMED_OUT = 61293;
inline constexpr UINT IDS_CANCELED_BY_USER = 61295;
inline constexpr UINT IDS_ACQ_STOPPED = 61304;
inline constexpr UINT IDS_SERIAL_PORT_FAILED = 61309;
inline constexpr UINT IDS_ACQ_SHUT_DOWN = 61313;
inline constexpr UINT IDS_INSTRUMENT_NOT_SUPPORTED = 61311;
inline constexpr UINT IDS_BOTTLE_LOG_FAILED = 61321;
inline constexpr UINT IDS_LOW_MEMORY = 61322;
inline constexpr UINT IDS_LAUNCH_FAILED = 61330;

void RegisterRealTimeTexts();

// The string-table id of a status that ends the cast (3, 13 and the fatal
// statuses), 0 for any other. Status 19 names the pump only for a TWL 264plus
// with pump control.
UINT StatusTextId(int statusId);

// The text of a string-table id; 61309 names the instrument's interface and
// port, 0 gives an empty text.
std::string RealTimeText(UINT textId);

// The monitor dialog's progress text for statuses 31 to 34 and 39 (33 by
// the instrument type), 0 for none.
UINT ProgressTextId(int statusId, int instrumentType);

}  // namespace CV2004
