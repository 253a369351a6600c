// Setting the instrument's baud rate and clock against the simulated CTDs
// behind the sampler: the routines of each CTD, the settings changed only
// after the instrument took the rate (and only on the window thread), the
// timed command on its second boundary, the ST dialogue and the wait over a
// day change, all on the manual clock.
#include <cstdlib>
#include <ctime>

#include "platform/instruments/TextDialectDevice.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/SetInstrumentBaudRate.h"
#include "terminals/autofire/SetTime.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

// The manual clock's wall time is 946684800 s at its tick 1,000,000 and both move together.
constexpr uint64_t kStartTicks = 1'000'000;
// Equal to 10957 times 86400, so the clock starts at midnight UTC, on 1 January 2000.
// MillisecondsBefore relies on this when it takes the tick count modulo a day as the time of day.
constexpr std::time_t kStartWall = 946684800;

// Rounds down to the whole second: tick 1,001,999 gives kStartWall + 1. `ticks` must not lie
// before kStartTicks, as the subtraction is unsigned, and the result holds only while the clock
// has not been set to another time.
std::time_t WallSecondAt(uint64_t ticks) { return kStartWall + static_cast<std::time_t>((ticks - kStartTicks) / 1000); }

SYSTEMTIME Utc(int year, int month, int day, int hour, int minute, int second) {
  // Zeroed first, so the milliseconds are 0 and the time lies exactly on the second.
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

// How many milliseconds before the start of the second "hhmmss" (UTC, at the
// end of `text`) the tick lies, the clock's days starting at midnight.
int64_t MillisecondsBefore(const std::string& hhmmss, uint64_t ticks) {
  const int h = std::stoi(hhmmss.substr(0, 2)), m = std::stoi(hhmmss.substr(2, 2)), sec = std::stoi(hhmmss.substr(4, 2));
  const int64_t day = 86400000;
  const int64_t second = (h * 3600 + m * 60 + sec) * int64_t{1000};
  const int64_t now = static_cast<int64_t>(ticks - kStartTicks) % day;
  // Brings the difference into the half day on either side of 0, so midnight does no harm: for
  // "000000" at 10 ms before midnight the raw difference is -86,399,990 and the result 10. A tick
  // after the named second gives a negative number.
  return ((second - now) % day + day + day / 2) % day - day / 2;
}

TEST(TimedClockCommand, TransmissionTimeAndDelayByFormatAndRate) {
  struct SCase {
    int format, baud, x, n, d;
  };
  // The columns are format, baud rate, transmission time, whole seconds and delay. The time is 10
  // bits a character without the CR LF, rounded down: 31 characters at 9600 take 32 ms. Delay,
  // transmission and a margin of 20 ms fill the whole seconds: 948 + 32 + 20 = 1000. At 300 baud
  // the 1033 ms no longer fit into one second, so it takes two: 947 + 1033 + 20 = 2000.
  const SCase cases[] = {
      {kFormatSetDateTime, 9600, 32, 1, 948},
      {kFormatHHMMSSCommand, 600, 216, 1, 764},
      {kFormatSetDateTime, 300, 1033, 2, 947},
      {kFormatDateTime, 4800, 47, 1, 933},
      {kFormatHhmmss, 4800, 12, 1, 968},
  };
  for (const SCase& c : cases) {
    const STimedCommandDelay delay = TimedCommandDelay(c.format, c.baud);
    EXPECT_EQ(delay.transmissionMs, c.x) << c.format << " at " << c.baud;
    EXPECT_EQ(delay.seconds, c.n) << c.format << " at " << c.baud;
    EXPECT_EQ(delay.delayMs, c.d) << c.format << " at " << c.baud;
  }
}

TEST(TimedClockCommand, TextsCarryTheMonthBeforeTheDay) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // tm_mon counts from 0, so 11 is December. Month, day, hour, minute and second all differ, so
  // two swapped fields would show in the texts.
  t.tm_mon = 11;
  t.tm_mday = 3;
  t.tm_hour = 4;
  t.tm_min = 5;
  t.tm_sec = 6;
  EXPECT_EQ(TimedCommandText(kFormatDateTime, t), "DateTime=12032026040506\r\n");
  EXPECT_EQ(TimedCommandText(kFormatHhmmss, t), "040506\r\n");
  EXPECT_EQ(TimedCommandText(kFormatHHMMSSCommand, t), "HHMMSS=040506\r\n");
  EXPECT_EQ(TimedCommandText(kFormatSetDateTime, t), "SetDateTime=2026-12-03T04:05:06\r\n");
}

