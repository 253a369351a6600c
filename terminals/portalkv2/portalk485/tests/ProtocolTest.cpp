// The rules of the RS-485 line as Portalk485 keeps them: the order of the
// rates, the pauses, the ID answer, the address and the clock's timing.
#include <gtest/gtest.h>

#include <vector>

#include "terminals/portalkv2/portalk485/Rs485Protocol.h"

namespace {

using namespace PT485::rs485;

TEST(Rs485Protocol, TheRatesGoRoundTheListOfNine) {
  std::vector<int> order{9600};
  for (int rate = NextBaudRate(9600); rate != 9600; rate = NextBaudRate(rate)) order.push_back(rate);
  EXPECT_EQ(order, (std::vector<int>{9600, 19200, 38400, 57600, 115200, 600, 1200, 2400, 4800}));
  EXPECT_EQ(NextBaudRate(33600), 0);
}

TEST(Rs485Protocol, PausesOfTheSearchAndOfTheFixedId) {
  struct SCase {
    int baud;
    unsigned search, fixed;
  };
  for (const SCase& c : {SCase{600, 1920, 960}, SCase{9600, 120, 60}, SCase{115200, 10, 5}, SCase{0, 100, 100}}) {
    EXPECT_EQ(IdSearchPauseMs(c.baud), c.search) << c.baud;
    EXPECT_EQ(FixedIdPauseMs(c.baud), c.fixed) << c.baud;
  }
}

TEST(Rs485Protocol, AnIdIsTwoDigitsThenABlankOrAControlCharacter) {
  EXPECT_EQ(IdOfAnswer("07\r"), 7);
  EXPECT_EQ(IdOfAnswer("99 "), 99);
  EXPECT_EQ(IdOfAnswer(std::string("05") + '\xC8'), 5);
  EXPECT_FALSE(IdOfAnswer("7\r\n"));  // "id=7" and CR: the second character is no digit
  EXPECT_FALSE(IdOfAnswer("075"));
  EXPECT_FALSE(IdOfAnswer("07"));
}

TEST(Rs485Protocol, AnIdThatNoOneInstrumentSendsIsTakenForSeveralAnsweringTogether) {
  // Where the IDs of two answers differ, the pair carries garbage.
  for (const std::string& collided : {std::string("0") + '\xA7' + "\r\n", std::string("Zx\r\n"), std::string("?7\r\n")})
    EXPECT_TRUE(IsCollidedIdAnswer(collided)) << collided;
  // One instrument's answers, an ID or not.
  for (const char* single : {"07\r\n", "7\r\n", "\r\n", "99 "}) EXPECT_FALSE(IsCollidedIdAnswer(single)) << single;
}

TEST(Rs485Protocol, EveryRequestCarriesTheIdInTwoDigits) {
  EXPECT_EQ(Addressed(7, "GetHD\r\n"), "#07GetHD\r\n");
  EXPECT_EQ(Addressed(0, "Stop\r\n"), "#00Stop\r\n");
  for (long id : {0L, 99L}) EXPECT_TRUE(IsValidId(id));
  for (long id : {-1L, 100L}) EXPECT_FALSE(IsValidId(id));
}

TEST(Rs485Protocol, TheClockCommandEndsAsTheSecondItNamesBegins) {
  EXPECT_EQ(ClockDelayMs(9600), 47);
  EXPECT_EQ(ClockTimerMs(9600), 953u);
  EXPECT_EQ(ClockSecondsAhead(9600), 1);
  EXPECT_EQ(ClockDelayMs(600), 453);
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 30;
  t.tm_sec = 9;
  EXPECT_EQ(ClockCommand(7, t), "#07DateTime=03052024143009\r\n");
}

}  // namespace
