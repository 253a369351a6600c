#pragma once
// The texts of the Winsock error numbers, for log lines and messages.
namespace TWSockets {

// "No error occurred!" for 0, "<name> - <description>" for a Winsock error
// number, "Unknown error" for any other. The texts live as long as the library.
const char* GetErrorText(int error);

}  // namespace TWSockets