TEST(BaudCodes, ByCtd) {
  EXPECT_EQ(CSetInstrumentBaudRate::Twl69BaudCode(600), 1);
  // The codes do not follow the order of the rates (38400 is 5 but 4800 is 6), so they cannot be
  // worked out from the rate.
  EXPECT_EQ(CSetInstrumentBaudRate::Twl69BaudCode(38400), 5);
  EXPECT_EQ(CSetInstrumentBaudRate::Twl69BaudCode(4800), 6);
  // 0 means the CTD has no code for the rate. The two CTDs differ: 19200 has a code on the 69 but
  // none on the 72.
  EXPECT_EQ(CSetInstrumentBaudRate::Twl69BaudCode(2400), 0);
  EXPECT_EQ(CSetInstrumentBaudRate::Twl72BaudCode(4800), 4);
  EXPECT_EQ(CSetInstrumentBaudRate::Twl72BaudCode(19200), 0);
}

// Each test connects through StartWithCtd, runs one worker to its end and then compares the
// instrument's own record of commands and ticks with the controller and the stored settings.
class InstrumentSettings : public ControllerTest {
 protected:
  void SetUp() override {
    clockStep = 1;
    ControllerTest::SetUp();
  }
  void TearDown() override {
    ControllerTest::TearDown();
    // The environment belongs to the whole process, so a changed zone has to be undone for the
    // tests that follow. An empty saved value stands for TZ not having been set.
    if (m_bTimeZoneSet) {
      if (m_savedTimeZone.empty())
        unsetenv("TZ");
      else
        setenv("TZ", m_savedTimeZone.c_str(), 1);
      tzset();
    }
  }
  void SetTimeZone(const char* zone) {
    // Saves on the first call only, so a second change of zone does not overwrite the original.
    // The value is copied into a string because setenv may invalidate the pointer getenv returned.
    if (!m_bTimeZoneSet) {
      const char* saved = std::getenv("TZ");
      m_savedTimeZone = saved ? saved : "";
      m_bTimeZoneSet = true;
    }
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ for localtime_r, which need not look at the variable
    // itself.
    tzset();
  }
  // The stack at `baud` 8N1, with the CTD's echo as asked, the controller
  // connected to the CTD at the settings' line.
  void StartWithCtd(const std::string& ctd, int type, bool echo = false, bool paced = false) {
    // Built here and not through StartStack, because the tests choose the CTD's echo and the
    // pacing of the line.
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kControllerPort;
    options.line.paced = paced;
    options.line.line = tw::serial::SLineSettings{};
    options.firingController = "AFM";
    options.ctd = ctd;
    options.settings.startAwake = false;
    options.settings.sleepAfterMs = 0;
    options.settings.output.echo = echo;
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    StartController(type, [](CSettings& s) {
      s.m_BaudRate = 9600;
      s.m_DataBits = 8;
      s.m_Parity = 'N';
    });
    // Without a CTD, StartController already ends connected to the firing controller, so there is
    // nothing further to connect.
    if (ctd.empty()) {
      ASSERT_TRUE(controller->IsConnected());
      ASSERT_EQ(controller->Target(), kTargetFiringController);
      return;
    }
    ConnectWith(ID_CONNECT_CTD);
    ASSERT_TRUE(controller->IsConnected());
    ASSERT_EQ(controller->Target(), kTargetCtd);
    ASSERT_EQ(controller->BaudRate(), 9600);
  }
  // Hands the worker to the controller, starts it and waits first for its thread, then for the
  // controller to be free, so that a test sees the settled state. The returned pointer does not
  // own the worker.
  template <class TWorker>
  TWorker* Run(std::unique_ptr<TWorker> worker) {
    // An event still set from an earlier cancel would reach the new worker at once.
    ResetEvent(controller->CancelEvent());
    worker->SetController(controller.get());
    worker->SetPromptWatcher(&controller->PromptWatcher());
    TWorker* running = worker.get();
    controller->SetCurrentWorker(std::move(worker));
    EXPECT_TRUE(running->StartThread());
    RunUntil([&] { return !running->IsThreadRunning(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return running;
  }
  CSetInstrumentBaudRate* ChangeBaud(int baud) { return Run(std::make_unique<CSetInstrumentBaudRate>(baud)); }
  CSetTime* SetClock(int useUTC) {
    // Port and time base are set before Run, because Run starts the thread that uses them.
    auto worker = std::make_unique<CSetTime>();
    worker->SetPort(controller->Port());
    worker->SetUseUTC(useUTC);
    CSetTime* running = Run(std::move(worker));
    EXPECT_EQ(CurrentWorkerThreadGUI(), nullptr) << "every progress window closed";
    return running;
  }
  std::size_t RequestCount() { return instrument->Stack()->Requests().size(); }
  std::vector<std::string> RequestsAfter(std::size_t first) {
    const std::vector<std::string> all = Requests();
    // Clamped to the list's size, so a `first` beyond the end gives an empty list instead of an
    // iterator out of range.
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
  }
  static bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  bool m_bTimeZoneSet = false;
  std::string m_savedTimeZone;
};

TEST_F(InstrumentSettings, ATwl69RefusesARateItHasNoCodeForAndNothingIsSent) {
  StartWithCtd("TWL69", kAFM69);
  // Taken after connecting, so the check for "SB" covers this worker's requests alone.
  const std::size_t before = RequestCount();
  driver.AnswerBox("PortalkAF2", "Unsupported baud baud rate. Please select 600, 1200, 4800, 9600, 19200, or 38400.",
                   IDOK);
  // The code for 2400 is 0, so the worker stops before it sends anything.
  CSetInstrumentBaudRate* worker = ChangeBaud(2400);
  EXPECT_FALSE(worker->Changed());
  for (const std::string& r : RequestsAfter(before)) EXPECT_EQ(r.find("SB"), std::string::npos) << r;
  EXPECT_EQ(controller->BaudRate(), 9600);
  EXPECT_TRUE(frame.stored.size() == 1) << "only the connection search stored its line";
  EXPECT_EQ(frame.settings->m_BaudRate, 9600);
}

TEST_F(InstrumentSettings, ATwl69TakesItsCodeAndThePortAndThenTheSettingsFollow) {
  StartWithCtd("TWL69", kAFM69);
  const std::size_t stores = frame.stored.size();
  const std::size_t before = RequestCount();
  CSetInstrumentBaudRate* worker = ChangeBaud(19200);
  EXPECT_TRUE(worker->Changed());
  const std::vector<std::string> requests = RequestsAfter(before);
  // 19200 has code 4. The command still goes out at the old 9600; the CR LF that asks for the
  // prompt follows at the new rate. The record spells control characters out, hence the doubled
  // backslashes.
  EXPECT_TRUE(Has(requests, "TWL69 took \"SB4\\r\\n\" at 9600 8N1, DTR off"));
  EXPECT_TRUE(Has(requests, "TWL69 took \"\\r\\n\" at 19200 8N1, DTR off")) << "the prompt at the new rate";
  EXPECT_EQ(controller->BaudRate(), 19200);
  ASSERT_EQ(frame.stored.size(), stores + 1);
  EXPECT_EQ(frame.stored.back(), (CTestFrame::SLine{19200, 8, 'N'}));
  // RunUntil runs on the test's thread, which acts as the window thread here; a store made by the
  // worker itself would show another id.
  EXPECT_EQ(frame.storedOn.back(), std::this_thread::get_id()) << "stored on the window thread";
}

TEST_F(InstrumentSettings, ATwl69plusV2ConfirmsAtTheNewRate) {
  StartWithCtd("TWL69plusV2", kAFM69plusV2);
  const std::size_t stores = frame.stored.size();
  CSetInstrumentBaudRate* worker = ChangeBaud(38400);
  EXPECT_TRUE(worker->Changed());
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  ASSERT_GE(commands.size(), 2u);
  // Sent twice: once at the old rate to ask for the change and once at the new rate to confirm it.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "BaudRate=38400"), 2);
  std::vector<std::string> baudRequests;
  for (const std::string& r : Requests())
    if (r.find("BaudRate=38400") != std::string::npos) baudRequests.push_back(r.substr(r.find(" at ")));
  EXPECT_EQ(baudRequests, (std::vector<std::string>{" at 9600 8N1, DTR off", " at 38400 8N1, DTR off"}))
      << "the confirmation at the new rate";
  EXPECT_EQ(controller->BaudRate(), 38400);
  ASSERT_EQ(frame.stored.size(), stores + 1);
  EXPECT_EQ(frame.stored.back().baud, 38400);
  EXPECT_EQ(frame.storedOn.back(), std::this_thread::get_id());
}

TEST_F(InstrumentSettings, ACtdThatRefusesLeavesThePortAndTheSettingsAsTheyWere) {
  StartWithCtd("TWL69plus", kAFM69plus);
  const std::size_t stores = frame.stored.size();
  driver.AnswerBox("PortalkAF2", "Failed to set the baud rate.  Try reconnecting.", IDOK);
  // Unlike the TWL69 with 2400, the rate is not refused beforehand: the command does go out, as
  // the last check shows, and it is the CTD that turns it down.
  CSetInstrumentBaudRate* worker = ChangeBaud(33600);  // not a rate of the TWL 69plus
  EXPECT_FALSE(worker->Changed());
  EXPECT_EQ(controller->BaudRate(), 9600);
  EXPECT_EQ(frame.stored.size(), stores);
  EXPECT_EQ(frame.settings->m_BaudRate, 9600);
  const std::vector<std::string> commands = instrument->TextCtd()->Commands();
  EXPECT_TRUE(std::find(commands.begin(), commands.end(), "Baud=33600") != commands.end());
}

TEST_F(InstrumentSettings, ATwl72plusTakesItsClockCommandOnTheSecondBoundaryThenGetSD) {
  for (const int useUTC : {1, 0}) {
    SCOPED_TRACE(useUTC ? "UTC" : "local time, three hours east");
    // The second pass goes on with the same controller and instrument, which is why `earlier` is
    // counted anew on each pass.
    if (!controller) {
      // POSIX zones count westward, so -3 means three hours east of UTC.
      SetTimeZone("XST-3");
      StartWithCtd("TWL72plus", kAFM72plus, false, true);
    }
    const std::size_t earlier = instrument->Instrument()->ClockCommands().size();
    CSetTime* worker = SetClock(useUTC);
    const auto clock = instrument->Instrument()->ClockCommands();
    ASSERT_EQ(clock.size(), earlier + 1);
    // It leaves its transmission time at the line's rate and 20 ms before
    // the second it names (the pseudo-terminal hands it over at once); the
    // threads' turns on a busy machine may make it later, never earlier. How
    // much later is the machine's: the bound is only that it still arrives
    // within the second it names.
    const tw::instruments::SClockCommand& command = clock.back();
    ASSERT_EQ(command.text.size(), 31u) << command.text;
    // "SetDateTime=" takes 12 characters and the date 10, so after the T the hour is at 23, the
    // minute at 26 and the second at 29, 31 characters in all.
    std::string named = command.text.substr(23, 2) + command.text.substr(26, 2) + command.text.substr(29, 2);
    // Adding 21 modulo 24 takes the three hours off again: local 01 becomes 22 UTC. The ticks
    // count UTC days, so the named time has to be in UTC too.
    if (!useUTC) named = tw::os::CrtFormat("%02d", (std::stoi(named.substr(0, 2)) + 21) % 24) + named.substr(2);
    const int64_t before = MillisecondsBefore(named, command.ticks);
    // 32 ms of transmission and the 20 ms margin make 52; the check allows 2 ms more.
    const int ahead = TimedCommandDelay(kFormatSetDateTime, 9600).transmissionMs + 20;
    EXPECT_LE(before, ahead + 2) << "sent " << before << " ms before the second it names";
    EXPECT_GT(before, -1000) << "sent " << before << " ms before the second it names";
    // The text names the second that follows the boundary it was timed from.
    const uint64_t boundary = command.ticks + static_cast<uint64_t>(before);
    const std::time_t second = WallSecondAt(boundary);
    std::tm expected{};
    if (useUTC)
      gmtime_r(&second, &expected);
    else
      localtime_r(&second, &expected);
    std::string text = TimedCommandText(kFormatSetDateTime, expected);
    // The instrument records its commands without the CR LF, while the worker's Command() keeps
    // it.
    text.resize(text.size() - 2);
    EXPECT_EQ(command.text, text);
    EXPECT_EQ(worker->Command(), text + "\r\n");
    const std::vector<std::string> commands = instrument->Instrument()->Commands();
    EXPECT_EQ(commands.back(), "GetSD");
    EXPECT_NE(Log().find("SetDateTime: measured delay = "), std::string::npos);
  }
}

TEST_F(InstrumentSettings, ATwl69GoesThroughItsSTDialogueAndItsLastCarriageReturnBeforeTheSecond) {
  StartWithCtd("TWL69", kAFM69, true, true);
  CSetTime* worker = SetClock(1);
  const std::vector<tw::instruments::SClockCommand> clock = instrument->TextCtd()->ClockCommands();
  // The dialogue takes three entries: ST, the date and the time.
  ASSERT_EQ(clock.size(), 3u);
  EXPECT_EQ(clock[0].text, "ST");
  // The last CR LF goes 2 ms before the second the typed time names (later
  // by the threads' turns on a busy machine, never earlier).
  const int64_t before = MillisecondsBefore(clock[2].text, clock[2].ticks);
  EXPECT_LE(before, 3) << "the CR LF came " << before << " ms before the second";
  EXPECT_GE(before, -60) << "the CR LF came " << -before << " ms after the second";
  // When the CR LF comes early, the remaining milliseconds are added to reach the named second.
  // When it comes late nothing is added, as rounding down already gives that second.
  const std::time_t wall = WallSecondAt(clock[2].ticks + static_cast<uint64_t>(std::max<int64_t>(before, 0)));
  std::tm t{};
  gmtime_r(&wall, &t);
  char date[32], time[32];
  // Month, day and two digits of the year: 1 January 2000 becomes 010100.
  std::snprintf(date, sizeof date, "%02d%02d%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900 - 2000);
  std::snprintf(time, sizeof time, "%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
  EXPECT_EQ(clock[1].text, date);
  EXPECT_EQ(clock[2].text, time);
  EXPECT_EQ(worker->Command(), time);
  const std::vector<std::string> commands = instrument->TextCtd()->Commands();
  EXPECT_EQ(commands.back(), "ds") << "the status read back with the new time";
}

TEST_F(InstrumentSettings, ADateIsNotSentInTheLastSecondsOfADay) {
  StartWithCtd("TWL69plus", kAFM69plus);
  // Set after connecting, so that the time the connection takes does not use up the last second of
  // the year.
  clock.SetSystemTime(Utc(2026, 12, 31, 23, 59, 59));
  SetClock(1);
  const std::vector<tw::instruments::SClockCommand> commands = instrument->TextCtd()->ClockCommands();
  ASSERT_EQ(commands.size(), 2u);
  // Date and time go as two commands. With the old date sent before midnight and the time after
  // it, the clock would be a day behind, so the worker waits for the new day and both name 1
  // January.
  EXPECT_EQ(commands[0].text, "MMDDYY=010127") << "the new year's date";
  // The seconds are left open, because they depend on how long the wait and the sending take.
  EXPECT_EQ(commands[1].text.rfind("HHMMSS=0000", 0), 0u) << commands[1].text;
}

TEST_F(InstrumentSettings, AnAutoFireModuleOfTheSecondFirmwareTakesDateTimeMonthFirst) {
  StartWithCtd("", kAFMNoCTD);
  clock.SetSystemTime(Utc(2026, 3, 4, 10, 0, 0));
  SetClock(1);
  const std::vector<tw::instruments::SClockCommand> commands = instrument->FiringController()->ClockCommands();
  ASSERT_EQ(commands.size(), 1u);
  // 4 March is 0304 with the month first. After the year come hour 10 and the first digit of the
  // minutes, so a sending within the first ten minutes passes.
  EXPECT_EQ(commands[0].text.rfind("DateTime=03042026100", 0), 0u) << commands[0].text;
}

TEST_F(InstrumentSettings, AModuleWhoseFirmwareIsUnknownIsTold) {
  StartWithCtd("", kAFMNoCTD);
  // Changed after connecting and before the worker runs, so it is the worker that meets the
  // unknown version.
  instrument->FiringController()->SetFirmware("TWL 52817 AFM X 9.0");
  driver.AnswerBox("PortalkAF2", "Set time failed to parse AFM firmware version.", IDOK);
  SetClock(1);
  // The worker gives up before it sends a clock command, so the module's clock is left alone.
  EXPECT_TRUE(instrument->FiringController()->ClockCommands().empty());
}

}  // namespace
}  // namespace autofire_test
