#pragma once
// One instrument set-up as its configuration file keeps it: 104 lines of the
// classic sequential format (a text between quotes, #TRUE# or #FALSE#, a
// whole number), each ended by CR LF, in the order of the dialog's controls:
// the pair, the CTD's line and upload method, the version, parity, data-bit
// and header options, the twelve header prompts, the bottom bottle of the
// set the instrument uses, the real-time rate, the closure mode, the
// stationary settings, the bottle grid, the sensors' serial numbers and the
// battery. `DefaultConfiguration` gives an instrument class's defaults, as
// the dialog shows them before any file was read.
#include <array>
#include <cstdint>
#include <string>

#include "classic/portalkaf/instruments/AllInstruments.h"

namespace portalkaf {

struct SInstrumentConfiguration {
  std::string instrumentType, autoFireType;  // lines 1, 2
  std::string baud, uploadBaud, comPort;      // 3, 4, 5
  // 6 to 10: Opt1Cast, Opt1File, OptByCast, OptByScanRange, OptByCastRange.
  std::array<bool, 5> uploadMethods{};
  bool versionLess = false, versionGreat = false;                 // 11, 12
  bool parityEven = false, parityOdd = false, parityNone = false;  // 13, 14, 15
  bool dataBits7 = false, dataBits8 = false;                       // 16, 17
  // 18 to 23: OptHeaderDefault, OptHeaderNo, OptHeaderPrompt of set 0, then of set 1.
  std::array<bool, 6> headerOptions{};
  std::array<std::string, 12> headerPrompts;  // 24 to 35
  bool bottomBottle = false;                  // 36, written 1 or 0
  std::string enablePressure, bottomTime, bottomWindow, pressureChange;  // 37 to 40
  std::string realTimeBaud;                                              // 41
  std::array<bool, 5> closureModes{};                                    // 42 to 46
  // 47 to 50: txtStatPWinT, txtStatPWinS, txtStatPStopGo, txtStatPMin.
  std::string stationaryWindowTime, stationaryWindowSize, stationaryStopGo, stationaryMinimum;
  std::string bottlesToClose;                               // 51
  std::array<std::string, 24> positions, closureParameters;  // 52 to 99, a row's position then its parameter
  std::string temperatureSerial, conductivitySerial;         // 100, 101
  bool alkaline = false, niCad = false, niMH = false;        // 102, 103, 104

  bool operator==(const SInstrumentConfiguration&) const = default;
};

constexpr int kConfigurationLines = 104;

// The defaults of `instrument`'s class: its settings table's values, the
// header prompts "Ship:" to "Longitude:", the closure settings as the dialog
// first shows them with the mode of elapsed time for the auto-fire unit
// itself ("AFM") and of the upcast for every other, the grid reset (each row
// its own position, parameter "0").
SInstrumentConfiguration DefaultConfiguration(const AllInstruments& instrument);

// The texts the file keeps between quotes, which can hold no quote: true
// when `text` may be stored.
bool StorableText(const std::string& text);

// Writes `configuration` to `path` whole, in place of the old file; false
// with the reason in `error` when a text holds a quote (nothing is written)
// or the file could not be written (the old one stays as it was).
bool WriteConfigurationFile(const SInstrumentConfiguration& configuration, const std::string& path,
                            std::string* error);

enum class EConfigurationRead {
  kRead,      // all 104 lines
  kEmpty,     // a file of length 0: nothing taken
  kShort,     // it ended, or a line was not of its kind, at `*badLine`: the lines before it taken
  kUnreadable // it could not be opened: nothing taken
};

// Reads `path` into `configuration`, line by line; the lines a short or
// damaged file lacks keep the values they had.
EConfigurationRead ReadConfigurationFile(const std::string& path, SInstrumentConfiguration* configuration,
                                         int* badLine);

// The port number (from 0) of a COM port's text: a whole number from 1 to
// 255 that begins with a digit from 1 to 9; false for any other ("0", "COM1",
// " 1", "").
bool ComPortOfText(const std::string& text, uint8_t* port);

}  // namespace portalkaf
