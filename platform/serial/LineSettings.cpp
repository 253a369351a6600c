/*
 * Line settings are translated into termios2 flags and back. Each change reads the device's
 * current state, alters the flags concerned and writes the whole back, so the remaining fields
 * survive. ApplyLine and MakeRaw share the raw-mode step, and ApplyLine then adds rate, framing
 * and flow control. Nothing is kept between calls.
 */
#include "platform/serial/LineSettings.h"

// termios2 (not <termios.h>, whose struct clashes with it) is what lets a line
// run at a rate outside the table of B constants, such as 33600.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

namespace tw::serial {

namespace {

struct SStandardRate {
  long baud;
  tcflag_t code;
};

constexpr SStandardRate kStandardRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Gives 0 for a code the table lacks, such as B500000, and ReadLine passes that 0 on as the rate.
long RateOfCode(tcflag_t code) {
  for (const SStandardRate& rate : kStandardRates)
    if (rate.code == code) return rate.baud;
  return 0;
}

void SetRate(struct termios2& t, long baud) {
  t.c_cflag &= ~CBAUD;
  t.c_cflag &= ~(CBAUD << IBSHIFT);  // input rate follows the output rate
  // BOTHER tells the kernel to take the number from the speed fields: 9600 ends up as B9600, while
  // 33600 matches no entry and keeps BOTHER.
  tcflag_t code = BOTHER;
  for (const SStandardRate& rate : kStandardRates)
    if (rate.baud == baud) code = rate.code;
  t.c_cflag |= code;
  t.c_ispeed = static_cast<speed_t>(baud);
  t.c_ospeed = static_cast<speed_t>(baud);
}

void SetRaw(struct termios2& t) {
  // This also clears IXON and IXOFF, so ApplyLine must set its flow control afterwards, and
  // MakeRaw switches software flow control off.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                 IMAXBEL | IUCLC | INPCK);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  // CREAD enables the receiver; CLOCAL ignores the carrier line, so a device that does not raise
  // it still works.
  t.c_cflag |= CREAD | CLOCAL;
  // Reads give what has come (at least one byte); an empty non-blocking read
  // then means no data, and a read of 0 bytes the far end's hang-up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

std::string DescribeLine(const SLineSettings& line) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %d%c%d", line.baud, line.dataBits, line.parity,
                line.stopBits);
  return text;
}

bool IsValidLine(const SLineSettings& line) {
  const char parity = line.parity;
  return line.baud >= 50 && line.baud <= 4'000'000 && line.dataBits >= 5 && line.dataBits <= 8 &&
         (line.stopBits == 1 || line.stopBits == 2) &&
         (parity == 'N' || parity == 'E' || parity == 'O' || parity == 'M' || parity == 'S');
}

bool ApplyLine(int fd, const SLineSettings& line) {
  if (!IsValidLine(line)) {
    errno = EINVAL;
    return false;
  }
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  SetRaw(t);
  SetRate(t, line.baud);
  // The size is a field of several bits, so it must be emptied first: setting CS7 over CS8 would
  // leave CS8.
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // IsValidLine has limited dataBits to 5 to 8, so the index stays within 0 to 3; 7 data bits pick
  // index 2, CS7.
  t.c_cflag |= kSizes[line.dataBits - 5];
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  // With CMSPAR the parity bit is constant: 1 (mark) with PARODD, 0 (space) without. 'N' sets
  // nothing, as the flags were cleared above.
  switch (line.parity) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (line.xonXoffOut) t.c_iflag |= IXON;
  if (line.xonXoffIn) t.c_iflag |= IXOFF;
  if (line.rtsCts) t.c_cflag |= CRTSCTS;
  // TCSETS2 takes effect at once, without waiting for queued output to leave.
  return ioctl(fd, TCSETS2, &t) == 0;
}

bool MakeRaw(int fd) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  SetRaw(t);
  return ioctl(fd, TCSETS2, &t) == 0;
}

bool ReadLine(int fd, SLineSettings* line) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  const tcflag_t code = t.c_cflag & CBAUD;
  line->baud = code == BOTHER ? static_cast<long>(t.c_ospeed) : RateOfCode(code);
  switch (t.c_cflag & CSIZE) {
    case CS5: line->dataBits = 5; break;
    case CS6: line->dataBits = 6; break;
    case CS7: line->dataBits = 7; break;
    default: line->dataBits = 8; break;
  }
  line->stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  // PARENB is tested first because the other two parity flags mean nothing without it.
  if (!(t.c_cflag & PARENB))
    line->parity = 'N';
  else if (t.c_cflag & CMSPAR)
    line->parity = (t.c_cflag & PARODD) ? 'M' : 'S';
  else
    line->parity = (t.c_cflag & PARODD) ? 'O' : 'E';
  line->xonXoffOut = (t.c_iflag & IXON) != 0;
  line->xonXoffIn = (t.c_iflag & IXOFF) != 0;
  line->rtsCts = (t.c_cflag & CRTSCTS) != 0;
  return true;
}

}  // namespace tw::serial
