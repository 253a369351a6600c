#pragma once
// The window messages by which the servers of this library and the pipe
// server tell their owners what happened. The numbers are fixed: owners in
// other programs route them by number.
#include "platform/os/Win.h"

namespace TWSockets {

// Data publisher, sent: wParam the port.
inline constexpr UINT MSG_PUBLISHER_CLIENT_CONNECTED = 1225;  // lParam: SPublisherThreadStatus*
inline constexpr UINT MSG_PUBLISHER_CLIENT_ENDED = 1226;      // lParam: SPublisherThreadStatus*
inline constexpr UINT MSG_PUBLISHER_STARTED = 1228;
inline constexpr UINT MSG_PUBLISHER_SHUT_DOWN = 1229;

// Local control server, sent: wParam the port, lParam 0.
inline constexpr UINT MSG_PEER_CONNECTED = 1230;
inline constexpr UINT MSG_PEER_DISCONNECTED = 1231;

// Texts of the first and second receive port or read pipe, sent: wParam the
// bytes of the text counting a closing 0 byte, lParam the text, 0-terminated
// and valid during the call.
inline constexpr UINT MSG_TEXT_FIRST = 1232;
inline constexpr UINT MSG_TEXT_SECOND = 1233;
// A delivery queue's length, sent: wParam the source, lParam the chunks queued.
inline constexpr UINT MSG_BACKLOG = 1236;

// Remote bottle-fire server, posted: wParam the event, lParam its value.
inline constexpr UINT MSG_BOTTLE_FIRE_SERVER = 1364;

// The events of MSG_BOTTLE_FIRE_SERVER.
enum EBottleFireEvent : int {
  BFE_COMMAND_PORT_LISTENS = 1,
  BFE_STATUS_PORT_LISTENS = 2,
  BFE_COMMAND_CLIENT_CONNECTED = 3,
  BFE_STATUS_CLIENT_CONNECTED = 4,
  BFE_COMMAND_CLIENT_DISCONNECTED = 5,
  BFE_STATUS_CLIENT_DISCONNECTED = 6,
  BFE_COMMAND_LISTENER_ENDED = 7,
  BFE_STATUS_THREAD_ENDED = 8,
  BFE_PARSER_NOT_STARTED = 9,
  BFE_ERROR = 10,
  BFE_NO_OPENING_TAG = 11,
  // Also a command stream that could not be parsed, or that its client left
  // unfinished.
  BFE_PARSE_ERROR = 11,
  BFE_FIRE_NEXT_BOTTLE = 64,
  BFE_FIRE_BOTTLE = 65,
  BFE_SEND_STATUS = 66,
};

// The values of BFE_ERROR.
inline constexpr LPARAM BFE_ERROR_UNKNOWN_ELEMENT = 128;
inline constexpr LPARAM BFE_ERROR_NO_BOTTLE_NUMBER = 129;
inline constexpr LPARAM BFE_ERROR_STATUS_NOT_SENT = 131;

}  // namespace TWSockets
