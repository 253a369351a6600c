/*
 * Checks error texts, the mapping from errno values to Windows codes, and the capture of debug
 * output. Failing calls answer 0 and leave their reason in the thread's last error, so each check
 * of GetLastError follows its call directly. The captures nest by scope.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/os/DebugOutput.h"
#include "platform/os/SystemError.h"

TEST(SystemError, TextsAsTheSystemGivesThem) {
  char buffer[260];
  // FormatMessage returns the length without the terminator, and its text ends in a line break,
  // which SystemErrorText leaves off.
  DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                          ERROR_FILE_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
  EXPECT_EQ(std::string(buffer, n), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(tw::os::SystemErrorText(ERROR_ALREADY_EXISTS),
            "Cannot create a file when that file already exists.");
  EXPECT_EQ(tw::os::SystemErrorText(ERROR_BROKEN_PIPE), "The pipe has been ended.");

  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x0BADC0DEu, 0, buffer,
                          sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
  // The message is 44 characters with its line break, so a buffer of 10 makes the call fail
  // instead of cutting the text.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer,
                          10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(SystemError, ErrnoValuesBecomeWindowsCodes) {
  struct Case {
    int error;
    DWORD code;
  };
  const Case cases[] = {{0, ERROR_SUCCESS},          {ENOENT, ERROR_FILE_NOT_FOUND},
                        {EACCES, ERROR_ACCESS_DENIED}, {EEXIST, ERROR_ALREADY_EXISTS},
                        {EPIPE, ERROR_BROKEN_PIPE},   {ENOSPC, ERROR_DISK_FULL}};
  for (const auto& c : cases) EXPECT_EQ(tw::os::ErrorFromErrno(c.error), c.code) << c.error;
  // One without a Windows code keeps its own number and text.
  DWORD own = tw::os::SetLastErrorFromErrno(ECONNABORTED);
  EXPECT_EQ(GetLastError(), own);
  // The base bits are combined with the errno value, which lets SystemErrorText find its way back
  // to the strerror text.
  EXPECT_EQ(own, tw::os::kErrnoCodeBase | ECONNABORTED);
  EXPECT_EQ(tw::os::SystemErrorText(own), std::strerror(ECONNABORTED));
}

TEST(DebugOutput, DroppedUnlessCapturedAndCapturedFromEveryThread) {
  OutputDebugString("nobody hears this\n");
  tw::os::DebugOutputCapture outer;
  OutputDebugStringA("first\n");
  {
    // While the inner capture lives it takes the output, a worker's included; once it is
    // destroyed, the outer one receives again, so its text lacks the worker's line.
    tw::os::DebugOutputCapture inner;
    std::thread([] { OutputDebugString("from a worker\n"); }).join();
    EXPECT_EQ(inner.Texts(), std::vector<std::string>{"from a worker\n"});
  }
  OutputDebugString("last\n");
  EXPECT_EQ(outer.Joined(), "first\nlast\n");
}
