// usb_open_probe <root> <symbolic link>: opens the device as a program does
// and ends at once: 0 opened, 3 in use, 2 not found, 1 any other failure.
#include <cstdio>

#include "platform/os/Files.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDevices.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: usb_open_probe <root> <symbolic link>\n");
    return 1;
  }
  tw::usb::SetUsbRoot(argv[1]);
  HANDLE device = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION ? 3 : error == ERROR_FILE_NOT_FOUND ? 2 : 1;
  }
  CloseHandle(device);
  return 0;
}
